#pragma once

// Texts and dates for the benchmarks' generated records, from a fixed seed, so that
// every run measures the same bytes.

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace SampleTexts {

inline QRandomGenerator &randomness()
{
    static QRandomGenerator generator(20240501);
    return generator;
}

// A text of about `length` characters, mostly Italian words with now and then an accent or emoji.
inline QString sentence(int length)
{
    using namespace Qt::Literals::StringLiterals;
    static const QStringList words{u"ciao"_s,   u"grazie"_s,   u"fattura"_s, u"consegna"_s, u"perché"_s,
                                   u"domani"_s, u"riunione"_s, u"è"_s,       u"pronto"_s,   u"👍"_s,
                                   u"preventivo"_s, u"https://example.it/doc/42"_s, u"alle"_s, u"ore"_s, u"10:30"_s};
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += u' ';
        text += words[randomness().bounded(int(words.size()))];
    }
    return text;
}

inline QDateTime moment(qint64 offsetMs)
{
    return QDateTime::fromMSecsSinceEpoch(1714558830123 + offsetMs, Qt::UTC);
}

} // namespace SampleTexts
