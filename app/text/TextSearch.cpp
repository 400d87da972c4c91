#include "text/TextSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>

namespace {

QString foldedByICU(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *caseFolding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    const icu::Normalizer2 *decomposition = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return text.toCaseFolded();
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    const icu::UnicodeString caseless = caseFolding->normalize(source, status);
    const icu::UnicodeString decomposed = decomposition->normalize(caseless, status);
    if (U_FAILURE(status))
        return text.toCaseFolded();

    // Decomposed, an accent is a mark of its own after its letter: leaving the marks
    // out leaves the bare letters.
    QString result;
    result.reserve(decomposed.length());
    for (int32_t at = 0; at < decomposed.length();) {
        const UChar32 scalar = decomposed.char32At(at);
        at += U16_LENGTH(scalar);
        if (u_charType(scalar) == U_NON_SPACING_MARK)
            continue;
        for (const char16_t unit : QChar::fromUcs4(char32_t(scalar)))
            result.append(QChar(unit));
    }
    return result;
}

// Below the combining marks, every character folds on its own, whatever stands beside
// it: texts of these characters alone (most Italian ones) are folded from a table.
constexpr char16_t firstCombiningMark = 0x300;

const std::array<QString, firstCombiningMark> &foldedCharacters()
{
    static const std::array<QString, firstCombiningMark> table = [] {
        std::array<QString, firstCombiningMark> folds;
        for (char16_t character = 0; character < firstCombiningMark; ++character)
            folds[character] = foldedByICU(QString(QChar(character)));
        return folds;
    }();
    return table;
}

} // namespace

namespace TextSearch {

QString folded(const QString &text)
{
    const auto &table = foldedCharacters();
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        if (character.unicode() >= firstCombiningMark)
            return foldedByICU(text);
        result += table[character.unicode()];
    }
    return result;
}

bool contains(const QString &text, const QString &query)
{
    return folded(text).contains(folded(query));
}

} // namespace TextSearch
