/*
 * Maps a pending message to its JSON keys.
 */
#include "model/PendingMessage.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

// failure and replyToSeq are optional: a message may have no failure and need not be a reply.
constexpr auto pendingMessageFields = std::tuple{
    required("clientID"_L1, &PendingMessage::clientID),
    identifier(required("conversationID"_L1, &PendingMessage::conversationID)),
    required("createdAt"_L1, &PendingMessage::createdAt),
    optional("failure"_L1, &PendingMessage::failure),
    optional("replyToSeq"_L1, &PendingMessage::replyToSeq),
    required("text"_L1, &PendingMessage::text),
};

QUILLO_JSON_FIELDS(PendingMessage, pendingMessageFields)
