/*
 * Converts a conversation kind to its wire name and back, rejecting names it does not know.
 */
#include "model/ConversationKind.h"

using namespace Qt::Literals::StringLiterals;

QString conversationKindName(ConversationKind kind)
{
    return kind == ConversationKind::Direct ? u"direct"_s : u"group"_s;
}

std::optional<ConversationKind> conversationKindFromName(QStringView name)
{
    if (name == u"direct")
        return ConversationKind::Direct;
    if (name == u"group")
        return ConversationKind::Group;
    return std::nullopt;
}

// Decodes the string first, then throws DecodingError for an unknown name instead of falling back
// to a default kind.
ConversationKind JsonFields::Coding<ConversationKind>::read(JsonReader &reader, const Key &key)
{
    const QString name = Coding<QString>::read(reader, key);
    if (auto kind = conversationKindFromName(name))
        return *kind;
    throw DecodingError(u"Tipo di conversazione sconosciuto: "_s + name);
}
