/*
 * Finds the orders waiting to change place and marks them moved, with the direction fixed when the
 * store is made. search builds its SQL from the direction and two chosen column names, while
 * transfer runs one guarded UPDATE for each order inside a transaction. Both test the same mark,
 * Voucher.OT1, so an order that has moved since it was listed is passed over. The orders found
 * also feed transferTotals, which reads nothing from the database.
 */
#include "movement/OrderTransfer.h"

#include "movement/PieceTransfer.h"

#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace movement {

using data::Money;

namespace {

// A column name cannot be bound as a parameter, so it goes into the SQL text itself. Only an
// exact, case-sensitive match with the list gets that far; anything else throws before a query
// runs.
QString checkedField(const QString &field, const QStringList &fields)
{
    if (!fields.contains(field))
        throw db::DbError(db::err::TooFewParameters,
                          QStringLiteral("Too few parameters. Expected 1."));
    return db::quoteName(field);
}

} // namespace

const QStringList &transferCustomerFields()
{
    static const QStringList fields{
        QStringLiteral("Address"), QStringLiteral("Address2"),     QStringLiteral("Area"),
        QStringLiteral("City"),    QStringLiteral("CategoryName"), QStringLiteral("Phone"),
        QStringLiteral("Mobile1"), QStringLiteral("Mobile2"),      QStringLiteral("Reference"),
        QStringLiteral("Email"),   QStringLiteral("Remarks"),      QStringLiteral("Occupation")};
    return fields;
}

const QStringList &transferOrderFields()
{
    static const QStringList fields{QStringLiteral("AccountName"), QStringLiteral("VchNo")};
    return fields;
}

OrderTransferStore::OrderTransferStore(db::Database &database, OrderMove move)
    : m_db(database), m_move(move)
{}

QVector<TransferOrder> OrderTransferStore::search(const TransferSearch &s) const
{
    // The IN subquery lists an order once however many due lines it has, where a join would repeat
    // it for each.
    const QString waiting =
        m_move == OrderMove::ToStore
            ? QStringLiteral("v.OT1 = 'Order' AND v.VoucherID IN (SELECT VoucherID FROM "
                             "\"Transaction\" WHERE Status = 'Due')")
            : QStringLiteral("v.OT1 = 'Store'");
    // The day after `to` is bound with "<", so a time of day stored on the last date still counts:
    // 1 to 3 March binds 1 March and 4 March. The inner join leaves out a voucher that has no
    // Account row.
    const db::Recordset rs = m_db.query(
        QStringLiteral("SELECT v.VoucherID, v.Date, v.VchNo, v.AccountName, a.Area, a.City, "
                       "a.Mobile1, a.Mobile2, v.NoOfItems, v.Advance FROM Account a "
                       "JOIN Voucher v ON a.AccountID = v.AccountID "
                       "WHERE v.Date >= ? AND v.Date < ? AND v.TransactionType = ? "
                       "AND a.%1 LIKE ? ESCAPE '\\' AND v.%2 LIKE ? ESCAPE '\\' "
                       "AND v.VchNo LIKE ? ESCAPE '\\' AND %3 "
                       "ORDER BY v.Date, v.VchNo, v.VoucherID")
            .arg(checkedField(s.customerField, transferCustomerFields()),
                 checkedField(s.orderField, transferOrderFields()), waiting),
        {s.from, s.to.addDays(1),
         s.secondBook ? QStringLiteral("My Order") : QStringLiteral("Order Form"),
         data::startsWithPattern(s.customerText), data::startsWithPattern(s.orderText),
         data::startsWithPattern(s.orderNo)});
    QVector<TransferOrder> out;
    out.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &r = rs.row(i);
        // Filled by position: the SELECT's columns, these indexes and the members of TransferOrder
        // have to change together.
        out << TransferOrder{r[0].toLongLong(),
                             db::variantDate(r[1]),
                             db::variantText(r[2]),
                             db::variantText(r[3]),
                             db::variantText(r[4]),
                             db::variantText(r[5]),
                             db::variantText(r[6]),
                             db::variantText(r[7]),
                             r[8],
                             r[9]};
    }
    return out;
}

QVector<qint64> OrderTransferStore::transfer(const QVector<qint64> &orderIds)
{
    // Testing OT1 in the UPDATE makes the check and the mark one step. An id given twice is marked
    // and returned once, because its mark no longer matches the second time.
    const QString statement =
        m_move == OrderMove::ToStore
            ? QStringLiteral("UPDATE Voucher SET OT1 = 'Store' WHERE VoucherID = ? AND OT1 = "
                             "'Order' AND TransactionType IN ('Order Form', 'My Order')")
            : QStringLiteral("UPDATE Voucher SET OT1 = 'Shop' WHERE VoucherID = ? AND OT1 = "
                             "'Store' AND TransactionType IN ('Order Form', 'My Order')");
    QVector<qint64> moved;
    db::Transaction tx(m_db);
    for (const qint64 id : orderIds)
        if (m_db.execute(statement, {id}) > 0)
            moved << id;
    // An empty list passes through and returns empty. A partly moved list is committed: with five
    // orders given and three marked, the caller can pass the difference, 2, to movedElsewhereNote.
    if (!orderIds.isEmpty() && moved.isEmpty())
        throw platform::Refusal(movedElsewhereRefusal());
    tx.commit();
    return moved;
}

QString OrderTransferStore::movedElsewhereNote(qsizetype orders)
{
    if (orders <= 0)
        return QString();
    return QStringLiteral("\n\nAnother counter had moved %1 of the orders ticked meanwhile: "
                          "they were not moved again.")
        .arg(orders);
}

// Sums the orders passed in without a new read, so the totals fit those rows even when the
// database has changed since.
TransferTotals transferTotals(const QVector<TransferOrder> &orders)
{
    TransferTotals t;
    for (const TransferOrder &o : orders) {
        t.items += Money::fromVariant(o.noOfItems);
        t.advance += Money::fromVariant(o.advance);
    }
    return t;
}

} // namespace movement
