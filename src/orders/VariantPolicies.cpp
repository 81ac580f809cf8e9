// The policies of the GST form that taxes each job's gross value and of the form without
// GST: their job arithmetic, foot and what their orders store, on the order record and the
// road every form shares.
#include "data/Databases.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLines.h"
#include "orders/VariantJobs.h"

namespace orders {

using data::Money;

namespace {

// The row's cells from the job; the rate keeps the text it was given.
void putVariantJob(JobRow &row, const JobLine &j)
{
    const QString rate = row[ColRate];
    row = jobRowOf(j);
    if (Money::fromText(rate) == j.rate && !rate.isEmpty())
        row[ColRate] = rate;
}

class VariantPolicy : public OrderFormPolicy
{
public:
    explicit VariantPolicy(VariantForm form) : m_form(form) {}

    QString formName() const override { return windowNameOf(m_form); }
    QVariant markOT2() const override
    {
        return gross() ? QVariant(QStringLiteral("GST")) : QVariant();
    }
    QVariant markOT3() const override
    {
        return gross() ? QVariant(QStringLiteral("N")) : QVariant();
    }

    QList<JobGridColumn> jobGridColumns() const override
    {
        // No discount of a job's own; the form without GST shows no tax.
        const bool tax = gross();
        return {{"ID", 0, true, "", false, true},
                {"Job", 3000, false, "", true, false},
                {"Qty", 1000, true, "", true, false},
                {"Rate", tax ? 1200 : 1500, true, "0.00", true, false},
                // typed over, the value stands: its rate becomes Value / Qty
                {tax ? "Value" : "Amount", tax ? 1200 : 1500, true, "0.00", true, false},
                {"D.%", 1200, true, "0.00", false, true},
                {"Disc.", 1200, true, "0.00", false, true},
                {"Taxable", 1200, true, "0.00", false, true},
                {"Tax", 1200, true, "0.00", tax, true},
                {"Net Amt", 1200, true, "0.00", tax, true},
                {"SGST%", 1200, true, "0.00", false, true},
                {"SGSTAmt", 1200, true, "0.00", false, true},
                {"CGST%", 1200, true, "0.00", false, true},
                {"CGSTAmt", 1200, true, "0.00", false, true},
                {"IGST%", 1200, true, "0.00", false, true},
                {"IGSTAmt", 1200, true, "0.00", false, true},
                {"AdditionalTax%", 1200, true, "0.00", false, true},
                {"AdditionalTaxAmt", 1200, true, "0.00", false, true}};
    }
    QList<int> jobLineListColumns() const override
    {
        return {JQty, JItemName, JColour, JRemarks, JJobName, JRate, JValue};
    }
    JobGridKeys jobGridKeys() const override
    {
        return {{ColQty, ColRate, ColValue}, ColValue, false};
    }

    void placeDefaultJob(JobRow &row, const Money &qty, const Money &rate, const JobRates &rates,
                         TaxMode) const override
    {
        fill(row, qty, rate, rates);
    }
    void placeJob(JobRow &row, const Money &qty, const QString &rateText, const JobRates &rates,
                  TaxMode, Placement) const override
    {
        row[ColRate] = rateText;
        fill(row, qty, Money::fromText(rateText), rates);
    }
    void commitRate(JobRow &row, const QString &newRate, TaxMode mode) const override
    {
        row[ColRate] = newRate;
        recompute(row, mode);
    }
    void recompute(JobRow &row, TaxMode) const override
    {
        JobLine j = jobLineOf(row);
        gross() ? recomputeGrossJob(j) : recomputePlainJob(j);
        putVariantJob(row, j);
    }

    // The form that taxes the gross value has no tax on the bill: it reads no rate. A stored
    // order's tax follows the rate it was stored with, a new one the options'.
    OrderFoot foot(const OrderRecord &o) const override
    {
        return footAtRate(o, gross() ? std::nullopt : serviceTaxPercentOf(o, [] {
                              return data::isCompanyDatabaseOpen()
                                         ? serviceTaxPercent(data::CompanyDb())
                                         : std::nullopt;
                          }));
    }
    OrderFoot footAtRate(const OrderRecord &o, const std::optional<Money> &rate) const override
    {
        return variantFoot(o, m_form, gross() ? std::nullopt : rate);
    }
    OrderFoot footIn(db::Database &db, const OrderRecord &o) const override
    {
        return footAtRate(o, gross() ? std::nullopt : serviceTaxPercentOf(o, [&db] {
                              return serviceTaxPercent(db);
                          }));
    }
    bool taxFollowsLines(db::Database &db, const OrderRecord &o) const override
    {
        return !gross() && serviceTaxPercentOf(o, [&db] { return serviceTaxPercent(db); });
    }

    QList<DetailsField> detailsFields() const override
    {
        if (!gross())
            return {};
        return {{"ON1", &JobLine::tax},
                {"ON2", &JobLine::netAmount},
                {"ON3", &JobLine::sgstPercent},
                {"ON4", &JobLine::sgstAmount},
                {"ON5", &JobLine::cgstPercent},
                {"ON6", &JobLine::cgstAmount},
                {"ON7", &JobLine::igstPercent},
                {"ON8", &JobLine::igstAmount},
                {"ON9", &JobLine::additionalPercent},
                {"ON10", &JobLine::additionalAmount}};
    }
    bool storesJobFiguresToPaisa() const override { return true; }
    // Every form keeps the job's HSN/SAC code with its line, for the bill's tax table.
    bool storesJobCode() const override { return true; }
    void completeLoadedJob(JobLine &j) const override
    {
        // No discount of a job's own; without GST no tax either.
        j.taxable = j.value;
        if (!gross())
            j.netAmount = j.value;
    }
    QList<VoucherColumn> formVoucherColumns(const OrderRecord &o) const override
    {
        if (gross())
            return {};
        return {{"PurchaseBillNo", o.vchNo}};
    }
    bool writesBillReference() const override { return false; }
    bool requiresOrderNumber() const override { return false; }
    LineCaptions lineCaptions() const override
    {
        return {"Basic Amt", "Disc. %", "Dis. Amt.", "Net Amt."};
    }
    FormControls formControls() const override
    {
        if (gross())
            return {true, false, false, true, {1200, 0, 2800, 1200, 2000, 1200, 1000, 1500, 1700},
                    false};
        return {true, true, false, true, {2117, 0, 4939, 2117, 3528, 2117, 1764, 2646, 2999},
                false};
    }
    DocumentFields documentFields() const override
    {
        if (gross())
            return {"Order.rpt", "Order Slip.rpt", true, false, false};
        return {"Order Without GST.rpt", "Order Slip Without GST.rpt", false, false, true};
    }

private:
    bool gross() const { return m_form == VariantForm::TaxOnGross; }
    void fill(JobRow &row, const Money &qty, const Money &rate, const JobRates &rates) const
    {
        const JobLine was = jobLineOf(row);
        // The fill starts the row afresh: its job is handed over as a copy.
        JobLine j;
        if (gross())
            fillGrossJob(j, was.jobId, was.jobName, qty, rate, rates);
        else
            fillPlainJob(j, was.jobId, was.jobName, qty, rate);
        putVariantJob(row, j);
    }

    VariantForm m_form;
};

} // namespace

const OrderFormPolicy &taxOnGrossPolicy()
{
    static const VariantPolicy policy(VariantForm::TaxOnGross);
    return policy;
}

const OrderFormPolicy &withoutGstPolicy()
{
    static const VariantPolicy policy(VariantForm::WithoutGst);
    return policy;
}

} // namespace orders
