#pragma once

#include "data/Lookups.h"
#include "receipts/BillAdjustments.h"

#include <optional>
#include <stdexcept>

// The quick receipt: one customer's payment with an optional discount, settled bill by
// bill. Saving, reopening, deleting, and the day list with its date navigation.
namespace receipts {

struct QuickReceipt
{
    qint64 voucherId = 0; // 0 for a new receipt
    // The stored receipt as it was opened (its book, number and the digest of its rows), which
    // its update must still find under voucherId, its rows unchanged.
    data::OpenedDocument opened;
    Book book = Book::Standard;
    QString number; // the receipt number as typed
    // The number the window proposed for it, empty when it proposed none: only this one, taken
    // by another counter meanwhile, is drawn again at the save.
    QString proposed;
    QDate date;
    qint64 accountId = 0; // 0 when no customer is chosen (or the stored one is gone)
    QString accountText;  // as the account list shows it: name, " : ", city
    data::Money amount;   // received
    data::Money discount; // given
    QString remark;
    QString orderNos;             // "Against Order No."
    QVector<BillRow> adjustments; // the grid's rows; rows with 0 write nothing
};

// A save refused on its adjustments (the message is for the user); nothing was written.
class ReceiptRefused : public std::runtime_error
{
public:
    explicit ReceiptRefused(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Why a receipt cannot be saved as it stands; the message is the one the window shows.
struct SaveRefusal
{
    enum Reason {
        NoLongerStored,
        DateOutsideYear,
        Amount,
        ZeroAmount,
        NoCustomer,
        DuplicateNumber,
        Adjustment
    };
    Reason reason;
    QString message;
    QString title;
    int row = -1; // Adjustment: the grid row at fault, -1 for the whole
};

// The checks before a save, in the window's order. NoLongerStored: a stored receipt deleted,
// renumbered or moved to the other book since it was opened (data::checkDocumentStillStored's
// words), told before its number is looked at (a receipt whose rows changed since is refused by
// the save, inside its transaction). DateOutsideYear: a
// receipt saved again that is stored outside the company's year, or one dated outside it
// (data::savedFinancialYearMessage, its words). DuplicateNumber: under every numbering, a number
// another receipt of the book holds, whoever it is for ("Receipt No. : 1 has been entered already",
// naming the account and date), unless the receipt is stored under it already (it keeps it) or it
// is the window's proposal under any numbering but "Manual" (the save draws the next number
// instead). Amount: the amount received beyond what a shop can hold, or the discount too, or
// negative. Amounts are read rounded to the paisa (halves away from zero), as the save keeps them:
// one that rounds to 0.00 is zero.
std::optional<SaveRefusal> checkQuickReceipt(db::Database &database, const QuickReceipt &r);

// Writes the receipt in one transaction: its voucher, the money lines (received, discount),
// and one adjustment row per bill with an amount. Its number, read without blanks at its ends,
// is a whole number from 1 to MaxReceiptNo (checkedReceiptNo, ReceiptNoRefusal); an empty one
// is given the book's next number (drawnReceiptNo) under every numbering but "Manual", which
// refuses it, and "Not Required", which stores it as 0. A stored receipt whose number is kept
// (keepsStoredNumber, against the number read inside the transaction) is written with its
// number as stored, whatever other receipt shares it. Any other number another receipt of the
// book holds by then is refused (ReceiptNoRefusal, as checkQuickReceipt words it), but the
// window's proposal under any numbering other than "Manual": that one is replaced by the book's
// next number (the window names both, savedAsText). An update
// replaces every row of the voucher id, in Ref and Ref1 alike. Returns the voucher id. Throws
// DbError; an amount that checkQuickReceipt refuses (amount and discount both 0 included), or an
// adjustment that is negative, above its bill's balance as read inside the transaction (naming what
// is left), on another customer's bill, or more than the receipt together, or a discount beyond
// what is left to pay on the bills adjusted (their balances read inside the transaction, less the
// amount received), throws ReceiptRefused, nothing written. Every amount is kept rounded to
// the paisa. First, inside the transaction, `position` must hold "Add" on "Account Vouchers"
// for a new receipt and "Modify" for a stored one (data::checkRight, platform::Refusal); right
// after it, a stored receipt deleted, renumbered or moved to the other book since it was opened,
// or whose rows changed since (its opened digest, when it has one), is refused in the words of
// data::checkDocumentStillStored and data::checkDocumentUnchanged (ReceiptRefused); then the
// year as checkQuickReceipt checks it (ReceiptRefused). `digest`, when given, receives the
// digest of the receipt's rows as the save left them, for the next save of the same window.
qint64 saveQuickReceipt(db::Database &database, const QString &position, const QuickReceipt &r,
                        QByteArray *digest = nullptr);

// The receipt number a stored receipt was saved under, as typed or drawn.
QString quickReceiptNo(db::Database &database, qint64 voucherId);

// A stored receipt for modification, with the digest of its rows (in `opened`) read at the same
// moment. A customer that no longer exists gives accountId 0. Throws DbError 3021 when the
// voucher is gone.
QuickReceipt loadQuickReceipt(db::Database &database, qint64 voucherId);

// Removes the receipts with their money lines and adjustment rows (Ref and Ref1), in one
// transaction, after the right "Delete" of `position` on "Account Vouchers". One dated outside
// the company's year refuses them all (platform::Refusal, data::financialYearMessage's words).
// `opened`, when given, holds each receipt as the window opened it (in the order of
// `voucherIds`): one deleted, renumbered or changed since refuses them all in the words of
// data::checkDocumentStillStored and data::checkDocumentUnchanged, nothing removed.
void deleteReceipts(db::Database &database, const QString &position,
                    const QVector<qint64> &voucherIds,
                    const QVector<data::OpenedDocument> &opened = {});

// One line of the day list.
struct DayRow
{
    qint64 voucherId = 0;
    QString receiptNo;
    QString account; // name " : " city
    data::Money amount;
    data::Money discount;
    QString remark;
    QString orderNo;
    // The receipt's book and number as the list read them; the digest of its rows is taken
    // when the row is ticked (dayRowOpened).
    data::OpenedDocument opened;
};
struct DayList
{
    QVector<DayRow> rows;
    data::Money totalAmount;
    data::Money totalDiscount;
};
DayList dayList(db::Database &database, const QDate &date, Book book);
// The day list's row `row` (of the day `date`) as a delete of it relies on: its book and number
// as the list read them, with the digest of the receipt's rows read now, in one read with the
// receipt's row as the list shows it. A receipt no longer on the list's day or book, or whose
// figures are no longer those the row shows, gets a digest no stored receipt has, so its delete
// is refused as changed (deleted or renumbered: as no longer stored).
data::OpenedDocument dayRowOpened(db::Database &database, const DayRow &row, const QDate &date,
                                  Book book);

// Date navigation over the days that have receipts of the book.
enum class Step { First, Previous, Next, Last };
struct StepResult
{
    std::optional<QDate> date; // the day to show; empty with a message
    QString message;
    QString title;
};
StepResult stepDate(db::Database &database, Book book, Step step, const QDate &shown);

} // namespace receipts
