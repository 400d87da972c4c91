/*
 * Turns bursts of arriving messages into few spoken sentences. An arrival while the timer is
 * stopped is announced at once and starts it; arrivals while it runs are only counted, and its
 * timeout speaks them as one summary.
 */
#include "controllers/ArrivalAnnouncer.h"

#include "controllers/TimelineModel.h"
#include "model/AppModel.h"
#include "session/ChatSession.h"

using namespace Qt::Literals::StringLiterals;

ArrivalAnnouncer::ArrivalAnnouncer(QObject *parent)
    : QObject(parent)
{
    m_spell.setSingleShot(true);
    m_spell.setInterval(quietSpell);
    connect(&m_spell, &QTimer::timeout, this, &ArrivalAnnouncer::spellOver);
}

void ArrivalAnnouncer::setTimeline(TimelineModel *timeline)
{
    if (m_timeline == timeline)
        return;
    if (m_timeline)
        disconnect(m_timeline, nullptr, this, nullptr);
    m_timeline = timeline;
    if (m_timeline)
        connect(m_timeline, &TimelineModel::messagesArrived, this, &ArrivalAnnouncer::arrive);
    Q_EMIT timelineChanged();
}

QString ArrivalAnnouncer::summary(int count, const QString &newestSpoken)
{
    // One message with "Ciao" gives "Ciao"; three give "3 nuovi messaggi. Ciao", or just the count
    // when the newest has no spoken text.
    if (count == 1)
        return newestSpoken;
    const QString counted = QString::number(count) + u" nuovi messaggi."_s;
    return newestSpoken.isEmpty() ? counted : counted + u' ' + newestSpoken;
}

void ArrivalAnnouncer::arrive(int count, const QString &newestSpoken)
{
    if (m_spell.isActive()) {
        m_held += count;
        // Only the newest text is kept; earlier ones survive as part of the count.
        m_newestHeld = newestSpoken;
        return;
    }
    Q_EMIT announced(summary(count, newestSpoken));
    m_spell.start();
}

void ArrivalAnnouncer::spellOver()
{
    // Nothing was held, so the timer stays stopped and the next arrival is spoken immediately.
    if (m_held == 0)
        return;
    const QString sentence = summary(m_held, m_newestHeld);
    m_held = 0;
    m_newestHeld.clear();
    Q_EMIT announced(sentence);
    // A summary opens a spell of its own: with arrivals at 0, 500 and 1200 ms, speech comes at 0
    // and 2000, and a further message at 2500 waits until 4000.
    m_spell.start();
}
