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
};

// Whether the text has anything rich text would show: a link, or an occurrence of
// `highlight`. Most messages have neither and are drawn as plain text.
bool hasAnnotations(const QString &text, const QString &highlight);

// The bubble's rich text: the message escaped, its links coloured and underlined, and
// the search marks. Nothing of the message is ever read as markup.
QString annotatedMessageText(const QString &text, const MessageTextStyle &style);
