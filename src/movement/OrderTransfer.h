#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

// Whole orders marked as sent to the workshop store or brought back to the shop, by the
// order's process mark (Voucher.OT1: "Order" as booked, "Store", "Shop"). The garment lines'
// piece counters are not touched.
namespace movement {

enum class OrderMove { ToStore, ToShop };

// The customer fields the search offers ("Address" ... "Occupation") and the order fields
// ("AccountName", "VchNo"), in the order of their lists.
const QStringList &transferCustomerFields();
const QStringList &transferOrderFields();

struct TransferSearch
{
    bool secondBook = false;
    QDate from;
    QDate to;
    QString customerField; // one of transferCustomerFields()
    QString customerText;
    QString orderField; // one of transferOrderFields()
    QString orderText;
    QString orderNo;
};

// An order as the list shows it.
struct TransferOrder
{
    qint64 voucherId = 0;
    QDate date;
    QString vchNo;
    QString accountName;
    QString area;
    QString city;
    QString mobile1;
    QString mobile2;
    QVariant noOfItems;
    QVariant advance;
};

class OrderTransferStore
{
public:
    OrderTransferStore(db::Database &database, OrderMove move);

    // The orders of the book dated in the range (both days) whose chosen customer field,
    // chosen order field and number begin with the texts (a Null never does), waiting for
    // this move: booked ("Order") with a due line to go to the store, in the store to come
    // back. By date, order number and VoucherID. A field outside its list is refused with
    // the database's error for an unknown column.
    QVector<TransferOrder> search(const TransferSearch &search) const;

    // Marks the orders moved in one transaction, each only while it still waits for this
    // move (another counter may have moved it meanwhile). Returns the orders marked, in the
    // order given; when orders were given and none could be marked, refuses
    // (movedElsewhereRefusal).
    QVector<qint64> transfer(const QVector<qint64> &orderIds);
    // What a transfer that marked orders adds when another counter had moved some of those
    // given: "" when there are none.
    static QString movedElsewhereNote(qsizetype orders);

private:
    db::Database &m_db;
    OrderMove m_move;
};

// The list's totals: the orders' NoOfItems and Advance summed.
struct TransferTotals
{
    data::Money items;
    data::Money advance;
};
TransferTotals transferTotals(const QVector<TransferOrder> &orders);

} // namespace movement
