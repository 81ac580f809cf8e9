#include "delivery/PendingOrders.h"

#include "data/OrderSearch.h"
#include "delivery/DeliveryStore.h"

#include "platform/db/Database.h"

namespace delivery {

namespace {

// A line with pieces still to hand over, as the index of such lines (ix_Transaction_Open) names
// it, whose terms the statements repeat word for word so the engine reads that index.
const QString PendingLineOpen =
    QStringLiteral("t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered'");

} // namespace

QVector<qint64> pendingOrderIds(db::Database &database, bool secondBook, const QString &field,
                                const QString &text)
{
    // The orders with an open line are kept apart with their book, date, number and customer
    // (OpenOrders): the list, and every search, reads these few rows (and the customers a
    // search by their fields names), never the documents of the years delivered. A line the
    // whole-line delivery handed over is not open, whatever its pieces say.
    const data::SearchClause search = data::orderSearchClause(field, text);
    db::Params params{orderTypeOf(secondBook)};
    params += search.params;
    // A search by number reads the book's open orders of that number, one by name those of
    // the names that match, one by a customer's field those of the customers found, each from
    // its own index with the order's place in the list, and sorts the few it found: the list's
    // index would read every open order of the book.
    QString index;
    if (!search.sql.isEmpty()) {
        const qsizetype searched = data::orderSearchFields().indexOf(field);
        if (searched == 0)
            index = QStringLiteral("INDEXED BY ix_OpenOrders_Number");
        else if (searched == 1)
            index = QStringLiteral("INDEXED BY ix_OpenOrders_Name");
        else if (searched > 1)
            index = QStringLiteral("INDEXED BY ix_OpenOrders_Account");
    }
    return database.queryIds(QStringLiteral("SELECT VoucherID FROM OpenOrders %1 WHERE "
                                            "TransactionType = ? %2 ORDER BY Date, VchNo, "
                                            "VoucherID")
                                 .arg(index, search.sql),
                             params);
}

int pendingOrderCount(db::Database &database, bool secondBook)
{
    return database
        .scalar(QStringLiteral("SELECT Orders FROM OpenOrderCounts WHERE TransactionType = ?"),
                {orderTypeOf(secondBook)})
        .toInt();
}

namespace {

// The book's open orders after `after`, " AND ..." with its values, or nothing without one.
data::SearchClause pendingAfterClause(const std::optional<data::OrderPlace> &after)
{
    return after ? data::afterOrderPlace(*after) : data::SearchClause{};
}

// How many of the book's open orders follow `after`, as an expression with its values: the
// book's count as the file keeps it less the orders up to the place, which the list's index reads
// from its start to the place (the orders the window read already), not on to the book's end.
// Those up to the place are the orders without a date, those of an earlier date, and those of
// its date up to its number and key (one without a number before those with one).
data::SearchClause followingClause(const QString &type,
                                   const std::optional<data::OrderPlace> &after)
{
    data::SearchClause c{QStringLiteral("(SELECT Orders FROM OpenOrderCounts WHERE "
                                        "TransactionType = ?)"),
                         {type}};
    if (!after)
        return c;
    QString sameDay;
    db::Params sameDayParams;
    if (after->vchNo.isNull()) {
        sameDay = QStringLiteral("VchNo IS NULL AND VoucherID <= ?");
        sameDayParams << after->voucherId;
    } else {
        sameDay = QStringLiteral("(VchNo IS NULL OR VchNo < ? OR (VchNo = ? AND VoucherID <= ?))");
        sameDayParams << after->vchNo << after->vchNo << after->voucherId;
    }
    const QString count =
        QStringLiteral("(SELECT count(*) FROM OpenOrders WHERE TransactionType = ? AND %1)");
    QStringList upTo;
    if (after->date.isNull()) {
        upTo << count.arg(QStringLiteral("Date IS NULL AND ") + sameDay);
        c.params << type << sameDayParams;
    } else {
        upTo << count.arg(QStringLiteral("Date IS NULL")) << count.arg(QStringLiteral("Date < ?"))
             << count.arg(QStringLiteral("Date = ? AND ") + sameDay);
        c.params << type << type << after->date << type << after->date << sameDayParams;
    }
    c.sql = QStringLiteral("max(0, %1 - %2)").arg(c.sql, upTo.join(QStringLiteral(" - ")));
    return c;
}

} // namespace

PendingPage pendingOrdersAfter(db::Database &database, bool secondBook,
                               const std::optional<data::OrderPlace> &after, int count)
{
    // The open orders' index from the place on, and in the same statement (one look at the
    // file) how many follow the place: the page's last order is followed by those less the page.
    PendingPage page;
    if (count <= 0) {
        page.following = pendingOrdersFollowing(database, secondBook, after);
        return page;
    }
    const data::SearchClause place = pendingAfterClause(after);
    const QString type = orderTypeOf(secondBook);
    const data::SearchClause following = followingClause(type, after);
    db::Params params = following.params;
    params << type;
    params += place.params;
    params << count;
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT VoucherID, Date, VchNo, %1 FROM OpenOrders WHERE "
                       "TransactionType = ? %2 ORDER BY Date, VchNo, VoucherID LIMIT ?")
            .arg(following.sql, place.sql),
        params);
    for (int i = 0; i < rs.recordCount(); ++i)
        page.ids << rs.row(i).value(0).toLongLong();
    if (!rs.isEmpty()) {
        const QVector<QVariant> &last = rs.row(rs.recordCount() - 1);
        page.last = data::OrderPlace{last.value(1), last.value(2), last.value(0).toLongLong()};
        page.following = std::max(0, last.value(3).toInt() - int(page.ids.size()));
    }
    return page;
}

int pendingOrdersFollowing(db::Database &database, bool secondBook,
                           const std::optional<data::OrderPlace> &after)
{
    const data::SearchClause following = followingClause(orderTypeOf(secondBook), after);
    return database.scalar(QStringLiteral("SELECT ") + following.sql, following.params).toInt();
}

bool searchListsEveryOrder(const QString &field, const QString &text)
{
    return data::orderSearchClause(field, text).sql.isEmpty();
}

bool orderHasOpenLine(db::Database &database, qint64 orderId)
{
    return !database
                .scalar(QStringLiteral("SELECT 1 FROM [Transaction] t WHERE t.VoucherID = ? AND "
                                       "%1 LIMIT 1")
                            .arg(PendingLineOpen),
                        {orderId})
                .isNull();
}

} // namespace delivery
