/*
 * Turns a session's connection status into the Italian wording, countdown and news that a view
 * binds to. Each status signal leads to follow(), which copies the status, decides whether it is
 * news and runs the timer only while waiting. The getters derive their wording from that copy on
 * each read, so a change reaches the view only through the signals.
 */
#include "controllers/ConnectionStatusModel.h"

#include "session/ChatSession.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

ConnectionStatusModel::ConnectionStatusModel(QObject *parent)
    : QObject(parent)
{
    // A tick stores nothing: it only makes the view read text() again, which works out the seconds
    // from the clock, so a late tick adds no lasting error.
    m_countdown.setInterval(refreshInterval);
    m_countdown.setTimerType(Qt::PreciseTimer);
    connect(&m_countdown, &QTimer::timeout, this, &ConnectionStatusModel::changed);
}

void ConnectionStatusModel::setSession(ChatSession *session)
{
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    // Cleared before follow() runs, so that the difference between the old session's status and
    // the new one's is not announced as a loss or return.
    m_following = false;
    if (m_session)
        connect(m_session, &ChatSession::statusChanged, this, &ConnectionStatusModel::follow);
    follow();
    Q_EMIT sessionChanged();
}

void ConnectionStatusModel::follow()
{
    // Must be read before m_status is overwritten on the next line.
    const bool wasOnline = m_status.kind() == ConnectionStatus::Kind::Online;
    m_status = m_session ? m_session->status() : ConnectionStatus::offline();
    const bool isOnline = m_status.kind() == ConnectionStatus::Kind::Online;
    // The first connection is no return.
    if (m_following && isOnline != wasOnline && (!isOnline || !m_news.isEmpty())) {
        // Going from online to waiting announces the loss; waiting to connecting adds nothing,
        // since neither is online.
        m_news = isOnline ? u"Collegato al server."_s : u"Connessione persa."_s;
        Q_EMIT newsChanged();
    }
    m_following = m_session != nullptr;
    if (m_status.kind() == ConnectionStatus::Kind::Waiting)
        m_countdown.start();
    else
        m_countdown.stop();
    Q_EMIT changed();
}

ConnectionStatusModel::Kind ConnectionStatusModel::kind() const
{
    switch (m_status.kind()) {
    case ConnectionStatus::Kind::Online:
        return Online;
    case ConnectionStatus::Kind::Connecting:
        return Connecting;
    case ConnectionStatus::Kind::Waiting:
        return Waiting;
    case ConnectionStatus::Kind::Offline:
        break;
    }
    return Offline;
}

qint64 ConnectionStatusModel::secondsLeft(const QDateTime &until, const QDateTime &now)
{
    // Dividing as double keeps the fraction for ceil: 1200 ms left gives 2, and 300 ms past the
    // time gives 0.
    const double left = double(now.msecsTo(until)) / 1000.0;
    return std::max<qint64>(0, qint64(std::ceil(left)));
}

QString ConnectionStatusModel::text() const
{
    switch (kind()) {
    case Online:
        return {};
    case Connecting:
        return u"Collegamento al server…"_s;
    case Offline:
        return u"Non collegato al server."_s;
    case Waiting:
        break;
    }
    return u"Connessione persa. Nuovo tentativo tra "_s
           + QString::number(secondsLeft(m_status.until(), QDateTime::currentDateTimeUtc())) + u" s."_s;
}

QString ConnectionStatusModel::actionTitle() const
{
    switch (kind()) {
    case Offline:
        return u"Riprova"_s;
    case Waiting:
        return u"Riprova ora"_s;
    case Online:
    case Connecting:
        break;
    }
    return {};
}

QString ConnectionStatusModel::indicatorLabel() const
{
    switch (kind()) {
    case Online:
        return u"Collegato"_s;
    case Connecting:
        return u"Collegamento…"_s;
    case Waiting:
        return u"Riconnessione…"_s;
    case Offline:
        break;
    }
    return u"Non collegato"_s;
}

QString ConnectionStatusModel::indicatorHelp() const
{
    if (kind() == Online)
        return u"Collegato al server: i messaggi arrivano in tempo reale."_s;
    return u"I messaggi scritti adesso partono appena torna la connessione."_s;
}

void ConnectionStatusModel::retry()
{
    // The shown status stays as it is until the session signals a change.
    if (m_session)
        m_session->reconnectNow();
}
