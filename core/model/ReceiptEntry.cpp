/*
 * Maps a receipt entry to JSON; only userID is required, and either time may be absent
 * independently of the other.
 */
#include "model/ReceiptEntry.h"

#include "wire/JsonFields.h"

using namespace Qt::Literals::StringLiterals;
using namespace JsonFields;

constexpr auto receiptEntryFields = std::tuple{
    optional("deliveredAt"_L1, &ReceiptEntry::deliveredAt),
    optional("readAt"_L1, &ReceiptEntry::readAt),
    identifier(required("userID"_L1, &ReceiptEntry::userID)),
};

QUILLO_JSON_FIELDS(ReceiptEntry, receiptEntryFields)
