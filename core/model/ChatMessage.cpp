/*
 * Binds the JSON keys of a message to its members, through one table that the coding macro takes.
 */
#include "model/ChatMessage.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

// text, reactions and revision are marked defaulted rather than required. Only authorID and
// conversationID are wrapped as identifiers; id and clientID are not.
constexpr auto chatMessageFields = std::tuple{
    identifier(required("authorID"_L1, &ChatMessage::authorID)),
    required("clientID"_L1, &ChatMessage::clientID),
    identifier(required("conversationID"_L1, &ChatMessage::conversationID)),
    optional("deletedAt"_L1, &ChatMessage::deletedAt),
    optional("editedAt"_L1, &ChatMessage::editedAt),
    required("id"_L1, &ChatMessage::id),
    defaulted("reactions"_L1, &ChatMessage::reactions),
    optional("reply"_L1, &ChatMessage::reply),
    optional("replyToSeq"_L1, &ChatMessage::replyToSeq),
    defaulted("revision"_L1, &ChatMessage::revision),
    required("sentAt"_L1, &ChatMessage::sentAt),
    required("seq"_L1, &ChatMessage::seq),
    defaulted("text"_L1, &ChatMessage::text),
};

QUILLO_JSON_FIELDS(ChatMessage, chatMessageFields)
