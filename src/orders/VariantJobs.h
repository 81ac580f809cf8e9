#pragma once

#include "data/Money.h"
#include "data/ShopOptions.h"
#include "orders/JobArithmetic.h"
#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <QList>

#include <functional>
#include <optional>

namespace db {
class Database;
}

// The arithmetic of the two further order forms, on the job lines and order record every form
// shares: frmOrderFormGST (each job taxed on its gross value, the line discount taken
// afterwards from the tax-inclusive amount) and frmOrderForm (no GST; one service tax on the
// bill).
//
// GST form: every tax is a percentage of the job's gross value (qty x rate); Tax is their sum
// and Net Amt the value plus Tax. Nothing is rounded in the grid: it draws "0.00", the save and
// the bill round. The form without GST has Amount = qty x rate and no tax. A figure is rounded
// where it is written in "0.00" (a line's amounts, the stored and printed totals) or where
// "Round" is the rule (the line and bill discounts, the service tax: halves to even).
//
// How a window calls it: the default job and a job found by its short or full name go through
// fill*Job with the item's rate card rate (nothing when the card lacks the job); a pick from
// the job list through fill*Job with the list's "0.00" rate; Enter or a key in Qty, Rate or
// Value, and a typed job text that matches no job (the row keeps its job id, rates and name as
// typed), through recompute*Job. The grid's total label shows gridTotal, and Continue turns it
// into the line's amounts with continueLine.
namespace orders {

enum class VariantForm {
    TaxOnGross, // frmOrderFormGST: Voucher OT2 "GST", OT3 "N"
    WithoutGst  // frmOrderForm: no marks, the order number also in PurchaseBillNo
};
QString windowNameOf(VariantForm form);

// The job filled in a row: its id and name, the line's quantity, the rate and, in the GST
// form, the job master's rates (SGST, CGST, additional tax); without a rate every amount
// and rate is 0. A job of these forms has no discount of its own: its taxable value is its
// gross value.
void fillGrossJob(JobLine &row, qint64 jobId, const QString &jobName, const data::Money &lineQty,
                  const std::optional<data::Money> &rate, const JobRates &rates);
void fillPlainJob(JobLine &row, qint64 jobId, const QString &jobName, const data::Money &lineQty,
                  const std::optional<data::Money> &rate);

// The row recomputed from its own quantity, rate and rates (the job master is not read
// again; IGST is left as it is).
void recomputeGrossJob(JobLine &row);
void recomputePlainJob(JobLine &row);

// The label under the grid: the sum of Net Amt (GST form) or of Amount (without GST).
data::Money gridTotal(const QList<JobLine> &rows, VariantForm form);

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
QList<JobLine> jobsToKeep(const QList<JobLine> &gridRows);

// An amount as the "0.00" text shows and stores it (halves away from zero).
data::Money shownAmount(const data::Money &amount);

// The foot of an order of these forms, from its lines; sums take each line's amounts as
// shown ("0.00"). The bill discount: with a percentage, total1 x percentage / 100 rounded to
// the paisa (halves to even); without, the typed discount to the paisa. Without GST the
// service tax is (total1 - discount) x ServiceTaxPercent / 100 rounded to the paisa while the
// company has a rate (`serviceTaxPercent` neither empty nor 0), else the tax the record
// carries (typed); the GST form keeps the tax the record carries (an opened order's).
OrderFoot variantFoot(const OrderRecord &order, VariantForm form,
                      const std::optional<data::Money> &serviceTaxPercent = std::nullopt);

// ServiceTaxPercent (Options ON2) as the form without GST reads it: nothing when it is
// Null or 0; from options already read, or read from the database.
std::optional<data::Money> serviceTaxPercent(const std::optional<data::ShopOptions> &options);
std::optional<data::Money> serviceTaxPercent(db::Database &db);
// The rate the order's tax follows: the one it was stored with, or for an order not stored
// yet the options' (`options`, read only then); nothing where it is 0 (the tax typed).
std::optional<data::Money>
serviceTaxPercentOf(const OrderRecord &order,
                    const std::function<std::optional<data::Money>()> &options);

} // namespace orders
