#include "text/FailureText.h"

#include "support/ChatError.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// `ownCause` tells whether the cause is the program's own text, which may be lowered.
QString joined(const QString &lead, const QString &cause, bool ownCause)
{
    if (cause.isEmpty())
        return lead + u'.';
    QString text = cause;
    if (ownCause)
        text[0] = text.at(0).toLower();
    return lead + u": "_s + text;
}

} // namespace

QString joinedFailure(const QString &lead, const QString &cause)
{
    const QString trimmed = cause.trimmed();
    return joined(lead, trimmed, ChatError::isOwnText(trimmed));
}

QString failedSendLine(const QString &reason)
{
    static const QString retry = u"Riprova."_s;
    const QString whole = reason.trimmed();
    QString cause = whole;
    if (cause.endsWith(retry) && cause != retry) {
        const QString before = cause.chopped(retry.size());
        // Only a sentence of its own: "Riprova." after the end of another.
        if (before.endsWith(u' ') && QStringView(before).trimmed().endsWith(u'.'))
            cause = before.trimmed();
    }
    return joined(u"Non inviato"_s, cause == retry ? QString() : cause, ChatError::isOwnText(whole));
}
