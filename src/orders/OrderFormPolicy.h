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

    // The job row at its four moments (JobArithmetic).
    virtual void placeDefaultJob(JobRow &row, const data::Money &qty, const data::Money &rate,
                                 const JobRates &rates, TaxMode mode) const = 0;
    virtual void placeJob(JobRow &row, const data::Money &qty, const QString &rateText,
                          const JobRates &rates, TaxMode mode, Placement how) const = 0;
    virtual void commitRate(JobRow &row, const QString &newRate, TaxMode mode) const = 0;
    virtual void recompute(JobRow &row, TaxMode mode) const = 0;

    // The foot, from the lines and what the order carries besides.
    virtual OrderFoot foot(const OrderRecord &order) const = 0;

    // The Details columns of a job's figures after its quantity, rate and value.
    virtual QList<DetailsField> detailsFields() const = 0;
    // Whether a balance left on the order is entered as a bill reference (Ref) that the
    // bill-by-bill receipt offers.
    virtual bool writesBillReference() const = 0;

    // Storing and reopening the form's orders; OrderStore's saveOrder and loadOrder unless the
    // form stores its orders otherwise.
    virtual SaveResult save(db::Database &db, const OrderRecord &order,
                            bool numberWasProposed) const;
    virtual std::optional<LoadedOrder> load(db::Database &db, qint64 voucherId) const;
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
