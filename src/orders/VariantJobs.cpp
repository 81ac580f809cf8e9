#include "orders/VariantJobs.h"

using data::Money;

namespace orders {

namespace {

void putGrossTaxes(VariantJob &row)
{
    const Money hundred(100);
    row.sgstAmount = row.value * row.sgstPercent / hundred;
    row.cgstAmount = row.value * row.cgstPercent / hundred;
    row.additionalAmount = row.value * row.additionalPercent / hundred;
    row.tax = row.sgstAmount + row.cgstAmount + row.additionalAmount;
    row.netAmount = row.value + row.tax;
}

} // namespace

void fillGrossJob(VariantJob &row, qint64 jobId, const QString &jobName, const Money &lineQty,
                  const std::optional<Money> &rate, const JobRates &rates)
{
    row = VariantJob{};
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

void fillPlainJob(VariantJob &row, qint64 jobId, const QString &jobName, const Money &lineQty,
                  const std::optional<Money> &rate)
{
    row = VariantJob{};
    row.jobId = jobId;
    row.jobName = jobName;
    row.qty = lineQty;
    row.rate = rate.value_or(Money());
    row.value = lineQty * row.rate;
    row.netAmount = row.value;
}

void recomputeGrossJob(VariantJob &row)
{
    row.value = row.qty * row.rate;
    putGrossTaxes(row);
}

void recomputePlainJob(VariantJob &row)
{
    row.value = row.qty * row.rate;
    row.netAmount = row.value;
}

Money gridTotal(const QList<VariantJob> &rows, VariantForm form)
{
    Money total;
    for (const VariantJob &row : rows)
        total += form == VariantForm::TaxOnGross ? row.netAmount : row.value;
    return total;
}

ContinuedLine continueLine(const Money &total, const Money &discountRate)
{
    const LineFigures f = lineFromDiscountRate(total, discountRate);
    return {total, f.discountAmt, f.subtotal};
}

QList<VariantJob> jobsToKeep(const QList<VariantJob> &gridRows)
{
    QList<VariantJob> kept;
    for (const VariantJob &row : gridRows)
        if (!row.qty.isZero())
            kept.append(row);
    return kept;
}

} // namespace orders
