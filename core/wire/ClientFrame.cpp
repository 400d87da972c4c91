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
static_assert(typeNames.size() == std::size_t(ClientFrame::Kind::Logout) + 1);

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
            if constexpr (requires { request.id; })
                return request.id;
            else
                return std::nullopt;
        },
        payload);
}

ClientFrame ClientFrame::fromJson(const QJsonObject &json)
{
    const QString type = JsonFields::required<QString>(json, "type"_L1);
    const std::optional<Kind> kind = kindNamed(type);
    if (!kind)
        throw DecodingError(u"Tipo sconosciuto: "_s + type);
    switch (*kind) {
    case Kind::Login:
        return login(LoginRequest::fromJson(json));
    case Kind::Resume:
        return resume(ResumeRequest::fromJson(json));
    case Kind::Redeem:
        return redeem(RedeemRequest::fromJson(json));
    case Kind::Signup:
        return signup(SignUpRequest::fromJson(json));
    case Kind::Send:
        return send(SendRequest::fromJson(json));
    case Kind::History:
        return history(HistoryRequest::fromJson(json));
    case Kind::Edit:
        return edit(EditRequest::fromJson(json));
    case Kind::Delete:
        return deleteMessage(DeleteRequest::fromJson(json));
    case Kind::React:
        return react(ReactRequest::fromJson(json));
    case Kind::Changes:
        return changes(ChangesRequest::fromJson(json));
    case Kind::Delivered:
        return delivered(ReadRequest::fromJson(json));
    case Kind::Read:
        return read(ReadRequest::fromJson(json));
    case Kind::Typing:
        return typing(TypingRequest::fromJson(json));
    case Kind::Receipts:
        return receipts(ReceiptsRequest::fromJson(json));
    case Kind::SetAvatar:
        return setAvatar(SetAvatarRequest::fromJson(json));
    case Kind::CreateInvite:
        return createInvite(InviteRequest::fromJson(json));
    case Kind::UpdateClient:
        return updateClient(UpdateClientRequest::fromJson(json));
    case Kind::CreateGroup:
        return createGroup(CreateGroupRequest::fromJson(json));
    case Kind::UpdateGroup:
        return updateGroup(UpdateGroupRequest::fromJson(json));
    case Kind::Logout:
        return logout();
    }
    Q_UNREACHABLE();
}

QJsonObject ClientFrame::toJson() const
{
    QJsonObject json = std::visit(
        [](const auto &request) {
            if constexpr (std::is_same_v<std::decay_t<decltype(request)>, std::monostate>)
                return QJsonObject();
            else
                return request.toJson();
        },
        payload);
    json.insert("type"_L1, type());
    return json;
}
