#pragma once

#include <QDateTime>
#include <QString>

// The day alone, as "5 marzo 2025", on the calendar of Rome (the system's zone when
// Rome is unknown to it).
QString formatLongDate(const QDateTime &date);
