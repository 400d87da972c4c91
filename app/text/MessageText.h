#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

// A web address, a "www." host, another host name that reads as one (not an
// abbreviation such as "Gent.mo") or an e-mail address found in a message, with the
// address it opens: always http, https or mailto.
struct TextLink {
    qsizetype start = 0;
    qsizetype end = 0; // one past the last character
    QUrl target;

    friend bool operator==(const TextLink &, const TextLink &) = default;
};

// The links of a text in text order, never overlapping.
QList<TextLink> findLinks(const QString &text);

// The runs of emoji in a text, as [start, end) ranges: whole characters drawn as
// pictures (an emoji by default, or one asked for with the emoji variation selector,
// a keycap, a flag), neighbours joined into one run.
QList<std::pair<qsizetype, qsizetype>> emojiRuns(const QString &text);

// The size of an emoji among the words of a message: a little larger than the text.
int emojiPixelSize(int textPixelSize);

// What a bubble's text needs besides the text itself.
struct MessageTextStyle {
    QColor link;
    // Occurrences of this text are marked (case and accents ignored); empty: none.
    QString highlight;
    QColor highlightColor;
    // The text's size, which sets the emoji's; 0: emoji at the size of the text.
    int textPixelSize = 0;
};

// Whether the text has anything rich text would show: a link, an emoji or an
// occurrence of `highlight`. Most messages have none and are drawn as plain text.
bool hasAnnotations(const QString &text, const QString &highlight);

// The bubble's rich text: the message escaped, its links coloured and underlined, its
// emoji enlarged and the search marks. Nothing of the message is ever read as markup.
QString annotatedMessageText(const QString &text, const MessageTextStyle &style);

// Where the character at `index` of a message's text stands in the document of its rich
// text, which holds each line break as one character.
qsizetype annotatedPosition(const QString &text, qsizetype index);
