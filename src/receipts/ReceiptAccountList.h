#pragma once

#include "receipts/ReceiptBook.h"

#include <QStringList>

class QComboBox;

// The receipt windows' list of customers: each entry's text as the window shows it (the text a
// receipt stores), its AccountID as item data, and the customer's mobile number in a column of
// its own in the drop-down list, so two customers of one name can be told apart.
namespace receipts {

// Gives the box its two-column list; once, when the window is built.
void makeAccountList(QComboBox *combo);

// Fills the list from receiptAccounts, dropping the current choice: "name : city" entries
// `withCity`, else the name alone. A customer without a name is left out.
void fillAccountList(QComboBox *combo, const QVector<ReceiptAccount> &accounts, bool withCity);

// Puts each of `texts` into a remarks box's sorted list where a new reading would place it
// (byte order, as the engine sorts), unless the list holds it already; the text typed stays.
void addToSortedList(QComboBox *combo, const QStringList &texts);

} // namespace receipts
