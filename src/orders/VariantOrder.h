#pragma once

#include "data/Money.h"
#include "orders/OrderLookups.h"
#include "orders/OrderRecord.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The order of the two further order forms, as a typed record: frmOrderFormGST (each job
// taxed on its gross value, the line discount taken afterwards from the tax-inclusive
// amount) and frmOrderForm (no GST; one service tax on the bill). The window keeps one
// VariantOrder while an order is entered, hands it to saveVariantOrder and gets it back
// from loadVariantOrder; the foot it shows comes from variantFoot, never from its boxes.
//
// Amounts are exact: the job grid's figures keep every digit (117.9882); a figure is
// rounded where it is written in "0.00" (a line's amounts, the stored and printed totals)
// or where "Round" is the rule (the line and bill discounts, the service tax: halves to
// even).
namespace orders {

enum class VariantForm {
    TaxOnGross, // frmOrderFormGST: Voucher OT2 "GST", OT3 "N"
    WithoutGst  // frmOrderForm: no marks, the order number also in PurchaseBillNo
};
QString windowNameOf(VariantForm form);

// One job of a garment line, a row of the job grid. The form without GST uses the first
// five fields (its "Amount" is `value`); its tax fields stay 0.
struct VariantJob
{
    qint64 jobId = 0; // 0: the typed text matched no job
    QString jobName;
    data::Money qty;
    data::Money rate;
    data::Money value; // qty x rate
    data::Money tax;   // SGST + CGST + additional tax
    data::Money netAmount;
    data::Money sgstPercent;
    data::Money sgstAmount;
    data::Money cgstPercent;
    data::Money cgstAmount;
    data::Money igstPercent; // orders charge no IGST: always 0 unless loaded otherwise
    data::Money igstAmount;
    data::Money additionalPercent;
    data::Money additionalAmount;
    bool operator==(const VariantJob &) const = default;
};

// A garment line with its jobs. basicAmount is the grid total as Continue took it
// (exact); discountAmt and subtotal are the amounts the line shows.
struct VariantLine
{
    data::Money qty;
    qint64 itemId = 0;
    QString itemName;
    QString colour;
    QString remarks;
    data::Money basicAmount;
    data::Money discountRate;
    data::Money discountAmt;
    data::Money subtotal;
    data::Money noOfTags;     // tags per piece
    qint64 transactionId = 0; // 0: the save gives the line a fresh id
    bool delivered = false;   // loaded: Status "Delivered"
    QList<VariantJob> jobs;
    bool operator==(const VariantLine &) const = default;
};

struct VariantOrder
{
    qint64 voucherId = 0;    // 0 for a new order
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
    QString process = QStringLiteral("Order"); // Voucher.OT1

    QList<VariantLine> lines;

    data::Money discountPercent;
    data::Money typedDiscount; // counts while discountPercent is 0
    // Voucher.ON2. Without GST: the service tax typed while the company has no rate. In the
    // GST form: a bill-level tax the form never computes (0 for a new order, an opened
    // order's stored value).
    data::Money typedTax;
    data::Money advance; // amount received
    data::Money cashAmt;
    data::Money cardAmt;
    data::Money walletAmt;
    data::Money chequeAmt;
    QString cardTransactionNo;
    QString walletTransactionNo;
    QString chequeNo;
    QDate chequeDate;

    QString narration;
    QList<Photo> photos;
};

// The foot of the order, from its lines. Sums take each line's amounts as shown ("0.00").
struct VariantFoot
{
    data::Money totalQty;
    data::Money totalTags; // pieces x tags per piece
    data::Money totalBasic;
    data::Money totalLineDiscount;
    data::Money total1;    // the lines' net amounts
    data::Money discount;  // the bill discount
    data::Money taxAmount; // service tax (without GST) or the kept bill-level tax
    data::Money netAmount; // total1 - discount + taxAmount
    data::Money balance;   // netAmount - advance
};

// The bill discount: with a percentage, total1 x percentage / 100 rounded to the paisa
// (halves to even); without, the typed discount to the paisa. Without GST the service tax
// is (total1 - discount) x ServiceTaxPercent / 100 rounded to the paisa while the company
// has a rate (`serviceTaxPercent` neither empty nor 0), else the typed tax.
VariantFoot variantFoot(const VariantOrder &order, VariantForm form,
                        const std::optional<data::Money> &serviceTaxPercent = std::nullopt);

// ServiceTaxPercent (Options ON2) as the form without GST reads it: nothing when it is
// Null or 0.
std::optional<data::Money> serviceTaxPercent(db::Database &db);

// A line's discount and net amount. From a percentage (Continue, or the percentage typed):
// the discount basic x rate / 100 rounded to the paisa, halves to even. From a typed
// discount amount: that amount stands. The net amount is basic - discount as "0.00" shows
// it.
struct LineFigures
{
    data::Money discountAmt;
    data::Money subtotal;
};
LineFigures lineFromDiscountRate(const data::Money &basic, const data::Money &discountRate);
LineFigures lineFromDiscountAmount(const data::Money &basic, const data::Money &discountAmt);

// An amount as the "0.00" text shows and stores it (halves away from zero).
data::Money shownAmount(const data::Money &amount);

// The checks of Save and Update (platform::Refusal, information box): no customer
// ("Party Name is not Valid"), no garment line ("No Items to Save"), and an amount no shop
// can hold or a negative discount, naming it.
void checkVariantOrder(const VariantOrder &order, VariantForm form,
                       const std::optional<data::Money> &serviceTaxPercent = std::nullopt);

// The number check when the number box is left (the form without GST): a new order whose
// number another order of its book and series already has is refused with "Order No.
// Already exists." (information box, no title). An opened order and an empty number pass.
void checkVariantOrderNumber(db::Database &db, const VariantOrder &order);

// The next order number proposed on Enter in the series box: the latest order's number
// (of the book and series) plus 1, its prefix of non-digits kept ("AB17" gives "AB18",
// "A19" gives "A20", "0012" gives "13"); "1" for the first order; after an empty number
// the highest plain number of the book and series plus 1. Nothing when the latest number
// gives no counter ("ABC", "AB1X") or its order has no garment line: the clerk types it.
std::optional<QString> proposeVariantOrderNo(db::Database &db, const QString &transactionType,
                                             qint64 seriesId);

// The order as the discount-before-tax form's record, with its totals, for the documents
// that the three forms share (barcode tags and stickers of the GST form).
OrderRecord toOrderRecord(const VariantOrder &order, VariantForm form, const VariantFoot &foot);
// The record an order window holds, as these forms' arithmetic, store and documents take it.
VariantOrder toVariantOrder(const OrderRecord &record);

} // namespace orders
