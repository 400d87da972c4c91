#pragma once

#include <QList>
#include <QString>

#include <utility>

// A text folded for searching without regard to case or accents (ICU case folding,
// then canonical decomposition without the combining marks), with the way back from
// every folded position to the characters of the original it came from.
class FoldedText
{
public:
    explicit FoldedText(const QString &text);

    const QString &folded() const { return m_folded; }
    // The original range [start, end) behind the folded units [from, to), from < to.
    std::pair<qsizetype, qsizetype> originalRange(qsizetype from, qsizetype to) const;

private:
    QString m_folded;
    QList<qsizetype> m_start; // per folded unit: where its original character starts
    QList<qsizetype> m_end;   // and where it (with any marks dropped after it) ends
};

namespace TextFolding {

QString fold(const QString &text);
// The original ranges [start, end) of the occurrences of `query`, searched from the
// start and each time again after the end of the last one, so they never overlap.
QList<std::pair<qsizetype, qsizetype>> occurrences(const QString &text, const QString &query);

} // namespace TextFolding
