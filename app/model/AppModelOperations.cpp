#include "model/AppModel.h"

#include "model/Notifier.h"
#include "platform/MainWindowHost.h"
#include "platform/UnreadBadge.h"
#include "session/ChatSession.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

void AppModel::setSelectedConversationID(const QString &conversationID)
{
    if (m_selectedConversationID == conversationID)
        return;
    m_selectedConversationID = conversationID;
    Q_EMIT selectedConversationIDChanged();
}

void AppModel::setInviteSheetPresented(bool presented)
{
    if (m_inviteSheetPresented == presented)
        return;
    m_inviteSheetPresented = presented;
    Q_EMIT isInviteSheetPresentedChanged();
}

void AppModel::setNewGroupRequested(bool requested)
{
    if (m_newGroupRequested == requested)
        return;
    m_newGroupRequested = requested;
    Q_EMIT isNewGroupRequestedChanged();
}

void AppModel::setInviteClientID(const QString &clientID)
{
    if (m_inviteClientID == clientID)
        return;
    m_inviteClientID = clientID;
    Q_EMIT inviteClientIDChanged();
}

void AppModel::setShowsInspector(bool shows)
{
    if (m_showsInspector == shows)
        return;
    m_showsInspector = shows;
    Q_EMIT showsInspectorChanged();
}

void AppModel::setCreatedInvite(const std::optional<Invite> &invite)
{
    if (m_createdInvite == invite)
        return;
    m_createdInvite = invite;
    Q_EMIT createdInviteChanged();
}

QString AppModel::draft(const QString &conversationID) const
{
    return m_drafts.value(conversationID);
}

void AppModel::setDraft(const QString &conversationID, const QString &text)
{
    if (m_drafts.value(conversationID) == text)
        return;
    if (text.isEmpty())
        m_drafts.remove(conversationID);
    else
        m_drafts.insert(conversationID, text);
    Q_EMIT draftsChanged();
}

// --- What the user sees --------------------------------------------------------------

AppModel::Screen AppModel::screen() const
{
    return m_screen;
}

bool AppModel::usesClientHome() const
{
    const ChatSession *current = session();
    const auto &me = current->me();
    return me && me->role == Role::Client && current->state().conversations.size() < 2;
}

bool AppModel::isRestoring() const
{
    return session()->isRestoring();
}

UserInfo AppModel::me() const
{
    return m_me;
}

bool AppModel::isStaff() const
{
    return m_me.valid && m_me.isStaff;
}

bool AppModel::isDemo() const
{
    return session()->isDemo();
}

void AppModel::updateScreen()
{
    const ChatSession *current = session();
    Screen screen = Screen::SignIn;
    switch (current->phase().kind()) {
    case SessionPhase::Kind::SignedOut:
        // A saved sign-in being read never shows the sign-in screen, not even briefly.
        screen = current->isRestoring() ? Screen::Connecting : Screen::SignIn;
        break;
    case SessionPhase::Kind::UpgradeRequired:
        screen = Screen::Upgrade;
        break;
    case SessionPhase::Kind::SignedIn:
        if (!current->me())
            screen = Screen::Connecting;
        else
            screen = usesClientHome() ? Screen::ClientHome : Screen::Workspace;
        break;
    }
    if (m_screen == screen && m_restoring == current->isRestoring())
        return;
    m_screen = screen;
    m_restoring = current->isRestoring();
    Q_EMIT screenChanged();
}

void AppModel::sessionChangedState()
{
    const UserInfo me = UserInfo::from(session()->me());
    if (m_me != me) {
        m_me = me;
        Q_EMIT meChanged();
    }
    updateScreen();
    scheduleBadgeUpdate();
}

QString AppModel::visibleConversationID() const
{
    const MainWindowHost *windows = m_services.windows;
    if (!windows || !windows->isApplicationActive()
        || windows->mainWindowState() != MainWindowHost::WindowState::Shown)
        return {};
    const ChatSession *current = session();
    if (current->phase() != SessionPhase::signedIn() || !current->me())
        return {};
    if (usesClientHome()) {
        const auto &conversations = current->state().conversations;
        return conversations.isEmpty() ? QString() : conversations.firstKey();
    }
    return m_selectedConversationID;
}

void AppModel::markVisibleConversationRead()
{
    const QString conversationID = visibleConversationID();
    if (conversationID.isEmpty())
        return;
    session()->markRead(conversationID);
    m_services.notifier->clearDelivered(conversationID, session());
}

void AppModel::presentInvite(const QString &clientID)
{
    if (!isStaff())
        return;
    setInviteClientID(clientID);
    setInviteSheetPresented(true);
}

void AppModel::showMainWindow()
{
    if (m_services.windows)
        m_services.windows->showMainWindow();
}

void AppModel::showSettings()
{
    Q_EMIT settingsRequested();
}

void AppModel::setLaunchAtLogin(bool enabled)
{
    if (m_services.loginItem)
        m_services.loginItem->setEnabled(enabled);
}

LoginItem::Status AppModel::loginItemStatus() const
{
    return m_services.loginItem ? m_services.loginItem->status() : LoginItem::Status::NotFound;
}

// --- Demonstrations and signing out ------------------------------------------------

void AppModel::switchTo(ChatSession *session, QHash<QString, QString> drafts)
{
    setSelectedConversationID({});
    setCreatedInvite(std::nullopt);
    m_drafts = std::move(drafts);
    Q_EMIT draftsChanged();
    attach(session);
    Q_EMIT sessionChanged();
    Q_EMIT serverChanged();
}

void AppModel::retireDemo()
{
    // Its invented messages go with it, from the desktop's notifications too.
    m_services.notifier->clearDelivered(m_demo.get());
    // Its loops end through queued events, so it is deleted from the event loop.
    m_demo->stop();
    m_demo.release()->deleteLater();
}

QCoro::Task<> AppModel::startDemo(Role role)
{
    const QPointer<AppModel> self(this);
    ClientInfo clientInfo = m_clientInfo;
    std::unique_ptr<ChatSession> demo = co_await m_services.demoFactory(role, std::move(clientInfo));
    if (!self)
        co_return;
    if (m_demo)
        retireDemo();
    else
        m_parkedDrafts = m_drafts;
    m_demo = std::move(demo);
    switchTo(m_demo.get(), {});
}

void AppModel::leaveDemo()
{
    if (!m_demo)
        return;
    retireDemo();
    switchTo(m_live.get(), std::exchange(m_parkedDrafts, {}));
}

QCoro::Task<> AppModel::signOut()
{
    if (m_signingOut)
        co_return;
    setSigningOut(true);
    const QPointer<AppModel> self(this);
    const QPointer<ChatSession> leaving(session());
    co_await leaving->signOut();
    if (!self)
        co_return;
    if (leaving && leaving->isDemo()) {
        // The live session comes back with its own drafts.
        leaveDemo();
    } else {
        setSelectedConversationID({});
        setCreatedInvite(std::nullopt);
        m_drafts.clear();
        Q_EMIT draftsChanged();
    }
    m_services.notifier->clearAll();
    setSigningOut(false);
}

void AppModel::requestSignOut()
{
    signOut();
}

void AppModel::backToSignIn()
{
    session()->backToSignIn();
}

QUrl AppModel::server() const
{
    return session()->server();
}

void AppModel::setSigningOut(bool signingOut)
{
    if (m_signingOut == signingOut)
        return;
    m_signingOut = signingOut;
    Q_EMIT isSigningOutChanged();
}

// --- Session events ------------------------------------------------------------------

void AppModel::handle(const SessionEvent &event, ChatSession *source)
{
    const bool isCurrent = source == session();
    if (event.kind == SessionEvent::Kind::Removed) {
        if (isCurrent && m_selectedConversationID == event.conversationID)
            setSelectedConversationID({});
        m_services.notifier->clearDelivered(event.conversationID, source);
        return;
    }

    const ChatMessage &message = event.message;
    if (isCurrent && visibleConversationID() == message.conversationID) {
        markVisibleConversationRead();
        return;
    }
    const ChatState &state = source->state();
    const auto conversation = state.conversations.constFind(message.conversationID);
    if (conversation == state.conversations.constEnd())
        return;

    QString title = conversation->title;
    const auto &me = source->me();
    const bool staff = me && me->role == Role::Staff;
    if (!staff && conversation->kind == ConversationKind::Direct)
        title = state.organization.isEmpty() ? u"Quillo"_s : state.organization;
    m_services.notifier->post(title, state.name(message.authorID), message.text, conversation->id, source);
}

// --- Unread badge --------------------------------------------------------------------

void AppModel::scheduleBadgeUpdate()
{
    // After the change, not during it, and once for a burst of changes.
    if (m_badgeUpdateQueued)
        return;
    m_badgeUpdateQueued = true;
    QTimer::singleShot(0, this, &AppModel::updateBadge);
}

void AppModel::updateBadge()
{
    m_badgeUpdateQueued = false;
    const qint64 total = session()->state().totalUnread();
    if (m_services.badge)
        m_services.badge->setCount(total);
    if (m_unreadTotal == total)
        return;
    m_unreadTotal = total;
    Q_EMIT unreadTotalChanged();
}
