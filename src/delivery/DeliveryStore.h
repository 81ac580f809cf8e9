#pragma once

#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Database;
}

// Delivery of booked pieces against a sale bill, without any window: the lines an order
// can still hand over, the tax lines of a delivery, saving and undoing it, and what the
// delivery window shows when it opens a saved order or bill.
//
// A delivery bill is a Voucher row of type "Sale" whose ON2 is the order's VoucherID and
// whose PurchaseBillNo is the GST bill number; its Tran postings carry ON2 = the order as
// well, its VAT rows its own VoucherID. Each garment line it delivered points to it
// through Transaction.ON2 and counts its delivered pieces in ON15.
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
    double taxPercent = 0; // SGST % + CGST % + IGST %
    double amount = 0;     // taxable value
    double sgst = 0;
    double cgst = 0;
    double igst = 0;
    double cess = 0;
    double sgstRate = 0;
    double cgstRate = 0;
    double igstRate = 0;
    double cessRate = 0;

    bool operator==(const TaxRow &) const = default;
};

// A garment line of an order as the line list shows it.
struct OrderLine
{
    QString itemName;
    qint64 voucherId = 0;
    qint64 transactionId = 0;
    double booked = 0;    // Qty
    double inShop = 0;    // Qty - ON16 + ON17
    double delivered = 0; // ON15
    double balance = 0;   // inShop - delivered
    QString remarks;
    QString colour;
    QString jobs; // job names joined by ", "
    double basicAmount = 0;
    double discountRate = 0;
    double discountAmt = 0;
    double subtotal = 0;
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
    double netAmount = 0;
    double advance = 0;
    double totalAmount = 0;
    double totalQty = 0;
    double tags = 0; // ON3
    qint64 accountId = 0;
    QString transactionType;
    QString address;
    QString area;
    QString city;
    QString phone; // Phone, Mobile1, Mobile2 joined by ", "
    QString category;
    QString occupation;
};

struct Party
{
    qint64 accountId = 0;
    QString name;
    QString gstin;
    QString stateCode;
    QString partyType;
    QString mobile1;
};

// What is typed in the delivery frame.
struct DeliveryDetails
{
    QDate date;
    QString deliveredTo;
    QString mobile;
    QString remarks;
    QString amountReceived; // as typed; read by its leading number
    QString discount;       // as typed
    QString photoPath;
};

// A ticked line and the pieces handed over now.
struct LineDelivery
{
    qint64 transactionId = 0;
    double toBe = 0;
};

// One delivery to save.
struct DeliveryInput
{
    qint64 orderId = 0;
    qint64 billId = 0; // 0: a new bill; else the order's bill, saved again
    QString billNo;    // the GST bill number as shown
    bool secondBook = false;
    DeliveryDetails details;
    QVector<LineDelivery> lines; // the ticked lines
    QVector<TaxRow> taxRows;
};

struct Balances
{
    double ledger = 0; // the customer's balance without this order
    double order = 0;  // what is still due on the order
};

// An order or a bill as the delivery window opens it.
struct LoadedDelivery
{
    qint64 orderId = 0;
    qint64 billId = 0; // 0 when the order has no bill
    bool secondBook = false;
    QString billNo;
    OrderSummary order;
    QVector<OrderLine> lines; // every line of the order
    QVector<bool> ticked;     // per line
    bool hasDetails = false;
    DeliveryDetails details;
    Party party;
    QVector<TaxRow> taxRows;
    Balances balances;
};

// The options the delivery windows read, from the one Options row (read afresh each time).
struct DeliveryOptions
{
    int searchField = 0;           // ON12, index into orderSearchFields()
    bool bookSwitchAllowed = true; // ON5 0 or Null
    bool quickBarcode = false;     // ON7 = 1
    bool gstEnabled = false;       // ON8 = 1
    int receiptPrintMode = -1;     // ON6; -1 when Null
    bool smsConfigured = false;    // OM1 neither Null nor empty
};
// Throws the no-current-record error when the company has no Options row.
DeliveryOptions readDeliveryOptions(db::Database &database);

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

    // The tax lines of a delivery: per HSN code and rate set, the jobs of the delivered
    // lines, each job's amounts taken for the share of its line's booked pieces that this
    // delivery hands over. Shares are cut from the running total (what has been delivered
    // after this delivery less what had been before), so the bills of a line delivered in
    // parts add up to its jobs' amounts to the paisa. Lines with nothing to hand over add
    // nothing; no line gives no row.
    QVector<TaxRow> taxRowsFor(qint64 orderId, const QVector<LineDelivery> &lines) const;
    // The stored tax lines of a bill.
    QVector<TaxRow> billTaxRows(qint64 billId) const;
    // The jobs of the order's lines delivered by the bill, with their line's quantity, item
    // and job names, in the lines' order: the rows of the printed delivery bill.
    db::Recordset billJobRows(qint64 orderId, qint64 billId) const;

    // Ledger balance without this order and the order's balance, for the delivery frame:
    // the customer's whole balance in the book less what is due on the order.
    Balances frameBalances(qint64 orderId, bool secondBook) const;
    // The order's latest bill (the last one written), or 0.
    qint64 latestBill(qint64 orderId) const;

    // Opens an order (types "Order Form" and "My Order", the latter in the second book) or
    // a delivery bill ("Sale"; it keeps its id and its order's book). A missing voucher
    // throws the no-current-record error; another type is refused.
    LoadedDelivery load(qint64 voucherId) const;

    // Writes the bill, its postings and tax lines and the delivered lines in one
    // transaction; saving the order's bill again replaces its rows under the same id.
    // Returns the bill's VoucherID. Refuses a delivery with no line, a bill of another order
    // and lines of another order, writing nothing.
    qint64 save(const DeliveryInput &input);

    // Undoes every delivery of the order in one transaction: the lines' delivery columns
    // are cleared (ON15 and the bill link back to 0), the bills, their postings and tax
    // lines deleted.
    void undo(qint64 orderId);

private:
    db::Database &m_db;
};

} // namespace delivery
