#pragma once

#include <QString>
#include <QStringView>

// Invitation codes: two groups of four characters joined by "-", e.g. "K7QM-2XHB".
namespace InviteCode {

// "ABCDEFGHJKMNPQRSTUVWXYZ23456789": no I, L, O, 0 or 1, which read alike.
QStringView alphabet();

// Eight characters drawn uniformly from the alphabet with the system's generator.
QString generate();

// Upper-cased, blanks and "-" dropped, regrouped as four "-" four when exactly eight
// characters remain; otherwise left as cleaned. Not checked against the alphabet.
QString normalize(const QString &typed);

} // namespace InviteCode
