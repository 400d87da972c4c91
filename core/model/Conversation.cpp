/*
 * Maps a conversation to its JSON keys, including the per-user receipt marks.
 */
#include "model/Conversation.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

// Has to stand before the table, whose reads and delivered entries need this coding for
// ReceiptMarks.
template<>
struct JsonFields::Coding<ReceiptMarks> : IdentifierMapCoding<ReceiptMarks> {
};

// memberIDs is optional, matching direct conversations, which addCompany creates without a member
// list.
constexpr auto conversationFields = std::tuple{
    identifier(optional("clientID"_L1, &Conversation::clientID)),
    defaulted("delivered"_L1, &Conversation::delivered),
    identifier(required("id"_L1, &Conversation::id)),
    defaulted("kind"_L1, &Conversation::kind),
    optional("lastMessage"_L1, &Conversation::lastMessage),
    required("lastSeq"_L1, &Conversation::lastSeq),
    identifier(optional("memberIDs"_L1, &Conversation::memberIDs)),
    defaulted("reads"_L1, &Conversation::reads),
    defaulted("revision"_L1, &Conversation::revision),
    required("title"_L1, &Conversation::title),
};

QUILLO_JSON_FIELDS(Conversation, conversationFields)
