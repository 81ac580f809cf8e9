/*
 * Checks the arithmetic of garment orders in memory, with no database. Job rows are filled and
 * summed into a grid total, which becomes a line's basic amount, discount and net; order lines are
 * then summed into the order's foot. The two job tests run that chain from a single row through
 * gridTotal and continueLine, while the foot test starts from hand-built lines and calls
 * variantFoot. Expected figures stand as text beside their inputs and are compared as exact Money
 * values, so an amount rounded at the wrong stage fails.
 */
#include "orders/VariantJobs.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orders;
using data::Money;

namespace {

// The tables hold figures as text, so no floating-point literal is needed for amounts such as
// 17.9982.
Money vm(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// Three ways a row of the GST form is filled; the figures must agree, exactly.
enum class How { RateCard, PickList, Recompute };

// Inputs come first, then the amounts of the job row, then those of the line after Continue. The
// job amounts are expected with all their digits, the line's discount and net to the paisa.
struct GrossCase
{
    const char *what;
    How how;
    const char *qty;
    const char *rate; // nullptr: the item's rate card lacks the job
    const char *sgst, *cgst, *additional;
    const char *value, *tax, *net, *sgstAmt, *cgstAmt, *additionalAmt;
    const char *lineDiscountRate, *lineDiscount, *lineNet;
};

// The worked numbers of the form that taxes each job on its gross value.
const GrossCase grossCases[] = {
    {"default job", How::RateCard, "2", "50", "9", "9", "0", "100", "18", "118", "9", "9", "0", "0",
     "0", "118"},
    {"default job at 2.5 + 2.5", How::RateCard, "3", "40", "2.5", "2.5", "0", "120", "6", "126",
     "3", "3", "0", "0", "0", "126"},
    {"every digit kept, the line rounds", How::RateCard, "1", "99.99", "9", "9", "0", "99.99",
     "17.9982", "117.9882", "8.9991", "8.9991", "0", "10", "11.8", "106.19"},
    {"a half paisa stays in the grid", How::RateCard, "1", "45", "2.5", "2.5", "0", "45", "2.25",
     "47.25", "1.125", "1.125", "0", "0", "0", "47.25"},
    {"empty rates of the job master", How::RateCard, "2", "45", "0", "0", "0", "90", "0", "90", "0",
     "0", "0", "0", "0", "90"},
    {"additional tax on the gross value", How::RateCard, "1", "100", "6", "6", "1", "100", "13",
     "113", "6", "6", "1", "5", "5.65", "107.35"},
    {"no rate on the item's card", How::RateCard, "2", nullptr, "9", "9", "0", "0", "0", "0", "0",
     "0", "0", "0", "0", "0"},
    {"picked from the list", How::PickList, "2", "100.00", "9", "9", "0", "200", "36", "236", "18",
     "18", "0", "0", "0", "236"},
    {"Qty and Rate edited", How::Recompute, "2", "45", "6", "6", "0", "90", "10.8", "100.8", "5.4",
     "5.4", "0", "0", "0", "100.8"},
};

TEST(VariantJobs, TaxOnTheGrossValueFollowsTheWorkedNumbers)
{
    for (const GrossCase &c : grossCases) {
        SCOPED_TRACE(c.what);
        // Filled by position: SGST, CGST, then the additional rate.
        const JobRates rates{vm(c.sgst), vm(c.cgst), vm(c.additional)};
        // A nullptr becomes an empty optional, which says that the card has no rate, rather than a
        // rate of zero.
        const std::optional<Money> rate =
            c.rate ? std::optional<Money>(vm(c.rate)) : std::optional<Money>();
        JobLine row;
        if (c.how == How::Recompute) {
            // A row filled at another quantity and rate, then edited in its cells.
            fillGrossJob(row, 4, QStringLiteral("Wash"), Money(7), Money(3), rates);
            // The first fill left a value of 7 x 3 = 21. Only these two cells are replaced, so any
            // amount that recomputeGrossJob did not renew would miss the expected 90 and 10.8. The
            // rate is dereferenced unchecked: a Recompute case must give one.
            row.qty = vm(c.qty);
            row.rate = *rate;
            recomputeGrossJob(row);
        } else {
            // RateCard and PickList rows share this call; a picked rate is simply handed in like
            // one from the card.
            fillGrossJob(row, 4, QStringLiteral("Wash"), vm(c.qty), rate, rates);
        }
        EXPECT_EQ(row.value, vm(c.value));
        EXPECT_EQ(row.tax, vm(c.tax));
        EXPECT_EQ(row.netAmount, vm(c.net));
        EXPECT_EQ(row.sgstAmount, vm(c.sgstAmt));
        EXPECT_EQ(row.cgstAmount, vm(c.cgstAmt));
        EXPECT_EQ(row.additionalAmount, vm(c.additionalAmt));
        // The rates passed in have no IGST part, so its percentage and amount stay zero in every
        // case.
        EXPECT_TRUE(row.igstPercent.isZero() && row.igstAmount.isZero());
        // Without a rate the row loses its percentages as well: the case passes 9 and 9, and zeros
        // are expected back.
        if (!c.rate) {
            EXPECT_TRUE(row.sgstPercent.isZero() && row.cgstPercent.isZero());
        }

        // Continue takes the tax-inclusive total and the line discount after it.
        const ContinuedLine line =
            continueLine(gridTotal({row}, VariantForm::TaxOnGross), vm(c.lineDiscountRate));
        // The basic amount is not rounded here. For 99.99 at 9 + 9 it stays 117.9882; 10 % of that
        // is 11.79882, which becomes 11.8, and the line's net is 106.19.
        EXPECT_EQ(line.basicAmount, vm(c.net));
        EXPECT_EQ(line.discountAmt, vm(c.lineDiscount));
        EXPECT_EQ(line.subtotal, vm(c.lineNet));
    }
}

// The shorter counterpart of GrossCase: one amount for the job, since this form works out no tax
// on it.
struct PlainCase
{
    const char *what;
    const char *qty;
    const char *rate; // nullptr: the item's rate card lacks the job
    const char *amount;
    const char *lineDiscountRate, *lineDiscount, *lineNet;
};

// The worked numbers of the form without GST.
const PlainCase plainCases[] = {
    {"quantity by rate, no decimals added", "2", "45.5", "91", "0", "0", "91"},
    {"Continue takes the line discount", "1", "250", "250", "10", "25", "225"},
    {"a line discount to the paisa", "1", "155", "155", "10", "15.5", "139.5"},
    {"a half paisa of discount goes to the even digit", "1", "0.25", "0.25", "10", "0.02", "0.23"},
    {"no rate on the item's card", "3", nullptr, "0", "10", "0", "0"},
};

TEST(VariantJobs, WithoutGstTheAmountIsQuantityByRate)
{
    for (const PlainCase &c : plainCases) {
        SCOPED_TRACE(c.what);
        const std::optional<Money> rate =
            c.rate ? std::optional<Money>(vm(c.rate)) : std::optional<Money>();
        JobLine row;
        fillPlainJob(row, 2, QStringLiteral("Press"), vm(c.qty), rate);
        EXPECT_EQ(row.value, vm(c.amount));
        // fillPlainJob receives no rates, so the amount is the value alone, and gridTotal must be
        // asked for the WithoutGst form to sum it.
        EXPECT_TRUE(row.tax.isZero());
        const ContinuedLine line =
            continueLine(gridTotal({row}, VariantForm::WithoutGst), vm(c.lineDiscountRate));
        // The net is taken from the rounded discount. 10 % of 0.25 is 0.025, which goes to 0.02
        // and leaves 0.23; subtracting the unrounded 0.025 would give 0.225, and 0.22 at the even
        // digit.
        EXPECT_EQ(line.discountAmt, vm(c.lineDiscount));
        EXPECT_EQ(line.subtotal, vm(c.lineNet));
    }
}

TEST(VariantJobs, TheGridTotalAndTheRowsALineKeeps)
{
    JobLine a, b, dropped;
    fillGrossJob(a, 1, QStringLiteral("Wash"), Money(2), Money(50), {Money(9), Money(9), {}});
    fillGrossJob(b, 2, QStringLiteral("Press"), Money(1), vm("99.99"), {Money(9), Money(9), {}});
    fillGrossJob(dropped, 3, QStringLiteral("Starch"), Money(0), Money(10), {});
    // Row a gives 100 + 18 = 118 and row b 99.99 + 17.9982 = 117.9882. The row of quantity 0 adds
    // nothing, and the sum is not rounded.
    EXPECT_EQ(gridTotal({a, b, dropped}, VariantForm::TaxOnGross), vm("235.9882"));
    // The same rows without GST count by their values, 100 + 99.99, although both carry tax.
    EXPECT_EQ(gridTotal({a, b}, VariantForm::WithoutGst), vm("199.99"));
    // The row of quantity 0 is left out from the middle, and the others keep their order.
    EXPECT_EQ(jobsToKeep({a, dropped, b}), (QList<JobLine>{a, b}));

    // An empty grid: Continue gives 0 and "0.00" amounts.
    const ContinuedLine empty = continueLine(gridTotal({}, VariantForm::WithoutGst), Money(10));
    EXPECT_TRUE(empty.basicAmount.isZero() && empty.discountAmt.isZero() &&
                empty.subtotal.isZero());

    // A typed discount amount stands; the net amount follows it.
    const LineFigures typed = lineFromDiscountAmount(vm("155"), vm("20.5"));
    EXPECT_EQ(typed.discountAmt, vm("20.5"));
    EXPECT_EQ(typed.subtotal, vm("134.5"));
}

// Sets just the fields that the foot adds up; the jobs stay empty, so the amounts need not follow
// from any job.
GarmentLine lineOf(const char *qty, const char *tags, const char *basic, const char *discountAmt,
                   const char *subtotal)
{
    GarmentLine l;
    l.qty = vm(qty);
    l.noOfTags = vm(tags);
    l.basicAmount = vm(basic);
    l.discountAmt = vm(discountAmt);
    l.subtotal = vm(subtotal);
    return l;
}

// The inputs run down to received, the expected foot follows. typedDiscount and typedTax are what
// the order carries by hand, and the cases show when a percentage or rate overrides them.
struct FootCase
{
    const char *what;
    VariantForm form;
    const char *serviceTaxPercent; // nullptr: Null in the options
    const char *lineNet;
    const char *discountPercent, *typedDiscount, *typedTax, *received;
    const char *discount, *tax, *net, *balance;
};

const FootCase footCases[] = {
    {"service tax on the total", VariantForm::WithoutGst, "15", "1000", "0", "0", "0", "0", "0",
     "150", "1150", "1150"},
    {"service tax after the bill discount", VariantForm::WithoutGst, "15", "1000", "10", "0", "0",
     "0", "100", "135", "1035", "1035"},
    {"a discount percentage always to the paisa", VariantForm::WithoutGst, "0", "1000", "5.04",
     "50", "0", "0", "50.4", "0", "949.6", "949.6"},
    {"half a paisa of discount to the even digit", VariantForm::WithoutGst, "0", "1010", "5", "0",
     "0", "0", "50.5", "0", "959.5", "959.5"},
    {"a rate overrides a typed tax", VariantForm::WithoutGst, "10", "200", "0", "0", "99", "0", "0",
     "20", "220", "220"},
    {"without a rate a typed tax counts", VariantForm::WithoutGst, nullptr, "200", "0", "0", "12.5",
     "0", "0", "12.5", "212.5", "212.5"},
    {"a typed discount counts while the percentage is 0", VariantForm::WithoutGst, "0", "200", "0",
     "25", "0", "150", "25", "0", "175", "25"},
    {"the GST form's discount on its tax-inclusive total", VariantForm::TaxOnGross, "15", "155",
     "10", "0", "0", "0", "15.5", "0", "139.5", "139.5"},
    {"the GST form keeps an opened order's tax", VariantForm::TaxOnGross, "15", "155", "0", "0",
     "7", "100", "0", "7", "162", "62"},
};

TEST(VariantOrderFoot, TotalsDiscountServiceTaxAndBalance)
{
    for (const FootCase &c : footCases) {
        SCOPED_TRACE(c.what);
        OrderRecord o;
        // The second line has no money but does have quantity and tags, so the counts are tested
        // apart from the amounts.
        o.lines = {lineOf("2", "2", c.lineNet, "0", c.lineNet), lineOf("1.5", "1", "0", "0", "0")};
        o.discountPercent = vm(c.discountPercent);
        o.typedDiscount = vm(c.typedDiscount);
        o.carriedTax = vm(c.typedTax);
        o.received = vm(c.received);
        // Null and zero are kept apart here: nullptr gives an empty optional, "0" a rate of zero.
        const std::optional<Money> rate = c.serviceTaxPercent
                                              ? std::optional<Money>(vm(c.serviceTaxPercent))
                                              : std::optional<Money>();
        const OrderFoot f = variantFoot(o, c.form, rate);
        EXPECT_EQ(f.totalQty, vm("3.5"));
        // Tags count per piece: 2 x 2 + 1.5 x 1 = 5.5.
        EXPECT_EQ(f.totalTags, vm("5.5"));
        EXPECT_EQ(f.total1, vm(c.lineNet));
        EXPECT_EQ(f.discount, vm(c.discount));
        // Without GST the service tax is taken after the discount: 1000 less 100 is 900, and 15 %
        // of it is 135. The GST form ignores the 15 % and passes on the carried tax, 7 in the last
        // case.
        EXPECT_EQ(f.tax, vm(c.tax));
        EXPECT_EQ(f.netAmount, vm(c.net));
        // The balance is the net less what was received: 162 - 100 = 62.
        EXPECT_EQ(f.balance, vm(c.balance));
    }

    // The totals add what the lines show: a basic amount of 117.9882 counts as 117.99.
    OrderRecord o;
    o.lines = {lineOf("1", "1", "117.9882", "11.795", "106.1882"),
               lineOf("1", "1", "10.004", "0", "10.004")};
    const OrderFoot f = variantFoot(o, VariantForm::TaxOnGross);
    EXPECT_EQ(f.totalBasic, vm("127.99"));
    // 11.795 is shown as 11.80, and the second line has no discount. The total below is likewise
    // 106.19 + 10.00.
    EXPECT_EQ(f.totalDiscount, vm("11.8"));
    EXPECT_EQ(f.total1, vm("116.19"));
}

} // namespace
