/*
 * Turns a three-mode form into a session call and reports the outcome. Input passes through
 * setters that signal real changes; submit runs the local checks, copies the fields into a
 * Submission and hands the resulting task to run, which keeps the working flag and the error up to
 * date. Demonstrations take the same path through run but skip the form checks. Filling the server
 * field and placing the focus wait until there is a model and QML has finished building the
 * object.
 */
#include "controllers/LoginController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/CharacterCount.h"
#include "support/ChatError.h"
#include "support/ServerAddress.h"
#include "support/SignUpRules.h"
#include "text/Blanks.h"
#include "wire/WireProtocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// What an operation reads of the form when it starts; later typing changes nothing.
struct Submission {
    LoginController::Mode mode;
    QString email;
    QString password;
    QString code;
    QString name;
    QString company;
    QString text;
    QString newPassword;
};

// The form and the address are taken by value because a coroutine outlives the call that starts
// it; references into the controller could dangle after the first suspension. Errors are not
// caught here: they travel through the task to run, which awaits it.
QCoro::Task<> authenticateWith(QPointer<AppModel> model, Submission form, QUrl server)
{
    if (!model)
        co_return;
    // A running demonstration ends first, so the live session gets the request.
    model->leaveDemo();
    // Read only after leaveDemo, since a pointer taken earlier could still be the demonstration's
    // session.
    ChatSession *session = model->session();
    switch (form.mode) {
    case LoginController::SignIn:
        co_await session->signIn(form.email, form.password, server);
        break;
    case LoginController::Request:
        co_await session->signUp(form.name, form.email, form.company, form.newPassword, form.text, server);
        break;
    case LoginController::Invite:
        co_await session->redeemInvite(form.code, form.name, form.newPassword, server);
        break;
    }
}

QCoro::Task<> startDemonstration(QPointer<AppModel> model, Role role)
{
    if (model)
        co_await model->startDemo(role);
}

} // namespace

LoginController::LoginController(QObject *parent)
    : ModelController(parent)
{
}

QString LoginController::rawValue(Mode mode)
{
    switch (mode) {
    case SignIn:
        return u"Accedi"_s;
    case Request:
        return u"Nuova richiesta"_s;
    case Invite:
        break;
    }
    return u"Ho un invito"_s;
}

// Compares with the labels from rawValue, so the two cannot drift apart. The match is exact:
// "Accedi" gives SignIn, "accedi" gives nothing.
std::optional<LoginController::Mode> LoginController::modeFromRawValue(const QString &raw)
{
    for (const Mode mode : {SignIn, Request, Invite}) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

LoginController::Field LoginController::firstField(Mode mode)
{
    switch (mode) {
    case SignIn:
        return Email;
    case Request:
        return Name;
    case Invite:
        break;
    }
    return Code;
}

// An invalid address, an empty one or one with the scheme "local" in any letter case falls back to
// the default server.
QString LoginController::serverTextFor(const QUrl &sessionServer)
{
    const bool usable = sessionServer.isValid() && !sessionServer.isEmpty()
                        && sessionServer.scheme().compare(u"local", Qt::CaseInsensitive) != 0;
    return ServerAddress::display(usable ? sessionServer : AppModel::defaultServerURL());
}

// QML calls this before it assigns properties. Lowering the flag, which starts out true, holds
// prepare back until the initial mode is known; a controller built directly in C++ never gets here
// and prepares as soon as a model is set.
void LoginController::classBegin()
{
    m_complete = false;
}

// Catches up on a model assigned while the object was being built, which modelSwitched let pass.
void LoginController::componentComplete()
{
    m_complete = true;
    if (model())
        prepare();
}

void LoginController::modelSwitched()
{
    if (model() && m_complete)
        prepare();
}

// The state is evaluated once at the end as well as on the signal, because a session may already
// have expired when it arrives. Without a session the flag falls back to false.
void LoginController::sessionSwitched()
{
    const auto update = [this] {
        const bool expired = session() && session()->signOutReason() == SignOutReason::SessionExpired;
        if (m_sessionExpired == expired)
            return;
        m_sessionExpired = expired;
        Q_EMIT showsSessionExpiredChanged();
    };
    if (session())
        connect(session(), &ChatSession::signOutReasonChanged, this, update);
    update();
}

// Needs a model with a session, whose address is read directly. Text typed into the server field
// before a model switch is replaced.
void LoginController::prepare()
{
    setServerText(serverTextFor(session()->server()));
    moveFocus(firstField(m_mode));
}

// Emits formChanged too because canSubmit depends on the mode: the same fields may suffice for
// SignIn and not for Request. The old error goes, as it may concern a field of the mode just left.
void LoginController::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
    // Every field keeps its value: they are shared between the modes.
    Q_EMIT formChanged();
    setErrorMessage({});
    moveFocus(firstField(mode));
}

// Takes the member itself by reference, so the text setters share one comparison and one signal.
// That signal also makes QML read canSubmit again; skipping equal values keeps two-way bindings
// from looping.
void LoginController::setField(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT formChanged();
}

void LoginController::setEmail(const QString &email)
{
    setField(m_email, email);
}

void LoginController::setPassword(const QString &password)
{
    setField(m_password, password);
}

void LoginController::setCode(const QString &code)
{
    setField(m_code, code);
}

void LoginController::setName(const QString &name)
{
    setField(m_name, name);
}

void LoginController::setCompany(const QString &company)
{
    setField(m_company, company);
}

void LoginController::setText(const QString &text)
{
    setField(m_text, text);
}

void LoginController::setNewPassword(const QString &newPassword)
{
    setField(m_newPassword, newPassword);
}

void LoginController::setConfirmation(const QString &confirmation)
{
    setField(m_confirmation, confirmation);
}

void LoginController::setServerText(const QString &serverText)
{
    if (m_serverText == serverText)
        return;
    m_serverText = serverText;
    Q_EMIT serverTextChanged();
}

void LoginController::setShowsAdvanced(bool shows)
{
    if (m_showsAdvanced == shows)
        return;
    m_showsAdvanced = shows;
    Q_EMIT showsAdvancedChanged();
}

void LoginController::setFocus(Field field)
{
    if (m_focus == field)
        return;
    m_focus = field;
    Q_EMIT focusChanged();
}

// The request is emitted even if m_focus already holds this field, because setFocus stays silent
// then and the view would not act.
void LoginController::moveFocus(Field field)
{
    setFocus(field);
    Q_EMIT focusRequested(field);
}

// Checks only that the required fields are filled; format, length and matching passwords wait for
// submit, so the button does not flicker while typing. Company is never required.
bool LoginController::canSubmit() const
{
    // A password counts as typed, so one blank fills it; a name of blanks does not.
    const auto filled = [](const QString &text) { return !trimmedBlanks(text).isEmpty(); };
    switch (m_mode) {
    case SignIn:
        return filled(m_email) && !m_password.isEmpty();
    case Request:
        return filled(m_name) && filled(m_email) && !m_text.trimmed().isEmpty() && !m_newPassword.isEmpty()
               && !m_confirmation.isEmpty();
    case Invite:
        break;
    }
    return filled(m_code) && filled(m_name) && !m_newPassword.isEmpty() && !m_confirmation.isEmpty();
}

QString LoginController::explanation() const
{
    switch (m_mode) {
    case Request:
        return u"Raccontaci di cosa hai bisogno: ti rispondiamo in questa chat. Con la password ritrovi la "
               u"conversazione quando vuoi."_s;
    case Invite:
        return u"Lo staff ti ha mandato un codice: usalo per creare il tuo account."_s;
    case SignIn:
        break;
    }
    return {};
}

QString LoginController::submitTitle() const
{
    switch (m_mode) {
    case Request:
        return u"Invia la richiesta"_s;
    case Invite:
        return u"Crea il mio account"_s;
    case SignIn:
        break;
    }
    return u"Accedi"_s;
}

QString LoginController::serverPlaceholder() const
{
    return AppModel::defaultServerURL().host();
}

QUrl LoginController::privacyURL() const
{
    static const QUrl address(QStringLiteral(QUILLO_PRIVACY_URL));
    return address;
}

bool LoginController::showsSessionExpired() const
{
    return m_sessionExpired;
}

// Returns nothing, which lets submit write "return reject(...)" to report and stop in one
// statement.
void LoginController::reject(const QString &message, Field field)
{
    setErrorMessage(message, field);
    moveFocus(field);
}

// Checks run from cheap to specific and stop at the first failure, so one error shows at a time.
// Nothing is sent and the working flag stays untouched until they have passed.
void LoginController::submit()
{
    if (!canSubmit() || m_working || !model())
        return;
    const std::optional<QUrl> server = ServerAddress::parse(m_serverText);
    if (!server) {
        // The advanced section is opened along with the error, so that the field it concerns can
        // be seen.
        setErrorMessage(u"L'indirizzo del server non è valido."_s, Server);
        setShowsAdvanced(true);
        return;
    }
    if (m_mode == Request) {
        if (!SignUpRules::isValidEmail(trimmedBlanks(m_email)))
            return reject(u"Controlla l'indirizzo email."_s, Email);
        if (exceedsCharacters(m_text.trimmed(), WireProtocol::maxTextLength))
            return reject(ChatError::serverMessage(u"message_too_long"_s, std::nullopt), Text);
    }
    if (m_mode == Request || m_mode == Invite) {
        // Seven characters are refused and eight pass. The message spells out the number, so it
        // has to change together with minimumPasswordLength.
        if (characterCount(m_newPassword) < minimumPasswordLength)
            return reject(u"La password deve avere almeno 8 caratteri."_s, NewPassword);
        // Both sides are brought to the composed form first: "è" typed as one code point equals
        // "e" followed by a combining accent, which look the same but differ as raw strings.
        if (m_newPassword.normalized(QString::NormalizationForm_C)
            != m_confirmation.normalized(QString::NormalizationForm_C))
            return reject(u"Le due password non coincidono."_s, Confirmation);
    }
    // Filled by position, in the order of the struct's members; most are QStrings, so a swapped
    // pair would still compile. The values go as typed, as trimming served only the checks, and
    // the confirmation stays behind because it has done its work.
    Submission form{m_mode, m_email, m_password, m_code, m_name, m_company, m_text, m_newPassword};
    run(authenticateWith(model(), std::move(form), *server));
}

void LoginController::startDemo(DemoRole role)
{
    if (!model() || m_working)
        return;
    run(startDemonstration(model(), role == StaffDemo ? Role::Staff : Role::Client));
}

// QCoro tasks start at once, so the operation has already run up to its first suspension when this
// body begins; an error thrown by then is kept in the task and surfaces at the co_await below. The
// guard is taken before that suspension, since afterwards this object may no longer exist.
QCoro::Task<> LoginController::run(QCoro::Task<> operation)
{
    const QPointer<LoginController> self(this);
    setErrorMessage({});
    setWorking(true);
    QString failure;
    bool serverAnswered = false;
    try {
        co_await std::move(operation);
    } catch (const ChatError &error) {
        // A server refusal in Invite mode is attached to Code, while a lost connection is attached
        // to Server. On success the text stays empty, which clears the error.
        failure = error.errorDescription();
        serverAnswered = error.kind() == ChatError::Kind::Server;
    } catch (const std::exception &error) {
        // Nobody awaits this task: an error left uncaught would keep the form working forever.
        failure = QString::fromLocal8Bit(error.what());
    }
    // The screen may have gone with its controller; the outcome is then shown nowhere.
    if (!self)
        co_return;
    // The server's answer concerns what the form holds; any other failure, reaching it.
    setErrorMessage(failure, serverAnswered ? firstField(m_mode) : Server);
    setWorking(false);
}

void LoginController::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT isWorkingChanged();
}

// An empty message always stores NoField, whatever field was passed, so no field stays marked
// without a text.
void LoginController::setErrorMessage(const QString &message, Field field)
{
    if (m_errorMessage == message && m_errorField == field)
        return;
    m_errorMessage = message;
    m_errorField = message.isEmpty() ? NoField : field;
    Q_EMIT errorMessageChanged();
}
