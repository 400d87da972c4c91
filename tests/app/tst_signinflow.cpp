// The whole program, signed out at start, driven with real key and mouse events: it
// signs in against a WebSocket server on 127.0.0.1, signs out from the settings window,
// finds the server field filled again, and starts the client's demonstration.

#include "MemorySessionStore.h"
#include "QuickFinder.h"
#include "QuilloApp.h"
#include "ScriptedServer.h"
#include "WindowDriver.h"
#include "controllers/LoginController.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "platform/TrayItem.h"
#include "session/ChatSession.h"
#include "transport/WebSocketTransport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"giulia@orvel.example"_s;
const QString password = u"primavera-26"_s;

// The first visible item of the window whose `property` reads `value`.
QQuickItem *findItem(QQuickWindow *window, const char *property, const QString &value)
{
    return QuickFinder::find(window->contentItem(),
                             [&](QQuickItem *item) { return item->property(property).toString() == value; });
}

void click(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY2(item, "nothing to click");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QuickFinder::centre(item));
}

std::unique_ptr<ChatSession> liveSession(const ClientInfo &clientInfo)
{
    return std::make_unique<ChatSession>(std::make_shared<WebSocketTransport>(), std::make_shared<MemorySessionStore>(),
                                         clientInfo);
}

// Key by key, as typed; the texts here are plain ASCII.
void type(QQuickWindow *window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// A chat server that knows one staff account and takes any later frame in silence.
void serveOneAccount(ScriptedServer &server)
{
    server.setResponder([&server](const ClientFrame &frame, int client) {
        if (frame.kind != ClientFrame::Kind::Login)
            return;
        const LoginRequest &login = frame.get<LoginRequest>();
        if (login.email != email || login.password != password) {
            server.send(ServerFrame::error(ServerError{{}, u"invalid_credentials"_s, {}, {}}), client);
            return;
        }
        Welcome welcome;
        welcome.token = u"token-1"_s;
        welcome.me.id = u"u-giulia"_s;
        welcome.me.name = u"Giulia Ferraris"_s;
        welcome.me.email = email;
        welcome.me.role = Role::Staff;
        welcome.organization = u"Orvel"_s;
        welcome.users = {welcome.me};
        server.send(ServerFrame::welcome(welcome), client);
    });
}

// Fills the sign-in form, the server of the test in the advanced options' field, and
// presses Return.
void signInAt(QQuickWindow *window, const QUrl &server)
{
    click(window, findItem(window, "text", u"Opzioni avanzate"_s));
    QQuickItem *serverField = findItem(window, "objectName", u"serverField"_s);
    click(window, serverField);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    type(window, server.toString());

    click(window, findItem(window, "placeholderText", u"Email"_s));
    type(window, email);
    click(window, findItem(window, "placeholderText", u"Password"_s));
    type(window, password);
    QTest::keyClick(window, Qt::Key_Return);
}

} // namespace

class TestSignInFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInSignOutAndDemonstration();
    void upgradeScreenTakesTheKeyboard();
    // Last: it ends the application's event loop.
    void closingTheMainWindowQuitsWithoutATray();
};

void TestSignInFlow::signInSignOutAndDemonstration()
{
    ScriptedServer server;
    serveOneAccount(server);
    QuilloApp app({liveSession, false});
    QVERIFY(app.start());
    AppModel *model = app.model();
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(model->screen(), AppModel::Screen::SignIn);

    signInAt(window, server.url());
    QTRY_COMPARE(model->screen(), AppModel::Screen::Workspace);
    QVERIFY(!model->isDemo());
    QCOMPARE(model->me().name, u"Giulia Ferraris"_s);
    QCOMPARE(model->server(), server.url());
    QCOMPARE(server.frames().first().get<LoginRequest>().email, email);

    // Signing out from the account settings.
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    QQuickWindow *settings = app.windows()->settingsWindow();
    QVERIFY(settings);
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    click(settings, findItem(settings, "text", u"Account"_s));
    QQuickItem *signOut = nullptr;
    QTRY_VERIFY((signOut = findItem(settings, "objectName", u"signOut"_s)) != nullptr);
    // The window grows to the tab it shows.
    QTRY_VERIFY(signOut->mapToScene(QPointF(0, signOut->height())).y() <= settings->height());
    click(settings, signOut);
    QTRY_COMPARE(model->screen(), AppModel::Screen::SignIn);
    QTRY_VERIFY(findItem(settings, "text", u"Non hai effettuato l'accesso."_s));

    // A new sign-in screen, its server field holding the server just used.
    LoginController *form = nullptr;
    QTRY_VERIFY((form = window->findChild<LoginController *>()) != nullptr);
    QCOMPARE(form->serverText(), server.url().toString());
    QCOMPARE(form->email(), QString());
    click(window, findItem(window, "text", u"Opzioni avanzate"_s));
    QCOMPARE(findItem(window, "objectName", u"serverField"_s)->property("text").toString(), server.url().toString());

    // The client's demonstration: the seeded client has two conversations.
    click(window, findItem(window, "text", u"Demo come cliente"_s));
    QTRY_COMPARE(model->screen(), AppModel::Screen::Workspace);
    QVERIFY(model->isDemo());
    QVERIFY(model->me().valid);
    QVERIFY(!model->me().isStaff);
    QCOMPARE(model->session()->state().conversations.size(), 2);
    QVERIFY(!model->usesClientHome());
}

// A server that no longer takes this build: its screen comes with the keyboard on its
// one action, which leads back to the sign-in form.
void TestSignInFlow::upgradeScreenTakesTheKeyboard()
{
    ScriptedServer server;
    server.setResponder([&server](const ClientFrame &frame, int client) {
        if (frame.kind == ClientFrame::Kind::Login)
            server.send(ServerFrame::error(ServerError{{}, u"upgrade_required"_s, {}, 1000}), client);
    });
    QuilloApp app({liveSession, false});
    QVERIFY(app.start());
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    signInAt(window, server.url());
    QTRY_COMPARE(app.model()->screen(), AppModel::Screen::Upgrade);

    const WindowDriver ui(window);
    QTRY_COMPARE(ui.focusedName(), u"Torna all'accesso"_s);
    ui.press(Qt::Key_Space);
    QTRY_COMPARE(app.model()->screen(), AppModel::Screen::SignIn);
    QTRY_COMPARE(ui.focusedName(), u"Email"_s);
}

void TestSignInFlow::closingTheMainWindowQuitsWithoutATray()
{
    if (TrayItem::isAvailable())
        QSKIP("this desktop has a notification area");
    QuilloApp app({liveSession, false});
    QVERIFY(app.start());
    // Another window open changes nothing: without a tray item nothing would bring the
    // main window back.
    app.model()->showSettings();
    QQuickWindow *window = app.windows()->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTimer::singleShot(0, window, [window] { window->close(); });
    // Only so that a fault ends the run instead of hanging it.
    QTimer::singleShot(std::chrono::seconds(30), qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(TestSignInFlow)
#include "tst_signinflow.moc"
