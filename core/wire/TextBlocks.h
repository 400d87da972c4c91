#pragma once

#include <QString>

// Texts of one long reading, carved out of shared blocks: one allocation serves many
// texts, without a header and an allocation of their own each. Every text holds a
// reference on its block, so a block lives as long as any text in it. A text left alone
// in its block may grow over the room of texts already gone, which nothing sees.
class TextBlocks
{
public:
    // Room for a text of at most `units` UTF-16 units, to be written before take().
    char16_t *room(qsizetype units);
    // The text of `units` units written into the last room.
    QString take(qsizetype units);

private:
    QString::DataPointer m_block; // its size is the room already taken
    QString m_alone;              // a long text, which gets a block of its own
};
