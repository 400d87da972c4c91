#include "model/MenuBarContent.h"

#include "state/ChatState.h"

using namespace Qt::Literals::StringLiterals;

namespace MenuBarContent {

namespace {

constexpr qint64 largestBadgeNumber = 99;

} // namespace

QString statusWord(const ConnectionStatus &status)
{
    switch (status.kind()) {
    case ConnectionStatus::Kind::Waiting:
        return u"riconnessione…"_s;
    case ConnectionStatus::Kind::Connecting:
        return u"collegamento…"_s;
    case ConnectionStatus::Kind::Online:
        return u"collegato"_s;
    case ConnectionStatus::Kind::Offline:
        break;
    }
    return u"non collegato"_s;
}

QString unreadLabel(qint64 count)
{
    return count == 1 ? u"1 nuovo"_s : QString::number(count) + u" nuovi"_s;
}

QList<TrayMenuEntry> entries(const SessionPhase &phase, const ConnectionStatus &status, const ChatState &state)
{
    QList<TrayMenuEntry> menu;
    if (phase == SessionPhase::signedIn() && state.me) {
        menu.append(TrayMenuEntry::text(state.me->name + u" · "_s + statusWord(status)));
        menu.append(TrayMenuEntry::separator());
        qsizetype listed = 0;
        for (const Conversation &conversation : state.sortedConversations()) {
            const qint64 unread = state.unreadCount(conversation.id);
            if (unread <= 0)
                continue;
            menu.append(TrayMenuEntry::conversation(conversation.title + u" — "_s + unreadLabel(unread),
                                                    conversation.id));
            if (++listed == unreadEntryLimit)
                break;
        }
        if (listed == 0)
            menu.append(TrayMenuEntry::text(u"Nessun messaggio da leggere"_s));
        menu.append(TrayMenuEntry::separator());
    } else {
        menu.append(TrayMenuEntry::text(u"Non hai effettuato l'accesso"_s));
        menu.append(TrayMenuEntry::separator());
    }
    using Command = TrayMenuEntry::Command;
    menu.append(TrayMenuEntry::action(u"Apri Quillo"_s, Command::ShowMainWindow, QKeySequence(u"Ctrl+O"_s)));
    menu.append(TrayMenuEntry::action(u"Impostazioni…"_s, Command::ShowSettings, QKeySequence(u"Ctrl+,"_s)));
    menu.append(TrayMenuEntry::separator());
    menu.append(TrayMenuEntry::action(u"Esci da Quillo"_s, Command::Quit, QKeySequence(u"Ctrl+Q"_s)));
    return menu;
}

QString toolTip(qint64 unreadTotal)
{
    if (unreadTotal <= 0)
        return u"Quillo"_s;
    return u"Quillo: "_s + QString::number(unreadTotal) + (unreadTotal == 1 ? u" messaggio da leggere"_s
                                                                             : u" messaggi da leggere"_s);
}

QString badge(qint64 unreadTotal)
{
    if (unreadTotal <= 0)
        return {};
    return unreadTotal > largestBadgeNumber ? u"99+"_s : QString::number(unreadTotal);
}

} // namespace MenuBarContent
