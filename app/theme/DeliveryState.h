#pragma once

#include "state/Delivery.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How far one's own message has got, as the delivery ticks draw it.
namespace DeliveryState {
Q_NAMESPACE
QML_ELEMENT

enum State { Sending, Failed, Sent, Delivered, Read };
Q_ENUM_NS(State)

State of(const Delivery &delivery);
// The state in words, as the ticks are read out: "Inviato", "Letto"…
QString label(State state);

} // namespace DeliveryState

// The states' words for the views, from the one place that holds them.
class DeliveryStateWords : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DeliveryWords)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString label(DeliveryState::State state) { return DeliveryState::label(state); }
};
