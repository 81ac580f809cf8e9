#pragma once

#include "data/Money.h"
#include "data/OrderSearch.h"
#include "platform/db/Database.h"

#include <QDate>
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
    // Rows `first` to `first + rows - 1`.
    QVector<OrderListRow> page(db::Database &database, int first, int rows) const;

private:
    QString m_where;
    db::Params m_params;
};

// One order's list row, whatever its type; nothing when the voucher is not there.
std::optional<OrderListRow> orderListRow(db::Database &database, qint64 voucherId);

} // namespace movement
