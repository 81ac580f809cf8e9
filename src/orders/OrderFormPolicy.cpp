/*
 * Holds the rules in which the order forms differ, as policy objects that the form, the foot
 * panel, the documents and the order store ask. The base class gives the common behaviour, which a
 * policy overrides where its form departs from it; the policy defined here is the form that takes
 * the discount off before tax. A policy is found by form name or by the two marks stored with an
 * order, and the marks lead to a name first. Loading and saving pass the policy on to the store's
 * functions.
 */
#include "orders/OrderFormPolicy.h"
#include "data/DocumentDigest.h"
#include "platform/db/ReadSnapshot.h"

#include "orders/OrderLines.h"
#include "orders/OrderStore.h"

namespace orders {

using data::Money;

namespace {

// The rows are handed to the grid in this order, so a row's place is its column number. The array
// size is fixed by JobColumnCount: a surplus row does not compile, but a missing one leaves a
// blank column at the end without any error.
const JobGridColumn DiscountBeforeTaxColumns[JobColumnCount] = {
    {"ID", 0, true, "", false, true},
    {"Job", 3000, false, "", true, false},
    {"Qty", 1000, true, "", true, false},
    {"Rate", 1200, true, "0.00", true, false},
    {"Value", 1200, true, "0.00", true, true},
    {"D.%", 1200, true, "0.00", true, false},
    {"Disc.", 1200, true, "0.00", true, false},
    {"Taxable", 1200, true, "0.00", true, false},
    {"Tax", 1200, true, "0.00", true, true},
    {"Net Amt", 1200, true, "0.00", true, true},
    {"SGST%", 1200, true, "0.00", false, true},
    {"SGSTAmt", 1200, true, "0.00", false, true},
    {"CGST%", 1200, true, "0.00", false, true},
    {"CGSTAmt", 1200, true, "0.00", false, true},
    {"IGST%", 1200, true, "0.00", false, true},
    {"IGSTAmt", 1200, true, "0.00", false, true},
    {"AdditionalTax%", 1200, true, "0.00", false, true},
    {"AdditionalTaxAmt", 1200, true, "0.00", false, true},
};

// Keeps no data of its own, so one constant object can serve every open form. The arithmetic lies
// in the free functions it calls, and the row to be worked out is always passed in.
class DiscountBeforeTax : public OrderFormPolicy
{
public:
    QString formName() const override { return QStringLiteral("frmOrderFormGST1"); }
    // These two marks and the form name belong together: policyOfMarks() turns "GST" and "Y" back
    // into this name. Changing one of the three alone would open stored orders under another
    // policy.
    QVariant markOT2() const override { return QStringLiteral("GST"); }
    QVariant markOT3() const override { return QStringLiteral("Y"); }

    QList<JobGridColumn> jobGridColumns() const override
    {
        return QList<JobGridColumn>(std::begin(DiscountBeforeTaxColumns),
                                    std::end(DiscountBeforeTaxColumns));
    }
    QList<int> jobLineListColumns() const override
    {
        return {JQty, JItemName, JColour, JRemarks, JJobName, JRate, JValue};
    }
    JobGridKeys jobGridKeys() const override
    {
        return {{ColQty, ColRate, ColDiscountPercent, ColDiscount}, ColDiscount, true};
    }

    void placeDefaultJob(JobRow &row, const Money &qty, const Money &rate, const JobRates &rates,
                         TaxMode mode) const override
    {
        computeDefaultJob(row, qty, rate, rates, mode);
    }
    void placeJob(JobRow &row, const Money &qty, const QString &rateText, const JobRates &rates,
                  TaxMode mode, Placement how) const override
    {
        computePlacement(row, qty, rateText, rates, mode, how);
    }
    void commitRate(JobRow &row, const QString &newRate, TaxMode mode) const override
    {
        computeRateCommit(row, newRate, mode);
    }
    void recompute(JobRow &row, TaxMode mode) const override { computeKeyRecomputation(row, mode); }

    // The tax on the bill is the amount carried in the record; the record's service tax rate is
    // not used. As footAtRate() and footIn() are not overridden here, they give this same foot.
    OrderFoot foot(const OrderRecord &o) const override
    {
        return orderTotals(o.lines, o.discountPercent, o.typedDiscount, o.carriedTax, o.received);
    }

    // The column numbers do not follow the order of the figures: the discount's are ON11 and ON12,
    // the tax is ON1. Orders already stored rely on these pairs, so a figure must keep its column.
    QList<DetailsField> detailsFields() const override
    {
        return {{"ON11", &JobLine::discountPercent}, {"ON12", &JobLine::discount},
                {"ON13", &JobLine::taxable},         {"ON1", &JobLine::tax},
                {"ON2", &JobLine::netAmount},        {"ON3", &JobLine::sgstPercent},
                {"ON4", &JobLine::sgstAmount},       {"ON5", &JobLine::cgstPercent},
                {"ON6", &JobLine::cgstAmount},       {"ON7", &JobLine::igstPercent},
                {"ON8", &JobLine::igstAmount},       {"ON9", &JobLine::additionalPercent},
                {"ON10", &JobLine::additionalAmount}};
    }
    bool storesJobFiguresToPaisa() const override { return false; }
    bool storesJobCode() const override { return true; }
    // Every figure of the job is stored (the upgrade filled the taxable value of older rows
    // by the grid's rule): it is read as it stands.
    void completeLoadedJob(JobLine &) const override {}
    QList<VoucherColumn> formVoucherColumns(const OrderRecord &o) const override
    {
        return {{"OT4", o.refNo}};
    }
    bool writesBillReference() const override { return true; }
    bool requiresOrderNumber() const override { return true; }
    LineCaptions lineCaptions() const override
    {
        return {"Net Amt", "Disc. %", "Disc. Amt", "Net Amt"};
    }
    // The values are matched to the members by position, so a change in the order of FormControls
    // would switch controls on or off without a compile error.
    FormControls formControls() const override { return {false, false, true, false, {}, true}; }
    DocumentFields documentFields() const override
    {
        return {"Order.rpt", "Order Slip.rpt", true, true, false};
    }
};

QString markText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The rate is ignored by default, so the foot panel can pass one for any form; a policy whose tax
// follows a rate has to override this.
OrderFoot OrderFormPolicy::footAtRate(const OrderRecord &order, const std::optional<Money> &) const
{
    return foot(order);
}

OrderFoot OrderFormPolicy::footIn(db::Database &, const OrderRecord &order) const
{
    return foot(order);
}

// The row already holds the typed text. A typed value or taxable amount is first turned back into
// the rate or the discount, because recompute() would otherwise work from the old figures and lose
// what was typed. A rate goes to commitRate() alone, which finishes the row itself.
void OrderFormPolicy::workOutTypedCell(JobRow &row, int column, TaxMode mode) const
{
    if (column == ColRate)
        return commitRate(row, row[ColRate], mode);
    if (column == ColValue)
        rateFromTypedValue(row);
    else if (column == ColTaxable)
        discountFromTypedTaxable(row, mode);
    recompute(row, mode);
}

bool OrderFormPolicy::taxFollowsLines(db::Database &, const OrderRecord &) const
{
    return false;
}

SaveResult OrderFormPolicy::save(db::Database &db, const QString &position,
                                 const OrderRecord &order, bool numberWasProposed) const
{
    return saveOrder(db, position, *this, order, numberWasProposed);
}

std::optional<LoadedOrder> OrderFormPolicy::load(db::Database &db, qint64 voucherId) const
{
    // The digest is of the very rows the form shows: both are read as of one moment.
    const db::ReadSnapshot read(db);
    std::optional<LoadedOrder> order = loadOrder(db, *this, voucherId);
    // An id without an order gives an empty result and no digest is read. The snapshot lives until
    // the return, so it covers this second read as well.
    if (order)
        order->record.opened.digest =
            data::documentDigest(db, data::DocumentKind::Order, voucherId);
    return order;
}

const OrderFormPolicy &discountBeforeTaxPolicy()
{
    static const DiscountBeforeTax policy;
    return policy;
}

// The name must match exactly, letter case included; an unknown one gives a null pointer, which
// the caller has to test for.
const OrderFormPolicy *policyNamed(const QString &formName)
{
    for (const OrderFormPolicy *p :
         {&discountBeforeTaxPolicy(), &taxOnGrossPolicy(), &withoutGstPolicy()})
        if (p->formName() == formName)
            return p;
    return nullptr;
}

const OrderFormPolicy *policyOfMarks(const QVariant &ot2, const QVariant &ot3)
{
    // As the dispatcher reads them: "GST" and "Y" the discount before tax, "GST" alone the
    // tax on the gross value, anything else the form without GST.
    QString name;
    // A null mark reads as empty text and so is not "GST". The comparison respects case, and the
    // second mark counts only after the first has matched: "GST" with a null second mark gives the
    // form that taxes the gross value, and "Y" without "GST" the form without GST.
    if (markText(ot2) != QLatin1String("GST"))
        name = QStringLiteral("frmOrderForm");
    else if (markText(ot3) == QLatin1String("Y"))
        name = QStringLiteral("frmOrderFormGST1");
    else
        name = QStringLiteral("frmOrderFormGST");
    return policyNamed(name);
}

} // namespace orders
