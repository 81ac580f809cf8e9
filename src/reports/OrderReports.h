#pragma once

#include "data/Money.h"
#include "reports/Books.h"
#include "reports/ListTexts.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

// The order reports: the register of garment lines, the list of orders, the register of
// their jobs, the tax of each order and the day summary. A search column is one of the
// fixed lists below (anything else finds nothing); a search text is a prefix match ("*" and
// "?" the shop's wildcards) bound as a value, and a Null column never matches. Errors reach
// the caller as DbError.
namespace reports {

// A search over one column: its name (from a fixed list) and the beginning typed.
struct ColumnSearch
{
    QString column;
    QString text;
};

// ---- order register -----------------------------------------------------------------------

// The customer's columns the register searches, in the order of its list.
const QStringList &registerCustomerColumns();
// The garment line's columns.
const QStringList &registerLineColumns();

// The state of the pieces a register lists.
enum class LineStatus { Any, Due, Delivered, InStore, Ready };

struct RegisterSearch
{
    QDate from, to;
    Book book = Book::Standard;
    LineStatus status = LineStatus::Any;
    // The period applies to the delivery: the last delivery of a fully delivered line for
    // "Delivered", else the promised delivery date of the line's order.
    bool byDelivery = false;
    ColumnSearch customer; // an Account column
    ColumnSearch line;     // a Transaction column
};

// One garment line, its cells as they stand in the database (numbers as plain text), each
// text a place in its register's texts (Register::text).
struct RegisterLine
{
    qint64 voucherId = 0;
    QDate date;
    QDate deliveryDate; // the line's last delivery when it is "Delivered", else its order's
    TextPlace series = 0, vchNo = 0, customer = 0, mode = 0;
    TextPlace item = 0, remarks = 0, colour = 0, status = 0;
    TextPlace qty = 0, tags = 0, delivered = 0, toStore = 0, toShop = 0; // Qty, ON3, ON15-ON17
    TextPlace ready = 0;                                                 // Qty - ON15 - ON16 + ON17
    TextPlace basic = 0, discountRate = 0, discountAmt = 0, net = 0;     // BasicAmount, ...
};

struct Register
{
    QVector<RegisterLine> lines; // by booking date, order number and order
    ListTexts texts;
    data::Money qty, tags, basic, discount, net;

    QString text(TextPlace place) const { return texts.text(place); }
};
// Lines of orders whose customer has an Account row.
Register orderRegister(db::Database &database, const RegisterSearch &search);

// ---- order list -------------------------------------------------------------------------

// The order's columns of the first search, the customer's of the second.
const QStringList &orderListVoucherColumns();
const QStringList &orderListCustomerColumns();

struct OrderListSearch
{
    QDate from, to;
    Book book = Book::Standard;
    ColumnSearch customer; // an Account column
    ColumnSearch voucher;  // a Voucher column
    QString orderNo;       // the beginning of VchNo
    QString refNo;         // the beginning of OT4; empty: any
};
// The orders of customers with an Account row, by date, number and id.
QVector<qint64> orderList(db::Database &database, const OrderListSearch &search);

// An order of the list, its texts places in its list's texts (OrderListRows::text).
struct OrderListRow
{
    qint64 voucherId = 0;
    QDate date;
    TextPlace vchNo = 0;
    TextPlace customer = 0;
    TextPlace area = 0, city = 0, mobile1 = 0, mobile2 = 0; // the customer's
    TextPlace refNo = 0;
    data::Money qty, tags;
    data::Money total, discount, net;
    data::Money cash, card, wallet, cheque;
    data::Money received; // Advance
    data::Money balance;  // TotalAmount
};
struct OrderListRows
{
    QVector<OrderListRow> rows; // in the order of the ids asked
    ListTexts texts;

    QString text(TextPlace place) const { return texts.text(place); }
};
OrderListRows orderListRows(db::Database &database, const QVector<qint64> &ids);

// ---- order details and tax report ----------------------------------------------------------

// The job row's columns both searches offer, in the order of their lists.
const QStringList &jobSearchColumns();

struct JobSearch
{
    QDate from, to;
    Book book = Book::Standard;
    ColumnSearch first;
    ColumnSearch second;
};

// A job, its texts places in its list's texts (OrderDetails::text).
struct JobRow
{
    qint64 voucherId = 0;
    QDate date;
    TextPlace vchNo = 0;
    TextPlace customer = 0;
    TextPlace item = 0, remarks = 0, colour = 0, job = 0;
    data::Money qty;
    data::Money price;
    data::Money amount;
};
} // namespace reports
Q_DECLARE_TYPEINFO(reports::JobRow, Q_RELOCATABLE_TYPE);
namespace reports {
struct OrderDetails
{
    QVector<JobRow> jobs; // by date, order number and order
    ListTexts texts;
    data::Money qty, amount;

    QString text(TextPlace place) const { return texts.text(place); }
};
OrderDetails orderDetails(db::Database &database, const JobSearch &search);

// One order's sums over its jobs that pass both searches. Its net is what those jobs add to
// the order and to its bills (data::invoicedJobAmount), not the sum of their own net amounts,
// which were rounded each once; a job saved without a net amount (the form without GST)
// adds none.
struct TaxRow
{
    qint64 voucherId = 0;
    QDate date;
    QString vchNo;
    QString customer;
    data::Money basic, sgst, cgst, igst, addTax, net;
};
} // namespace reports
Q_DECLARE_TYPEINFO(reports::TaxRow, Q_RELOCATABLE_TYPE);
namespace reports {
struct TaxReport
{
    QVector<TaxRow> orders;
    data::Money basic, sgst, cgst, igst, addTax, net;
};
// The standard book only.
TaxReport taxReport(db::Database &database, const JobSearch &search);

// ---- day summary ------------------------------------------------------------------------

struct ItemSummaryRow
{
    qint64 itemId = 0;
    QString name;
    data::Money opening;   // pending of orders booked before the period
    data::Money booked;    // pending of orders booked in the period
    data::Money delivered; // delivered of orders booked in the period
    data::Money closing;   // pending of orders booked up to its end
};
// What an item row is kept for: every item, or those with a quantity in one column.
enum class ItemFilter { All, Opening, Booked, Delivered, Closing };
struct ItemSummary
{
    QVector<ItemSummaryRow> items; // by name
    data::Money opening, booked, delivered, closing;
};
ItemSummary itemSummary(db::Database &database, const QDate &from, const QDate &to, Book book,
                        ItemFilter filter);

// The money sums are empty when there was nothing to sum.
struct DayFigures
{
    qint64 bookings = 0;
    data::Money bookedQty;
    std::optional<data::Money> advance;
    bool anyBooked = false; // whether a garment line was booked: the cloth count is shown
    data::Money clothsBooked;
    std::optional<data::Money> cashAtDelivery;
    std::optional<data::Money> cashReceipts; // the other receipts, discounts left out
    qint64 ordersDue = 0;
    data::Money dueQty;
    bool anyDelivered = false;
    data::Money clothsDelivered;

    data::Money totalCash() const
    {
        return advance.value_or(data::Money()) + cashAtDelivery.value_or(data::Money()) +
               cashReceipts.value_or(data::Money());
    }
};
// Throws 3021 when a counted garment line's item no longer exists.
DayFigures dayFigures(db::Database &database, const QDate &from, const QDate &to, Book book);

} // namespace reports
