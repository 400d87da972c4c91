/*
 * Defines the JSON form of the client payloads: a constexpr tuple pairs each record's keys with
 * its members, and the macro after it generates the reading and writing functions from that tuple.
 * Reading matches keys in whatever order they come, skips unknown ones and throws DecodingError
 * for a required one that is missing or null. Writing follows the tuple's order, which a
 * static_assert keeps sorted by key. A member added to a record is neither read nor written until
 * it is listed here, in its sorted place.
 */
#include "wire/ClientRequests.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

constexpr auto loginRequestFields = std::tuple{
    required("client"_L1, &LoginRequest::client),
    required("email"_L1, &LoginRequest::email),
    required("password"_L1, &LoginRequest::password),
};

// The nested client is read by ClientInfo's own list, so a login whose client lacks "build" fails
// as a whole, with an error that names "build".
QUILLO_JSON_FIELDS(LoginRequest, loginRequestFields)

constexpr auto resumeRequestFields = std::tuple{
    required("client"_L1, &ResumeRequest::client),
    required("token"_L1, &ResumeRequest::token),
};

QUILLO_JSON_FIELDS(ResumeRequest, resumeRequestFields)

constexpr auto redeemRequestFields = std::tuple{
    required("client"_L1, &RedeemRequest::client),
    required("code"_L1, &RedeemRequest::code),
    required("name"_L1, &RedeemRequest::name),
    required("password"_L1, &RedeemRequest::password),
};

QUILLO_JSON_FIELDS(RedeemRequest, redeemRequestFields)

constexpr auto signUpRequestFields = std::tuple{
    required("client"_L1, &SignUpRequest::client),
    optional("companyName"_L1, &SignUpRequest::companyName),
    required("email"_L1, &SignUpRequest::email),
    required("name"_L1, &SignUpRequest::name),
    required("password"_L1, &SignUpRequest::password),
    required("text"_L1, &SignUpRequest::text),
    required("website"_L1, &SignUpRequest::website),
};

// An empty website is still written, as "", and reads as present; leaving the key out fails.
QUILLO_JSON_FIELDS(SignUpRequest, signUpRequestFields)

constexpr auto sendRequestFields = std::tuple{
    required("conversationID"_L1, &SendRequest::conversationID),
    required("id"_L1, &SendRequest::id),
    optional("replyToSeq"_L1, &SendRequest::replyToSeq),
    required("text"_L1, &SendRequest::text),
};

// A null replyToSeq reads like a missing one, and an unset one is left out when writing.
QUILLO_JSON_FIELDS(SendRequest, sendRequestFields)

constexpr auto historyRequestFields = std::tuple{
    optional("after"_L1, &HistoryRequest::after),
    optional("before"_L1, &HistoryRequest::before),
    required("conversationID"_L1, &HistoryRequest::conversationID),
    required("id"_L1, &HistoryRequest::id),
    required("limit"_L1, &HistoryRequest::limit),
};

// The member's initial 0 never stands in for a missing limit, which fails. Values are not compared
// or range-checked here: both bounds together, or a negative limit, read as they are.
QUILLO_JSON_FIELDS(HistoryRequest, historyRequestFields)

constexpr auto editRequestFields = std::tuple{
    required("conversationID"_L1, &EditRequest::conversationID),
    required("id"_L1, &EditRequest::id),
    required("seq"_L1, &EditRequest::seq),
    required("text"_L1, &EditRequest::text),
};

// A seq of 7 reads, while "7" in quotes or 7.5 fails.
QUILLO_JSON_FIELDS(EditRequest, editRequestFields)

constexpr auto deleteRequestFields = std::tuple{
    required("conversationID"_L1, &DeleteRequest::conversationID),
    required("id"_L1, &DeleteRequest::id),
    required("seq"_L1, &DeleteRequest::seq),
};

// The "type" that writeFrame merges among these members is in no list here, so reading skips it as
// unknown; a payload member needs another key.
QUILLO_JSON_FIELDS(DeleteRequest, deleteRequestFields)

constexpr auto reactRequestFields = std::tuple{
    required("conversationID"_L1, &ReactRequest::conversationID),
    optional("emoji"_L1, &ReactRequest::emoji),
    required("id"_L1, &ReactRequest::id),
    required("seq"_L1, &ReactRequest::seq),
};

// An empty string counts as a present emoji; only null or a missing key reads as absent.
QUILLO_JSON_FIELDS(ReactRequest, reactRequestFields)

constexpr auto changesRequestFields = std::tuple{
    required("conversationID"_L1, &ChangesRequest::conversationID),
    required("id"_L1, &ChangesRequest::id),
    required("since"_L1, &ChangesRequest::since),
};

QUILLO_JSON_FIELDS(ChangesRequest, changesRequestFields)

constexpr auto readRequestFields = std::tuple{
    required("conversationID"_L1, &ReadRequest::conversationID),
    required("seq"_L1, &ReadRequest::seq),
};

QUILLO_JSON_FIELDS(ReadRequest, readRequestFields)

constexpr auto typingRequestFields = std::tuple{
    required("conversationID"_L1, &TypingRequest::conversationID),
    required("isTyping"_L1, &TypingRequest::isTyping),
};

// Only a JSON true or false is accepted for isTyping: 0 and 1 fail.
QUILLO_JSON_FIELDS(TypingRequest, typingRequestFields)

constexpr auto receiptsRequestFields = std::tuple{
    required("conversationID"_L1, &ReceiptsRequest::conversationID),
    required("id"_L1, &ReceiptsRequest::id),
    required("seq"_L1, &ReceiptsRequest::seq),
};

QUILLO_JSON_FIELDS(ReceiptsRequest, receiptsRequestFields)

constexpr auto setAvatarRequestFields = std::tuple{
    required("id"_L1, &SetAvatarRequest::id),
    optional("image"_L1, &SetAvatarRequest::image),
};

// As unknown keys are skipped, a misspelled "image" raises no error and reads as an absent image.
QUILLO_JSON_FIELDS(SetAvatarRequest, setAvatarRequestFields)

constexpr auto inviteRequestFields = std::tuple{
    optional("clientID"_L1, &InviteRequest::clientID),
    optional("companyName"_L1, &InviteRequest::companyName),
    required("email"_L1, &InviteRequest::email),
    required("id"_L1, &InviteRequest::id),
    required("name"_L1, &InviteRequest::name),
};

// Both optional keys, or neither, read without error: the coding does not check one against the
// other.
QUILLO_JSON_FIELDS(InviteRequest, inviteRequestFields)

constexpr auto updateClientRequestFields = std::tuple{
    required("clientID"_L1, &UpdateClientRequest::clientID),
    required("id"_L1, &UpdateClientRequest::id),
    optional("name"_L1, &UpdateClientRequest::name),
    optional("notes"_L1, &UpdateClientRequest::notes),
};

// Empty notes are a value, written as "", and so differ from notes that are absent.
QUILLO_JSON_FIELDS(UpdateClientRequest, updateClientRequestFields)

constexpr auto createGroupRequestFields = std::tuple{
    required("id"_L1, &CreateGroupRequest::id),
    required("memberIDs"_L1, &CreateGroupRequest::memberIDs),
    required("name"_L1, &CreateGroupRequest::name),
};

// An empty memberIDs list is accepted, a missing one is not. One element that is no string fails
// the whole list; order and duplicates are kept.
QUILLO_JSON_FIELDS(CreateGroupRequest, createGroupRequestFields)

constexpr auto updateGroupRequestFields = std::tuple{
    optional("add"_L1, &UpdateGroupRequest::add),
    required("conversationID"_L1, &UpdateGroupRequest::conversationID),
    required("id"_L1, &UpdateGroupRequest::id),
    optional("name"_L1, &UpdateGroupRequest::name),
    optional("remove"_L1, &UpdateGroupRequest::remove),
};

// An empty add or remove list is present and written as [], whereas an unset one leaves no key.
QUILLO_JSON_FIELDS(UpdateGroupRequest, updateGroupRequestFields)
