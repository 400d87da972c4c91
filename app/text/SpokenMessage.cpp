/*
 * Builds the spoken line of a message row by collecting its pieces in a list and joining them with
 * single spaces. The text, the time and the delivery state pass through one helper that closes
 * them with a full stop where needed; the reactions go last, without one.
 */
#include "text/SpokenMessage.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A text that already ends a sentence takes no full stop of ours.
bool endsSentence(const QString &text)
{
    static const QString marks = u".!?…:;"_s;
    return !text.isEmpty() && marks.contains(text.back());
}

QString sentence(const QString &text)
{
    // Trimmed first, so that the character tested is the last visible one: "Ciao! " stays "Ciao!"
    // and "Ciao" becomes "Ciao.", while an empty text becomes a lone ".".
    const QString trimmed = text.trimmed();
    return endsSentence(trimmed) ? trimmed : trimmed + u'.';
}

} // namespace

QString spokenMessage(const SpokenMessage &message)
{
    QStringList parts;
    QString speaker = message.author;
    if (const auto &answered = message.answered) {
        speaker += u", in risposta a "_s + (answered->author.isEmpty() ? u"te"_s : answered->author);
        speaker += answered->isDeleted ? u" (messaggio eliminato)"_s : u" «"_s + answered->text.trimmed() + u'»';
    }
    parts.append(speaker + u": "_s + sentence(message.text));
    parts.append(sentence(message.isEdited ? message.time + u", modificato"_s : message.time));
    if (!message.delivery.isEmpty())
        parts.append(sentence(message.delivery));
    if (!message.reactions.isEmpty()) {
        QStringList reactions;
        for (const SpokenMessage::Reaction &reaction : message.reactions)
            reactions.append(reaction.emoji + u' ' + QString::number(reaction.count));
        parts.append(u"Reazioni: "_s + reactions.join(u", "_s));
    }
    return parts.join(u' ');
}
