#include "state/ChatState.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const auto meKey = "me"_L1;
const auto organizationKey = "organization"_L1;
const auto usersKey = "users"_L1;
const auto clientsKey = "clients"_L1;
const auto conversationsKey = "conversations"_L1;
const auto messagesKey = "messages"_L1;
const auto historyStartKey = "historyStart"_L1;
const auto outboxKey = "outbox"_L1;
const auto revisionsKey = "revisions"_L1;

// A missing or null key is an empty map; each value must read as the map's values.
template<typename Map>
Map readMap(const QJsonObject &json, QLatin1StringView key)
{
    using T = typename Map::mapped_type;
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isObject())
        JsonFields::fail(key, "an object");
    const QJsonObject object = value.toObject();
    Map map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), JsonFields::Coding<T>::read(it.value(), key));
    return map;
}

template<typename Map>
void writeMap(QJsonObject &json, QLatin1StringView key, const Map &map)
{
    using T = typename Map::mapped_type;
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), JsonFields::Coding<T>::write(it.value()));
    json.insert(key, object);
}

} // namespace

ChatState ChatState::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    ChatState state;
    state.me = optional<User>(json, meKey);
    state.organization = withDefault<QString>(json, organizationKey, {});
    state.users = readMap<decltype(state.users)>(json, usersKey);
    state.clients = readMap<decltype(state.clients)>(json, clientsKey);
    state.conversations = readMap<decltype(state.conversations)>(json, conversationsKey);
    state.messages = readMap<decltype(state.messages)>(json, messagesKey);
    // An empty list and no list mean the same; only the latter is kept.
    state.messages.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
    state.historyStart = readMap<decltype(state.historyStart)>(json, historyStartKey);
    state.outbox = withDefault<QList<PendingMessage>>(json, outboxKey, {});
    state.revisions = readMap<decltype(state.revisions)>(json, revisionsKey);
    return state;
}

QJsonObject ChatState::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, meKey, me);
    JsonFields::write(json, organizationKey, organization);
    writeMap(json, usersKey, users);
    writeMap(json, clientsKey, clients);
    writeMap(json, conversationsKey, conversations);
    writeMap(json, messagesKey, messages);
    writeMap(json, historyStartKey, historyStart);
    JsonFields::write(json, outboxKey, outbox);
    writeMap(json, revisionsKey, revisions);
    return json;
}
