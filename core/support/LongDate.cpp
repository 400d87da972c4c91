#include "support/LongDate.h"

#include <QLocale>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

QString formatLongDate(const QDateTime &date)
{
    QTimeZone zone("Europe/Rome");
    if (!zone.isValid())
        zone = QTimeZone::systemTimeZone();
    // Qt's long format adds the weekday, which a note does not want.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(date.toTimeZone(zone).date(), u"d MMMM yyyy"_s);
}
