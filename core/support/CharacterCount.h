#pragma once

#include <QString>
#include <QStringView>

// The number of user-perceived characters (extended grapheme clusters) of a text:
// an emoji built of several code points counts once.
qsizetype characterCount(QStringView text);

// The first `count` user-perceived characters of a text, never splitting one.
QString leadingCharacters(const QString &text, qsizetype count);

// Whether a text holds more than `limit` user-perceived characters; counts only
// when its code units alone could exceed the limit.
inline bool exceedsCharacters(QStringView text, qsizetype limit)
{
    return text.size() > limit && characterCount(text) > limit;
}
