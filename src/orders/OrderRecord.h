#pragma once

#include "data/Lookups.h"
#include "data/Money.h"
#include "orders/OrderLookups.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// An order as a form hands it to the save and as the store gives it back: the header, the
// garment lines each with its jobs, the bill discount, the amount received and its split,
// and the photos. Every amount and quantity is a Money; the totals are not part of it, the
// store and the documents work them out from the lines (orderFoot).
namespace orders {

// One job of a garment line, as its row of the job grid holds it.
struct JobLine
{
    qint64 jobId = 0;
    QString jobName;
    data::Money qty;
    data::Money rate;
    data::Money value;
    data::Money discountPercent;
    data::Money discount;
    data::Money taxable;
    data::Money tax;
    data::Money netAmount;
    data::Money sgstPercent;
    data::Money sgstAmount;
    data::Money cgstPercent;
    data::Money cgstAmount;
    data::Money igstPercent;
    data::Money igstAmount;
    data::Money additionalPercent;
    data::Money additionalAmount;
    bool operator==(const JobLine &) const = default;
};

// A garment line: the pieces of one item, its amount (the jobs' total), the line discount and
// the amount after it. `transactionId` ties the line to what deliveries write on it; 0 for a
// line that has none yet (the store gives it one).
struct GarmentLine
{
    qint64 transactionId = 0;
    data::Money qty;
    qint64 itemId = 0;
    QString itemName;
    QString colour;
    QString remarks;
    data::Money basicAmount;
    data::Money discountRate;
    data::Money discountAmt;
    data::Money subtotal;
    data::Money noOfTags; // tags per piece
    QList<JobLine> jobs;
    bool operator==(const GarmentLine &) const = default;
};

// The amount received split over the means of payment.
struct PaymentRecord
{
    data::Money cash;
    data::Money card;
    data::Money wallet;
    data::Money cheque;
    QString cardTransactionNo;
    QString walletTransactionNo;
    QString chequeNo;
    QDate chequeDate;
    bool operator==(const PaymentRecord &) const = default;
};

struct OrderRecord
{
    qint64 voucherId = 0; // 0 for a new order
    // The stored order as it was opened (its book and number, and the digest of its rows), which
    // its update must still find under voucherId, unchanged.
    data::OpenedDocument opened;
    QString transactionType; // "Order Form" or "My Order"
    QDate date;
    qint64 seriesId = 0;
    QString seriesName;
    QString vchNo;
    qint64 accountId = 0;
    QString accountName;
    QString categoryName; // the customer's category, for the bill
    QDate deliveryDate;
    qint64 deliveryModeId = 0;
    QString deliveryModeName;

    QList<GarmentLine> lines;

    data::Money discountPercent; // the bill discount's percentage
    data::Money typedDiscount;   // the bill discount typed, standing while the percentage is 0
    data::Money carriedTax;      // a tax on the bill stored with an opened order (Voucher.ON2)
    // The service tax rate the order was stored with (Voucher.ServiceTaxRate, 0 for none: the
    // tax typed); empty for an order not stored yet, whose tax follows the options' rate.
    std::optional<data::Money> serviceTaxRate;
    data::Money received; // the amount received with the order
    PaymentRecord payment;

    QString refNo;
    QString narration;
    QString process = QStringLiteral("Order"); // Voucher.OT1: where the order is ("Store"...)
    bool sendSms = false;
    QList<Photo> photos;
};

} // namespace orders
