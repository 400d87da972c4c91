#pragma once

#include <QNetworkInformation>
#include <QObject>

// The network path as the desktop reports it. It is satisfied whenever the network is
// reachable at all: on the internet, or only on the local network or the site, where a
// firm's own chat server may well be. Every report of a reachable network counts, and
// so does a change of medium (cable, Wi-Fi, mobile) while reachable.
class NetworkPath : public QObject
{
    Q_OBJECT

public:
    using Reachability = QNetworkInformation::Reachability;
    using TransportMedium = QNetworkInformation::TransportMedium;

    using QObject::QObject;

    // Follows the desktop's reports; false where no backend reports reachability.
    bool follow();

    static bool isReachable(Reachability reachability);

    void reachabilityChanged(Reachability reachability);
    void transportMediumChanged(TransportMedium medium);

Q_SIGNALS:
    void satisfied();

private:
    Reachability m_reachability = Reachability::Unknown;
};
