#include "support/SignUpRules.h"

#include "support/CharacterCount.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace SignUpRules {

namespace {

constexpr qsizetype maxEmailLength = 254;

} // namespace

bool isValidEmail(const QString &text)
{
    if (exceedsCharacters(text, maxEmailLength))
        return false;
    // Unicode properties make \s cover every White_Space character, not only ASCII.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(u"[^\\s@]+@[^\\s@]+\\.[^\\s@]+"_s),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

} // namespace SignUpRules
