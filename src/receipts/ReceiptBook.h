#pragma once

#include "data/FinancialYear.h"
#include "data/Money.h"
#include "platform/core/Refusal.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowView.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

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

// Receipt numbers (a quick receipt's, a combined receipt's lines and its Vch No.) are whole
// numbers from 1 to MaxReceiptNo.
inline constexpr qint64 MaxReceiptNo = 999999999;
inline const QString ReceiptNoCaption = QStringLiteral("Receipt No.");
inline const QString VchNoCaption = QStringLiteral("Vch No.");

// A receipt number a save refuses, in its words; `line` is the combined receipt's line at
// fault, -1 for the number of the receipt or voucher itself. The window puts the focus on the
// number's box.
class ReceiptNoRefusal : public platform::Refusal
{
public:
    explicit ReceiptNoRefusal(const QString &text, int line = -1)
        : platform::Refusal(text, QString(), platform::Severity::Exclamation), line(line)
    {}
    int line;
};

// "<caption> must be a whole number from 1 to 999999999."
QString receiptNoRangeText(const QString &caption);
// A typed receipt number: digits alone, blanks at the ends aside ("007" is 7), from 1 to
// MaxReceiptNo; anything else (empty, 0, "10.5", "-3", twenty digits) is refused
// (ReceiptNoRefusal, receiptNoRangeText).
qint64 checkedReceiptNo(const QString &typed, const QString &caption = ReceiptNoCaption,
                        int line = -1);
// A number drawn for a save, `next` as nextReceiptNo or nextCombinedVoucherNo give it: past
// MaxReceiptNo the book has run out of numbers and the save is refused in words.
qint64 drawnReceiptNo(qint64 next, const QString &caption = ReceiptNoCaption, int line = -1);

// How a save takes a typed receipt number under the book's numbering: whether an empty one is
// drawn (every numbering but "Manual" and "Not Required"), refused ("Manual") or kept empty
// ("Not Required", stored as 0).
enum class EmptyReceiptNo { Drawn, Refused, Kept };
EmptyReceiptNo emptyReceiptNo(const QString &numbering);

// The next receipt number of a book: one above the largest number on the postings of its
// receipts that is not past MaxReceiptNo (one above its whole part: 11 after 10.5), or 1; it
// never wraps, and it is MaxReceiptNo + 1 once the book holds MaxReceiptNo (drawnReceiptNo
// refuses it). Only receipts count (quick, combined and repaired ones); the postings that
// deliveries write carry an order's number and are left out.
qint64 nextReceiptNo(db::Database &database, Book book);

// The remarks used before on the book's postings, distinct and sorted: the suggestions of
// the remarks box. Read from the remarks kept apart (ReceiptRemarks), a row each.
QStringList remarkList(db::Database &database, Book book);
// How often a remark came into or left either book's list: a window that read a list keeps it
// while this stays. Read before the list, so a change meanwhile shows at the next look.
qint64 remarkListChanges(db::Database &database);

// The long narrations used before on the book's vouchers, distinct and sorted. Read from the
// narrations kept apart (ReceiptNarrations), a row each.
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
        // How the name is stored: the list orders numbers first, then texts by their bytes
        // (`name` holds a text's own bytes), then blobs. A number or blob stands in `name` as
        // its text.
        db::Value::Type nameType = db::Value::Type::Text;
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
// The customers `kept`, read when the count of changes was `keptChanges`, brought to what a new
// reading of receiptAccounts would give by reading only the customers changed since (by their
// keys), each put in memory where the list's order places it; `changes` is set to the count they
// stand for. Nothing where the file no longer tells every change since (the oldest are not kept)
// or where a changed name cannot be placed as the engine orders it (a name stored as a number
// or as bytes, a column of another collation, a file of UTF-16 texts): read them all then.
std::optional<ReceiptAccounts> receiptAccountsSince(db::Database &database,
                                                    const ReceiptAccounts &kept, qint64 keptChanges,
                                                    qint64 &changes);

} // namespace receipts
