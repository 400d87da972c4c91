// The sign-in screen in its three modes, with a failed check, with the notice of an
// expired session and with its advanced options open.

#include "QuilloApp.h"
#include "SceneSessions.h"
#include "Screenshots.h"
#include "controllers/LoginController.h"
#include "model/AppModel.h"
#include "platform/QuickWindowHost.h"
#include "session/ChatSession.h"

#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts a signed-out program, waits for the sign-in form, lets `prepare` fill it and takes the
// main window. Nothing is awaited after `prepare` except the few frames `take` allows, so what it
// sets must show within about 180 ms.
void shoot(Screenshots &camera, const QString &name, const std::function<void(AppModel &, LoginController &)> &prepare)
{
    QuilloApp app({SceneSessions::unreachable, false});
    if (!app.start())
        return camera.fail(u"the program did not start"_s);
    QQuickWindow *window = app.windows()->mainWindow();
    LoginController *form = nullptr;
    // The form may not exist yet when the program has just started, so the search is repeated
    // while events run. The assignment inside the condition keeps the pointer that ended the wait.
    if (!Screenshots::waitUntil([&] { return (form = window->findChild<LoginController *>()) != nullptr; }))
        return camera.fail(u"no sign-in form"_s);
    prepare(*app.model(), *form);
    camera.take(window, name);
}

void signIn(Screenshots &camera)
{
    shoot(camera, u"signin-mode-signin"_s, [](AppModel &, LoginController &form) {
        form.setEmail(u"giulia@orvel.example"_s);
    });
}

// Shared by the plain request and the failed check, which add their own fields afterwards; the
// company is left to the caller.
void fillRequest(LoginController &form, const QString &text)
{
    form.setMode(LoginController::Request);
    form.setName(u"Sara Conti"_s);
    form.setEmail(u"sara@studioconti.example"_s);
    form.setText(text);
}

void request(Screenshots &camera)
{
    shoot(camera, u"signin-mode-request"_s, [](AppModel &, LoginController &form) {
        fillRequest(form, u"Buongiorno, vorrei un preventivo per la contabilità del 2026.\nGrazie!"_s);
        form.setCompany(u"Studio Conti"_s);
    });
}

void invite(Screenshots &camera)
{
    shoot(camera, u"signin-mode-invite"_s, [](AppModel &, LoginController &form) {
        form.setMode(LoginController::Invite);
        form.setCode(u"K7QP-3MZX"_s);
        form.setName(u"Luca Galli"_s);
    });
}

void validationError(Screenshots &camera)
{
    shoot(camera, u"signin-validation-error"_s, [](AppModel &, LoginController &form) {
        fillRequest(form, u"Vorrei un preventivo."_s);
        // The confirmation differs from the password on purpose ("26" against "2026"), so that
        // `submit` stops at the form's own check. No server is needed for this error.
        form.setNewPassword(u"primavera26"_s);
        form.setConfirmation(u"primavera2026"_s);
        form.submit();
    });
}

void sessionExpired(Screenshots &camera)
{
    shoot(camera, u"signin-session-expired"_s, [](AppModel &model, LoginController &) {
        // Nobody has signed in here: the session is told directly that it has expired, which
        // brings up the notice without waiting for a real expiry.
        model.session()->endSession(SignOutReason::SessionExpired, true);
    });
}

void advanced(Screenshots &camera)
{
    shoot(camera, u"signin-advanced"_s, [](AppModel &, LoginController &form) {
        // The options are opened as well as filled in, since the picture is meant to show the
        // server field.
        form.setShowsAdvanced(true);
        form.setServerText(u"chat.studioconti.example"_s);
    });
}

// Runs the registrations while the program loads. These names also key the table, so they must
// differ from the scene names of the other files.
const int registered = Screenshots::add(u"signin-mode-signin"_s, signIn)
                       + Screenshots::add(u"signin-mode-request"_s, request)
                       + Screenshots::add(u"signin-mode-invite"_s, invite)
                       + Screenshots::add(u"signin-validation-error"_s, validationError)
                       + Screenshots::add(u"signin-session-expired"_s, sessionExpired)
                       + Screenshots::add(u"signin-advanced"_s, advanced);

} // namespace
