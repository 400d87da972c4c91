/*
 * Folds a text one code point at a time and records, for each unit it puts out, the range of the
 * original behind it. A search folds both the query and the text, looks for one in the other and
 * maps each hit back through these ranges, so callers get positions in the text they passed.
 */
#include "text/TextFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

const icu::Normalizer2 *decomposition()
{
    // Looked up once, on the first call. It is null if ICU fails; folding then still ignores case,
    // but a precomposed "é" keeps its accent.
    static const icu::Normalizer2 *const nfd = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2 *instance = icu::Normalizer2::getNFDInstance(status);
        return U_SUCCESS(status) ? instance : nullptr;
    }();
    return nfd;
}

// Appends the folded form of one code point; returns how many units it added.
qsizetype appendFolded(QString &out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.append(QChar(char16_t(codePoint >= 'A' && codePoint <= 'Z' ? codePoint + ('a' - 'A') : codePoint)));
        return 1;
    }
    icu::UnicodeString piece = icu::UnicodeString(UChar32(codePoint));
    piece.foldCase();
    if (const icu::Normalizer2 *nfd = decomposition()) {
        // Decomposed, "é" is "e" followed by U+0301; the loop below drops the mark, so only "e" is
        // added.
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString decomposed = nfd->normalize(piece, status);
        if (U_SUCCESS(status))
            piece = decomposed;
    }
    const qsizetype before = out.size();
    for (int32_t at = 0; at < piece.length();) {
        const UChar32 unit = piece.char32At(at);
        at += U16_LENGTH(unit);
        if (u_charType(unit) == U_NON_SPACING_MARK)
            continue;
        out.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&unit), 1));
    }
    // Counted in UTF-16 units: 2 for a character kept as a surrogate pair, 0 for a lone combining
    // mark.
    return out.size() - before;
}

} // namespace

FoldedText::FoldedText(const QString &text)
{
    m_folded.reserve(text.size());
    m_start.reserve(text.size());
    m_end.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        // An unpaired surrogate counts as one unit, so the loop also moves on through malformed
        // text.
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size()
                                         && text.at(at + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        const char32_t codePoint = length == 2 ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                                               : char32_t(text.at(at).unicode());
        const qsizetype added = appendFolded(m_folded, codePoint);
        // A mark at the very start has no letter before it and is left out of every range.
        if (added == 0 && !m_end.isEmpty()) {
            // A dropped mark belongs to the letter before it.
            m_end.last() = at + length;
        }
        for (qsizetype i = 0; i < added; ++i) {
            m_start.append(at);
            m_end.append(at + length);
        }
        at += length;
    }
}

std::pair<qsizetype, qsizetype> FoldedText::originalRange(qsizetype from, qsizetype to) const
{
    // The end comes from the last unit inside the range, hence `to - 1`. If "caffè" is written
    // with a separate accent, its 6 units fold to the 5 of "caffe", and (0, 5) gives {0, 6}.
    return {m_start.at(from), m_end.at(to - 1)};
}

namespace TextFolding {

QString fold(const QString &text)
{
    return FoldedText(text).folded();
}

QList<std::pair<qsizetype, qsizetype>> occurrences(const QString &text, const QString &query)
{
    QList<std::pair<qsizetype, qsizetype>> found;
    const QString needle = fold(query);
    // A query of combining marks alone also folds to nothing. An empty needle would match without
    // ever moving the search forward.
    if (needle.isEmpty())
        return found;
    const FoldedText haystack(text);
    qsizetype lastEnd = 0;
    for (qsizetype at = haystack.folded().indexOf(needle); at >= 0;
         at = haystack.folded().indexOf(needle, at + needle.size())) {
        // One original character can fold to several units ("ß" to "ss"): two
        // occurrences within it would mark it twice.
        const auto range = haystack.originalRange(at, at + needle.size());
        // Searching "s" in "ß" hits the folded units 0 and 1, both from the range {0, 1}; the
        // second starts before lastEnd, which is 1, and is skipped.
        if (range.first < lastEnd)
            continue;
        found.append(range);
        lastEnd = range.second;
    }
    return found;
}

} // namespace TextFolding
