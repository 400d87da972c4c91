#include "state/ChatState.h"

#include "wire/JsonFields.h"

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

namespace {

// Every stored key but "messages", whose cached runs are written on their own.
constexpr auto otherStoredFields = std::tuple{
    defaulted("clients"_L1, &ChatState::clients),
    defaulted("conversations"_L1, &ChatState::conversations),
    defaulted("historyStart"_L1, &ChatState::historyStart),
    optional("me"_L1, &ChatState::me),
    defaulted("organization"_L1, &ChatState::organization),
    defaulted("outbox"_L1, &ChatState::outbox),
    defaulted("revisions"_L1, &ChatState::revisions),
    defaulted("users"_L1, &ChatState::users),
};
static_assert(sortedByKey(otherStoredFields));

constexpr auto messagesField = defaulted("messages"_L1, &ChatState::messages);

// The runs in key order. With a limit, as storageSnapshot keeps them: the newest
// `limit` messages of each run, and no run that would be empty.
void writeRuns(JsonWriter &writer, const QHash<QString, QList<ChatMessage>> &runs, std::optional<qsizetype> limit)
{
    const auto kept = [&](const QList<ChatMessage> &run) { return limit ? std::min(run.size(), *limit) : run.size(); };
    writeMap(
        writer, runs, [&](const QList<ChatMessage> &run) { return !limit || kept(run) > 0; },
        [&](JsonWriter &to, const QList<ChatMessage> &run) {
            to.beginArray();
            for (auto message = run.cend() - kept(run); message != run.cend(); ++message)
                message->writeJson(to);
            to.endArray();
        });
}

void writeStored(JsonWriter &writer, const ChatState &state, std::optional<qsizetype> limit)
{
    writer.mergeMember(messagesField.key.name, [&](JsonWriter &to) { writeRuns(to, state.messages, limit); });
    writeFields(writer, state, otherStoredFields);
}

} // namespace

ChatState ChatState::readJson(JsonReader &reader)
{
    ChatState state = readFields<ChatState>(reader, std::tuple_cat(otherStoredFields, std::tuple{messagesField}));
    // An empty list and no list mean the same; only the latter is kept.
    state.messages.removeIf([](const auto &entry) { return entry.value().isEmpty(); });
    return state;
}

void ChatState::writeJson(JsonWriter &writer) const
{
    writeStored(writer, *this, std::nullopt);
}

void ChatState::writeJson(JsonWriter &writer, qsizetype messageLimit) const
{
    writeStored(writer, *this, std::max<qsizetype>(messageLimit, 0));
}

QUILLO_JSON_OBJECT_FORM(ChatState)
