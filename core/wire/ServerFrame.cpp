/*
 * Turns one flat JSON object into a ServerFrame and back. Reading goes over the object twice: once
 * to find "type", then from the start again for the payload that the type calls for. The kind, not
 * the payload's C++ type, tells frames apart, as two pairs of kinds share a payload struct. The
 * table of names serves both directions, by search when reading and by index when writing.
 */
#include "wire/ServerFrame.h"

#include "wire/JsonFields.h"

#include <array>
#include <optional>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by ServerFrame::Kind; Unknown has no fixed name.
constexpr std::array<QLatin1StringView, 18> typeNames{
    "welcome"_L1,
    "ack"_L1,
    "message"_L1,
    "messageUpdated"_L1,
    "history"_L1,
    "changes"_L1,
    "delivered"_L1,
    "read"_L1,
    "typing"_L1,
    "presence"_L1,
    "conversation"_L1,
    "conversationRemoved"_L1,
    "receipts"_L1,
    "client"_L1,
    "user"_L1,
    "invite"_L1,
    "ok"_L1,
    "error"_L1,
};
// Catches a kind added without its name, but not names in the wrong order: index 6 must stay
// "delivered" for Kind::Delivered.
static_assert(typeNames.size() == std::size_t(ServerFrame::Kind::Unknown));

std::optional<ServerFrame::Kind> kindNamed(const QString &type)
{
    for (std::size_t index = 0; index < typeNames.size(); ++index) {
        if (type == typeNames[index])
            return ServerFrame::Kind(index);
    }
    return std::nullopt;
}

} // namespace

QString ServerFrame::type() const
{
    // The name lives in the payload here. The table has no entry at this index, so looking it up
    // would run past the end.
    if (kind == Kind::Unknown)
        return get<QString>();
    return typeNames[std::size_t(kind)];
}

ServerFrame ServerFrame::readJson(JsonReader &reader)
{
    // The type decides how the payload reads, and may stand after it.
    const JsonReader::Mark start = reader.mark();
    QString type = JsonFields::requiredMember<QString>(reader, "type"_L1);
    const std::optional<Kind> kind = kindNamed(type);
    // The payload reads the same object from its start, so it meets "type" too, a key that none of
    // the payload tables lists.
    reader.rewind(start);
    if (!kind) {
        // Whatever it carries is dropped, but must be JSON all the same.
        reader.skipValue();
        return unknown(std::move(type));
    }
    switch (*kind) {
    case Kind::Welcome:
        return welcome(Welcome::readJson(reader));
    case Kind::Ack:
        return ack(Ack::readJson(reader));
    case Kind::Message:
        return message(MessageEvent::readJson(reader));
    case Kind::MessageUpdated:
        return messageUpdated(MessageEvent::readJson(reader));
    case Kind::History:
        return history(HistoryPage::readJson(reader));
    case Kind::Changes:
        return changes(ChangesPage::readJson(reader));
    case Kind::Delivered:
        return delivered(ReadEvent::readJson(reader));
    case Kind::Read:
        return read(ReadEvent::readJson(reader));
    case Kind::Typing:
        return typing(TypingEvent::readJson(reader));
    case Kind::Presence:
        return presence(PresenceEvent::readJson(reader));
    case Kind::Conversation:
        return conversation(ConversationEvent::readJson(reader));
    case Kind::ConversationRemoved:
        return conversationRemoved(ConversationRemovedEvent::readJson(reader));
    case Kind::Receipts:
        return receipts(ReceiptsReply::readJson(reader));
    case Kind::Client:
        return client(ClientEvent::readJson(reader));
    case Kind::User:
        return user(UserEvent::readJson(reader));
    case Kind::Invite:
        return invite(InviteCreated::readJson(reader));
    case Kind::Ok:
        return ok(OKReply::readJson(reader));
    case Kind::Error:
        return error(ServerError::readJson(reader));
    case Kind::Unknown:
        break;
    }
    // kindNamed() returns only indexes below Kind::Unknown, so control does not get here.
    Q_UNREACHABLE();
}

void ServerFrame::writeJson(JsonWriter &writer) const
{
    JsonFields::writeFrame(writer, type(), payload);
}

QUILLO_JSON_OBJECT_FORM(ServerFrame)
