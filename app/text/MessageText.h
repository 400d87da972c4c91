#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

// A web address, a "www." host, another host name ending in a known top-level domain
// or an e-mail address found in a message, with the address it opens: always http,
// https or mailto.
struct TextLink {
    qsizetype start = 0;
    qsizetype end = 0; // one past the last character
    QUrl target;

    friend bool operator==(const TextLink &, const TextLink &) = default;
};

// The links of a text in text order, never overlapping.
QList<TextLink> findLinks(const QString &text);

// What a bubble's text needs besides the text itself.
struct MessageTextStyle {
    QColor link;
    // Occurrences of this text are marked (case and accents ignored); empty: none.
    QString highlight;
    QColor highlightColor;
    // Laid out after the text in the clear colour, reserving the footer's place.
    QString placeholder;
    int placeholderPixelSize = 11;
};

// The bubble's rich text: the message escaped, its links coloured and underlined,
// the search marks, then the invisible placeholder. Nothing of the message is ever
// read as markup.
QString annotatedMessageText(const QString &text, const MessageTextStyle &style);

// The footer's pieces as text, so that the last line of the text leaves room for it:
// three non-breaking spaces, "modificato" and one when edited, the time, and two
// more and "✓✓" in the place of one's own ticks.
QString footerPlaceholder(bool isEdited, const QString &time, bool showsTicks);
