// The policies of the GST form that taxes each job's gross value and of the form without
// GST: their job arithmetic, foot and store, on the order record every form shares.
#include "data/Databases.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLines.h"
#include "orders/OrderStore.h"
#include "orders/VariantJobs.h"
#include "orders/VariantOrder.h"
#include "orders/VariantStore.h"

namespace orders {

using data::Money;

namespace {

VariantJob variantJobOf(const JobRow &row)
{
    const JobLine j = jobLineOf(row);
    return {j.jobId,
            j.jobName,
            j.qty,
            j.rate,
            j.value,
            j.tax,
            j.netAmount,
            j.sgstPercent,
            j.sgstAmount,
            j.cgstPercent,
            j.cgstAmount,
            j.igstPercent,
            j.igstAmount,
            j.additionalPercent,
            j.additionalAmount};
}

// The row's cells from the job; the rate keeps the text it was given.
void putVariantJob(JobRow &row, const VariantJob &v)
{
    const QString rate = row[ColRate];
    JobLine j;
    j.jobId = v.jobId;
    j.jobName = v.jobName;
    j.qty = v.qty;
    j.rate = v.rate;
    j.value = v.value;
    j.taxable = v.value;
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
    row = jobRowOf(j);
    if (Money::fromText(rate) == v.rate && !rate.isEmpty())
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
                {"Rate", 1200, true, "0.00", true, false},
                {tax ? "Value" : "Amount", 1200, true, "0.00", true, true},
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
        VariantJob v = variantJobOf(row);
        gross() ? recomputeGrossJob(v) : recomputePlainJob(v);
        putVariantJob(row, v);
    }

    OrderFoot foot(const OrderRecord &o) const override
    {
        std::optional<Money> rate;
        if (!gross() && data::isCompanyDatabaseOpen())
            rate = serviceTaxPercent(data::CompanyDb());
        const VariantFoot v = variantFoot(toVariantOrder(o), m_form, rate);
        OrderFoot f;
        f.totalQty = v.totalQty;
        f.totalTags = v.totalTags;
        f.total1 = v.total1;
        f.totalBasic = v.totalBasic;
        f.totalDiscount = v.totalLineDiscount;
        f.discount = v.discount;
        f.tax = v.taxAmount;
        f.netAmount = v.netAmount;
        f.balance = v.balance;
        return f;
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
    bool writesBillReference() const override { return false; }

    SaveResult save(db::Database &db, const OrderRecord &order,
                    bool numberWasProposed) const override
    {
        checkOrderParty(order);
        checkOrderHasItems(order);
        if (!numberWasProposed)
            checkOrderNumber(order);
        return saveVariantOrder(db, toVariantOrder(order), m_form, numberWasProposed);
    }
    std::optional<LoadedOrder> load(db::Database &db, qint64 voucherId) const override
    {
        const auto loaded = loadVariantOrder(db, voucherId);
        if (!loaded)
            return std::nullopt;
        LoadedOrder out;
        out.record = toOrderRecord(loaded->order, loaded->form,
                                   variantFoot(loaded->order, loaded->form,
                                               gross() ? std::nullopt : serviceTaxPercent(db)));
        // What was typed stands as typed; the tax is the one stored.
        out.record.typedDiscount = loaded->order.typedDiscount;
        out.record.carriedTax = loaded->order.typedTax;
        out.process = loaded->order.process;
        out.formName = windowNameOf(loaded->form);
        for (const VariantLine &line : loaded->order.lines)
            if (line.delivered)
                out.deliveredLines.append(line.transactionId);
        return out;
    }

private:
    bool gross() const { return m_form == VariantForm::TaxOnGross; }
    void fill(JobRow &row, const Money &qty, const Money &rate, const JobRates &rates) const
    {
        VariantJob v = variantJobOf(row);
        // The fill starts the row afresh: its job is handed over as a copy.
        const qint64 jobId = v.jobId;
        const QString jobName = v.jobName;
        if (gross())
            fillGrossJob(v, jobId, jobName, qty, rate, rates);
        else
            fillPlainJob(v, jobId, jobName, qty, rate);
        putVariantJob(row, v);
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
