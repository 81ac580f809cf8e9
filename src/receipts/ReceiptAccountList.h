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

// Fills the list with the customers of receiptAccounts, dropping the current choice: "name :
// city" entries `withCity`, else the name alone. A customer without a name is left out. The
// customers the receipt windows read last are kept while the company stays open and none of them
// changed (receiptAccountsChanges), and read again otherwise. Returns the count of changes the
// list stands for.
qint64 fillAccountList(QComboBox *combo, db::Database &company, bool withCity);

// Gives a remarks box its list, sized by its window and not by its thousands of remarks; once,
// when the window is built.
void makeRemarkList(QComboBox *combo);
// Fills the remarks box with the book's remarks (remarkList), kept likewise while no remark
// came or went (remarkListChanges); the text typed stays. Returns that count.
qint64 fillRemarkList(QComboBox *combo, db::Database &company, Book book);
// Fills a narrations box (given its list by makeRemarkList) with the book's long narrations
// (longNarrationList), kept likewise while none was written, changed or went
// (longNarrationChanges); the text typed stays. Returns that count.
qint64 fillNarrationList(QComboBox *combo, db::Database &company, Book book);

// Puts each of `texts` into a remarks box's sorted list where a new reading would place it
// (byte order, as the engine sorts), unless the list holds it already; the text typed stays.
void addToSortedList(QComboBox *combo, const QStringList &texts);

} // namespace receipts
