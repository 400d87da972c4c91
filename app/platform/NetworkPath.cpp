#include "platform/NetworkPath.h"

bool NetworkPath::follow()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    const QNetworkInformation *information = QNetworkInformation::instance();
    m_reachability = information->reachability();
    connect(information, &QNetworkInformation::reachabilityChanged, this, &NetworkPath::reachabilityChanged);
    // Reported only by backends that know the medium; the others never send it.
    connect(information, &QNetworkInformation::transportMediumChanged, this, &NetworkPath::transportMediumChanged);
    return true;
}

bool NetworkPath::isReachable(Reachability reachability)
{
    switch (reachability) {
    case Reachability::Local:
    case Reachability::Site:
    case Reachability::Online:
        return true;
    case Reachability::Unknown:
    case Reachability::Disconnected:
        break;
    }
    return false;
}

void NetworkPath::reachabilityChanged(Reachability reachability)
{
    m_reachability = reachability;
    if (isReachable(reachability))
        Q_EMIT satisfied();
}

void NetworkPath::transportMediumChanged(TransportMedium)
{
    if (isReachable(m_reachability))
        Q_EMIT satisfied();
}
