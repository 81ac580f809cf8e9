#pragma once

#include "data/Money.h"
#include "data/OrderSearch.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The order list that the piece transfer windows and the whole-line delivery share: the
// orders of one book that a window can work on, searched by one of seven customer fields,
// counted and read a page at a time.
namespace movement {

// A condition on Voucher rows, " AND ..." with its values bound; empty for no condition.
using Condition = data::SearchClause;

// One order as the lists show it: its Voucher row and its customer's Account row.
struct OrderListRow
{
    qint64 voucherId = 0;
    QDate date;
    QString vchNo;
    QString accountName;
    QString deliveryModeName;
    QDate deliveryDate;
    QVariant netAmount; // as stored; Null shows an empty cell
    QVariant advance;
    QVariant totalAmount;
    bool hasCustomer = false;
    QString address;
    QString area;
    QString city;
    QString phone; // Phone, Mobile1 and Mobile2 joined by ", "
    QString category;
    QString occupation;
    // Where the order stood in the list's order when it was read.
    data::OrderPlace place;
};

// The headings of the list's fifteen columns, the first (the VoucherID) hidden.
const QStringList &orderListHeadings();
// A row's fifteen texts: dates as "dd-MM-yyyy", amounts as "0.00", an empty cell for Null.
QStringList orderListTexts(const OrderListRow &row);

// An amount cell: "0.00", or empty for Null.
QString amountText(const QVariant &stored);
// A count cell in its plain form (2, 1.5), or empty for Null.
QString countText(const QVariant &stored);

// The orders of a type with a garment line that meets `lineCondition` (on the columns of
// Transaction, without "WHERE") and that pass `orderCondition` (on the columns of Voucher,
// " AND ..." or empty) and the search, by date, order number (as text) and VoucherID.
class OrderListQuery
{
public:
    // Whether the lines that meet the condition have an index of their own. The orders are
    // found from such lines while they are few beside the company's documents, and otherwise
    // from the book's orders, each asked for one line.
    enum class Lines { Indexed, NotIndexed };

    OrderListQuery() = default;
    OrderListQuery(db::Database &database, const QString &lineCondition, Lines lines,
                   const QString &orderCondition, const QString &orderType,
                   const Condition &search);

    int count(db::Database &database) const;
    // Up to `rows` orders after `after` (from the first without one), and how many orders of
    // the list follow the last of them: both read by one statement, at one moment (with
    // `counted` false only the rows, `following` left 0).
    struct Page
    {
        QVector<OrderListRow> rows;
        int following = 0;
    };
    Page after(db::Database &database, const std::optional<data::OrderPlace> &after, int rows,
               bool counted = true) const;

private:
    QString m_where;
    db::Params m_params;
};

// A list as a window pages through it: the rows read so far, from its first, kept; a page
// further on read after the last row read (never by its position, which another counter's
// writes ahead of it would move), and the list's length what was read and what follows it.
class OrderListPages
{
public:
    OrderListPages(db::Database &database, OrderListQuery query);
    // The orders the list can show, as last read.
    int count() const { return m_count; }
    // Rows `first` to `first + rows - 1`, read on from the last row read as far as they need.
    QVector<OrderListRow> rows(db::Database &database, int first, int rows);

private:
    OrderListQuery m_query;
    QVector<OrderListRow> m_rows;
    QSet<qint64> m_read;
    data::OrderPlace m_last; // where the last row read stood
    int m_count = 0;
};

// One order's list row, whatever its type; nothing when the voucher is not there.
std::optional<OrderListRow> orderListRow(db::Database &database, qint64 voucherId);

} // namespace movement
