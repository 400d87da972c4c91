#pragma once

// A local midnight a moment away, whatever the time: TZ set to a rule (west of UTC by
// the time of day then, or east by what is left of it) until the guard ends.

#include <QByteArray>
#include <QDateTime>
#include <QScopeGuard>

#include <chrono>
#include <cstdlib>

[[nodiscard]] inline auto midnightIn(std::chrono::seconds ahead)
{
    const QByteArray before = qgetenv("TZ");
    const QDateTime midnight = QDateTime::currentDateTimeUtc().addSecs(ahead.count());
    int west = midnight.time().msecsSinceStartOfDay() / 1000;
    if (west > 12 * 3600)
        west -= 24 * 3600;
    const int shift = std::abs(west);
    qputenv("TZ", QByteArray("XXX") + (west < 0 ? '-' : '+') + QByteArray::number(shift / 3600) + ':'
                      + QByteArray::number(shift / 60 % 60).rightJustified(2, '0') + ':'
                      + QByteArray::number(shift % 60).rightJustified(2, '0'));
    return qScopeGuard([before] {
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
    });
}
