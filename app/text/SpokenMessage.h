#pragma once

#include <QList>
#include <QString>

#include <optional>

// What a screen reader says for one message row, in the order a sighted reader takes
// it in: who wrote it, the text, the time (and that it was edited), how far one's own
// message has got, and the reactions with their counts, e.g.
// "Anna Bianchi: Allora aspettiamo la bozza. 15:03. Reazioni: ❤️ 1"; a reply says what
// it answers before its text, as its quote stands above it: "Anna Bianchi, in risposta a
// Mario Rossi «Mando la bozza domani»: Allora aspettiamo la bozza. 15:03.".
struct SpokenMessage {
    struct Reaction {
        QString emoji;
        int count = 0;
    };
    struct Answered {
        // Empty for one's own message.
        QString author;
        QString text;
        bool isDeleted = false;
    };

    QString author;
    QString text;
    QString time;
    bool isEdited = false;
    // Empty for someone else's message.
    QString delivery;
    QList<Reaction> reactions;
    // For a reply.
    std::optional<Answered> answered;
};

QString spokenMessage(const SpokenMessage &message);
