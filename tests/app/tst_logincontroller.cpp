// The sign-in form: which fields each mode needs, the local checks in their order
// with their messages and focus, what the server field shows, the notice of an
// expired session, and what the form does around its operations.

#include "AppModelFixture.h"
#include "ChatStateFixture.h"
#include "controllers/LoginController.h"
#include "support/ChatError.h"
#include "support/ServerAddress.h"
#include "transport/WebSocketTransport.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Mode = LoginController::Mode;
using Field = LoginController::Field;

namespace {

const QString serverInvalid = u"L'indirizzo del server non è valido."_s;

struct Form {
    Mode mode = Mode::SignIn;
    QString email;
    QString password;
    QString code;
    QString name;
    QString text;
    QString newPassword;
    QString confirmation;
    QString server = u"chat.example"_s;
};

void fill(LoginController &login, const Form &form)
{
    login.setMode(form.mode);
    login.setEmail(form.email);
    login.setPassword(form.password);
    login.setCode(form.code);
    login.setName(form.name);
    login.setText(form.text);
    login.setNewPassword(form.newPassword);
    login.setConfirmation(form.confirmation);
    login.setServerText(form.server);
}

Form request(QString email = u"sara@studioconti.example"_s, QString password = u"primavera"_s)
{
    Form form;
    form.mode = Mode::Request;
    form.name = u"Sara Conti"_s;
    form.email = std::move(email);
    form.text = u"Vorrei un preventivo."_s;
    form.newPassword = password;
    form.confirmation = std::move(password);
    return form;
}

Form invite(QString password)
{
    Form form;
    form.mode = Mode::Invite;
    form.code = u"K7QP-3MZX"_s;
    form.name = u"Luca Galli"_s;
    form.newPassword = password;
    form.confirmation = std::move(password);
    return form;
}

Form signIn(QString email = u"giulia@orvel.example"_s, QString password = u"x"_s)
{
    Form form;
    form.email = std::move(email);
    form.password = std::move(password);
    return form;
}

// A signed-out model whose live session fails every connection.
struct SignedOut {
    AppModelFixture fixture;
    LoginController login;

    SignedOut()
    {
        login.setModel(&fixture.start());
    }
    ~SignedOut()
    {
        // An operation the test started ends before the model goes.
        QTRY_VERIFY(!login.isWorking());
    }
};

} // namespace

Q_DECLARE_METATYPE(Form)

class TestLoginController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modeFromRawValue_data();
    void modeFromRawValue();
    void canSubmit_data();
    void canSubmit();
    void checks_data();
    void checks();
    void serverText_data();
    void serverText();
    void preparedFromTheSession();
    void modeSwitchKeepsValues();
    void failureKeepsTheForm();
    void refusalConcernsTheForm();
    void localAddressRefusedBySession();
    void sessionExpiredNotice();
    void signInLeavesTheDemonstration();
    void demonstrationIgnoresTheForm();
};

void TestLoginController::modeFromRawValue_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("mode");

    QTest::newRow("sign in") << u"Accedi"_s << int(Mode::SignIn);
    QTest::newRow("request") << u"Nuova richiesta"_s << int(Mode::Request);
    QTest::newRow("invite") << u"Ho un invito"_s << int(Mode::Invite);
    QTest::newRow("other case") << u"accedi"_s << -1;
    QTest::newRow("untrimmed") << u" Accedi"_s << -1;
    QTest::newRow("empty") << u""_s << -1;
}

void TestLoginController::modeFromRawValue()
{
    QFETCH(QString, raw);
    QFETCH(int, mode);

    const std::optional<Mode> made = LoginController::modeFromRawValue(raw);
    QCOMPARE(made ? int(*made) : -1, mode);
    if (made)
        QCOMPARE(LoginController::rawValue(*made), raw);
}

void TestLoginController::canSubmit_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("sign in") << signIn() << true;
    QTest::newRow("sign in, e-mail of blanks") << signIn(u" \t\u00A0"_s) << false;
    QTest::newRow("sign in, password of one blank") << signIn(u"a"_s, u" "_s) << true;
    QTest::newRow("sign in, no password") << signIn(u"a"_s, u""_s) << false;
    QTest::newRow("request, no company") << request() << true;
    Form blankName = request();
    blankName.name = u"   "_s;
    QTest::newRow("request, name of blanks") << blankName << false;
    Form blankText = request();
    blankText.text = u" \n\t\n "_s;
    QTest::newRow("request, message of blank lines") << blankText << false;
    Form noConfirmation = request();
    noConfirmation.confirmation.clear();
    QTest::newRow("request, no repetition") << noConfirmation << false;
    QTest::newRow("invite") << invite(u"primavera"_s) << true;
    Form blankCode = invite(u"primavera"_s);
    blankCode.code = u"  "_s;
    QTest::newRow("invite, code of blanks") << blankCode << false;
    Form signInFields = signIn();
    signInFields.mode = Mode::Invite;
    QTest::newRow("invite, only sign-in fields") << signInFields << false;
}

void TestLoginController::canSubmit()
{
    QFETCH(Form, form);
    QFETCH(bool, enabled);

    SignedOut screen;
    fill(screen.login, form);
    QCOMPARE(screen.login.canSubmit(), enabled);
    screen.login.submit();
    // A form that cannot be submitted neither starts nor complains.
    if (!enabled) {
        QVERIFY(!screen.login.isWorking());
        QVERIFY(screen.login.errorMessage().isEmpty());
    }
}

void TestLoginController::checks_data()
{
    QTest::addColumn<Form>("form");
    // The unreachable server's message when the checks pass and the operation runs.
    QTest::addColumn<QString>("message");
    QTest::addColumn<Field>("focus");
    QTest::addColumn<bool>("opensAdvanced");

    const QString tooLong = ChatError::serverMessage(u"message_too_long"_s, std::nullopt);
    const QString shortPassword = u"La password deve avere almeno 8 caratteri."_s;
    const QString differ = u"Le due password non coincidono."_s;
    const QString passed = ChatError::unreachable().errorDescription();

    Form blankInside = signIn();
    blankInside.server = u"chat example.com"_s;
    QTest::newRow("server with a blank") << blankInside << serverInvalid << Field::Email << true;
    Form ftpFirst = request(u"not an address"_s, u"short"_s);
    ftpFirst.server = u"ftp://chat.example"_s;
    QTest::newRow("server checked before all else") << ftpFirst << serverInvalid << Field::Name << true;
    QTest::newRow("invalid e-mail before short password") << request(u"sara@studioconti"_s, u"short"_s)
                                                          << u"Controlla l'indirizzo email."_s << Field::Email
                                                          << false;
    QTest::newRow("e-mail with blanks around") << request(u"  sara@studioconti.example \t"_s) << passed
                                               << Field::Name << false;
    Form longText = request();
    longText.text = QString(4001, u'a');
    QTest::newRow("message of 4001") << longText << tooLong << Field::Text << false;
    Form fullText = request();
    fullText.text = u"\n  "_s + QString(4000, u'a') + u"\n\n"_s;
    QTest::newRow("message of 4000 between blank lines") << fullText << passed << Field::Name << false;
    Form emojiText = request();
    emojiText.text = QString(4000, u'a').replace(0, 1, u"👩‍💻"_s);
    QTest::newRow("message of 4000 with an emoji") << emojiText << passed << Field::Name << false;
    QTest::newRow("password of 7") << request(u"a@b.it"_s, u"1234567"_s) << shortPassword << Field::NewPassword
                                   << false;
    QTest::newRow("password of 8 emoji") << request(u"a@b.it"_s, u"😀😀😀😀😀😀😀😀"_s) << passed << Field::Name
                                         << false;
    QTest::newRow("password of 7 and a blank") << request(u"a@b.it"_s, u"1234567 "_s) << passed << Field::Name
                                               << false;
    Form trailingBlank = request();
    trailingBlank.confirmation += u' ';
    QTest::newRow("repetition with a trailing blank") << trailingBlank << differ << Field::Confirmation << false;
    Form canonical = request(u"a@b.it"_s, u"caffè-latte"_s);
    canonical.confirmation = u"caffe\u0300-latte"_s;
    QTest::newRow("canonically equal passwords") << canonical << passed << Field::Name << false;
    QTest::newRow("invite, short password") << invite(u"corta"_s) << shortPassword << Field::NewPassword << false;
    Form inviteDiffers = invite(u"primavera"_s);
    inviteDiffers.confirmation = u"primavere"_s;
    QTest::newRow("invite, passwords differ") << inviteDiffers << differ << Field::Confirmation << false;
    QTest::newRow("sign in, short password not checked") << signIn(u"giulia"_s, u"1"_s) << passed << Field::Email
                                                          << false;
    Form local = signIn();
    local.server = u"local://demo/ws"_s;
    QTest::newRow("local address passes") << local << passed << Field::Email << false;
}

void TestLoginController::checks()
{
    QFETCH(Form, form);
    QFETCH(QString, message);
    QFETCH(Field, focus);
    QFETCH(bool, opensAdvanced);

    SignedOut screen;
    fill(screen.login, form);
    QSignalSpy focusRequests(&screen.login, &LoginController::focusRequested);
    QSignalSpy working(&screen.login, &LoginController::isWorkingChanged);
    screen.login.submit();
    QTRY_VERIFY(!screen.login.isWorking());

    const bool passed = message == ChatError::unreachable().errorDescription();
    // Only a form that passes reaches the server.
    QCOMPARE(working.size(), passed ? 2 : 0);
    QCOMPARE(screen.fixture.transport->addresses.size(), passed ? 1 : 0);
    QCOMPARE(screen.login.errorMessage(), message);
    QCOMPARE(screen.login.focus(), focus);
    // Assistive technology hears the error as the description of the field it concerns:
    // the server's address when the server is not reached.
    QCOMPARE(screen.login.errorField(), passed || message == serverInvalid ? Field::Server : focus);
    QCOMPARE(screen.login.showsAdvanced(), opensAdvanced);
    // A failed check moves the focus, except for the server address.
    QCOMPARE(focusRequests.size(), !passed && message != serverInvalid ? 1 : 0);
    // No failed check clears a field.
    QCOMPARE(screen.login.newPassword(), form.newPassword);
    QCOMPARE(screen.login.confirmation(), form.confirmation);
}

void TestLoginController::serverText_data()
{
    QTest::addColumn<QUrl>("server");
    QTest::addColumn<QString>("shown");

    const QString fallback = ServerAddress::display(AppModel::defaultServerURL());
    QTest::newRow("none") << QUrl() << fallback;
    QTest::newRow("wss on /ws") << QUrl(u"wss://chat.example/ws"_s) << u"chat.example"_s;
    QTest::newRow("wss on /ws with port") << QUrl(u"wss://chat.example:8443/ws"_s) << u"chat.example:8443"_s;
    QTest::newRow("ws") << QUrl(u"ws://127.0.0.1:8787/ws"_s) << u"ws://127.0.0.1:8787/ws"_s;
    QTest::newRow("other path") << QUrl(u"wss://chat.example/chat"_s) << u"wss://chat.example/chat"_s;
    QTest::newRow("demonstration") << QUrl(u"local://demo/ws"_s) << fallback;
    QTest::newRow("demonstration, capitals") << QUrl(u"LOCAL://demo/ws"_s) << fallback;
    QTest::newRow("password, wss") << QUrl(u"wss://anna:segreta@chat.example/ws"_s) << u"anna@chat.example"_s;
    QTest::newRow("password, ws") << QUrl(u"ws://anna:segreta@10.0.0.2:8787/ws"_s)
                                  << u"ws://anna@10.0.0.2:8787/ws"_s;
}

void TestLoginController::serverText()
{
    QFETCH(QUrl, server);
    QFETCH(QString, shown);

    const QString text = LoginController::serverTextFor(server);
    QCOMPARE(text, shown);
    QVERIFY(!text.contains(u"segreta"));
    QVERIFY(!text.startsWith(u"local", Qt::CaseInsensitive));
}

void TestLoginController::preparedFromTheSession()
{
    AppModelFixture fixture;
    AppModel &model = fixture.start(ChatStateFixture::stateWith(1, 1));
    QCOMPARE(model.server(), QUrl(u"wss://chat.example/ws"_s));

    // As QML makes it: the model first, then the end of construction.
    LoginController login;
    QSignalSpy focusRequests(&login, &LoginController::focusRequested);
    login.classBegin();
    login.setModel(&model);
    QVERIFY(login.serverText().isEmpty());
    login.componentComplete();
    QCOMPARE(login.serverText(), u"chat.example"_s);
    QCOMPARE(login.focus(), Field::Email);
    QCOMPARE(focusRequests.size(), 1);
}

void TestLoginController::modeSwitchKeepsValues()
{
    SignedOut screen;
    LoginController &login = screen.login;
    QCOMPARE(login.focus(), Field::Email);
    login.setEmail(u"sara@studioconti.example"_s);
    login.setServerText(u"bad server"_s);
    login.setPassword(u"x"_s);
    login.submit();
    QCOMPARE(login.errorMessage(), serverInvalid);

    QSignalSpy focusRequests(&login, &LoginController::focusRequested);
    login.setMode(Mode::Request);
    QVERIFY(login.errorMessage().isEmpty());
    QCOMPARE(login.email(), u"sara@studioconti.example"_s);
    QCOMPARE(login.focus(), Field::Name);
    QVERIFY(!login.explanation().isEmpty());
    QCOMPARE(login.submitTitle(), u"Invia la richiesta"_s);
    login.setMode(Mode::Invite);
    QCOMPARE(login.focus(), Field::Code);
    QCOMPARE(focusRequests.size(), 2);
    QCOMPARE(focusRequests.last().first().value<Field>(), Field::Code);
    login.setMode(Mode::SignIn);
    QVERIFY(login.explanation().isEmpty());
    QCOMPARE(login.password(), u"x"_s);
}

void TestLoginController::failureKeepsTheForm()
{
    SignedOut screen;
    // A server that takes the connection and never answers, until it drops it.
    screen.fixture.transport->refuses = false;
    LoginController &login = screen.login;
    fill(login, signIn(u"giulia@orvel.example"_s, u"primavera"_s));
    login.submit();
    QVERIFY(login.isWorking());
    // A second submit while one runs does nothing.
    login.submit();
    QTRY_COMPARE(screen.fixture.transport->connections.size(), 1);
    screen.fixture.transport->connections.first()->drop();
    QTRY_VERIFY(!login.isWorking());
    QCOMPARE(login.errorMessage(), ChatError::unreachable().errorDescription());
    QCOMPARE(screen.fixture.transport->addresses.size(), 1);
    QCOMPARE(login.email(), u"giulia@orvel.example"_s);
    QCOMPARE(login.password(), u"primavera"_s);
    QVERIFY(login.canSubmit());
    login.setMode(Mode::Request);
    QVERIFY(login.errorMessage().isEmpty());
}

// What the server refuses concerns what the form holds: its error describes the mode's
// first field, not the server's address.
void TestLoginController::refusalConcernsTheForm()
{
    SignedOut screen;
    screen.fixture.transport->refuses = false;
    screen.fixture.transport->responder = [](FakeConnection &connection, const ClientFrame &) {
        connection.deliver(ServerFrame::error(ServerError{{}, u"invalid_credentials"_s, {}, {}}));
    };
    LoginController &login = screen.login;
    fill(login, signIn(u"giulia@orvel.example"_s, u"primavera"_s));
    login.submit();
    QTRY_VERIFY(!login.isWorking());
    QCOMPARE(login.errorMessage(), ChatError::server(u"invalid_credentials"_s).errorDescription());
    QCOMPARE(login.errorField(), Field::Email);
}

void TestLoginController::localAddressRefusedBySession()
{
    // The live WebSocket session cannot use a "local" address: its own error shows.
    AppModelFixture fixture;
    const ClientInfo info = AppModelFixture::clientInfo();
    AppModel model(std::make_unique<ChatSession>(std::make_shared<WebSocketTransport>(), fixture.store, info), info,
                   AppModel::Services{&fixture.windows, &fixture.notifier, &fixture.badge, &fixture.system,
                                      &fixture.preferences, {}});
    LoginController login;
    login.setModel(&model);
    Form local = signIn();
    local.server = u"local://demo/ws"_s;
    fill(login, local);
    login.submit();
    QTRY_VERIFY(!login.isWorking());
    QCOMPARE(login.errorMessage(), serverInvalid);
    QVERIFY(!login.showsAdvanced());
}

void TestLoginController::sessionExpiredNotice()
{
    SignedOut screen;
    QSignalSpy changes(&screen.login, &LoginController::showsSessionExpiredChanged);
    QVERIFY(!screen.login.showsSessionExpired());
    screen.fixture.model->session()->endSession(SignOutReason::SessionExpired, true);
    QVERIFY(screen.login.showsSessionExpired());
    screen.fixture.model->session()->endSession(SignOutReason::UserRequested, true);
    QVERIFY(!screen.login.showsSessionExpired());
    QCOMPARE(changes.size(), 2);
}

void TestLoginController::signInLeavesTheDemonstration()
{
    SignedOut screen;
    AppModel &model = *screen.fixture.model;
    screen.login.startDemo(LoginController::StaffDemo);
    QTRY_VERIFY(!screen.login.isWorking());
    QVERIFY(model.isDemo());

    fill(screen.login, signIn());
    screen.login.submit();
    QVERIFY(!model.isDemo());
    QTRY_VERIFY(!screen.login.isWorking());
    // The live session took the request.
    QCOMPARE(screen.fixture.transport->addresses, QList<QUrl>{QUrl(u"wss://chat.example/ws"_s)});
}

void TestLoginController::demonstrationIgnoresTheForm()
{
    SignedOut screen;
    screen.login.setServerText(u"not a server"_s);
    QSignalSpy working(&screen.login, &LoginController::isWorkingChanged);
    screen.login.startDemo(LoginController::ClientDemo);
    QTRY_VERIFY(!screen.login.isWorking());
    QCOMPARE(working.size(), 2);
    QVERIFY(screen.login.errorMessage().isEmpty());
    QVERIFY(screen.fixture.model->isDemo());
    QVERIFY(!screen.fixture.model->isStaff());
}

QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_logincontroller.moc"
