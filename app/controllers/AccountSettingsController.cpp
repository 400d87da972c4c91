/*
 * Presents the current session's user and server as ready-made strings for the account settings.
 * Nothing is cached: each getter reads the session when asked, so the class only has to say when
 * to read again. One signal, changed, covers all the properties; it is emitted when the session is
 * replaced and whenever the model reports a new user or server. The getters for name, e-mail and
 * role go through signedIn or hasEmail before they dereference the user.
 */
#include "controllers/AccountSettingsController.h"

#include "model/AppModel.h"
#include "session/ChatSession.h"
#include "support/ServerAddress.h"

using namespace Qt::Literals::StringLiterals;

AccountSettingsController::AccountSettingsController(QObject *parent)
    : ModelController(parent)
{
}

QString AccountSettingsController::roleLabel(Role role, bool isAdmin)
{
    // The role is tested before the flag, so a client with isAdmin set still reads "Cliente".
    if (role == Role::Client)
        return u"Cliente"_s;
    return isAdmin ? u"Staff, amministratore"_s : u"Staff"_s;
}

std::optional<QString> AccountSettingsController::serverRow(bool isDemo, const QUrl &server)
{
    if (isDemo)
        return u"Demo su questo computer"_s;
    // No value, rather than an empty string, is what makes hasServer false.
    if (server.isEmpty())
        return std::nullopt;
    return ServerAddress::display(server);
}

void AccountSettingsController::modelSwitched()
{
    // The model can be null here, and a null sender cannot be connected.
    if (!model())
        return;
    connect(model(), &AppModel::meChanged, this, &AccountSettingsController::changed);
    connect(model(), &AppModel::serverChanged, this, &AccountSettingsController::changed);
}

void AccountSettingsController::sessionSwitched()
{
    Q_EMIT changed();
}

bool AccountSettingsController::signedIn() const
{
    return session() && session()->me().has_value();
}

QString AccountSettingsController::name() const
{
    return signedIn() ? session()->me()->name : QString();
}

bool AccountSettingsController::hasEmail() const
{
    return signedIn() && session()->me()->email.has_value();
}

QString AccountSettingsController::email() const
{
    return hasEmail() ? *session()->me()->email : QString();
}

QString AccountSettingsController::roleLabel() const
{
    if (!signedIn())
        return {};
    const User &me = *session()->me();
    return roleLabel(me.role, me.isAdmin);
}

bool AccountSettingsController::hasServer() const
{
    return session() && serverRow(session()->isDemo(), session()->server()).has_value();
}

QString AccountSettingsController::serverText() const
{
    // Both a missing session and a left-out row become an empty string, so the property stays a
    // plain QString.
    return session() ? serverRow(session()->isDemo(), session()->server()).value_or(QString()) : QString();
}
