#include "movement/OrderList.h"

#include "data/TextHelpers.h"

namespace movement {

using data::Money;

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
        const qint64 documents =
            database.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
        fewLines = open * 4 <= documents;
    }
    if (fewLines) {
        // From the lines: the type is only checked ("+"), not read from its index.
        m_where = QStringLiteral("VoucherID IN (SELECT VoucherID FROM \"Transaction\" WHERE "
                                 "%1)%2%3 AND +TransactionType = ?")
                      .arg(lineCondition, orderCondition, search.sql);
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

// The orders that pass `where`, rows `first` on (at most `rows`), with their customers. The
// page is cut from the orders first, so only its own customers are read.
QVector<OrderListRow> readOrderRows(db::Database &database, const QString &where,
                                    const db::Params &params, int first, int rows)
{
    const db::Recordset rs = database.query(
        QStringLiteral(
            "SELECT v.VoucherID, v.Date, v.VchNo, v.AccountName, v.DeliveryModeName, "
            "v.DeliveryDate, v.NetAmount, v.Advance, v.TotalAmount, a.AccountID, a.Address, "
            "a.Area, a.City, a.Phone, a.Mobile1, a.Mobile2, a.CategoryName, a.Occupation "
            "FROM (SELECT VoucherID, Date, VchNo, AccountID, AccountName, DeliveryModeName, "
            "DeliveryDate, NetAmount, Advance, TotalAmount FROM Voucher WHERE %1 "
            "ORDER BY Date, VchNo, VoucherID LIMIT ? OFFSET ?) v "
            "LEFT JOIN Account a ON a.AccountID = v.AccountID "
            "ORDER BY v.Date, v.VchNo, v.VoucherID")
            .arg(where),
        db::Params(params) << rows << first);
    QVector<OrderListRow> out;
    out.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &v = rs.row(i);
        OrderListRow r;
        r.voucherId = v[0].toLongLong();
        r.date = db::variantDate(v[1]);
        r.vchNo = db::variantText(v[2]);
        r.accountName = db::variantText(v[3]);
        r.deliveryModeName = db::variantText(v[4]);
        r.deliveryDate = db::variantDate(v[5]);
        r.netAmount = v[6];
        r.advance = v[7];
        r.totalAmount = v[8];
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
        out << r;
    }
    return out;
}

} // namespace

QVector<OrderListRow> OrderListQuery::page(db::Database &database, int first, int rows) const
{
    return readOrderRows(database, m_where, m_params, first, rows);
}

std::optional<OrderListRow> orderListRow(db::Database &database, qint64 voucherId)
{
    const QVector<OrderListRow> rows =
        readOrderRows(database, QStringLiteral("VoucherID = ?"), {voucherId}, 0, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace movement
