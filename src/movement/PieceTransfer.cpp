/*
 * Lists the garment lines that can still move pieces in one direction and moves pieces on them by
 * raising a counter. sqlOf holds the condition and the UPDATE for each direction; openOrders and
 * openLines share that condition, so the two lists agree on what is open. move trusts none of the
 * listed figures: in its own transaction it reads each line again through piecesHeld, checks the
 * request against that, and only then updates.
 */
#include "movement/PieceTransfer.h"

#include "data/Lookups.h"
#include "data/Pieces.h"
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
    // Binds the pieces, the VoucherID and the TransactionID, in that order, for both directions.
    const char *move;
};

// MIN caps the step at what is left, so a counter cannot pass its limit: with Qty 10, ON15 2 and
// ON16 5, asking for 3 or more brings ON16 to 8. ROUND to 9 places drops floating-point residue,
// as 0.1 + 0.2 would leave. The WHERE repeats the limit, so a line with nothing left is not
// touched and counts as no row changed.
DirectionSql sqlOf(Direction direction)
{
    if (direction == Direction::ToStore)
        return {"(ON16 < Qty - ON15) = 1",
                "UPDATE \"Transaction\" SET ON16 = ROUND(ON16 + MIN(?, (Qty - ON15) - ON16), 9) "
                "WHERE VoucherID = ? AND TransactionID = ? AND ON16 < Qty - ON15"};
    return {"(ON16 > ON17) = 1",
            "UPDATE \"Transaction\" SET ON17 = ROUND(ON17 + MIN(?, ON16 - ON17), 9) WHERE "
            "VoucherID = ? AND TransactionID = ? AND ON16 > ON17"};
}

// The pieces a line can move now, worked out as openLines works out its balance; a Null
// counter, as a line of another order, holds none.
struct PiecesHeld
{
    QString item;
    Money left;
};

// A line that is not there gives an empty name and no pieces, which move treats like a line
// already emptied.
PiecesHeld piecesHeld(db::Database &database, Direction direction, qint64 voucherId,
                      qint64 transactionId)
{
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT ItemName, Qty, ON15, ON16, ON17 FROM \"Transaction\" "
                                      "WHERE VoucherID = ? AND TransactionID = ?"),
                       {voucherId, transactionId});
    if (rs.isEmpty())
        return {};
    const QVector<QVariant> &r = rs.row(0);
    // Positions in the SELECT above: Qty, ON15 and ON16 to the store, ON16 and ON17 to the shop.
    // Only the counters that the direction uses can empty the line, so a Null ON17 does not stop
    // pieces going to the store.
    const QList<int> counters =
        direction == Direction::ToStore ? QList<int>{1, 2, 3} : QList<int>{3, 4};
    for (const int c : counters)
        if (r[c].isNull())
            return {db::variantText(r[0]), Money()};
    const Money left =
        direction == Direction::ToStore
            ? Money::fromVariant(r[1]) - Money::fromVariant(r[2]) - Money::fromVariant(r[3])
            : Money::fromVariant(r[3]) - Money::fromVariant(r[4]);
    return {db::variantText(r[0]), left};
}

} // namespace

QString movedElsewhereRefusal()
{
    return QStringLiteral("Nothing was moved: another counter moved these pieces.");
}

// Empty for zero or less, so a caller can append the result to its message without a test.
QString movedElsewhereNote(const Money &pieces)
{
    if (pieces <= Money())
        return QString();
    return QStringLiteral("\n\nAnother counter had moved %1 of the pieces asked for meanwhile: "
                          "they were not moved again.")
        .arg(pieces.toText());
}

void checkMayMovePieces(db::Database &database, const QString &position)
{
    data::checkRight(database, position, data::rights::InventoryReports, data::rights::View);
}

PieceTransferStore::PieceTransferStore(db::Database &database, Direction direction)
    : m_db(database), m_direction(direction)
{}

// Returns a query, not rows: the caller counts and pages it. The empty text is the order
// condition, as the only limits here are the open line, the book and the search.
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
    // The job names of the whole order are read once and grouped by line, which saves a query for
    // each line. A line without any gets an empty text.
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
        // With 10 booked, 2 delivered, 5 sent and 1 back, the store direction shows 8, 5 and a
        // balance of 3; the shop direction shows 5, 1 and a balance of 4.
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
    const QString statement = QLatin1String(sqlOf(m_direction).move);
    int asked = 0;
    PieceMove done;
    db::Transaction tx(m_db);
    // The right is read inside the transaction, before any line is touched, so a refused position
    // changes nothing.
    checkMayMovePieces(m_db, position);
    // Each turn sees the updates of the turns before it, so a line given twice is checked against
    // what is then left: of 5 pieces, a first move of 3 leaves 2 and a second move of 3 is
    // refused.
    for (const LineMove &m : moves) {
        // Read in the transaction that moves them: what the line holds now.
        const PiecesHeld held = piecesHeld(m_db, m_direction, m.voucherId, m.transactionId);
        // This test has to come before the next one, which would otherwise refuse the whole move
        // over one emptied line. The line still counts as asked, so that a move in which every
        // line was emptied ends in the refusal below. A request for 0 pieces is not caught here
        // and goes on to checkPieces.
        if (held.left <= Money() && m.pieces > Money()) {
            // Another counter moved all of them since the list was read.
            ++asked;
            done.movedElsewhere += m.pieces;
            continue;
        }
        // Some pieces are left but fewer than asked, such as 3 for a request of 4. The throw
        // leaves before commit(), so updates already made for earlier lines are not kept either.
        if (m.pieces > held.left)
            throw platform::Refusal(
                QStringLiteral("Only %1 of %2 %3, not %4: another counter may have moved them "
                               "meanwhile. Nothing was moved.")
                    .arg(held.left.toText(), held.item,
                         m_direction == Direction::ToStore
                             ? QStringLiteral("left to send to the store")
                             : QStringLiteral("left to bring back to the shop"),
                         m.pieces.toText()),
                QString(), platform::Severity::Exclamation);
        data::checkPieces(m.pieces, held.left, held.item);
        ++asked;
        // The comparison adds 1 for a line that changed and 0 for one that did not, so this counts
        // lines, not pieces.
        done.lines +=
            m_db.execute(statement, {m.pieces.toDouble(), m.voucherId, m.transactionId}) > 0;
    }
    // An empty list of moves has asked for nothing, so it is not refused and returns zeros.
    if (asked > 0 && done.lines == 0)
        throw platform::Refusal(movedElsewhereRefusal());
    tx.commit();
    return done;
}

} // namespace movement
