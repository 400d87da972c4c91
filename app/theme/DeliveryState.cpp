/*
 * Maps a delivery's state to the enum the views use, and that enum to its Italian words.
 */
#include "theme/DeliveryState.h"

using namespace Qt::Literals::StringLiterals;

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
    // Reached only by a value outside the cases above. With no default case, the compiler can warn
    // when an enumerator is left out.
    return Sent;
}

QString label(State state)
{
    switch (state) {
    case Sending:
        return u"Invio in corso"_s;
    case Failed:
        return u"Non inviato"_s;
    case Sent:
        return u"Inviato"_s;
    case Delivered:
        return u"Consegnato"_s;
    case Read:
        return u"Letto"_s;
    }
    return {};
}

} // namespace DeliveryState
