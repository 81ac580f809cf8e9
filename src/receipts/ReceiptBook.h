#pragma once

#include "data/FinancialYear.h"
#include "data/Money.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

// The two books of receipts and what each of them is stored under.
namespace receipts {

enum class Book { Standard, Second };

// "Receipt" / "My Receipt": the voucher type and the posting type of the book.
QString receiptType(Book book);
// The book of a window header: "MY RECEIPT" is the second book, anything else the standard.
Book bookOfHeader(const QString &header);
Book bookOfType(const QString &transactionType);
// Where the book's bill adjustments are written: Ref, or Ref1 for the second book (bills of
// both books stay in Ref, where the orders write them).
QString adjustmentTable(Book book);

// The next receipt number of a book: the largest number on the postings of its receipts
// plus 1, or 1. Only receipts count (quick, combined and repaired ones); the postings that
// deliveries write carry an order's number and are left out.
qint64 nextReceiptNo(db::Database &database, Book book);

// The remarks used before on the book's postings, distinct and sorted: the suggestions of
// the remarks box. Read from the remarks kept apart (ReceiptRemarks), a row each.
QStringList remarkList(db::Database &database, Book book);
// How often a remark came into or left either book's list: a window that read a list keeps it
// while this stays. Read before the list, so a change meanwhile shows at the next look.
qint64 remarkListChanges(db::Database &database);

// The long narrations used before on the book's vouchers, distinct and sorted.
QStringList longNarrationList(db::Database &database, Book book);
// How often a receipt's long narration was written, changed or went (ListChanges): a window
// keeps the narrations it read while this stays. Read before the list.
qint64 longNarrationChanges(db::Database &database);

// The remarks a saved voucher's postings put in `remarkList`: what a window adds to the list
// it holds after a save, instead of reading the list again.
QStringList postedRemarks(db::Database &database, Book book, qint64 voucherId);

// The receipts' numbering scheme: "Automatic", "Manual", "Not Required" or another text.
QString receiptNumbering(db::Database &database);

// The customer's balance as the receipt windows show it beside the account:
// "(Bal. =  1,234.50 Cr.)", a zero balance as Dr.; the combined receipt writes
// "(Bal. = Rs. ..." and "(Cur. Bal. = Rs. ...".
QString balanceLabel(const QString &lead, const data::Money &balance);

// The number a typed text begins with, as a whole number for the numeric columns.
QString numberText(const QString &typed);

// When the date lies outside the company's financial year, the message that says so, as
// every dated document of the counter says it.
using data::financialYearMessage;

// The customers offered by the receipt windows (a customer stored without a name is not), as
// their rows: the texts of all of them in one block (UTF-8), each row where its own are in it.
// A shop has thousands, which the windows read at their openings: one block, not three texts a
// customer.
struct ReceiptAccounts
{
    struct Row
    {
        qint64 accountId = 0;
        int name = 0, nameLength = 0;
        int city = 0, cityLength = 0;
        int mobile = 0, mobileLength = 0;
    };
    QVector<Row> rows;
    QByteArray texts;

    QString name(const Row &r) const { return text(r.name, r.nameLength); }
    QString city(const Row &r) const { return text(r.city, r.cityLength); }
    QString mobile(const Row &r) const { return text(r.mobile, r.mobileLength); }

private:
    QString text(int at, int length) const
    {
        return QString::fromUtf8(texts.constData() + at, length);
    }
};

} // namespace receipts

// Thousands are read at a window's opening: the list grows by moving its memory.
Q_DECLARE_TYPEINFO(receipts::ReceiptAccounts::Row, Q_PRIMITIVE_TYPE);

namespace receipts {

// The customers offered by the receipt windows, by name as the engine sorts it (byte by byte,
// capitals first), those of one name in the order they were created: read as they are stepped,
// from an index in that order. A number stored for a text stands as its text.
ReceiptAccounts receiptAccounts(db::Database &database);
// How often a customer was added, removed or changed in what the list shows (ListChanges): a
// window keeps its list while this stays. Read before the list, as remarkListChanges.
qint64 receiptAccountsChanges(db::Database &database);

} // namespace receipts
