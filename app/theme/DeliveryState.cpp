#include "theme/DeliveryState.h"

namespace DeliveryState {

State of(const Delivery &delivery)
{
    switch (delivery.state()) {
    case Delivery::State::Sending:
        return Sending;
    case Delivery::State::Failed:
        return Failed;
    case Delivery::State::Sent:
        return Sent;
    case Delivery::State::Delivered:
        return Delivered;
    case Delivery::State::Read:
        return Read;
    }
    return Sent;
}

} // namespace DeliveryState
