#pragma once

#include "data/Money.h"

#include <QString>
#include <QStringList>

#include <array>

// The money of one job row of a garment line: value, discount before tax, taxable value,
// SGST, CGST and additional tax, net amount. A row is the 18 cell texts of the job grid;
// the computations read numbers from the cells as NumOrZero does and write plain number
// text back, so what the grid shows is what the lists and the saved rows take over.
//
// Four computations exist because the row is recomputed at four moments with slightly
// different roundings (placing the item's default job, placing a chosen job, committing a
// rate, a key in the row); each keeps the figures the shop's bills have always shown.
namespace orders {

enum JobColumn {
    ColId,
    ColJob,
    ColQty,
    ColRate,
    ColValue,
    ColDiscountPercent,
    ColDiscount,
    ColTaxable,
    ColTax,
    ColNetAmount,
    ColSgstPercent,
    ColSgstAmount,
    ColCgstPercent,
    ColCgstAmount,
    ColIgstPercent,
    ColIgstAmount,
    ColAdditionalTaxPercent,
    ColAdditionalTaxAmount,
    JobColumnCount
};

using JobRow = std::array<QString, JobColumnCount>;

// GST exclusive (tax on top), inclusive (tax inside the rate; Options ON10 = 1), or the
// second book, which charges no tax.
enum class TaxMode { Exclusive, Inclusive, SecondBook };

// A job's GST rates in percent: SGST (Job.ON1), CGST (ON2), additional tax (ON4). Orders
// carry no IGST.
struct JobRates
{
    data::Money sgst;
    data::Money cgst;
    data::Money additional;
};

// How a job reached the row; the roundings differ a little.
enum class Placement { ShortName, FullName, PickList };

JobRow emptyJobRow();
// Tab-separated cell texts, as rows travel between the grid and the job lines list.
JobRow jobRowFromTabText(const QString &text);
QString jobRowTabText(const JobRow &row);

data::Money cellNumber(const JobRow &row, int column);

// The item's default job placed in a row: quantity, rate and rates written, nothing
// rounded, "D.%" and "Disc." 0.
void computeDefaultJob(JobRow &row, const data::Money &qty, const data::Money &rate,
                       const JobRates &rates, TaxMode mode);
// A job placed by typing its short or full name (rate from the rate card) or by the pick
// list (the rate text as the list shows it, "D.%" and "Disc." reset). The job's id and name
// are the caller's.
void computePlacement(JobRow &row, const data::Money &qty, const QString &rateText,
                      const JobRates &rates, TaxMode mode, Placement how);
// A job placed that the item's rate card lacks: rate and every amount "0".
void placeWithoutRate(JobRow &row);
// A new rate committed in "Rate"; quantity, discount % and rates are read from the row.
void computeRateCommit(JobRow &row, const QString &newRate, TaxMode mode);
// A key in "Qty", "Rate", "D.%" or "Disc.": the row recomputed from its own cells, every
// amount rounded to the paisa.
void computeKeyRecomputation(JobRow &row, TaxMode mode);

// Whether a cell holds money the clerk may type: "Rate", "Value" ("Amount"), "Disc." and
// "Taxable". Quantities and percentages are no money.
bool isTypedMoneyColumn(int column);
// What was typed or pasted into a cell, put in the row as plain number text: refused as
// data::checkedAmount refuses it (no plain number, below 0, past the shared cap), by `what`;
// money read to the paisa as every money box reads it (data::checkedMoney), so no job's
// figures run past the paisa its bills charge; a quantity or percentage as typed.
void takeTypedCell(JobRow &row, int column, QStringView text, const QString &what);

// A "Value" typed over: the row's value stands, its rate becomes value / qty (a row of no
// pieces keeps its rate), so that working the row out from its cells keeps the value.
void rateFromTypedValue(JobRow &row);
// A "Taxable" typed: the row's amount after its discount (in the inclusive mode the amount
// the tax is then taken out of); its "Disc." (value less that amount) and "D.%" follow.
void discountFromTypedTaxable(JobRow &row, TaxMode mode);

// What a job adds to its tax invoices when it is delivered: its taxable value (its value less
// its discount where it has none) and its SGST, CGST, IGST and additional tax, each rounded to
// the paisa, halves to even, as the delivery rounds them. The cells themselves keep every
// digit; "Net Amt" can differ from this by a paisa.
data::Money invoicedAmount(const JobRow &row);
// The grid's total, which becomes the garment line's amount: the jobs' invoiced amounts
// summed, as plain number text ("0" for no rows). So an order adds up to its tax invoices,
// whether it goes home in one bill or in several.
QString jobGridTotal(const QList<JobRow> &rows);

} // namespace orders
