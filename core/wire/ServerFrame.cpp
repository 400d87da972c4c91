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
    if (kind == Kind::Unknown)
        return get<QString>();
    return typeNames[std::size_t(kind)];
}

ServerFrame ServerFrame::fromJson(const QJsonObject &json)
{
    QString type = JsonFields::required<QString>(json, "type"_L1);
    const std::optional<Kind> kind = kindNamed(type);
    if (!kind)
        return unknown(std::move(type));
    switch (*kind) {
    case Kind::Welcome:
        return welcome(Welcome::fromJson(json));
    case Kind::Ack:
        return ack(Ack::fromJson(json));
    case Kind::Message:
        return message(MessageEvent::fromJson(json));
    case Kind::MessageUpdated:
        return messageUpdated(MessageEvent::fromJson(json));
    case Kind::History:
        return history(HistoryPage::fromJson(json));
    case Kind::Changes:
        return changes(ChangesPage::fromJson(json));
    case Kind::Delivered:
        return delivered(ReadEvent::fromJson(json));
    case Kind::Read:
        return read(ReadEvent::fromJson(json));
    case Kind::Typing:
        return typing(TypingEvent::fromJson(json));
    case Kind::Presence:
        return presence(PresenceEvent::fromJson(json));
    case Kind::Conversation:
        return conversation(ConversationEvent::fromJson(json));
    case Kind::ConversationRemoved:
        return conversationRemoved(ConversationRemovedEvent::fromJson(json));
    case Kind::Receipts:
        return receipts(ReceiptsReply::fromJson(json));
    case Kind::Client:
        return client(ClientEvent::fromJson(json));
    case Kind::User:
        return user(UserEvent::fromJson(json));
    case Kind::Invite:
        return invite(InviteCreated::fromJson(json));
    case Kind::Ok:
        return ok(OKReply::fromJson(json));
    case Kind::Error:
        return error(ServerError::fromJson(json));
    case Kind::Unknown:
        break;
    }
    Q_UNREACHABLE();
}

QJsonObject ServerFrame::toJson() const
{
    QJsonObject json = std::visit(
        [](const auto &record) {
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, QString>)
                return QJsonObject();
            else
                return record.toJson();
        },
        payload);
    json.insert("type"_L1, type());
    return json;
}
