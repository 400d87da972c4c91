#pragma once

#include <QDateTime>
#include <QString>

class LocalServer;

// The invented organisation of a demonstration: a service firm, five client companies
// and a few days of conversation, dated from the moment the demonstration starts.
namespace DemoData {

// The sign-in addresses the demonstration uses as staff and as client.
QString staffEmail();
QString clientEmail();
// The password of every demonstration account: a setting of the build
// (QUILLO_DEMO_PASSWORD), the same for the seeding and the sign-in.
QString password();

// Fills a server that no connection reaches yet.
void seed(LocalServer &server, const QDateTime &now);

} // namespace DemoData
