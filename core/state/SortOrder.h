#pragma once

#include "model/User.h"

#include <QCollator>
#include <QList>
#include <QString>

#include <string>

// The two orders in which lists are shown. Both are written as keys, so that a sort
// computes each key once and compares plain values.
namespace SortOrder {

// Name order: the Unicode scalar values of the composed (NFC) form, one by one. Not
// localised and case-sensitive ("Zoe" before "anna"). UTF-16 units would misplace
// characters beyond the basic plane, hence the 32-bit key.
std::u32string nameKey(const QString &name);
// By User.name in name order; users with equal names keep their relative order.
void sortByName(QList<User> &users);

// Title order: the platform's file-browser order for the current locale: case-
// insensitive, digit runs by numeric value. The "C" and "POSIX" locales know no
// numeric collation, so they collate as Italian.
QCollator titleCollator();

} // namespace SortOrder
