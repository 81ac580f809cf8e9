#pragma once

#include "data/Lookups.h"
#include "receipts/ReceiptBook.h"

#include <QVector>

#include <optional>

// The combined receipt: the receipts of several customers as the lines of one voucher. The
// voucher names no customer; each line is one posting with its own receipt number.
namespace receipts {

struct CombinedLine
{
    QString receiptNo; // as typed; stored as its number (0 when empty)
    qint64 accountId = 0;
    QString accountName;
    data::Money amount;
    QString narration;
};

struct CombinedReceipt
{
    qint64 voucherId = 0; // 0 for a new voucher
    // The stored voucher as it was opened (its book, number and the digest of its rows), which
    // its update must still find under voucherId, its rows unchanged
    // (data::checkDocumentStillStored, data::checkDocumentUnchanged, inside the transaction).
    data::OpenedDocument opened;
    Book book = Book::Standard;
    QString vchNo;
    QDate date;
    QString longNarration;
    QVector<CombinedLine> lines;
    // The numbers the window proposed (the Vch No., the lines' receipt numbers), empty where it
    // proposed none: only these, taken by another counter meanwhile, are drawn again.
    QString proposedVchNo;
    QStringList proposedReceiptNos;
};

// Saves in one transaction: a new voucher gets the next id; a stored one keeps its id, its
// row is rewritten in place and its postings replaced. Returns the voucher id. Throws DbError;
// a line's amount beyond what a shop can hold, or one that rounds to 0.00, throws
// platform::Refusal (CombinedZeroLineText for the latter), nothing written. So does, read
// inside the transaction, a line whose customer is no longer in the master. Receipt numbers,
// read without blanks at their ends, are whole numbers from 1 to MaxReceiptNo, the Vch No. too
// (ReceiptNoRefusal naming the line); an empty one is drawn under every numbering but "Manual",
// which refuses it, and "Not Required", which stores it as 0. A stored voucher saved again keeps
// its Vch No. and each line keeping a number one of its stored lines held (each matched once, read
// inside the transaction) as stored, whatever other receipt shares it. Any other number another
// receipt of the book holds (receiptNumberUsedText; a Vch No. another voucher of the book holds,
// VchNoTakenText) or an earlier line of the voucher holds (CombinedNumberRepeatedText) is refused
// (ReceiptNoRefusal naming the line), but the window's proposal under any numbering other than
// "Manual": that one is given the next number of the book instead (the window names both,
// savedAsText). Each line's amount is kept rounded to the paisa, halves away from zero.
inline const QString CombinedZeroLineText = QStringLiteral("Amount can not be zero");
inline const QString CombinedNumberRepeatedText =
    QStringLiteral("Receipt No. already entered in the same voucher.\r Please change your "
                   "receipt No.");
// First of all `position` must hold "Add" (a new receipt) or "Modify" on "Account Vouchers"; right
// after it a stored voucher deleted, renumbered or moved to the other book since it was opened,
// or whose rows changed since (its opened digest, when it has one), is refused
// (platform::Refusal, data::checkDocumentStillStored's and data::checkDocumentUnchanged's words);
// then "Add" as well for a stored voucher given a line whose receipt number none of its stored
// lines holds; a voucher dated outside the company's year, or saved again when stored outside
// it, is refused (platform::Refusal, data::savedFinancialYearMessage's words). `digest`, when
// given, receives the digest of the voucher's rows as the save left them, for the next save of
// the same window.
qint64 saveCombinedReceipt(db::Database &database, const QString &position,
                           const CombinedReceipt &receipt, QByteArray *digest = nullptr);

// The voucher with its lines (its postings with DC "C", in stored order), and the digest of its
// rows (in `opened`) read at the same moment. Throws DbError 3021 when the voucher is gone.
CombinedReceipt loadCombinedReceipt(db::Database &database, qint64 voucherId);

// Removes the voucher with its postings and any adjustment rows it wrote, in one transaction,
// after the right "Delete" of `position` on "Account Vouchers"; one dated outside the company's
// year is refused (platform::Refusal, data::financialYearMessage's words). `opened`, when its book
// is given, is the voucher as the window opened it: one deleted, renumbered or changed since is
// refused in the words of data::checkDocumentStillStored and data::checkDocumentUnchanged.
void deleteCombinedReceipt(db::Database &database, const QString &position, qint64 voucherId,
                           const data::OpenedDocument &opened = {});

// Stepping through the combined receipts of the book (vouchers of the book's type that name
// no customer), as the window's buttons do: with a voucher shown, first and previous look
// among smaller ids, next and last among larger ones; first and next take the earliest-dated,
// previous and last the latest-dated. With nothing shown (0) every voucher of the book counts.
// Empty when there is none.
enum class CombinedStep { First, Previous, Next, Last };
std::optional<qint64> stepCombinedReceipt(db::Database &database, Book book, CombinedStep step,
                                          qint64 shownVoucherId);

// The voucher numbers of combined receipts under "Automatic" numbering: one above the book's
// largest not past MaxReceiptNo (as nextReceiptNo), or 1; and whether a number is taken (the
// "Manual" check).
qint64 nextCombinedVoucherNo(db::Database &database, Book book);
bool voucherNoUsed(db::Database &database, Book book, const QString &vchNo);

// Whether a receipt number is taken already: by a posting of any type (book empty) or by
// the book's receipts (those the next receipt number counts).
// A typed receipt number stands for the number it begins with; one that begins with none,
// or with 0, names no receipt (and would match every posting without a number).
bool isReceiptNumber(const QString &typed);

struct NumberUse
{
    QString accountName;
    QDate date;
};
// Among the book's receipts, those of the voucher `exceptVoucherId` are left out (a stored
// voucher's own lines, when it is saved again).
std::optional<NumberUse> receiptNumberUse(db::Database &database, const QString &number,
                                          std::optional<Book> book, qint64 exceptVoucherId = 0);
// "Receipt No. : 1 has been entered already", with the account and date of the posting.
QString receiptNumberUsedText(const QString &number, const NumberUse &use);
// "Vch No Already exists": a combined receipt's voucher number another voucher of the book holds.
inline const QString VchNoTakenText = QStringLiteral("Vch No Already exists");
// A number the clerk typed that another receipt holds, refused in `text` (receiptNumberUsedText,
// VchNoTakenText or CombinedNumberRepeatedText) with no icon; `line` as ReceiptNoRefusal's.
[[noreturn]] void refuseTakenReceiptNo(const QString &text, int line = -1,
                                       const QString &title = QString(),
                                       platform::Severity severity = platform::Severity::None);

// Whether a typed number is the one the window proposed: the same number, however typed
// ("042" for 42). An empty proposal (none made) is no one's.
bool isProposedNumber(const QString &typed, const QString &proposed);
// The same against every number the window proposed for the entry.
bool isProposedNumber(const QString &typed, const QStringList &proposals);
// Whether a stored receipt saved again keeps the number it is stored under: the text as stored,
// whatever its value (0, 10.5, -3, past the bound: older books hold such), or digits of its
// value; an empty one for a receipt stored without a number (0).
bool keepsStoredNumber(const QString &typed, const QString &stored);

// A proposal another counter took meanwhile, and the number the save drew in its place.
struct RedrawnNumber
{
    QString caption; // "No." (a receipt's) or "Vch No."
    QString proposed;
    QString stored;
};
// The save's message `saved`, followed when proposals were drawn again by what they became:
// "Receipt Saved Successfully as No. 43: No. 42 was taken at another counter meanwhile."
QString savedAsText(const QString &saved, const QVector<RedrawnNumber> &redrawn);

} // namespace receipts
