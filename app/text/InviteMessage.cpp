/*
 * Composes the Italian texts of an invitation from its name, code and expiry. Both texts take the
 * date from the same label function, so in the same zone they name the same day.
 */
#include "text/InviteMessage.h"

#include "model/Invite.h"
#include "text/DateLabels.h"
#include "text/PersonName.h"

using namespace Qt::Literals::StringLiterals;

namespace InviteMessage {

QString serviceWebAddress()
{
    return QStringLiteral(QUILLO_SERVICE_WEB_ADDRESS);
}

// The build must define this as a string literal, or the file doesn't compile.
QString installerPath()
{
    return QStringLiteral(QUILLO_INSTALLER_PATH);
}

QString sentence(const Invite &invite, const QTimeZone &zone)
{
    return u"Manda a "_s + invite.name + u" questo codice. Si usa una volta sola e vale fino al "_s
           + DateLabels::longDateLabel(invite.expiresAt, zone) + u'.';
}

// The installer's path is appended to the address with nothing between them, so the path has to
// bring its own leading slash.
QString message(const Invite &invite, const QString &organization, const QString &webAddress, const QTimeZone &zone)
{
    // The second step names the button the sign-in screen really shows.
    return u"Ciao "_s + firstName(invite.name) + u", ti abbiamo attivato Quillo, la chat diretta con "_s
           + (organization.isEmpty() ? u"noi"_s : organization) + u".\n\n"_s
           + u"1. Apri "_s + webAddress + u" dal browser, oppure installa l'app per Linux: "_s + webAddress
           + installerPath() + u'\n'
           + u"2. Scegli «Ho un invito».\n"_s
           + u"3. Scrivi il codice "_s + invite.code + u" e scegli la tua password.\n\n"_s
           + u"Il codice vale fino al "_s + DateLabels::longDateLabel(invite.expiresAt, zone) + u'.';
}

} // namespace InviteMessage
