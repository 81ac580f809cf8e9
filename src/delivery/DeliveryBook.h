#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

namespace delivery {

// One delivery bill as the delivery book lists it.
struct DeliveryBookRow
{
    qint64 voucherId = 0;
    QDate date;
    QString billNo;  // PurchaseBillNo
    QString orderNo; // VchNo
    QString customer;
    QString deliveredTo; // "0" when never filled, as the book has always shown it
    QString mobile;
    QString remarks;
    data::Money received; // TotalAmount
    data::Money discount; // BillSundryAmount
};

// The columns the two search boxes of the book offer.
const QStringList &deliveryBookSearchColumns();

struct DeliveryBookSearch
{
    QDate from;
    QDate to;
    QString column1 = QStringLiteral("AccountName"); // one of deliveryBookSearchColumns()
    QString text1;
    QString column2 = QStringLiteral("AccountName");
    QString text2;
    QString orderNo; // prefix of the order number
};

// The delivery bills dated in the period (both days included) whose searched columns begin
// with the texts, by date, then the bill number's value, then VoucherID. An unknown column
// is not searched.
QVector<DeliveryBookRow> deliveryBook(db::Database &database, const DeliveryBookSearch &search);

} // namespace delivery
