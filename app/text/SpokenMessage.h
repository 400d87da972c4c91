#pragma once

#include <QList>
#include <QString>

// What a screen reader says for one message row, in the order a sighted reader takes
// it in: who wrote it, the text, the time (and that it was edited), how far one's own
// message has got, and the reactions with their counts, e.g.
// "Anna Bianchi: Allora aspettiamo la bozza. 15:03. Reazioni: ❤️ 1".
struct SpokenMessage {
    struct Reaction {
        QString emoji;
        int count = 0;
    };

    QString author;
    QString text;
    QString time;
    bool isEdited = false;
    // Empty for someone else's message.
    QString delivery;
    QList<Reaction> reactions;
};

QString spokenMessage(const SpokenMessage &message);
