#include "movement/PieceTransfer.h"

#include "data/Lookups.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <algorithm>

namespace movement {

using data::Money;

namespace {

// The conditions and statements of the two directions. A Null counter makes a line's
// condition false, so such a line is never offered. The conditions are written as the indexes
// on them are, so the engine reads those indexes.
struct DirectionSql
{
    const char *openLine;
    const char *move;
    const char *held; // the pieces a line can move now
};

DirectionSql sqlOf(Direction direction)
{
    if (direction == Direction::ToStore)
        return {"(ON16 < Qty - ON15) = 1",
                "UPDATE \"Transaction\" SET ON16 = ROUND(ON16 + MIN(?, (Qty - ON15) - ON16), 9) "
                "WHERE VoucherID = ? AND TransactionID = ? AND ON16 < Qty - ON15",
                "SELECT (Qty - ON15) - ON16 FROM \"Transaction\" WHERE VoucherID = ? AND "
                "TransactionID = ?"};
    return {"(ON16 > ON17) = 1",
            "UPDATE \"Transaction\" SET ON17 = ROUND(ON17 + MIN(?, ON16 - ON17), 9) WHERE "
            "VoucherID = ? AND TransactionID = ? AND ON16 > ON17",
            "SELECT ON16 - ON17 FROM \"Transaction\" WHERE VoucherID = ? AND TransactionID = ?"};
}

} // namespace

QString movedElsewhereRefusal()
{
    return QStringLiteral("Nothing was moved: another counter moved these pieces.");
}

QString movedElsewhereNote(const Money &pieces)
{
    if (pieces <= Money())
        return QString();
    return QStringLiteral("\n\nAnother counter had moved %1 of the pieces asked for meanwhile: "
                          "they were not moved again.")
        .arg(pieces.toText());
}

void checkMayMovePieces(const QString &position)
{
    if (!data::isAllowed(position, QStringLiteral("Inventory Reports"), QStringLiteral("View")))
        throw platform::Refusal(
            QStringLiteral("You are not allowed to move garments between the shop and the store."));
}

PieceTransferStore::PieceTransferStore(db::Database &database, Direction direction)
    : m_db(database), m_direction(direction)
{}

OrderListQuery PieceTransferStore::openOrders(bool secondBook, const QString &searchField,
                                              const QString &searchText) const
{
    return OrderListQuery(m_db, QLatin1String(sqlOf(m_direction).openLine),
                          OrderListQuery::Lines::Indexed, QString(),
                          secondBook ? QStringLiteral("My Order") : QStringLiteral("Order Form"),
                          data::orderSearchClause(searchField, searchText));
}

QVector<TransferLine> PieceTransferStore::openLines(qint64 orderId) const
{
    QHash<qint64, QStringList> jobs;
    const db::Recordset details =
        m_db.query(QStringLiteral("SELECT TransactionID, JobName FROM Details WHERE VoucherID = ? "
                                  "ORDER BY rowid"),
                   {orderId});
    for (int i = 0; i < details.recordCount(); ++i)
        jobs[details.row(i)[0].toLongLong()] << db::variantText(details.row(i)[1]);

    const db::Recordset rs =
        m_db.query(QStringLiteral("SELECT ItemName, VoucherID, TransactionID, Qty, ON15, ON16, "
                                  "ON17, Remarks, Colour, BasicAmount, DiscountRate, "
                                  "DiscountAmt, Subtotal FROM \"Transaction\" "
                                  "WHERE %1 AND VoucherID = ? ORDER BY rowid")
                       .arg(QLatin1String(sqlOf(m_direction).openLine)),
                   {orderId});
    QVector<TransferLine> lines;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &r = rs.row(i);
        TransferLine l;
        l.itemName = db::variantText(r[0]);
        l.voucherId = r[1].toLongLong();
        l.transactionId = r[2].toLongLong();
        const Money booked = Money::fromVariant(r[3]);
        const Money delivered = Money::fromVariant(r[4]);
        const Money sent = Money::fromVariant(r[5]);
        const Money back = Money::fromVariant(r[6]);
        if (m_direction == Direction::ToStore) {
            l.qty = booked - delivered;
            l.moved = sent;
            l.balance = booked - delivered - sent;
        } else {
            l.qty = sent;
            l.moved = back;
            l.balance = sent - back;
        }
        l.remarks = db::variantText(r[7]);
        l.colour = db::variantText(r[8]);
        l.jobs = jobs.value(l.transactionId).join(QStringLiteral(", "));
        l.basicAmount = r[9];
        l.discountRate = r[10];
        l.discountAmt = r[11];
        l.subtotal = r[12];
        lines << l;
    }
    return lines;
}

PieceMove PieceTransferStore::move(const QString &position, const QVector<LineMove> &moves)
{
    checkMayMovePieces(position);
    const DirectionSql sql = sqlOf(m_direction);
    const QString statement = QLatin1String(sql.move);
    const QString held = QLatin1String(sql.held);
    int asked = 0;
    PieceMove done;
    db::Transaction tx(m_db);
    for (const LineMove &m : moves) {
        if (m.pieces <= Money())
            continue;
        ++asked;
        // Read in the transaction that moves them: what the line holds now.
        const Money there = std::max(
            Money(), Money::fromVariant(m_db.scalar(held, {m.voucherId, m.transactionId})));
        done.movedElsewhere += m.pieces - std::min(m.pieces, there);
        done.lines +=
            m_db.execute(statement, {m.pieces.toDouble(), m.voucherId, m.transactionId}) > 0;
    }
    if (asked > 0 && done.lines == 0)
        throw platform::Refusal(movedElsewhereRefusal());
    tx.commit();
    return done;
}

} // namespace movement
