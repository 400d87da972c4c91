#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

struct Invite;

// The texts that go with a created invitation: the sentence under the code and the
// ready-to-send message for the invited person, in Italian, dated in the user's zone.
namespace InviteMessage {

// Where the service's users open the chat in a browser, without a trailing slash; the
// installer of the desktop program is published under it. A setting of the build.
QString serviceWebAddress();
// The installer's path under the service's web address. A setting of the build.
QString installerPath();

// "Manda a <full name> questo codice. Si usa una volta sola e vale fino al <date>."
QString sentence(const Invite &invite, const QTimeZone &zone = QTimeZone::systemTimeZone());

// The greeting by first name, three steps to get started, the code and its expiry.
// An empty organisation reads "noi".
QString message(const Invite &invite, const QString &organization, const QString &webAddress = serviceWebAddress(),
                const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace InviteMessage
