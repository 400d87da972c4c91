#pragma once

#include "model/Invite.h"
#include "model/Role.h"
#include "model/UserInfo.h"
#include "platform/LoginItem.h"
#include "session/SessionEvent.h"
#include "wire/ClientInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ChatSession;
class MainWindowHost;
class Notifier;
class Preferences;
class SystemEvents;
class UnreadBadge;

// The one application model: owns the live session for the whole run (and a
// demonstration session while one runs, with the live one parked and still running),
// holds the screen state several screens share, decides what the user sees, marks it
// read, turns other incoming messages into notifications and keeps the unread badge.
class AppModel : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("session/ChatSession.h")
    Q_MOC_INCLUDE("model/Preferences.h")
    QML_ELEMENT
    QML_UNCREATABLE("The application model is made at start-up")
    Q_PROPERTY(ChatSession *session READ session NOTIFY sessionChanged)
    Q_PROPERTY(QString selectedConversationID READ selectedConversationID WRITE setSelectedConversationID NOTIFY
                   selectedConversationIDChanged)
    Q_PROPERTY(bool isInviteSheetPresented READ isInviteSheetPresented WRITE setInviteSheetPresented NOTIFY
                   isInviteSheetPresentedChanged)
    Q_PROPERTY(bool isNewGroupRequested READ isNewGroupRequested WRITE setNewGroupRequested NOTIFY
                   isNewGroupRequestedChanged)
    Q_PROPERTY(QString inviteClientID READ inviteClientID WRITE setInviteClientID NOTIFY inviteClientIDChanged)
    Q_PROPERTY(bool showsInspector READ showsInspector WRITE setShowsInspector NOTIFY showsInspectorChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(Screen screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(bool usesClientHome READ usesClientHome NOTIFY screenChanged)
    // The saved sign-in is still being read.
    Q_PROPERTY(bool isRestoring READ isRestoring NOTIFY screenChanged)
    Q_PROPERTY(UserInfo me READ me NOTIFY meChanged)
    Q_PROPERTY(bool isStaff READ isStaff NOTIFY meChanged)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY sessionChanged)
    Q_PROPERTY(qint64 unreadTotal READ unreadTotal NOTIFY unreadTotalChanged)
    Q_PROPERTY(bool isSigningOut READ isSigningOut NOTIFY isSigningOutChanged)
    Q_PROPERTY(Preferences *preferences READ preferences CONSTANT)
    // The current session's chat server, against which avatars resolve photo paths.
    Q_PROPERTY(QUrl server READ server NOTIFY serverChanged)

public:
    // The one screen of the main window.
    enum class Screen { SignIn, Connecting, ClientHome, Workspace, Upgrade };
    Q_ENUM(Screen)

    using DemoFactory = std::function<QCoro::Task<std::unique_ptr<ChatSession>>(Role, ClientInfo)>;

    // What the model needs of the desktop; each is owned elsewhere and outlives the model.
    struct Services {
        MainWindowHost *windows = nullptr;
        Notifier *notifier = nullptr;
        UnreadBadge *badge = nullptr;
        SystemEvents *system = nullptr;
        Preferences *preferences = nullptr;
        // Defaults to the in-process demonstration server.
        DemoFactory demoFactory;
        // Absent where the program cannot open at login.
        LoginItem *loginItem = nullptr;
    };

    AppModel(std::unique_ptr<ChatSession> liveSession, ClientInfo clientInfo, Services services,
             QObject *parent = nullptr);
    ~AppModel() override;

    // The model of the run: the live session on the WebSocket transport and the file
    // store, its saved sign-in being restored off the UI thread.
    static std::unique_ptr<AppModel> live(Services services);
    static ClientInfo makeClientInfo();
    // `build` counts only when it is a decimal integer with an optional sign.
    static ClientInfo makeClientInfo(const QString &version, const QString &build, const QString &device);
    static QUrl defaultServerURL();

    ChatSession *session() const;
    QString selectedConversationID() const { return m_selectedConversationID; }
    void setSelectedConversationID(const QString &conversationID);
    bool isInviteSheetPresented() const { return m_inviteSheetPresented; }
    void setInviteSheetPresented(bool presented);
    bool isNewGroupRequested() const { return m_newGroupRequested; }
    void setNewGroupRequested(bool requested);
    QString inviteClientID() const { return m_inviteClientID; }
    void setInviteClientID(const QString &clientID);
    bool showsInspector() const { return m_showsInspector; }
    void setShowsInspector(bool shows);
    // The invitation last created and not yet seen. Like the sheet's flag it belongs
    // here, not to a screen: a code the server makes while the workspace is gone (its
    // window closed to the tray) is shown when the sheet comes back. Another session
    // starts without one.
    const std::optional<Invite> &createdInvite() const { return m_createdInvite; }
    void setCreatedInvite(const std::optional<Invite> &invite);
    QString version() const { return m_version; }
    const ClientInfo &clientInfo() const { return m_clientInfo; }
    Preferences *preferences() const { return m_services.preferences; }
    Notifier *notifier() const { return m_services.notifier; }

    Screen screen() const;
    bool usesClientHome() const;
    bool isRestoring() const;
    UserInfo me() const;
    bool isStaff() const;
    bool isDemo() const;
    qint64 unreadTotal() const { return m_unreadTotal; }
    bool isSigningOut() const { return m_signingOut; }
    QUrl server() const;

    // Unsent composer text by conversation; the live session's drafts wait out a
    // demonstration.
    Q_INVOKABLE QString draft(const QString &conversationID) const;
    Q_INVOKABLE void setDraft(const QString &conversationID, const QString &text);

    // Empty when the user looks at no conversation.
    QString visibleConversationID() const;
    Q_INVOKABLE void markVisibleConversationRead();
    Q_INVOKABLE void presentInvite(const QString &clientID = {});
    Q_INVOKABLE void showMainWindow();
    // Opens the settings window, or brings it forward; any screen or menu may ask.
    Q_INVOKABLE void showSettings();

    // Registers or unregisters the program to open at login; a refusal is dropped, the
    // status tells what stands.
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);
    LoginItem::Status loginItemStatus() const;

    // Throws the demonstration sign-in's ChatError; nothing changes then.
    QCoro::Task<> startDemo(Role role);
    Q_INVOKABLE void leaveDemo();
    // Never throws; a second call while one runs does nothing.
    QCoro::Task<> signOut();
    Q_INVOKABLE void requestSignOut();
    // Leaves the upgrade screen: the account ends, its saved chats stay.
    Q_INVOKABLE void backToSignIn();

    // Saves the live session and the current one, and waits for the disk.
    void persistAll();
    // The program ends: work waiting to be sent goes first, then everything is saved.
    void terminate();

    void handle(const SessionEvent &event, ChatSession *source);

Q_SIGNALS:
    void sessionChanged();
    void selectedConversationIDChanged();
    void draftsChanged();
    void isInviteSheetPresentedChanged();
    void isNewGroupRequestedChanged();
    void inviteClientIDChanged();
    void showsInspectorChanged();
    void createdInviteChanged();
    void screenChanged();
    void meChanged();
    void unreadTotalChanged();
    void isSigningOutChanged();
    void serverChanged();
    void settingsRequested();
    // The current session's connection is up again: what failed for want of the
    // network may try once more.
    void sessionOnline();
    // The program is about to end: send now what waits to be sent.
    void terminating();

private:
    void attach(ChatSession *session);
    void startObserving();
    void switchTo(ChatSession *session, QHash<QString, QString> drafts);
    void retireDemo();
    void sessionChangedState();
    void updateScreen();
    void scheduleBadgeUpdate();
    void updateBadge();
    void setSigningOut(bool signingOut);

    std::unique_ptr<ChatSession> m_live;
    std::unique_ptr<ChatSession> m_demo;
    ClientInfo m_clientInfo;
    Services m_services;
    QString m_version;

    QString m_selectedConversationID;
    QHash<QString, QString> m_drafts;
    QHash<QString, QString> m_parkedDrafts;
    bool m_inviteSheetPresented = false;
    bool m_newGroupRequested = false;
    QString m_inviteClientID;
    bool m_showsInspector = true;
    std::optional<Invite> m_createdInvite;

    Screen m_screen = Screen::SignIn;
    bool m_restoring = false;
    UserInfo m_me;
    qint64 m_unreadTotal = 0;
    bool m_badgeUpdateQueued = false;
    bool m_signingOut = false;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_phaseConnection;
    QMetaObject::Connection m_serverConnection;
    QMetaObject::Connection m_restoringConnection;
    QMetaObject::Connection m_statusConnection;
};
