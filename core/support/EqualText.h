#pragma once

#include <QString>

// Whether two texts hold the same characters. Copies of one text share its buffer, and
// then the answer comes without reading them, where QString's own comparison always
// reads; most texts that differ (identifiers of one length) differ from the start.
inline bool equalText(const QString &a, const QString &b)
{
    return a.size() == b.size()
        && (a.constData() == b.constData() || a.isEmpty() || (a.front() == b.front() && a == b));
}
