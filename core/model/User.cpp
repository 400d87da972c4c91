#include "model/User.h"

#include "support/CharacterCount.h"
#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

QString User::initials() const
{
    QString result;
    int words = 0;
    qsizetype i = 0;
    const qsizetype length = name.size();
    while (words < 2 && i < length) {
        // Every White_Space character lies in the BMP, so code units suffice.
        if (name.at(i).isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < length && !name.at(end).isSpace())
            ++end;
        result += leadingCharacters(name.sliced(i, end - i), 1).toUpper();
        ++words;
        i = end;
    }
    return result.isEmpty() ? u"?"_s : result;
}

User User::fromJson(const QJsonObject &json)
{
    using namespace JsonFields;
    return User{
        required<QString>(json, "id"_L1),
        required<QString>(json, "name"_L1),
        optional<QString>(json, "email"_L1),
        required<Role>(json, "role"_L1),
        optional<QString>(json, "clientID"_L1),
        withDefault<bool>(json, "isAdmin"_L1, false),
        optional<QString>(json, "avatar"_L1),
    };
}

QJsonObject User::toJson() const
{
    QJsonObject json;
    JsonFields::write(json, "id"_L1, id);
    JsonFields::write(json, "name"_L1, name);
    JsonFields::write(json, "email"_L1, email);
    JsonFields::write(json, "role"_L1, role);
    JsonFields::write(json, "clientID"_L1, clientID);
    JsonFields::write(json, "isAdmin"_L1, isAdmin);
    JsonFields::write(json, "avatar"_L1, avatar);
    return json;
}
