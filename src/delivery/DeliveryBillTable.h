#pragma once

#include "delivery/DeliveryStore.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace delivery {

// What the delivery bill prints from the delivery window, as the window shows it.
struct BillOnScreen
{
    QString name;      // lblName
    QString billNo;    // lblBillNo
    QString gstin;     // lblGSTNo
    QString partyType; // lblPartyType
    QString stateCode; // lblStateCode
    QString deliveredTo;
    QString mobile;
    QString remarks;
    QString amountReceived; // as typed
    QString discount;       // as typed
    QDate date;
    QString ledgerBalance; // lblLedgerBal
    QVector<TaxRow> taxRows;
};

// Stages the delivery bill into Printing2 of the company list database for "Delivery.rpt":
// one row per job of each garment line of the order that the bill delivered, each with the
// shop, the customer, the bill header and the tax summary, the amounts in words, and the
// order's barcode picture in "Bar". The table is replaced in one transaction. Throws
// DbError (a missing order, customer or company row).
void FillDeliveryBillTable(qint64 orderId, qint64 billId, const BillOnScreen &bill);

} // namespace delivery
