#pragma once

#include "orders/OrderLookups.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// An order as the order form hands it to the save: header, the working copy's garment and
// job lines as their list rows, the foot as the texts shown, the payment split and the
// photos. Nothing of the window is needed to store it.
namespace orders {

struct OrderRecord
{
    qint64 voucherId = 0;    // 0 for a new order
    QString transactionType; // "Order Form" or "My Order"
    QDate date;
    qint64 seriesId = 0;
    QString seriesName;
    QString vchNo;
    qint64 accountId = 0;
    QString accountName;
    QDate deliveryDate;
    qint64 deliveryModeId = 0;
    QString deliveryModeName;

    QList<QStringList> garmentLines; // 11 columns each
    QList<QStringList> jobLines;     // 29 columns each

    QString totalQty;
    QString totalTags;
    QString total1;
    QString discountPercent;
    QString discount;
    QString taxAmount; // Voucher.ON2
    QString netAmount;
    QString advance;
    QString totalAmount;
    QString totalBasicAmount;
    QString totalLineDiscount;

    QString cashAmt;
    QString cardAmt;
    QString walletAmt;
    QString chequeAmt;
    QString cardTransactionNo;
    QString walletTransactionNo;
    QString chequeNo;
    QDate chequeDate;

    QString refNo;
    QString narration;
    bool sendSms = false;
    QList<Photo> photos;
};

} // namespace orders
