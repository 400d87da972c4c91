/*
 * Declares the conversation kinds with their names and JSON coding.
 */
#pragma once

#include "wire/JsonFields.h"

#include <QString>

#include <optional>

enum class ConversationKind { Direct, Group };

QString conversationKindName(ConversationKind kind);
// Exact and case-sensitive.
std::optional<ConversationKind> conversationKindFromName(QStringView name);

// Needs to be visible wherever a kind is coded, as in the field table of Conversation.
template<>
struct JsonFields::Coding<ConversationKind> {
    static ConversationKind read(JsonReader &reader, const Key &key);
    static void write(JsonWriter &writer, ConversationKind kind) { writer.string(conversationKindName(kind)); }
};
