/*
 * Sorts users by name keys computed once per user, and sets up the collator that compares titles.
 */
#include "state/SortOrder.h"

#include <QLocale>

#include <algorithm>
#include <utility>
#include <vector>

namespace SortOrder {

std::u32string nameKey(const QString &name)
{
    const QString composed = name.normalized(QString::NormalizationForm_C);
    std::u32string key;
    // UTF-16 units are never fewer than scalar values, so this room suffices.
    key.reserve(composed.size());
    for (const char32_t scalar : composed.toUcs4())
        key.push_back(scalar);
    return key;
}

void sortByName(QList<User> &users)
{
    std::vector<std::pair<std::u32string, qsizetype>> keys;
    keys.reserve(users.size());
    for (qsizetype i = 0; i < users.size(); ++i)
        keys.emplace_back(nameKey(users.at(i).name), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<User> sorted;
    sorted.reserve(users.size());
    // Each index occurs in exactly one key, so no user is moved from twice; the emptied list is
    // then replaced as a whole.
    for (const auto &key : keys)
        sorted.append(std::move(users[key.second]));
    users = std::move(sorted);
}

QCollator titleCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Italian, QLocale::Italy);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace SortOrder
