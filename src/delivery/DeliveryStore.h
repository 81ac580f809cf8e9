#pragma once

#include "data/Lookups.h"
#include "data/Money.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

// Delivery of booked pieces against a sale bill, without any window: the lines an order
// can still hand over, the tax lines of a delivery, saving and undoing it, and what the
// delivery window shows when it opens a saved order or bill.
//
// A delivery bill is a Voucher row of type "Sale" whose ON2 is the order's VoucherID and
// whose PurchaseBillNo is the GST bill number; its Tran postings carry ON2 = the order as
// well, its VAT rows its own VoucherID. BillPieces records the pieces of each line it
// delivered; a garment line counts all its delivered pieces in ON15 and points through
// Transaction.ON2 to the bill that delivered it last.
namespace delivery {

inline const QString OrderFormType = QStringLiteral("Order Form");
inline const QString MyOrderType = QStringLiteral("My Order");
inline const QString SaleType = QStringLiteral("Sale");

// The order type and receipt type of a window's book.
QString orderTypeOf(bool secondBook);
QString receiptTypeOf(bool secondBook);

// One tax line of a bill: an HSN code and rate set.
struct TaxRow
{
    QString hsn;
    data::Money taxPercent; // SGST % + CGST % + IGST %
    data::Money amount;     // taxable value
    data::Money sgst;
    data::Money cgst;
    data::Money igst;
    data::Money cess;
    data::Money sgstRate;
    data::Money cgstRate;
    data::Money igstRate;
    data::Money cessRate;

    bool operator==(const TaxRow &) const = default;
};

// A garment line of an order as the line list shows it.
struct OrderLine
{
    QString itemName;
    qint64 voucherId = 0;
    qint64 transactionId = 0;
    data::Money booked;    // Qty
    data::Money inShop;    // Qty - ON16 + ON17
    data::Money delivered; // ON15
    data::Money balance;   // inShop - delivered
    QString remarks;
    QString colour;
    QString jobs; // job names joined by ", "
    data::Money basicAmount;
    data::Money discountRate;
    data::Money discountAmt;
    data::Money subtotal;
    // The line's delivery columns.
    qint64 billId = 0; // ON2
    QDate deliveredOn;
    QString deliveredTo;
    QString mobile;
    QString deliveryRemarks;
    QString amountReceived; // as typed
    QString discount;       // as typed
    QString photoPath;
    // Delivered before: ON15 above 0 or a "delivered to" stored.
    bool hasDelivery() const;
};

// An order as the order list shows it (its Voucher row and its customer).
struct OrderSummary
{
    qint64 voucherId = 0;
    QDate date;
    QString vchNo;
    QString seriesName;
    QString accountName;
    QString deliveryModeName;
    QDate deliveryDate;
    data::Money netAmount;
    data::Money advance;
    data::Money totalAmount;
    data::Money totalQty;
    data::Money tags; // ON3
    qint64 accountId = 0;
    QString transactionType;
    QString address;
    QString area;
    QString city;
    QString phone; // Phone, Mobile1, Mobile2 joined by ", "
    QString category;
    QString occupation;
};

// A bill's party. A bill keeps its name, GSTIN, state, type, Aadhaar number and PAN as it was
// billed (taken from the account at its first save); how to reach the party (the mobile number
// here, the address and the other numbers in the print) is the account's as it stands.
struct Party
{
    qint64 accountId = 0;
    QString name;
    QString gstin;
    QString stateCode;
    QString partyType;
    QString mobile1;
    QString aadhaar;
    QString pan;
};

// What is typed in the delivery frame.
struct DeliveryDetails
{
    QDate date;
    QString deliveredTo;
    QString mobile;
    QString remarks;
    QString amountReceived; // as typed; see checkedReceived
    QString discount;       // as typed; see checkedDiscount
    QString photoPath;
};

// A ticked line and the pieces handed over now, as the line list shows them ("To be").
struct LineDelivery
{
    qint64 transactionId = 0;
    QString toBe;
    bool operator==(const LineDelivery &) const = default;
};

// One delivery to save. A new bill takes the "To be" pieces of its lines; a bill saved
// again keeps the pieces it delivered, and its ticked lines must be among them.
struct DeliveryInput
{
    qint64 orderId = 0;
    qint64 billId = 0; // 0: a new bill; else the order's bill, saved again
    // The order and the bill as the window opened them (book and number): the save refuses,
    // naming it, one no longer stored so (data::checkDocumentStillStored); with no book given
    // only their ids are checked. A bill saved again is refused too when its rows changed since
    // they were read (`openedBill.digest`, data::checkDocumentUnchanged); the order's lines are
    // checked as they stand, never by a digest of the order.
    data::OpenedDocument openedOrder;
    data::OpenedDocument openedBill;
    bool secondBook = false;
    DeliveryDetails details;
    QVector<LineDelivery> lines; // the ticked lines
    // What the frame showed was still to pay on the order's bill (Balances::order), so that a
    // refusal of money beyond the balance can say whether another counter took some meanwhile.
    std::optional<data::Money> shownBalance;
    // The "Bill Amt." the frame showed for a new bill: the save refuses another amount.
    std::optional<data::Money> shownBillAmount;
};

struct Balances
{
    data::Money ledger; // the customer's balance without this order
    data::Money order;  // what is still due on the order
};

// The pieces of one garment line that one bill delivered: `pieces` after the `before`
// pieces that earlier bills delivered.
struct BillPiece
{
    qint64 transactionId = 0;
    data::Money pieces;
    data::Money before;
};

// One job of a garment line as a bill delivered it: the job's amounts taken for the bill's
// pieces of the line's booked pieces. A share is what the line's delivered pieces carry
// after the bill less what they carried before it, each rounded to the paisa, so the bills
// of a line delivered in parts add up to its jobs exactly.
struct BillJob
{
    qint64 transactionId = 0;
    QString itemName;
    QString remarks;
    QString colour;
    QString itemShortName; // as the line was saved with its item
    data::Money booked;    // the line's Qty
    data::Money pieces;    // what this bill delivered of the line
    qint64 jobId = 0;
    // As the order's row was saved with the job: what the bill prints, and the HSN/SAC code
    // its tax lines group by.
    QString jobShortName;
    QString jobName;
    QString hsn;
    data::Money price;
    data::Money noOfTags;
    data::Money discountPercent;
    data::Money sgstRate;
    data::Money cgstRate;
    data::Money igstRate;
    data::Money cessRate;
    // This bill's share.
    data::Money amount;   // before the discount
    data::Money discount; // amount - taxable, where the job's taxable value is that
    data::Money taxable;  // the job's taxable value, or amount less discount without one
    data::Money sgst;
    data::Money cgst;
    data::Money igst;
    data::Money cess;
    data::Money tax() const { return sgst + cgst + igst + cess; }
    data::Money net() const { return taxable + tax(); }
};

// The tax lines of these jobs, one per HSN code and rate set.
QVector<TaxRow> taxRowsOf(const QVector<BillJob> &jobs);

// What a bill asks for beside its jobs, worked out when it is first saved and kept with it
// (BillShares): the line discounts of its pieces and its shares of the order's bill discount
// and separate tax (the service tax of the form without GST). A line's discount falls over its
// pieces as its jobs do. The order's discount D (and its tax) falls over its bills by their
// running total: bill k takes D x C_k / T rounded to the paisa (halves to even) less what the
// order's earlier bills took, C_k being the order's bills up to k (jobs less line discounts,
// in bill order) and T the order's total after line discounts (Total1). So the bills of an
// order delivered in parts add up to the order to the paisa.
struct BillCharges
{
    data::Money jobs;         // its jobs' taxable value, taxes and cess
    data::Money lineDiscount; // the line discounts of its pieces
    data::Money billDiscount; // its share of the order's bill discount
    data::Money tax;          // its share of the order's separate tax
    // What the bill asks for: "Bill Amount".
    data::Money amount() const { return jobs - lineDiscount - billDiscount + tax; }
    bool operator==(const BillCharges &) const = default;
};

// A delivery bill as it was saved: what the delivery frame shows of it.
struct SavedBill
{
    qint64 billId = 0;
    qint64 orderId = 0;
    QString billNo;
    DeliveryDetails details;
    data::Money received;
    data::Money discount;
    Party party;          // as billed
    qint64 headingId = 0; // the shop's heading it printed at its first save (BillHeadings)
    QVector<TaxRow> taxRows;
    QVector<BillPiece> pieces; // in the lines' order
    // As saved; none for a bill saved before they were kept, which asks for its jobs alone.
    std::optional<BillCharges> charges;
    // What it asks for (chargesAsked).
    BillCharges asked;
};

// What a bill asks for: its charges as saved or, for a bill saved before they were kept, its
// jobs alone, as it always printed.
BillCharges chargesAsked(const std::optional<BillCharges> &saved, const QVector<BillJob> &jobs);

// An order or a bill as the delivery window opens it.
struct LoadedDelivery
{
    qint64 orderId = 0;
    qint64 billId = 0; // 0 when the order has no bill
    bool secondBook = false;
    QString billNo;
    OrderSummary order;
    QVector<OrderLine> lines; // every line of the order
    QVector<bool> ticked;     // per line: the bill's own lines, else the lines with pieces left
    bool hasDetails = false;
    DeliveryDetails details;
    Party party;
    QVector<TaxRow> taxRows;
    Balances balances;
    // A bill's: what it asks for.
    data::Money billAmount;
    // A bill's: the digest of its rows (data::documentDigest), read with what is shown.
    QByteArray billDigest;
};

// The columns of a heading the bills print (BillHeadings), in the order of the print's C1 to C9.
inline const QStringList BillHeadingColumns{
    QStringLiteral("CompanyName"), QStringLiteral("Address"), QStringLiteral("Address2"),
    QStringLiteral("City"),        QStringLiteral("Phone"),   QStringLiteral("Mobile"),
    QStringLiteral("Email"),       QStringLiteral("GSTNo"),   QStringLiteral("CSTNo")};

// A bill as its deletion names it.
struct BillDeletion
{
    qint64 billId = 0;
    qint64 orderId = 0;
    QString billName; // its GST number, or its voucher number without one
    QDate date;
    data::Money received;
    data::Money discount;
    QString orderNo;
    // "Delete bill 10 of 14-12-2026, with 188.80 received and 5.00 discount? Its pieces go back
    // to order 7."
    QString question() const;
};

// The checks of what is typed in the delivery frame and the line list, which the save makes
// again. Each throws platform::Refusal.
// Money received may be negative (money handed back); neither may pass what a shop holds. Both
// are read rounded to the paisa, halves away from zero ("1.999" is 2).
data::Money checkedReceived(QStringView text);
data::Money checkedDiscount(QStringView text);
// The pieces of a line to hand over now, by data::checkedPieces; more than the balance is told
// as pieces another counter delivered meanwhile.
data::Money piecesToDeliver(QStringView toBe, const data::Money &balance, const QString &item);

// Refuses (platform::Refusal) a bill whose items (its jobs' taxable value), tax (its jobs' taxes
// and its share of the order's separate tax) or amount ("Bill Amt.") fall below 0 or pass what
// a shop may hold: "Bill Amt. cannot be less than 0."
void checkBillFigures(const QVector<BillJob> &jobs, const BillCharges &charges);

// Raised when a delivery cannot be saved as asked; the text is the message to show.
class DeliveryRefused : public std::exception
{
public:
    explicit DeliveryRefused(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

class DeliveryStore
{
public:
    explicit DeliveryStore(db::Database &database);

    // The lines of the order that still have pieces in the shop to hand over, in stored
    // order, with "To be" meant to start at their balance.
    QVector<OrderLine> deliverableLines(qint64 orderId) const;
    // Every line of the order.
    QVector<OrderLine> allLines(qint64 orderId) const;
    // The list rows of these orders, in the order of `ids`; keys without a row are left out.
    QVector<OrderSummary> orderSummaries(const QVector<qint64> &ids) const;
    Party party(qint64 accountId) const;

    // The tax lines a delivery of these lines would have, as the frame shows them before the
    // save: each line's "To be" pieces after those delivered so far. Lines without a number
    // above 0 add nothing; no line gives no row.
    QVector<TaxRow> taxRowsFor(qint64 orderId, const QVector<LineDelivery> &lines) const;
    // The stored tax lines of a bill.
    QVector<TaxRow> billTaxRows(qint64 billId) const;
    // The jobs the bill delivered, in the lines' order and each line's jobs in theirs: the
    // rows of its printed tax invoice.
    QVector<BillJob> billJobs(qint64 billId) const;
    // The bill as saved. A missing bill throws the no-current-record error.
    SavedBill savedBill(qint64 billId) const;

    // Ledger balance without this order and the order's balance, for the delivery frame:
    // the customer's whole balance in the order's book less what is due on the order.
    Balances frameBalances(qint64 orderId) const;
    // The order's latest bill (the last one written), or 0.
    qint64 latestBill(qint64 orderId) const;

    // Opens an order (types "Order Form" and "My Order", the latter in the second book) or
    // a delivery bill ("Sale"; it keeps its id and its order's book). A missing voucher
    // throws the no-current-record error; another type is refused.
    LoadedDelivery load(qint64 voucherId) const;

    // Writes the bill, its postings, tax lines and pieces and the delivered lines in one
    // transaction, and returns the bill's VoucherID. Inside the transaction it reads again
    // what is left of each line and refuses (DeliveryRefused, nothing written) pieces that
    // pass it, and it draws the GST bill number (when GST is enabled) and computes the tax
    // lines from the pieces. Saving the order's bill again replaces its rows under the same
    // id, number and pieces; the delivery columns of its lines are written again only where
    // no later bill delivered the line. Refuses a delivery with no line, a bill of another
    // order, lines of another order and, through platform::Refusal, amounts the checks
    // above refuse and money received plus discount above what is left to pay on the order's
    // bill, read again inside the transaction (data::leftToPayRefusal, against the balance the
    // frame showed). A new bill's charges (BillCharges) are worked out inside the transaction
    // and stored with it, and its tax lines carry its Bill Amount as their TotalAmount; a bill
    // saved again keeps the charges it was saved with. A new bill is made out to the customer
    // as the account stands (Party: into its Voucher row and tax lines), under the company's
    // heading as it stands (BillHeadings), in the run of GST numbers its number was drawn in
    // (gstBillRun); a bill saved again keeps all three. Its jobs are billed with the names and
    // codes the order's rows were saved with. The bill is dated within the company's year, and
    // a bill saved again was stored within it too (data::financialYearMessage: DeliveryRefused,
    // before anything else of the bill is compared). A bill saved again with its date,
    // delivered to, mobile, remarks, money and photo as they stand is not written: "Nothing was
    // changed on bill 14." (DeliveryRefused). First of all `position` must hold "Add" on
    // "Sales" and the right to deliver (data::checkMayDeliver) for a new bill, and "Modify" for a
    // bill saved again (data::checkRight). `savedDigest`, when given, takes the digest of the
    // bill's rows as written, for the window's next save of it.
    qint64 save(const QString &position, const DeliveryInput &input,
                QByteArray *savedDigest = nullptr);
    // What a new bill of these ticked lines would ask for, worked out by the save's own steps
    // as the order stands now; nothing is written. No line asks for nothing; lines the save
    // would refuse are refused alike.
    BillCharges chargesFor(qint64 orderId, const QVector<LineDelivery> &lines) const;
    // Refuses (platform::Refusal) the garment lines of the order handed over whole without a
    // bill (the whole-line delivery) as the save refuses a bill of them (checkBillFigures):
    // their jobs, their line discounts and their shares of the order's bill discount and
    // separate tax, after the order's bills, below 0 or past what a shop holds. Ids of no line
    // of the order add nothing.
    void checkWholeLines(qint64 orderId, const QVector<qint64> &transactionIds) const;

    // The bill to delete, with what its deletion takes away; refuses (DeliveryRefused) a bill
    // that is gone, a bill dated outside the company's year (data::financialYearMessage) and a
    // bill after which the order has another: "Delete bill 11 of this order first." (each
    // bill's pieces are a slice after those of the bills before it).
    BillDeletion deletion(qint64 billId) const;
    // Undoes the order's latest bill alone in one transaction, refusing as `deletion` does:
    // its pieces go back to the order, its lines' delivery details back to the bill before it
    // that delivered them (or none), and the bill, its postings, tax lines, pieces and shares
    // are deleted. Receipts that adjusted the order stay. `position` must hold "Delete" on
    // "Sales". A bill renumbered since `openedBill`, or whose rows changed since they were read
    // (its digest, where one was read), is refused in words and nothing is undone.
    void undoBill(const QString &position, qint64 billId,
                  const data::OpenedDocument &openedBill = {});

    // Undoes every delivery of the order in one transaction: the lines' delivery columns
    // are cleared (ON15 and the bill link back to 0), the bills, their postings, tax lines
    // and pieces deleted. `position` must hold "Delete" on "Sales"; a bill of the order dated
    // outside the company's year refuses it all (DeliveryRefused), nothing changed.
    void undo(const QString &position, qint64 orderId);

private:
    struct Plan;
    // The steps of a save, in this order. Reads the order, its ticked lines and the bill saved
    // again, and refuses what may not be saved.
    void readAndCheck(Plan &plan) const;
    // The order's row, refused while its lines or its foot are stored below 0
    // (orders::checkStoredOrder), and the money typed; the ticked lines as they stand now; the
    // bill saved again, refused when it is not the order's or nothing on it changed; the money
    // received and the discount within what is left to pay on the order.
    void readOrder(Plan &plan) const;
    void readTickedLines(Plan &plan) const;
    void readBillSavedAgain(Plan &plan) const;
    void checkMoneyLeft(const Plan &plan) const;
    // The bill's date: within the company's financial year and not before its order.
    void checkDate(const Plan &plan) const;
    // A new bill's VoucherID and, unless left out, its GST bill number by the delivery's date.
    enum class BillNumber { Drawn, Left };
    void number(Plan &plan, BillNumber billNumber = BillNumber::Drawn) const;
    // The shop's heading as the company's row stands (BillHeadings), added when it is not kept
    // yet; none without a company row. Inside the save's transaction.
    QVariant headingNow() const;
    // The bill's jobs, tax lines and, for a new bill, its charges.
    void share(Plan &plan) const;
    // The bill's figures (checkBillFigures); a new bill asks for the "Bill Amt." the frame
    // showed.
    void checkBill(const Plan &plan) const;
    void checkShownAmount(const Plan &plan) const;
    // The writes: the bill's Voucher row (a bill saved again first loses its rows), its
    // postings in the order's book, its tax lines, and its shares, pieces and delivered lines.
    void writeBill(const Plan &plan);
    void writePostings(const Plan &plan);
    void writeTaxLines(const Plan &plan);
    void writeLines(const Plan &plan);

    // The jobs of these pieces of the order's lines; with `lineDiscount`, also the share of the
    // lines' discounts these pieces carry.
    QVector<BillJob> jobsOf(qint64 orderId, const QVector<BillPiece> &pieces,
                            data::Money *lineDiscount = nullptr) const;
    // What a new bill of these jobs and their lines' discounts charges after the order's
    // earlier bills.
    BillCharges chargesOf(qint64 orderId, qint64 billId, const QVector<BillJob> &jobs,
                          const data::Money &lineDiscount) const;
    std::optional<BillCharges> storedCharges(qint64 billId) const;
    QVector<BillPiece> piecesOf(qint64 billId) const;

    db::Database &m_db;
};

} // namespace delivery
