#pragma once

#include "data/Money.h"
#include "movement/OrderList.h"

#include <QString>
#include <QVector>

namespace db {
class Database;
}

// Garment pieces moved between the shop and the workshop store, line by line. Each garment
// line counts its pieces booked (Qty), delivered (ON15), sent to the store (ON16) and
// brought back to the shop (ON17); the store holds ON16 - ON17 of them. A line can still send
// pieces to the store while Qty - ON15 > ON16, and bring pieces back while ON16 > ON17; the
// counters only ever grow, so a piece goes to the store once.
namespace movement {

enum class Direction { ToStore, ToShop };

// A garment line that can still move pieces in a direction.
struct TransferLine
{
    QString itemName;
    qint64 voucherId = 0;
    qint64 transactionId = 0;
    data::Money qty;     // to the store: pieces not delivered (Qty - ON15); to the shop: ON16
    data::Money moved;   // to the store: ON16; to the shop: ON17
    data::Money balance; // the most pieces that can move now
    QString remarks;
    QString colour;
    QString jobs; // the line's job names joined by ", "
    QVariant basicAmount;
    QVariant discountRate;
    QVariant discountAmt;
    QVariant subtotal;
};

// The pieces of one line to move.
struct LineMove
{
    qint64 voucherId = 0;
    qint64 transactionId = 0;
    data::Money pieces;
};

// The refusal of a move that finds every piece asked for moved already.
QString movedElsewhereRefusal();
// What a move that moved pieces adds when another counter had moved some of those asked for.
QString movedElsewhereNote(const data::Money &pieces);

// What a move did: the lines that moved pieces, and the pieces asked for that their lines
// no longer held (another counter had moved them since the list was read).
struct PieceMove
{
    int lines = 0;
    data::Money movedElsewhere;
};

// The right that moving pieces asks: "View" of "Inventory Reports", read on `database`.
// Refuses (Refusal) a position whose right is "N".
void checkMayMovePieces(db::Database &database, const QString &position);

class PieceTransferStore
{
public:
    PieceTransferStore(db::Database &database, Direction direction);

    // The orders of the book with a line that can move pieces in this direction.
    OrderListQuery openOrders(bool secondBook, const QString &searchField,
                              const QString &searchText) const;
    // The order's lines that can move pieces, in stored order.
    QVector<TransferLine> openLines(qint64 orderId) const;

    // Adds the pieces to each line's counter in one transaction, after the position's right.
    // Each line's pieces are checked (data::checkPieces) against what it holds when the
    // transaction reads it, whatever the list showed: more than that, a fraction short of all
    // of it, or 0 refuses the whole move (Refusal, nothing moved). A line that holds nothing
    // any more (another counter moved it meanwhile) moves nothing. Returns the lines moved and
    // the pieces asked for that were not there to move; when lines were asked to move and none
    // could, refuses (movedElsewhereRefusal).
    PieceMove move(const QString &position, const QVector<LineMove> &moves);

private:
    db::Database &m_db;
    Direction m_direction;
};

} // namespace movement
