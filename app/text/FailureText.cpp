#include "text/FailureText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// "HEIC", "URL": a word of two capitals or more keeps them.
bool startsWithAcronym(const QString &text)
{
    qsizetype letters = 0;
    for (const QChar character : text) {
        if (!character.isLetter())
            break;
        if (!character.isUpper())
            return false;
        ++letters;
    }
    return letters >= 2;
}

} // namespace

QString joinedFailure(const QString &lead, const QString &cause)
{
    const QString trimmed = cause.trimmed();
    if (trimmed.isEmpty())
        return lead + u'.';
    QString joined = trimmed;
    if (!startsWithAcronym(joined))
        joined[0] = joined.at(0).toLower();
    return lead + u": "_s + joined;
}

QString failedSendLine(const QString &reason)
{
    static const QString retry = u"Riprova."_s;
    QString cause = reason.trimmed();
    if (cause.endsWith(retry) && cause != retry) {
        const QString before = cause.chopped(retry.size());
        // Only a sentence of its own: "Riprova." after the end of another.
        if (before.endsWith(u' ') && QStringView(before).trimmed().endsWith(u'.'))
            cause = before.trimmed();
    }
    return joinedFailure(u"Non inviato"_s, cause == retry ? QString() : cause);
}
