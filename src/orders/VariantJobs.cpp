/*
 * Works out the figures of job rows, garment lines and whole orders for the two further order
 * forms, in free functions that keep no state. A job row is filled from a rate and recomputed from
 * its own cells after an edit. gridTotal adds the rows up, and continueLine turns that sum into a
 * line's basic amount, discount and net amount. variantFoot adds the lines into the order's
 * totals, at a service tax rate its caller hands in.
 */
#include "orders/VariantJobs.h"

#include "data/ShopOptions.h"

#include "platform/db/Database.h"

using data::Money;

namespace orders {

namespace {

// Needs row.value and the percentages set beforehand, since each tax is taken from the gross value
// and not on top of another. A value of 100 at 9, 9 and 1 gives a tax of 19 and a net amount of
// 119, unrounded. IGST takes no part.
void putGrossTaxes(JobLine &row)
{
    const Money hundred(100);
    row.taxable = row.value;
    row.sgstAmount = row.value * row.sgstPercent / hundred;
    row.cgstAmount = row.value * row.cgstPercent / hundred;
    row.additionalAmount = row.value * row.additionalPercent / hundred;
    row.tax = row.sgstAmount + row.cgstAmount + row.additionalAmount;
    row.netAmount = row.value + row.tax;
}

} // namespace

QString windowNameOf(VariantForm form)
{
    return form == VariantForm::TaxOnGross ? QStringLiteral("frmOrderFormGST")
                                           : QStringLiteral("frmOrderForm");
}

void fillGrossJob(JobLine &row, qint64 jobId, const QString &jobName, const Money &lineQty,
                  const std::optional<Money> &rate, const JobRates &rates)
{
    // Clears what an earlier job left in the row. The reference arguments must not point into this
    // same row, or they would be wiped before they are read.
    row = JobLine{};
    row.jobId = jobId;
    row.jobName = jobName;
    row.qty = lineQty;
    if (!rate)
        return; // the item's rate card lacks the job: rate, amounts and rates all 0
    row.rate = *rate;
    row.value = lineQty * *rate;
    row.sgstPercent = rates.sgst;
    row.cgstPercent = rates.cgst;
    row.additionalPercent = rates.additional;
    putGrossTaxes(row);
}

void fillPlainJob(JobLine &row, qint64 jobId, const QString &jobName, const Money &lineQty,
                  const std::optional<Money> &rate)
{
    row = JobLine{};
    row.jobId = jobId;
    row.jobName = jobName;
    row.qty = lineQty;
    row.rate = rate.value_or(Money());
    recomputePlainJob(row);
}

void recomputeGrossJob(JobLine &row)
{
    row.value = row.qty * row.rate;
    putGrossTaxes(row);
}

void recomputePlainJob(JobLine &row)
{
    row.value = row.qty * row.rate;
    row.taxable = row.value;
    row.netAmount = row.value;
}

Money gridTotal(const QList<JobLine> &rows, VariantForm form)
{
    Money total;
    for (const JobLine &row : rows)
        total += form == VariantForm::TaxOnGross ? row.netAmount : row.value;
    return total;
}

Money shownAmount(const Money &amount)
{
    return amount.roundedAway(2);
}

LineFigures lineFromDiscountRate(const Money &basic, const Money &discountRate)
{
    const Money discount = (basic * discountRate / Money(100)).rounded(2);
    return {discount, shownAmount(basic - discount)};
}

LineFigures lineFromDiscountAmount(const Money &basic, const Money &discountAmt)
{
    return {discountAmt, shownAmount(basic - discountAmt)};
}

ContinuedLine continueLine(const Money &total, const Money &discountRate)
{
    const LineFigures f = lineFromDiscountRate(total, discountRate);
    return {total, f.discountAmt, f.subtotal};
}

QList<JobLine> jobsToKeep(const QList<JobLine> &gridRows)
{
    QList<JobLine> kept;
    // Only a quantity of exactly 0 drops a row; a negative one stays.
    for (const JobLine &row : gridRows)
        if (!row.qty.isZero())
            kept.append(row);
    return kept;
}

OrderFoot variantFoot(const OrderRecord &o, VariantForm form,
                      const std::optional<Money> &serviceTaxPercent)
{
    OrderFoot f;
    for (const GarmentLine &line : o.lines) {
        f.totalQty += line.qty;
        f.totalTags += line.qty * line.noOfTags;
        f.totalBasic += shownAmount(line.basicAmount);
        f.totalDiscount += shownAmount(line.discountAmt);
        f.total1 += shownAmount(line.subtotal);
    }
    f.discount = o.discountPercent.isZero()
                     ? o.typedDiscount.rounded(2)
                     : (f.total1 * o.discountPercent / Money(100)).rounded(2);
    // The carried tax stands unless the form without GST has a rate. With total1 400, discount 40
    // and rate 5 the tax is 360 x 5 / 100 = 18 and the net amount 378; 400 received then leaves a
    // balance of -22.
    f.tax = o.carriedTax;
    if (form == VariantForm::WithoutGst && serviceTaxPercent && !serviceTaxPercent->isZero())
        f.tax = ((f.total1 - f.discount) * *serviceTaxPercent / Money(100)).rounded(2);
    f.netAmount = f.total1 - f.discount + f.tax;
    f.balance = f.netAmount - o.received;
    return f;
}

std::optional<Money> serviceTaxPercent(const std::optional<data::ShopOptions> &options)
{
    const Money rate = options ? options->ServiceTaxPercent : Money();
    if (rate.isZero())
        return std::nullopt;
    return rate;
}

std::optional<Money> serviceTaxPercent(db::Database &db)
{
    return serviceTaxPercent(data::findShopOptions(db));
}

std::optional<Money> serviceTaxPercentOf(const OrderRecord &order,
                                         const std::function<std::optional<Money>()> &options)
{
    // An unset rate and a stored 0 differ: unset asks the options, while 0 gives no rate without
    // asking them, so the carried tax stands.
    if (!order.serviceTaxRate)
        return options();
    if (order.serviceTaxRate->isZero())
        return std::nullopt;
    return *order.serviceTaxRate;
}

} // namespace orders
