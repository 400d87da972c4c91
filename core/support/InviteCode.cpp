/*
 * Draws random invitation codes and brings typed ones to the same grouped form, so a generated
 * code retyped without its dash or in lower case normalizes back to itself.
 */
#include "support/InviteCode.h"

#include "support/CharacterCount.h"

#include <QRandomGenerator>

#include <random>

namespace InviteCode {

namespace {

constexpr char16_t alphabetCharacters[] = u"ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr qsizetype groupLength = 4;

} // namespace

QStringView alphabet()
{
    // The view stops before the array's terminating null, so generate() can't draw it.
    return QStringView(alphabetCharacters);
}

QString generate()
{
    const QStringView characters = alphabet();
    // Both bounds are inclusive: 31 characters give indexes 0 to 30.
    std::uniform_int_distribution<qsizetype> index(0, characters.size() - 1);
    QString code;
    code.reserve(2 * groupLength + 1);
    for (int i = 0; i < 2 * groupLength; ++i) {
        if (i == groupLength)
            code += u'-';
        code += characters[index(*QRandomGenerator::system())];
    }
    return code;
}

QString normalize(const QString &typed)
{
    QString cleaned = typed.toUpper();
    cleaned.removeIf([](QChar c) { return c.isSpace() || c == u'-'; });
    // Counted in user-perceived characters, so an accented letter never splits.
    if (characterCount(cleaned) != 2 * groupLength)
        return cleaned;
    // Measured in UTF-16 units, which may exceed four for four characters.
    const qsizetype split = leadingCharacters(cleaned, groupLength).size();
    return cleaned.insert(split, u'-');
}

} // namespace InviteCode
