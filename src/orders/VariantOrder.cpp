/*
 * Computes the foot of a VariantOrder, checks the order before it is saved, proposes its number
 * and converts it to and from the OrderRecord the forms share. The checks run variantFoot
 * themselves, so they judge the same totals a caller gets for the same form and service tax rate.
 * toOrderRecord takes a foot already worked out and writes its discount and tax into the record;
 * toVariantOrder reads them back as the typed ones. Refusals and database errors leave as
 * exceptions, and no state is kept between calls.
 */
#include "orders/VariantOrder.h"

#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

using data::Money;

namespace orders {

QString windowNameOf(VariantForm form)
{
    return form == VariantForm::TaxOnGross ? QStringLiteral("frmOrderFormGST")
                                           : QStringLiteral("frmOrderForm");
}

// Differs from rounded(2) only on an exact half: 1.005 becomes 1.01 here, where halves to even
// gives 1.00.
Money shownAmount(const Money &amount)
{
    return amount.roundedAway(2);
}

VariantFoot variantFoot(const VariantOrder &o, VariantForm form,
                        const std::optional<Money> &serviceTaxPercent)
{
    VariantFoot f;
    for (const VariantLine &line : o.lines) {
        f.totalQty += line.qty;
        f.totalTags += line.qty * line.noOfTags;
        // Each amount is rounded before it is added, so that the totals agree with the lines as
        // shown: two lines of 10.005 add up to 20.02, not 20.01.
        f.totalBasic += shownAmount(line.basicAmount);
        f.totalLineDiscount += shownAmount(line.discountAmt);
        f.total1 += shownAmount(line.subtotal);
    }
    // A percentage other than 0 overrides the typed discount. With total1 1250.50 at 5 percent,
    // 62.525 rounds to the even 62.52.
    f.discount = o.discountPercent.isZero()
                     ? o.typedDiscount.rounded(2)
                     : (f.total1 * o.discountPercent / Money(100)).rounded(2);
    f.taxAmount = o.typedTax;
    // The tax is taken after the bill discount, so f.discount must be final by now. Continuing the
    // example at a rate of 5, 1187.98 gives 59.399, stored as 59.40, and a net amount of 1247.38.
    if (form == VariantForm::WithoutGst && serviceTaxPercent && !serviceTaxPercent->isZero())
        f.taxAmount = ((f.total1 - f.discount) * *serviceTaxPercent / Money(100)).rounded(2);
    f.netAmount = f.total1 - f.discount + f.taxAmount;
    f.balance = f.netAmount - o.advance;
    return f;
}

std::optional<Money> serviceTaxPercent(db::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT ON2 FROM Options LIMIT 1"));
    const Money rate = Money::fromVariant(v);
    if (rate.isZero())
        return std::nullopt;
    return rate;
}

// The discount is rounded first and the net amount is taken from the rounded figure: 250.25 at 10
// percent gives 25.025, hence 25.02, and a net amount of 225.23.
LineFigures lineFromDiscountRate(const Money &basic, const Money &discountRate)
{
    const Money discount = (basic * discountRate / Money(100)).rounded(2);
    return {discount, shownAmount(basic - discount)};
}

// The typed amount is returned unrounded; only the net amount is brought to two places, so
// 117.9882 less 10 gives 107.99.
LineFigures lineFromDiscountAmount(const Money &basic, const Money &discountAmt)
{
    return {discountAmt, shownAmount(basic - discountAmt)};
}

// Stops at the first failure, so the customer is asked for before the lines, and the lines before
// the amounts of the bill. The service tax rate must be the one the order's foot is worked out
// with, or the totals checked at the end are not those of the order.
void checkVariantOrder(const VariantOrder &o, VariantForm form,
                       const std::optional<Money> &serviceTaxPercent)
{
    if (o.accountId == 0)
        throw platform::Refusal(QStringLiteral("Party Name is not Valid"));
    if (o.lines.isEmpty())
        throw platform::Refusal(QStringLiteral("No Items to Save"));
    const auto check = [](const Money &m, const QString &what, bool mayBeNegative = true) {
        data::checkAmount(m, what, mayBeNegative);
    };
    for (const VariantLine &line : o.lines) {
        const QString item = QStringLiteral(" of ") + line.itemName;
        check(line.qty, QStringLiteral("Qty") + item);
        check(line.basicAmount, QStringLiteral("Basic Amt") + item);
        // Discounts may not be negative; quantities, rates and amounts may.
        check(line.discountRate, QStringLiteral("D. %") + item, false);
        check(line.discountAmt, QStringLiteral("Dis. Amt.") + item, false);
        check(line.subtotal, QStringLiteral("Net Amt.") + item);
        for (const VariantJob &job : line.jobs) {
            const QString of = QStringLiteral(" of ") + job.jobName + item;
            check(job.qty, QStringLiteral("Qty") + of);
            check(job.rate, QStringLiteral("Rate") + of);
            check(job.value, QStringLiteral("Value") + of);
            check(job.netAmount, QStringLiteral("Net Amt") + of);
        }
    }
    check(o.discountPercent, QStringLiteral("Disc %"), false);
    check(o.typedDiscount, QStringLiteral("Discount Amt"), false);
    check(o.typedTax, form == VariantForm::WithoutGst ? QStringLiteral("Service Tax")
                                                      : QStringLiteral("Tax Amt."));
    check(o.advance, QStringLiteral("Amt. Received"));
    check(o.cashAmt, QStringLiteral("Cash Amt."));
    check(o.cardAmt, QStringLiteral("Card Amt"));
    check(o.walletAmt, QStringLiteral("e-Wallet Amt"));
    check(o.chequeAmt, QStringLiteral("Cheque Amt"));
    // Amounts each within bounds can still add up beyond them.
    const VariantFoot f = variantFoot(o, form, serviceTaxPercent);
    check(f.total1, QStringLiteral("Total Amt"));
    check(f.netAmount, QStringLiteral("Net Amount"));
    check(f.balance, QStringLiteral("Bal. Amt."));
}

void checkVariantOrderNumber(db::Database &db, const VariantOrder &o)
{
    // An opened order passes before the lookup, which would otherwise find the order's own number
    // and refuse it.
    if (o.voucherId != 0 || o.vchNo.isEmpty())
        return;
    if (orderNumberExists(db, o.transactionType, o.seriesId, o.vchNo))
        throw platform::Refusal(QStringLiteral("Order No. Already exists."));
}

std::optional<QString> proposeVariantOrderNo(db::Database &db, const QString &type, qint64 seriesId)
{
    // The latest number's own shape decides; a number that gives no counter (as nextOrderNo
    // reports it) leaves the box for the clerk rather than stopping the entry.
    constexpr int TypeMismatch = 13;
    try {
        return nextOrderNo(db, type, seriesId);
    } catch (const db::DbError &e) {
        // Only these three errors count as a number that gives no counter. The rest are thrown on,
        // so that a failing database is not mistaken for an empty proposal.
        if (e.number() == TypeMismatch || e.number() == db::err::InvalidUseOfNull ||
            e.number() == db::err::NoCurrentRecord)
            return std::nullopt;
        throw;
    }
}

// The foot must be worked out from this same order and form, because its discount and tax go into
// the record unchecked. Line and job figures are copied as they are, not recomputed.
OrderRecord toOrderRecord(const VariantOrder &o, VariantForm form, const VariantFoot &foot)
{
    OrderRecord r;
    r.voucherId = o.voucherId;
    r.transactionType = o.transactionType;
    r.date = o.date;
    r.seriesId = o.seriesId;
    r.seriesName = o.seriesName;
    r.vchNo = o.vchNo;
    r.accountId = o.accountId;
    r.accountName = o.accountName;
    r.deliveryDate = o.deliveryDate;
    r.deliveryModeId = o.deliveryModeId;
    r.deliveryModeName = o.deliveryModeName;
    for (const VariantLine &line : o.lines) {
        GarmentLine g;
        g.transactionId = line.transactionId;
        g.qty = line.qty;
        g.itemId = line.itemId;
        g.itemName = line.itemName;
        g.colour = line.colour;
        g.remarks = line.remarks;
        g.basicAmount = line.basicAmount;
        g.discountRate = line.discountRate;
        g.discountAmt = line.discountAmt;
        g.subtotal = line.subtotal;
        g.noOfTags = line.noOfTags;
        for (const VariantJob &v : line.jobs) {
            JobLine j;
            j.jobId = v.jobId;
            j.jobName = v.jobName;
            j.qty = v.qty;
            j.rate = v.rate;
            j.value = v.value;
            // No discount of its own: the job's taxable value is its gross value.
            j.taxable = v.value;
            if (form == VariantForm::TaxOnGross) {
                j.tax = v.tax;
                j.netAmount = v.netAmount;
                j.sgstPercent = v.sgstPercent;
                j.sgstAmount = v.sgstAmount;
                j.cgstPercent = v.cgstPercent;
                j.cgstAmount = v.cgstAmount;
                j.igstPercent = v.igstPercent;
                j.igstAmount = v.igstAmount;
                j.additionalPercent = v.additionalPercent;
                j.additionalAmount = v.additionalAmount;
            } else {
                // The job's own netAmount is passed over here: without tax the net amount is the
                // value.
                j.netAmount = v.value;
            }
            g.jobs.append(j);
        }
        r.lines.append(g);
    }
    r.discountPercent = o.discountPercent;
    // The bill discount and tax as worked out, so that any foot of these lines agrees.
    r.typedDiscount = foot.discount;
    // A later foot without a service tax rate takes this tax as it stands; one with a rate works
    // it out again from the lines.
    r.carriedTax = foot.taxAmount;
    r.received = o.advance;
    // Filled by position: four amounts, then the card and wallet transaction numbers, the cheque
    // number and its date. Neighbours of one type could be swapped without a compile error.
    r.payment = {o.cashAmt,   o.cardAmt,           o.walletAmt,
                 o.chequeAmt, o.cardTransactionNo, o.walletTransactionNo,
                 o.chequeNo,  o.chequeDate};
    r.narration = o.narration;
    r.photos = o.photos;
    return r;
}

// Copies the stored figures without working any out. The customer's category, the process and each
// line's delivered mark are not set from the record and keep their defaults.
VariantOrder toVariantOrder(const OrderRecord &r)
{
    VariantOrder o;
    o.voucherId = r.voucherId;
    o.transactionType = r.transactionType;
    o.date = r.date;
    o.seriesId = r.seriesId;
    o.seriesName = r.seriesName;
    o.vchNo = r.vchNo;
    o.accountId = r.accountId;
    o.accountName = r.accountName;
    o.deliveryDate = r.deliveryDate;
    o.deliveryModeId = r.deliveryModeId;
    o.deliveryModeName = r.deliveryModeName;
    for (const GarmentLine &g : r.lines) {
        VariantLine line;
        line.transactionId = g.transactionId;
        line.qty = g.qty;
        line.itemId = g.itemId;
        line.itemName = g.itemName;
        line.colour = g.colour;
        line.remarks = g.remarks;
        line.basicAmount = g.basicAmount;
        line.discountRate = g.discountRate;
        line.discountAmt = g.discountAmt;
        line.subtotal = g.subtotal;
        line.noOfTags = g.noOfTags;
        // The values follow the field order of VariantJob, nearly all of one type, so a field
        // added or moved there must be matched here. The record's taxable value is not taken over,
        // since toOrderRecord sets it again from the value.
        for (const JobLine &j : g.jobs)
            line.jobs.append({j.jobId, j.jobName, j.qty, j.rate, j.value, j.tax, j.netAmount,
                              j.sgstPercent, j.sgstAmount, j.cgstPercent, j.cgstAmount,
                              j.igstPercent, j.igstAmount, j.additionalPercent,
                              j.additionalAmount});
        o.lines.append(line);
    }
    o.discountPercent = r.discountPercent;
    // For a record made by toOrderRecord this is the discount as worked out, even where a
    // percentage was given; variantFoot ignores it while that percentage is not 0.
    o.typedDiscount = r.typedDiscount;
    o.typedTax = r.carriedTax;
    o.advance = r.received;
    o.cashAmt = r.payment.cash;
    o.cardAmt = r.payment.card;
    o.walletAmt = r.payment.wallet;
    o.chequeAmt = r.payment.cheque;
    o.cardTransactionNo = r.payment.cardTransactionNo;
    o.walletTransactionNo = r.payment.walletTransactionNo;
    o.chequeNo = r.payment.chequeNo;
    o.chequeDate = r.payment.chequeDate;
    o.narration = r.narration;
    o.photos = r.photos;
    return o;
}

} // namespace orders
