/*
 * Maps a user to JSON, with id, name and role required, and derives the initials shown for a name.
 */
#include "model/User.h"

#include "support/CharacterCount.h"
#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

// Takes the first character of each of the first two words, skipping runs of white space: "one
// two three" gives "OT".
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
        // Goes on behind the whole word, or its second letter would count as a new word.
        i = end;
    }
    return result.isEmpty() ? u"?"_s : result;
}

constexpr auto userFields = std::tuple{
    optional("avatar"_L1, &User::avatar),
    identifier(optional("clientID"_L1, &User::clientID)),
    optional("email"_L1, &User::email),
    identifier(required("id"_L1, &User::id)),
    defaulted("isAdmin"_L1, &User::isAdmin),
    required("name"_L1, &User::name),
    required("role"_L1, &User::role),
};

QUILLO_JSON_FIELDS(User, userFields)
