#include "platform/TrayItem.h"

#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {

// A title is shown as it is: "&" would otherwise mark a keyboard accelerator.
QString menuText(const QString &title)
{
    return QString(title).replace(u'&', QStringLiteral("&&"));
}

// The same line of the menu, whatever it reads now: a conversation's line stays its
// line as its count grows.
bool sameLine(const TrayMenuEntry &a, const TrayMenuEntry &b)
{
    return a.kind == b.kind && a.command == b.command && a.conversationID == b.conversationID;
}

// For each entry of `after`, the index of the line of `before` it keeps, or -1 for a new
// line: the longest sequence of lines the two share, in their order.
QList<qsizetype> keptLines(const QList<TrayMenuEntry> &before, const QList<TrayMenuEntry> &after)
{
    const qsizetype rows = before.size();
    const qsizetype columns = after.size();
    // shared[i][j]: how many lines before[i…] and after[j…] can share.
    QList<QList<qsizetype>> shared(rows + 1, QList<qsizetype>(columns + 1, 0));
    for (qsizetype i = rows - 1; i >= 0; --i) {
        for (qsizetype j = columns - 1; j >= 0; --j) {
            shared[i][j] = sameLine(before.at(i), after.at(j)) ? shared[i + 1][j + 1] + 1
                                                               : std::max(shared[i + 1][j], shared[i][j + 1]);
        }
    }
    QList<qsizetype> kept(columns, -1);
    for (qsizetype i = 0, j = 0; i < rows && j < columns;) {
        if (sameLine(before.at(i), after.at(j)))
            kept[j++] = i++;
        else if (shared[i + 1][j] >= shared[i][j + 1])
            ++i;
        else
            ++j;
    }
    return kept;
}

// Qt's platform menu is a QObject, whose signals its D-Bus menu sends to the host, but
// Qt does not install the header that says so; QObject is its one base.
QObject *signalsOf(QPlatformMenu *menu)
{
    return reinterpret_cast<QObject *>(menu);
}

void showEntry(QAction *action, const TrayMenuEntry &entry)
{
    action->setText(menuText(entry.title));
    action->setShortcut(entry.shortcut);
}

} // namespace

TrayItem::TrayItem(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    m_icon.setContextMenu(m_menu.get());
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT activated();
    });
}

TrayItem::~TrayItem() = default;

bool TrayItem::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayItem::show()
{
    m_icon.show();
}

void TrayItem::setEntries(const QList<TrayMenuEntry> &entries)
{
    if (m_entries == entries)
        return;
    const QList<qsizetype> kept = keptLines(m_entries, entries);
    QList<QAction *> actions(entries.size(), nullptr);
    QList<QAction *> dropped = m_actions;
    for (qsizetype j = 0; j < entries.size(); ++j) {
        if (kept.at(j) >= 0)
            actions[j] = std::exchange(dropped[kept.at(j)], nullptr);
    }
    dropped.removeAll(nullptr);
    qsizetype steps = dropped.size() + actions.count(nullptr);

    // Qt's D-Bus menu tells the tray host of each line added or removed as it goes, and
    // the host reads the whole menu again each time: the host hears only the last step,
    // whose revision covers the whole change.
    QSignalBlocker quiet(steps > 0 ? signalsOf(m_menu->platformMenu()) : nullptr);
    const auto nextStep = [&] {
        if (--steps == 0)
            quiet.unblock();
    };
    for (qsizetype j = 0; j < entries.size(); ++j) {
        if (actions.at(j))
            showEntry(actions.at(j), entries.at(j));
    }
    for (QAction *action : std::as_const(dropped)) {
        nextStep();
        delete action;
    }
    m_entries = entries;
    for (qsizetype j = 0; j < entries.size(); ++j) {
        if (actions.at(j))
            continue;
        actions[j] = makeAction(entries.at(j));
        // Those before it stand in their places already.
        QAction *before = m_menu->actions().value(j);
        nextStep();
        m_menu->insertAction(before, actions.at(j));
    }
    m_actions = actions;
}

QAction *TrayItem::makeAction(const TrayMenuEntry &entry)
{
    // Made whole before it joins the menu, so that the host hears of it once.
    auto *action = new QAction(m_menu.get());
    switch (entry.kind) {
    case TrayMenuEntry::Kind::Separator:
        action->setSeparator(true);
        break;
    case TrayMenuEntry::Kind::Text:
        showEntry(action, entry);
        action->setEnabled(false);
        break;
    case TrayMenuEntry::Kind::Command:
        showEntry(action, entry);
        // The menu lives outside every window: its shortcuts are shown, not bound.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, action] {
            if (const qsizetype index = m_actions.indexOf(action); index >= 0)
                Q_EMIT chosen(m_entries.at(index));
        });
        break;
    }
    return action;
}

void TrayItem::setIcon(const QIcon &icon)
{
    m_icon.setIcon(icon);
}

void TrayItem::setToolTip(const QString &toolTip)
{
    if (m_icon.toolTip() != toolTip)
        m_icon.setToolTip(toolTip);
}
