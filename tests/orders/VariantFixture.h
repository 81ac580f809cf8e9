#pragma once

#include "orders/OrderFormPolicy.h"
#include "orders/OrderRecord.h"
#include "orders/VariantJobs.h"

// An order of the two further order forms as the form builds it through the job grid and
// Continue: two shirts dry cleaned (9 % + 9 %) and pressed (no tax), a saree dry cleaned with
// a line discount of 10 %, a bill discount of 5 %, 100 received (60 cash, 40 card) and a
// photo. Customer 1, item 1 and jobs 1 and 2 are OrderFixture's.
namespace orders_test {

using namespace orders;
using data::Money;

inline orders::OrderRecord variantOrder(orders::VariantForm form,
                                        const QString &vchNo = QStringLiteral("12"))
{
    const bool gst = form == VariantForm::TaxOnGross;
    const auto job = [&](qint64 id, const char *name, const Money &qty, const Money &rate) {
        JobLine j;
        if (gst)
            fillGrossJob(j, id, QLatin1String(name), qty, rate,
                         id == 1 ? JobRates{Money(9), Money(9), {}} : JobRates{});
        else
            fillPlainJob(j, id, QLatin1String(name), qty, rate);
        return j;
    };
    const auto line = [&](const Money &qty, const char *item, QList<JobLine> jobs,
                          const Money &discountRate, qint64 id) {
        GarmentLine l;
        l.qty = qty;
        l.itemId = 1;
        l.itemName = QLatin1String(item);
        l.colour = QStringLiteral("Blue");
        l.remarks = QStringLiteral("Torn");
        l.noOfTags = Money(2);
        l.transactionId = id;
        l.jobs = jobs;
        const ContinuedLine c = continueLine(gridTotal(jobs, form), discountRate);
        l.basicAmount = c.basicAmount;
        l.discountRate = discountRate;
        l.discountAmt = c.discountAmt;
        l.subtotal = c.subtotal;
        return l;
    };
    OrderRecord o;
    o.transactionType = QStringLiteral("Order Form");
    o.date = QDate(2024, 3, 10);
    o.seriesId = 1;
    o.seriesName = QStringLiteral("A");
    o.vchNo = vchNo;
    o.accountId = 1;
    o.accountName = QStringLiteral("Abc Traders");
    o.deliveryDate = QDate(2024, 3, 12);
    o.deliveryModeName = QStringLiteral("N.A.");
    o.lines = {
        line(Money(2), "Shirt",
             {job(1, "Dry Clean", Money(2), Money(50)), job(2, "Press", Money(2), Money(10))},
             Money(0), 7),
        line(Money(1), "Saree", {job(1, "Dry Clean", Money(1), Money(300))}, Money(10), 8)};
    o.discountPercent = Money(5);
    o.received = Money(100);
    o.payment.cash = Money(60);
    o.payment.card = Money(40);
    o.payment.chequeDate = o.date;
    o.narration = QStringLiteral("Zoë's saree — handle with care 🙂");
    o.photos = {{QStringLiteral("front"), QStringLiteral("/photos/a.jpg")}};
    return o;
}

// The policy of the form.
inline const orders::OrderFormPolicy &policyOf(orders::VariantForm form)
{
    return form == orders::VariantForm::TaxOnGross ? orders::taxOnGrossPolicy()
                                                   : orders::withoutGstPolicy();
}

} // namespace orders_test
