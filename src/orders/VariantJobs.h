#pragma once

#include "orders/JobArithmetic.h"
#include "orders/VariantOrder.h"

#include <QList>

#include <optional>

// The job grid arithmetic of the two further order forms, on VariantJob rows.
//
// GST form (frmOrderFormGST): every tax is a percentage of the job's gross value
// (qty x rate); Tax is their sum and Net Amt the value plus Tax. Nothing is rounded here:
// the grid draws "0.00", the save and the bill round. The form without GST (frmOrderForm)
// has Amount = qty x rate and no tax.
//
// How a window calls it: the default job and a job found by its short or full name go
// through fill*Job with the item's rate card rate (nothing when the card lacks the job); a
// pick from the job list through fill*Job with the list's "0.00" rate; Enter or a key in
// Qty, Rate or Value, and a typed job text that matches no job (the row keeps its job id, rates and
// name as typed), through recompute*Job. The grid's total label shows gridTotal, and Continue turns
// it into the line's amounts with continueLine.
namespace orders {

// The job filled in a row: its id and name, the line's quantity, the rate and, in the GST
// form, the job master's rates (SGST, CGST, additional tax); without a rate every amount
// and rate is 0.
void fillGrossJob(VariantJob &row, qint64 jobId, const QString &jobName, const data::Money &lineQty,
                  const std::optional<data::Money> &rate, const JobRates &rates);
void fillPlainJob(VariantJob &row, qint64 jobId, const QString &jobName, const data::Money &lineQty,
                  const std::optional<data::Money> &rate);

// The row recomputed from its own quantity, rate and rates (the job master is not read
// again; IGST is left as it is).
void recomputeGrossJob(VariantJob &row);
void recomputePlainJob(VariantJob &row);

// The label under the grid: the sum of Net Amt (GST form) or of Amount (without GST).
data::Money gridTotal(const QList<VariantJob> &rows, VariantForm form);

// Continue: the grid total becomes the line's basic amount and the line discount at the
// line's percentage is taken from it.
struct ContinuedLine
{
    data::Money basicAmount;
    data::Money discountAmt;
    data::Money subtotal;
};
ContinuedLine continueLine(const data::Money &gridTotal, const data::Money &discountRate);

// The rows a line keeps when it is added: those whose quantity is not 0.
QList<VariantJob> jobsToKeep(const QList<VariantJob> &gridRows);

} // namespace orders
