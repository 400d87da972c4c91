/*
 * Ties the JSON keys of each server payload to the struct members that hold them. One table per
 * payload lists a key, a member pointer and whether the key may be absent, and the macro after it
 * hooks the table up to its struct. The entries stand in ascending key order, which JsonWriter
 * relies on for placing a merged member, so a new entry goes in by its key and not by its place in
 * the struct.
 */
#include "wire/ServerPayloads.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

// All seven keys must be there: with no clients, the key clients still has to arrive with an empty
// array. The struct declares token first, but here it comes sixth, by its name.
constexpr auto welcomeFields = std::tuple{
    required("clients"_L1, &Welcome::clients),
    required("conversations"_L1, &Welcome::conversations),
    required("me"_L1, &Welcome::me),
    identifier(required("online"_L1, &Welcome::online)),
    required("organization"_L1, &Welcome::organization),
    required("token"_L1, &Welcome::token),
    required("users"_L1, &Welcome::users),
};

QUILLO_JSON_FIELDS(Welcome, welcomeFields)

constexpr auto ackFields = std::tuple{
    required("message"_L1, &Ack::message),
    required("replyTo"_L1, &Ack::replyTo),
};

QUILLO_JSON_FIELDS(Ack, ackFields)

constexpr auto messageEventFields = std::tuple{
    required("message"_L1, &MessageEvent::message),
};

// Serves the kinds Message and MessageUpdated alike; the payload itself cannot tell which frame it
// came in.
QUILLO_JSON_FIELDS(MessageEvent, messageEventFields)

constexpr auto historyPageFields = std::tuple{
    identifier(required("conversationID"_L1, &HistoryPage::conversationID)),
    required("hasMore"_L1, &HistoryPage::hasMore),
    required("messages"_L1, &HistoryPage::messages),
    required("replyTo"_L1, &HistoryPage::replyTo),
};

QUILLO_JSON_FIELDS(HistoryPage, historyPageFields)

constexpr auto changesPageFields = std::tuple{
    identifier(required("conversationID"_L1, &ChangesPage::conversationID)),
    required("hasMore"_L1, &ChangesPage::hasMore),
    required("messages"_L1, &ChangesPage::messages),
    required("replyTo"_L1, &ChangesPage::replyTo),
    required("revision"_L1, &ChangesPage::revision),
};

// revision follows replyTo, as v sorts after p in the third letter.
QUILLO_JSON_FIELDS(ChangesPage, changesPageFields)

constexpr auto readEventFields = std::tuple{
    required("conversationID"_L1, &ReadEvent::conversationID),
    required("seq"_L1, &ReadEvent::seq),
    required("userID"_L1, &ReadEvent::userID),
};

// Shared by the kinds Delivered and Read. A merged type falls between seq and userID.
QUILLO_JSON_FIELDS(ReadEvent, readEventFields)

constexpr auto typingEventFields = std::tuple{
    required("conversationID"_L1, &TypingEvent::conversationID),
    required("isTyping"_L1, &TypingEvent::isTyping),
    required("userID"_L1, &TypingEvent::userID),
};

// The default of false for isTyping does not stand in for a missing key.
QUILLO_JSON_FIELDS(TypingEvent, typingEventFields)

constexpr auto presenceEventFields = std::tuple{
    required("online"_L1, &PresenceEvent::online),
    required("userID"_L1, &PresenceEvent::userID),
};

QUILLO_JSON_FIELDS(PresenceEvent, presenceEventFields)

constexpr auto conversationEventFields = std::tuple{
    required("conversation"_L1, &ConversationEvent::conversation),
};

QUILLO_JSON_FIELDS(ConversationEvent, conversationEventFields)

constexpr auto conversationRemovedEventFields = std::tuple{
    required("conversationID"_L1, &ConversationRemovedEvent::conversationID),
};

QUILLO_JSON_FIELDS(ConversationRemovedEvent, conversationRemovedEventFields)

constexpr auto receiptsReplyFields = std::tuple{
    required("conversationID"_L1, &ReceiptsReply::conversationID),
    required("entries"_L1, &ReceiptsReply::entries),
    required("replyTo"_L1, &ReceiptsReply::replyTo),
    required("seq"_L1, &ReceiptsReply::seq),
};

QUILLO_JSON_FIELDS(ReceiptsReply, receiptsReplyFields)

constexpr auto clientEventFields = std::tuple{
    required("client"_L1, &ClientEvent::client),
};

QUILLO_JSON_FIELDS(ClientEvent, clientEventFields)

constexpr auto userEventFields = std::tuple{
    required("user"_L1, &UserEvent::user),
};

QUILLO_JSON_FIELDS(UserEvent, userEventFields)

constexpr auto inviteCreatedFields = std::tuple{
    required("invite"_L1, &InviteCreated::invite),
    required("replyTo"_L1, &InviteCreated::replyTo),
};

QUILLO_JSON_FIELDS(InviteCreated, inviteCreatedFields)

constexpr auto oKReplyFields = std::tuple{
    optional("conversationID"_L1, &OKReply::conversationID),
    optional("message"_L1, &OKReply::message),
    required("replyTo"_L1, &OKReply::replyTo),
};

// Only replyTo is required, so a reply with nothing else is complete and leaves the other two
// members empty.
QUILLO_JSON_FIELDS(OKReply, oKReplyFields)

constexpr auto serverErrorFields = std::tuple{
    required("code"_L1, &ServerError::code),
    optional("message"_L1, &ServerError::message),
    optional("minimumBuild"_L1, &ServerError::minimumBuild),
    optional("replyTo"_L1, &ServerError::replyTo),
};

// replyTo may be absent here, unlike in the other payloads that carry it, so it has to be checked
// before an error is matched to a request.
QUILLO_JSON_FIELDS(ServerError, serverErrorFields)
