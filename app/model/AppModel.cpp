/*
 * Owns the live session and, while there is one, a demonstration session beside it, and ties them
 * to the notifier, the system's events and the main window. live() builds the parts and starts
 * restoring only once the constructor has wired the callbacks. attach() moves the model's signal
 * connections to another session, while session() picks the current one at each call. On
 * termination both sessions are persisted, whichever is in front.
 */
#include "model/AppModel.h"

#include "demo/DemoSessionFactory.h"
#include "model/Notifier.h"
#include "platform/DeviceName.h"
#include "platform/MainWindowHost.h"
#include "platform/SystemEvents.h"
#include "session/ChatSession.h"
#include "store/FileSessionStore.h"
#include "transport/WebSocketTransport.h"
#include "wire/WireProtocol.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr Backoff::Seconds reconnectBase{1.0};
constexpr Backoff::Seconds reconnectMaximum{30.0};
constexpr double reconnectJitter = 0.2;
constexpr std::chrono::seconds pingInterval{20};
constexpr std::chrono::seconds replyTimeout{15};

Backoff reconnectBackoff()
{
    return Backoff(reconnectBase, reconnectMaximum, reconnectJitter);
}

} // namespace

AppModel::AppModel(std::unique_ptr<ChatSession> liveSession, ClientInfo clientInfo, Services services,
                   QObject *parent)
    : QObject(parent)
    , m_live(std::move(liveSession))
    , m_clientInfo(std::move(clientInfo))
    , m_services(std::move(services))
    , m_version(m_clientInfo.version + u" ("_s + QString::number(m_clientInfo.build) + u')')
{
    if (!m_services.demoFactory)
        m_services.demoFactory = makeDemoSession;
    attach(m_live.get());
    startObserving();
}

AppModel::~AppModel()
{
    // Sessions end their loops through queued events: let whoever owns the event loop
    // run it after this, so nothing of theirs is left behind.
    if (m_demo)
        m_demo.release()->deleteLater();
    m_live.release()->deleteLater();
}

std::unique_ptr<AppModel> AppModel::live(Services services)
{
    ClientInfo clientInfo = makeClientInfo();
    auto store = std::make_shared<FileSessionStore>(FileSessionStore::defaultDirectory());
    // Asked while `store` still points to the store: the next statement moves it into the session.
    const bool saved = QFileInfo::exists(store->credentialsFileURL().toLocalFile());
    auto session = std::make_unique<ChatSession>(std::make_shared<WebSocketTransport>(), std::move(store), clientInfo,
                                                 reconnectBackoff(), pingInterval, replyTimeout, false);
    auto model = std::make_unique<AppModel>(std::move(session), std::move(clientInfo), std::move(services));
    // Wired before the session can raise anything. A saved sign-in is read off the UI
    // thread, so the window comes first, on the connecting screen. With nothing saved
    // the sign-in screen is the first screen, and built once.
    if (saved)
        model->session()->restoreInBackground();
    else
        model->session()->restore();
    return model;
}

ClientInfo AppModel::makeClientInfo()
{
    return makeClientInfo(QStringLiteral(QUILLO_VERSION), QStringLiteral(QUILLO_BUILD_NUMBER), deviceName());
}

ClientInfo AppModel::makeClientInfo(const QString &version, const QString &build, const QString &device)
{
    static const QRegularExpression decimal(u"^[+-]?[0-9]+$"_s);
    bool fits = false;
    // "42" and "+42" give 42. "4a" and an empty build fail the pattern, and a number beyond 64
    // bits fails the conversion; in each case `fits` stays false and the build is 0.
    const qint64 number = decimal.match(build).hasMatch() ? build.toLongLong(&fits) : 0;
    return ClientInfo{WireProtocol::version, version.isEmpty() ? u"?"_s : version, fits ? number : 0,
                      device};
}

QUrl AppModel::defaultServerURL()
{
    static const QUrl url(QStringLiteral(QUILLO_DEFAULT_SERVER));
    return url;
}

// The demonstration hides the live session while it exists; once it is gone, the live one is
// current again without being made anew.
ChatSession *AppModel::session() const
{
    return m_demo ? m_demo.get() : m_live.get();
}

void AppModel::attach(ChatSession *session)
{
    // The callbacks are kept by the session and the notifier, so they hold guarded pointers, which
    // turn null when the object is destroyed.
    const QPointer<AppModel> self(this);
    const QPointer<ChatSession> source(session);
    // Attaching another session does not take this handler off the previous one, so `source` tells
    // handle() whose event it is.
    session->setOnEvent([self, source](const SessionEvent &event) {
        if (self && source)
            self->handle(event, source);
    });
    m_services.notifier->setOnReply([self](QObject *owner, const QString &conversationID, const QString &text) {
        // The session the notification came from, which may be parked by now.
        if (auto *target = qobject_cast<ChatSession *>(owner); self && target)
            target->sendMessage(text, conversationID);
    });
    m_services.notifier->setOnOpen([self](QObject *owner, const QString &conversationID) {
        if (!self)
            return;
        // A notification of a session that is not current leaves the selection alone, since its
        // conversation belongs to the other session's state; the window still comes forward.
        if (owner == self->session() && !self->usesClientHome())
            self->setSelectedConversationID(conversationID);
        self->showMainWindow();
        self->markVisibleConversationRead();
    });

    // Without this the previous session would go on driving the screen, and attaching the same
    // session twice would run each slot twice.
    disconnect(m_stateConnection);
    disconnect(m_phaseConnection);
    disconnect(m_serverConnection);
    disconnect(m_restoringConnection);
    disconnect(m_statusConnection);
    m_stateConnection = connect(session, &ChatSession::stateChanged, this, &AppModel::sessionChangedState);
    m_phaseConnection = connect(session, &ChatSession::phaseChanged, this, &AppModel::updateScreen);
    m_serverConnection = connect(session, &ChatSession::serverChanged, this, &AppModel::serverChanged);
    m_restoringConnection = connect(session, &ChatSession::restoringChanged, this, &AppModel::updateScreen);
    m_statusConnection = connect(session, &ChatSession::statusChanged, this, [this, session] {
        if (session->status() == ConnectionStatus::online())
            Q_EMIT sessionOnline();
    });
    // The session may have had its state before the connections were made, and no signal tells of
    // that, so it is taken over once by hand.
    sessionChangedState();
}

// The system and window services may be null, and then their events are not followed; attach()
// needs a notifier in any case.
void AppModel::startObserving()
{
    if (SystemEvents *system = m_services.system) {
        // session() is called when the event comes, not when the connection is made, so a session
        // attached later is the one that reconnects.
        connect(system, &SystemEvents::networkReachable, this, [this] { session()->reconnectNow(); });
        connect(system, &SystemEvents::wokeUp, this, [this] { session()->reconnectNow(); });
        connect(system, &SystemEvents::terminating, this, &AppModel::terminate);
    }
    if (MainWindowHost *windows = m_services.windows)
        connect(windows, &MainWindowHost::attentionGained, this, &AppModel::markVisibleConversationRead);
}

void AppModel::terminate()
{
    // Goes out before anything is saved, so what directly connected listeners still change in the
    // sessions is persisted below.
    Q_EMIT terminating();
    // The demonstration ends with the program.
    if (m_demo)
        m_services.notifier->clearDelivered(m_demo.get());
    persistAll();
}

// The live session is saved even while the demonstration is in front of it.
void AppModel::persistAll()
{
    m_live->persistAndFlush();
    if (m_demo)
        m_demo->persistAndFlush();
}
