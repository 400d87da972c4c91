/*
 * Maps a quoted message to JSON: seq and authorID are required, deleted and text are defaulted,
 * and authorID is handled as an identifier.
 */
#include "model/QuotedMessage.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

constexpr auto quotedMessageFields = std::tuple{
    identifier(required("authorID"_L1, &QuotedMessage::authorID)),
    defaulted("deleted"_L1, &QuotedMessage::deleted),
    required("seq"_L1, &QuotedMessage::seq),
    defaulted("text"_L1, &QuotedMessage::text),
};

QUILLO_JSON_FIELDS(QuotedMessage, quotedMessageFields)
