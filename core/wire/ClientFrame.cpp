/*
 * Maps client frames to and from their flat JSON form. One table ties each kind to its wire name
 * and serves both directions: writing looks the name up by kind, reading searches for the name and
 * then lets the matching record read the same object. The table's order must therefore follow the
 * enumeration.
 */
#include "wire/ClientFrame.h"

#include "wire/DecodingError.h"
#include "wire/JsonFields.h"

#include <array>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by ClientFrame::Kind.
constexpr std::array<QLatin1StringView, 20> typeNames{
    "login"_L1,
    "resume"_L1,
    "redeem"_L1,
    "signup"_L1,
    "send"_L1,
    "history"_L1,
    "edit"_L1,
    "delete"_L1,
    "react"_L1,
    "changes"_L1,
    "delivered"_L1,
    "read"_L1,
    "typing"_L1,
    "receipts"_L1,
    "setAvatar"_L1,
    "createInvite"_L1,
    "updateClient"_L1,
    "createGroup"_L1,
    "updateGroup"_L1,
    "logout"_L1,
};
// Logout has the value 19, so 20 names are required. This catches a kind added before Logout
// without a name, but not two names in the wrong order; Logout must also stay the last enumerator.
static_assert(typeNames.size() == std::size_t(ClientFrame::Kind::Logout) + 1);

// The position of the match is the kind: "createInvite" is found at index 15, which is
// Kind::CreateInvite. The comparison is exact, so a different letter case finds nothing.
std::optional<ClientFrame::Kind> kindNamed(const QString &type)
{
    for (std::size_t index = 0; index < typeNames.size(); ++index) {
        if (type == typeNames[index])
            return ClientFrame::Kind(index);
    }
    return std::nullopt;
}

} // namespace

QString ClientFrame::type() const
{
    return typeNames[std::size_t(kind)];
}

std::optional<QString> ClientFrame::requestID() const
{
    // Exactly the records of the kinds that get an answer of their own have an id.
    return std::visit(
        [](const auto &request) -> std::optional<QString> {
            // Decided at compile time for each alternative; monostate has no id, so a logout frame
            // gives nothing.
            if constexpr (requires { request.id; })
                return request.id;
            else
                return std::nullopt;
        },
        payload);
}

ClientFrame ClientFrame::readJson(JsonReader &reader)
{
    // The type decides how the request reads, and may stand after it.
    const JsonReader::Mark start = reader.mark();
    const QString type = JsonFields::requiredMember<QString>(reader, "type"_L1);
    const std::optional<Kind> kind = kindNamed(type);
    if (!kind)
        throw DecodingError(u"Tipo sconosciuto: "_s + type);
    // Looking for the type has moved the reader, and the record has to read its keys from the
    // start of the object.
    reader.rewind(start);
    switch (*kind) {
    case Kind::Login:
        return login(LoginRequest::readJson(reader));
    case Kind::Resume:
        return resume(ResumeRequest::readJson(reader));
    case Kind::Redeem:
        return redeem(RedeemRequest::readJson(reader));
    case Kind::Signup:
        return signup(SignUpRequest::readJson(reader));
    case Kind::Send:
        return send(SendRequest::readJson(reader));
    case Kind::History:
        return history(HistoryRequest::readJson(reader));
    case Kind::Edit:
        return edit(EditRequest::readJson(reader));
    case Kind::Delete:
        return deleteMessage(DeleteRequest::readJson(reader));
    case Kind::React:
        return react(ReactRequest::readJson(reader));
    case Kind::Changes:
        return changes(ChangesRequest::readJson(reader));
    // This kind and Read share one record type, so the payload alone can't tell them apart; the
    // kind must be kept with it.
    case Kind::Delivered:
        return delivered(ReadRequest::readJson(reader));
    case Kind::Read:
        return read(ReadRequest::readJson(reader));
    case Kind::Typing:
        return typing(TypingRequest::readJson(reader));
    case Kind::Receipts:
        return receipts(ReceiptsRequest::readJson(reader));
    case Kind::SetAvatar:
        return setAvatar(SetAvatarRequest::readJson(reader));
    case Kind::CreateInvite:
        return createInvite(InviteRequest::readJson(reader));
    case Kind::UpdateClient:
        return updateClient(UpdateClientRequest::readJson(reader));
    case Kind::CreateGroup:
        return createGroup(CreateGroupRequest::readJson(reader));
    case Kind::UpdateGroup:
        return updateGroup(UpdateGroupRequest::readJson(reader));
    case Kind::Logout:
        // No record reads the object here, so it is skipped to leave the reader past it as the
        // other cases do.
        reader.skipValue();
        return logout();
    }
    // Reached only if a kind has a name in the table but no case above, so a new kind needs both.
    Q_UNREACHABLE();
}

void ClientFrame::writeJson(JsonWriter &writer) const
{
    JsonFields::writeFrame(writer, type(), payload);
}

QUILLO_JSON_OBJECT_FORM(ClientFrame)
