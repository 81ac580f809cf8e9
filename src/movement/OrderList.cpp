/*
 * Builds and runs the SQL behind a list of orders chosen by the state of their lines, and reads it
 * page by page. OrderListQuery fixes the WHERE text and its parameters once, and both count and
 * after use them, so totals and pages speak of the same orders. A page starts after the place
 * (date, number, id) of the last order read, not at an offset. OrderListPages keeps the rows read
 * so far and adjusts its count as pages arrive; orderListRow fetches one order through the same
 * reader.
 */
#include "movement/OrderList.h"

#include "data/TextHelpers.h"

namespace movement {

using data::Money;

// The order must match orderListTexts, which fills the same fifteen columns by position.
const QStringList &orderListHeadings()
{
    static const QStringList headings{
        QStringLiteral("ID"),        QStringLiteral("Date"),     QStringLiteral("Order No."),
        QStringLiteral("Customer"),  QStringLiteral("Del Mode"), QStringLiteral("Del Dt."),
        QStringLiteral("Order Amt"), QStringLiteral("Rect Amt"), QStringLiteral("Bal. Amt"),
        QStringLiteral("Address"),   QStringLiteral("Area"),     QStringLiteral("City"),
        QStringLiteral("Phone"),     QStringLiteral("Category"), QStringLiteral("Occupation")};
    return headings;
}

// Null gives an empty cell, so an amount never entered looks different from a stored zero.
QString amountText(const QVariant &stored)
{
    return stored.isNull() ? QString() : Money::fromVariant(stored).toFixed();
}

QString countText(const QVariant &stored)
{
    return stored.isNull() ? QString() : Money::fromVariant(stored).toText();
}

QStringList orderListTexts(const OrderListRow &r)
{
    const QString dateFormat = QStringLiteral("dd-MM-yyyy");
    return {QString::number(r.voucherId),
            r.date.toString(dateFormat),
            r.vchNo,
            r.accountName,
            r.deliveryModeName,
            r.deliveryDate.toString(dateFormat),
            amountText(r.netAmount),
            amountText(r.advance),
            amountText(r.totalAmount),
            r.address,
            r.area,
            r.city,
            r.phone,
            r.category,
            r.occupation};
}

// Only the search brings parameters: lineCondition and orderCondition must hold no "?" of their
// own, or the values would bind to the wrong places. The three texts go in through one arg call,
// so a "%1" inside one of them is not replaced in turn.
OrderListQuery::OrderListQuery(db::Database &database, const QString &lineCondition, Lines lines,
                               const QString &orderCondition, const QString &orderType,
                               const Condition &search)
    : m_params(search.params)
{
    bool fewLines = false;
    if (lines == Lines::Indexed) {
        const qint64 open =
            database
                .scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE ") +
                        lineCondition)
                .toLongLong();
        // The highest id stands in for the number of documents, which spares counting them; an
        // empty table gives 0.
        const qint64 documents =
            database.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
        // The lines lead when they are at most a quarter of the documents: with 1000 documents,
        // 250 matching lines pass (1000 <= 1000) and 251 do not (1004).
        fewLines = open * 4 <= documents;
    }
    if (fewLines) {
        // From the lines: the type is only checked ("+"), not read from its index.
        m_where = QStringLiteral("VoucherID IN (SELECT VoucherID FROM \"Transaction\" WHERE "
                                 "%1)%2%3 AND +TransactionType = ?")
                      .arg(lineCondition, orderCondition, search.sql);
        // Parameters bind by position: the type's "?" comes last in this form and first in the
        // other, hence the append here and the prepend there.
        m_params << orderType;
    } else {
        // From the book's orders, each asked for one line: a page stops at its last order.
        m_where = QStringLiteral("TransactionType = ?%2%3 AND EXISTS (SELECT 1 FROM "
                                 "\"Transaction\" t WHERE t.VoucherID = Voucher.VoucherID AND "
                                 "%1)")
                      .arg(lineCondition, orderCondition, search.sql);
        m_params.prepend(orderType);
    }
}

int OrderListQuery::count(db::Database &database) const
{
    return database
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ") + m_where, m_params)
        .toInt();
}

namespace {

// The orders that pass `where` and `after` (at most `rows`), with their customers, and how many
// orders pass them (with `counted`). The page is cut from the orders first, so only its own
// customers are read.
QVector<OrderListRow> readOrderRows(db::Database &database, const QString &where,
                                    const db::Params &params, const data::SearchClause &after,
                                    int rows, int *counted = nullptr)
{
    // With the count asked for, the condition stands twice in the SQL, first in the COUNT of the
    // select list and then in the inner query, so its parameters go in twice. The row limit is the
    // last "?".
    db::Params all;
    if (counted)
        all << params << after.params;
    all << params << after.params << rows;
    const QString whereAfter = where + after.sql;
    const db::Recordset rs = database.query(
        QStringLiteral(
            "SELECT v.VoucherID, v.Date, v.VchNo, v.AccountName, v.DeliveryModeName, "
            "v.DeliveryDate, v.NetAmount, v.Advance, v.TotalAmount, a.AccountID, a.Address, "
            "a.Area, a.City, a.Phone, a.Mobile1, a.Mobile2, a.CategoryName, a.Occupation, %2 "
            "FROM (SELECT VoucherID, Date, VchNo, AccountID, AccountName, DeliveryModeName, "
            "DeliveryDate, NetAmount, Advance, TotalAmount FROM Voucher WHERE %1 "
            "ORDER BY Date, VchNo, VoucherID LIMIT ?) v "
            "LEFT JOIN Account a ON a.AccountID = v.AccountID "
            "ORDER BY v.Date, v.VchNo, v.VoucherID")
            .arg(whereAfter, counted ? QStringLiteral("(SELECT COUNT(*) FROM Voucher WHERE ") +
                                           whereAfter + QStringLiteral(")")
                                     : QStringLiteral("0")),
        all);
    QVector<OrderListRow> out;
    out.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        // Read by position, so the indexes must follow the select list above: 0 to 8 from the
        // order, 9 to 17 from the customer, 18 the count.
        const QVector<QVariant> &v = rs.row(i);
        OrderListRow r;
        r.voucherId = v[0].toLongLong();
        r.date = db::variantDate(v[1]);
        r.vchNo = db::variantText(v[2]);
        // The stored date and number are kept as read, beside their converted forms, because the
        // next page's condition is built from them.
        r.place = data::OrderPlace{v[1], v[2], r.voucherId};
        r.accountName = db::variantText(v[3]);
        r.deliveryModeName = db::variantText(v[4]);
        r.deliveryDate = db::variantDate(v[5]);
        r.netAmount = v[6];
        r.advance = v[7];
        r.totalAmount = v[8];
        // The join is a LEFT one: an order without a matching account is still listed, with its
        // customer fields left empty.
        r.hasCustomer = !v[9].isNull();
        if (r.hasCustomer) {
            r.address = db::variantText(v[10]);
            r.area = db::variantText(v[11]);
            r.city = db::variantText(v[12]);
            r.phone = db::variantText(v[13]) + QStringLiteral(", ") + db::variantText(v[14]) +
                      QStringLiteral(", ") + db::variantText(v[15]);
            r.category = db::variantText(v[16]);
            r.occupation = db::variantText(v[17]);
        }
        // The count is repeated on every row, so the first one is enough. With no row there is
        // nothing to read it from, and it is set to 0 below.
        if (counted && i == 0)
            *counted = v[18].toInt();
        out << r;
    }
    if (counted && out.isEmpty())
        *counted = 0;
    return out;
}

} // namespace

OrderListQuery::Page OrderListQuery::after(db::Database &database,
                                           const std::optional<data::OrderPlace> &after, int rows,
                                           bool counted) const
{
    Page page;
    int passing = 0;
    page.rows = readOrderRows(database, m_where, m_params,
                              after ? data::afterOrderPlace(*after) : data::SearchClause{}, rows,
                              counted ? &passing : nullptr);
    // The count covers this page as well, so the page is taken off: 130 passing and 50 read leave
    // 80 to follow.
    if (counted)
        page.following = std::max(0, passing - int(page.rows.size()));
    return page;
}

// The count is taken through m_query, since the parameter has been moved from by then; m_query
// must therefore be declared before m_count.
OrderListPages::OrderListPages(db::Database &database, OrderListQuery query)
    : m_query(std::move(query)), m_count(m_query.count(database))
{}

QVector<OrderListRow> OrderListPages::rows(db::Database &database, int first, int rows)
{
    // An order read already that another counter moved on (re-dated, renumbered) is not shown
    // again.
    const int wanted = first + rows;
    // Reads on from the last place until the wanted rows are there. Orders seen before are
    // skipped, so a full page can still fall short: 50 asked with 2 known adds 48, and the next
    // round asks for 2.
    while (wanted > m_rows.size()) {
        const std::optional<data::OrderPlace> last =
            m_rows.isEmpty() ? std::nullopt : std::optional(m_last);
        const int asked = wanted - int(m_rows.size());
        // The first page follows the count just read: the list is not counted twice.
        const bool firstRead = m_rows.isEmpty();
        const OrderListQuery::Page page = m_query.after(database, last, asked, !firstRead);
        for (const OrderListRow &r : page.rows)
            if (!m_read.contains(r.voucherId)) {
                m_read.insert(r.voucherId);
                m_rows << r;
            }
        // Taken from the page and not from m_rows, so that the reading moves forward even when the
        // page's last order was skipped.
        if (!page.rows.isEmpty())
            m_last = page.rows.last().place;
        // After a full first page the earlier count stands, but is at least the rows now held. A
        // short first page is the whole list, so its size is the count. Later pages bring their
        // own figure for what follows.
        m_count = firstRead && int(page.rows.size()) == asked ? std::max(m_count, wanted)
                                                              : int(m_rows.size()) + page.following;
        // Fewer rows than asked means the list has ended; without this a request past the end
        // would loop forever.
        if (page.rows.size() < asked)
            break;
    }
    // Cut to what exists: from 100, with 130 rows held, a request for 50 returns 30, and a start
    // past the end returns none.
    return m_rows.mid(first, std::max(0, std::min(rows, int(m_rows.size()) - first)));
}

// Looks the order up by id alone, without the list's conditions, so it is found even when it no
// longer belongs in the list.
std::optional<OrderListRow> orderListRow(db::Database &database, qint64 voucherId)
{
    const QVector<OrderListRow> rows =
        readOrderRows(database, QStringLiteral("VoucherID = ?"), {voucherId}, {}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace movement
