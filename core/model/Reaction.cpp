#include "model/Reaction.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

// Few emoji recur on many messages: they share their texts like identifiers.
constexpr auto reactionFields = std::tuple{
    identifier(required("emoji"_L1, &Reaction::emoji)),
    identifier(required("userIDs"_L1, &Reaction::userIDs)),
};

QUILLO_JSON_FIELDS(Reaction, reactionFields)
