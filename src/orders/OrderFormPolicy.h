#pragma once

#include "orders/JobArithmetic.h"
#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Database;
}

// What sets one order form apart from the others, as a small policy the shared order road
// follows: how a job row is priced, what the foot adds up to, how the order is marked on its
// voucher, the job grid's and the job lines list's columns, and which Details columns hold a
// job's figures. The window, the store and the documents are the same for every form.
namespace orders {

struct SaveResult;
struct LoadedOrder;

// A column of the job grid: caption, width in twips, numeric, display format, shown, locked.
struct JobGridColumn
{
    const char *caption;
    int twips;
    bool number;
    const char *format;
    bool shown;
    bool locked;
};

// A job's figure and the Details column that stores it.
struct DetailsField
{
    const char *column;
    data::Money JobLine::*amount;
};

// A Voucher column that only some forms write, with its value for the order.
struct VoucherColumn
{
    const char *column;
    QVariant value;
};

// The captions a form's garment-line list gives a line's amounts, for the refusals that
// name them.
struct LineCaptions
{
    const char *basicAmount;
    const char *discountRate;
    const char *discountAmt;
    const char *subtotal;
};

// What a form's documents carry, where the forms' documents differ.
struct DocumentFields
{
    const char *billReport; // the layouts of the bill and the slip
    const char *slipReport;
    // GST bills: the customer's GSTIN, each job's tax, net amount and rates and the balance
    // before this order, headed with the company's GST number; without, the company's phone,
    // mobile and e-mail take the head.
    bool gst;
    // The discount-before-tax form's documents: the reference number, series, HSN/SAC codes
    // and job discounts on the bill, the series and a summary of the order on the tags.
    bool referenceAndSummary;
    // Barcode tags and stickers with the customer's name and phone only and no totals; the
    // garment tags then list the order's items.
    bool plainLabels;
};

// How the job grid answers the keys, where the forms' grids differ.
struct JobGridKeys
{
    // The columns where a key released recomputes the row; Enter recomputes in them too,
    // but for the last column of a row's entry.
    QList<int> recomputing;
    // The last column of a row's entry: Enter there goes to the next row's job, adding a row
    // (and listing the jobs) on the last.
    int rowEnd;
    // Whether a job already in one row is refused in another.
    bool refusesRepeatedJob;
};

// Where the forms' windows differ in what they show.
struct FormControls
{
    // The garment line's discount boxes and the lines list's amount columns; without them a
    // line's amount is its jobs' total, discounted job by job.
    bool lineDiscount;
    // The foot's service tax box: the tax at the options' rate, or as typed where none is set.
    bool serviceTaxBox;
    // The foot's reference number box.
    bool refNo;
    // "Print Directly to Printer" on the print panel in place of print, preview, e-mail and
    // WhatsApp.
    bool printDirectlyBox;
    // The lines list's column widths in twips, shared out over the list's width; empty where
    // the list sizes its columns itself.
    QList<int> lineListTwips;
    // Whether the options' "Show Jobs in Order Form List" puts the job lines in the garment
    // lines' place; a form without it always lists the garment lines.
    bool jobLinesOption;
};

class OrderFormPolicy
{
public:
    virtual ~OrderFormPolicy() = default;

    // The window that books and reopens the form's orders.
    virtual QString formName() const = 0;
    // Voucher.OT2 and OT3 of the form's orders (Null where the form writes nothing).
    virtual QVariant markOT2() const = 0;
    virtual QVariant markOT3() const = 0;

    // The job grid's columns, one per JobColumn; and the columns of the job lines list shown.
    virtual QList<JobGridColumn> jobGridColumns() const = 0;
    virtual QList<int> jobLineListColumns() const = 0;
    virtual JobGridKeys jobGridKeys() const = 0;

    // The job row at its four moments (JobArithmetic).
    virtual void placeDefaultJob(JobRow &row, const data::Money &qty, const data::Money &rate,
                                 const JobRates &rates, TaxMode mode) const = 0;
    virtual void placeJob(JobRow &row, const data::Money &qty, const QString &rateText,
                          const JobRates &rates, TaxMode mode, Placement how) const = 0;
    virtual void commitRate(JobRow &row, const QString &newRate, TaxMode mode) const = 0;
    virtual void recompute(JobRow &row, TaxMode mode) const = 0;
    // A typed cell of the job grid left, however it is left: the row worked out by its rule.
    // A "Rate" is committed; a "Value" ("Amount") becomes the row's value, a "Taxable" its
    // amount after the discount (rateFromTypedValue, discountFromTypedTaxable); then, as
    // after "Qty", "D.%" and "Disc.", the row is worked out from its cells ("Disc." again
    // from "D.%" where the form discounts before the tax).
    void workOutTypedCell(JobRow &row, int column, TaxMode mode) const;

    // The foot, from the lines and what the order carries besides; footIn reads what the
    // form's foot relies on (a tax rate of the options) from the database given.
    virtual OrderFoot foot(const OrderRecord &order) const = 0;
    virtual OrderFoot footIn(db::Database &db, const OrderRecord &order) const;
    // The foot at a service tax rate the caller already holds (the window reads the options
    // once per order, not at every key); a form without a tax on the bill ignores it.
    virtual OrderFoot footAtRate(const OrderRecord &order,
                                 const std::optional<data::Money> &serviceTaxRate) const;

    // Whether the order's separate tax follows its lines (at the service tax rate it was
    // stored with, or a new order's at the options') rather than being typed.
    virtual bool taxFollowsLines(db::Database &db, const OrderRecord &order) const;

    // The Details columns of a job's figures after its quantity, rate and value.
    virtual QList<DetailsField> detailsFields() const = 0;
    // Whether the job figures go into Details to the paisa (the grid keeps every digit),
    // and whether each job's HSN/SAC code goes into Details.OT3.
    virtual bool storesJobFiguresToPaisa() const = 0;
    virtual bool storesJobCode() const = 0;
    // A job read back from Details: what its form does not store, worked out from what it
    // does, as the job's bill reads it.
    virtual void completeLoadedJob(JobLine &job) const = 0;
    // The Voucher columns only this form writes (the marks are written by every form).
    virtual QList<VoucherColumn> formVoucherColumns(const OrderRecord &order) const = 0;
    // Whether a balance left on the order is entered as a bill reference (Ref) that the
    // bill-by-bill receipt offers.
    virtual bool writesBillReference() const = 0;
    // Whether Save refuses an order without a number ("Order No. is Empty").
    virtual bool requiresOrderNumber() const = 0;
    virtual LineCaptions lineCaptions() const = 0;
    virtual FormControls formControls() const = 0;
    virtual DocumentFields documentFields() const = 0;

    // Storing and reopening the form's orders: OrderStore's saveOrder and loadOrder; the order
    // reopened carries the digest of its rows (`record.opened.digest`), read with them.
    SaveResult save(db::Database &db, const QString &position, const OrderRecord &order,
                    bool numberWasProposed) const;
    std::optional<LoadedOrder> load(db::Database &db, qint64 voucherId) const;
};

// The GST form that takes the discount before the tax, the GST form that taxes each job's
// gross value, and the form without GST with its one service tax on the bill.
const OrderFormPolicy &discountBeforeTaxPolicy();
const OrderFormPolicy &taxOnGrossPolicy();
const OrderFormPolicy &withoutGstPolicy();

// The form whose orders carry these marks, for reopening, and the form of a window name;
// nullptr for none.
const OrderFormPolicy *policyOfMarks(const QVariant &ot2, const QVariant &ot3);
const OrderFormPolicy *policyNamed(const QString &formName);

} // namespace orders
