#pragma once

#include "wire/JsonFields.h"

#include <QString>

#include <optional>

enum class ConversationKind { Direct, Group };

QString conversationKindName(ConversationKind kind);
// Exact and case-sensitive.
std::optional<ConversationKind> conversationKindFromName(QStringView name);

template<>
struct JsonFields::Coding<ConversationKind> {
    static ConversationKind read(const QJsonValue &value, QLatin1StringView key);
    static QJsonValue write(ConversationKind kind) { return conversationKindName(kind); }
};
