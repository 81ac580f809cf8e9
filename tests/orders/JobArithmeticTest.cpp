/*
 * Pins down the figures a job row shows for its value, discount, tax and net, by running each
 * calculation on a row of text cells and comparing the cells it wrote with expected texts. Input
 * rows come either from six given cells or from an empty row, and one shared check covers the
 * eight result cells. The same inputs are run as exclusive, inclusive and second book, and through
 * different entry points, because these round differently. Later tests cover the grid's total over
 * several rows, the tab text round trip and the reading of a typed cell.
 */
#include "orders/JobArithmetic.h"
#include "platform/core/Refusal.h"

#include <gtest/gtest.h>

using namespace orders;
using data::Money;

namespace {

Money m(const char *t)
{
    return Money::fromText(QString::fromLatin1(t));
}

// Fills the six cells a calculation reads and sets no result cell, so the figures found afterwards
// come from the calculation under test. The arguments are all texts of one type, so swapping two
// of them compiles and silently changes the case.
JobRow row(const char *qty, const char *rate, const char *discount, const char *s, const char *c,
           const char *a)
{
    JobRow r;
    r[ColQty] = QString::fromLatin1(qty);
    r[ColRate] = QString::fromLatin1(rate);
    r[ColDiscountPercent] = QString::fromLatin1(discount);
    r[ColSgstPercent] = QString::fromLatin1(s);
    r[ColCgstPercent] = QString::fromLatin1(c);
    r[ColAdditionalTaxPercent] = QString::fromLatin1(a);
    return r;
}

// Filled by position in the tables below, so the order of these members is part of every case:
// value, discount, taxable, tax, net, then the three parts of the tax.
struct Expected
{
    const char *value, *discount, *taxable, *tax, *net, *sgst, *cgst, *additional;
};

// Compares texts, not amounts: "48.6" passes where "48.60" would fail. That makes the number of
// digits kept, and so the rounding, part of what is checked.
void expectRow(const JobRow &r, const Expected &e)
{
    EXPECT_EQ(r[ColValue], QLatin1String(e.value));
    EXPECT_EQ(r[ColDiscount], QLatin1String(e.discount));
    EXPECT_EQ(r[ColTaxable], QLatin1String(e.taxable));
    EXPECT_EQ(r[ColTax], QLatin1String(e.tax));
    EXPECT_EQ(r[ColNetAmount], QLatin1String(e.net));
    EXPECT_EQ(r[ColSgstAmount], QLatin1String(e.sgst));
    EXPECT_EQ(r[ColCgstAmount], QLatin1String(e.cgst));
    EXPECT_EQ(r[ColAdditionalTaxAmount], QLatin1String(e.additional));
}

} // namespace

// The worked examples: the texts the cells store.
TEST(JobArithmetic, RateCommitAndKeyRecomputation)
{
    // Exclusive: 2 x 150 = 300, less 10 % = 270, 9 % twice = 24.3 each, net 318.6. Inclusive: the
    // 270 already holds the tax, so taxable is 270 / 1.18 = 228.81, tax 41.19 and net stays 270.
    // Each part is rounded by itself, 20.593 to 20.59, so the two parts add up to 41.18, a paisa
    // less than the tax cell. A part of exactly 1.125 goes to the even 1.12, and a discount
    // percentage that is no number counts as 0.
    const struct
    {
        const char *name;
        const char *qty, *rate, *d, *s, *c, *a;
        TaxMode mode;
        bool key; // key recomputation, else rate commit
        Expected out;
    } cases[] = {
        {"exclusive",
         "2",
         "150",
         "10",
         "9",
         "9",
         "0",
         TaxMode::Exclusive,
         false,
         {"300", "30", "270", "48.6", "318.6", "24.3", "24.3", "0"}},
        {"exclusive, key",
         "2",
         "150",
         "10",
         "9",
         "9",
         "0",
         TaxMode::Exclusive,
         true,
         {"300", "30", "270", "48.6", "318.6", "24.3", "24.3", "0"}},
        {"inclusive",
         "2",
         "150",
         "10",
         "9",
         "9",
         "0",
         TaxMode::Inclusive,
         false,
         {"300", "30", "228.81", "41.19", "270", "20.59", "20.59", "0"}},
        {"inclusive, key",
         "2",
         "150",
         "10",
         "9",
         "9",
         "0",
         TaxMode::Inclusive,
         true,
         {"300", "30", "228.81", "41.19", "270", "20.59", "20.59", "0"}},
        {"parts of exactly 1.125",
         "1",
         "12.5",
         "0",
         "9",
         "9",
         "0",
         TaxMode::Exclusive,
         false,
         {"12.5", "0", "12.5", "2.25", "14.75", "1.12", "1.12", "0"}},
        {"additional tax",
         "2",
         "150",
         "10",
         "9",
         "9",
         "1",
         TaxMode::Exclusive,
         false,
         {"300", "30", "270", "51.3", "321.3", "24.3", "24.3", "2.7"}},
        {"additional tax, key",
         "2",
         "150",
         "10",
         "9",
         "9",
         "1",
         TaxMode::Exclusive,
         true,
         {"300", "30", "270", "51.3", "321.3", "24.3", "24.3", "2.7"}},
        {"second book",
         "2",
         "150",
         "10",
         "9",
         "9",
         "0",
         TaxMode::SecondBook,
         true,
         {"300", "30", "270", "0", "270", "0", "0", "0"}},
        {"discount not a number",
         "2",
         "150",
         "abc",
         "9",
         "9",
         "0",
         TaxMode::Exclusive,
         true,
         {"300", "0", "300", "54", "354", "27", "27", "0"}},
        // 25.625: the key recomputation rounds it to the even 25.62, the rate commit keeps it.
        {"2.5 at 10.25, key",
         "2.5",
         "10.25",
         "0",
         "0",
         "0",
         "0",
         TaxMode::Exclusive,
         true,
         {"25.62", "0", "25.62", "0", "25.62", "0", "0", "0"}},
        {"2.5 at 10.25, rate",
         "2.5",
         "10.25",
         "0",
         "0",
         "0",
         "0",
         TaxMode::Exclusive,
         false,
         {"25.625", "0", "25.625", "0", "25.62", "0", "0", "0"}},
        {"rate 200 committed",
         "2",
         "150",
         "10",
         "9",
         "9",
         "0",
         TaxMode::Exclusive,
         false,
         {"400", "40", "360", "64.8", "424.8", "32.4", "32.4", "0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JobRow r = row(c.qty, c.rate, c.d, c.s, c.c, c.a);
        // No calculation could produce this text, so finding it afterwards shows that neither path
        // writes the IGST percentage.
        r[ColIgstPercent] = QStringLiteral("untouched");
        if (c.key) {
            computeKeyRecomputation(r, c.mode);
        } else {
            // The case is picked out by its name: its row holds 150 while 200 is committed, and
            // the value 400 shows that the rate passed in wins over the one in the cell. Renaming
            // the case would commit 150 and fail its figures.
            const QString rate = QLatin1String(c.name) == QLatin1String("rate 200 committed")
                                     ? QStringLiteral("200")
                                     : QString::fromLatin1(c.rate);
            computeRateCommit(r, rate, c.mode);
        }
        expectRow(r, c.out);
        EXPECT_EQ(r[ColIgstPercent], QStringLiteral("untouched"));
    }
}

TEST(JobArithmetic, DefaultJobKeepsEveryDigit)
{
    const JobRates rates{Money(9), Money(9), Money()};
    JobRow r = emptyJobRow();
    // Unlike a rate commit, nothing is cut to the paisa here: inclusive, 300 / 1.18 is stored as
    // 254.237288135593, fifteen significant digits.
    computeDefaultJob(r, Money(2), Money(150), rates, TaxMode::Exclusive);
    expectRow(r, {"300", "0", "300", "54", "354", "27", "27", "0"});
    // After a default job these cells read 0 and are not left blank, unlike the discount after a
    // placement by name.
    EXPECT_EQ(r[ColDiscountPercent], QStringLiteral("0"));
    EXPECT_EQ(r[ColIgstPercent], QStringLiteral("0"));
    EXPECT_EQ(r[ColIgstAmount], QStringLiteral("0"));

    // Each mode starts from a fresh row, so a figure left by the mode before cannot satisfy a
    // check.
    r = emptyJobRow();
    computeDefaultJob(r, Money(2), Money(150), rates, TaxMode::Inclusive);
    expectRow(r, {"300", "0", "254.237288135593", "45.7627118644068", "300", "22.8813559322034",
                  "22.8813559322034", "0"});

    r = emptyJobRow();
    computeDefaultJob(r, Money(2), Money(150), rates, TaxMode::SecondBook);
    expectRow(r, {"300", "0", "300", "0", "300", "0", "0", "0"});
    EXPECT_EQ(r[ColSgstPercent], QStringLiteral("9")); // the rates still show
    EXPECT_EQ(r[ColCgstPercent], QStringLiteral("9"));
}

TEST(JobArithmetic, PlacementByNameAndPickList)
{
    const JobRates gst{Money(9), Money(9), Money()};
    // Rated 100, quantity 1, exclusive; and rated 118, inclusive: the same figures.
    JobRow r = emptyJobRow();
    computePlacement(r, Money(1), QStringLiteral("100"), gst, TaxMode::Exclusive,
                     Placement::ShortName);
    // The second text is an empty discount: a placement by name leaves that cell blank, where the
    // pick list below writes 0.
    expectRow(r, {"100", "", "100", "18", "118", "9", "9", "0"});
    r = emptyJobRow();
    computePlacement(r, Money(1), QStringLiteral("118"), gst, TaxMode::Inclusive,
                     Placement::ShortName);
    expectRow(r, {"118", "", "100", "18", "118", "9", "9", "0"});

    // The pick list: the rate as the list shows it, discount reset.
    r = row("", "", "25", "", "", "");
    // Together with the 25 % above, this is a leftover discount that the placement must clear.
    // Were it kept, 2 x 20 would not stay at a taxable 40.
    r[ColDiscount] = QStringLiteral("5");
    computePlacement(r, Money(2), QStringLiteral("20.00"), gst, TaxMode::Exclusive,
                     Placement::PickList);
    // The rate cell keeps the list's own text with its trailing zeros, while calculated cells drop
    // them, as in "40".
    EXPECT_EQ(r[ColRate], QStringLiteral("20.00"));
    EXPECT_EQ(r[ColQty], QStringLiteral("2"));
    EXPECT_EQ(r[ColDiscountPercent], QStringLiteral("0"));
    expectRow(r, {"40", "0", "40", "7.2", "47.2", "3.6", "3.6", "0"});

    // Inclusive 100 at 18 %: the full name rounds the tax before taking it out.
    const JobRates odd{m("9"), m("9"), m("0")};
    // Two rows with the same inputs, so the kind of placement is the only thing that can make
    // their taxable values differ.
    JobRow shortName = emptyJobRow(), fullName = emptyJobRow();
    computePlacement(shortName, Money(1), QStringLiteral("100.005"), odd, TaxMode::Inclusive,
                     Placement::ShortName);
    computePlacement(fullName, Money(1), QStringLiteral("100.005"), odd, TaxMode::Inclusive,
                     Placement::FullName);
    // The tax is exactly 15.255: 100.005 - 15.255 = 84.75; rounded first to 15.26, 84.745 -> 84.74.
    EXPECT_EQ(shortName[ColTaxable], QStringLiteral("84.75"));
    EXPECT_EQ(fullName[ColTaxable], QStringLiteral("84.74"));

    // Second book: rates shown, no tax.
    r = emptyJobRow();
    computePlacement(r, Money(1), QStringLiteral("100"), gst, TaxMode::SecondBook,
                     Placement::ShortName);
    expectRow(r, {"100", "", "100", "0", "100", "0", "0", "0"});
    EXPECT_EQ(r[ColSgstPercent], QStringLiteral("9"));

    // The row still holds the second book figures, so the zeros must overwrite old content. The
    // loop relies on the column order: every column from the rate onwards has to read 0, and a
    // column added there falls under the same rule.
    placeWithoutRate(r);
    for (int c = ColRate; c < JobColumnCount; ++c)
        EXPECT_EQ(r[c], QStringLiteral("0")) << c;
}

// The grid's total, which the garment line takes, is what the jobs' tax invoices add up to:
// the taxable value and each tax rounded to the paisa (halves to even), not "Net Amt".
TEST(JobArithmetic, GridTotalIsWhatTheInvoicesAddUpTo)
{
    const JobRates gst{Money(9), Money(9), Money()};
    const struct
    {
        const char *name;
        QString qty, rate;
        JobRates rates;
        TaxMode mode;
        // The net keeps its full digits, the total is built from rounded parts. With cess: 455.55
        // + 63.777 + 63.777 + 4.5555 = 587.6595, but 455.55 + 63.78 + 63.78 + 4.56 = 587.67.
        const char *net, *total;
    } cases[] = {
        // 37.5 at 9 % + 9 %: each half 3.375, invoiced 3.38.
        {"exclusive, past the paisa", "1", "37.5", gst, TaxMode::Exclusive, "44.25", "44.26"},
        // Three of them: each half 10.125, invoiced 10.12.
        {"exclusive, three", "3", "37.5", gst, TaxMode::Exclusive, "132.75", "132.74"},
        // 300 with tax inside: 254.24 + 22.88 + 22.88.
        {"inclusive", "1", "300", gst, TaxMode::Inclusive, "300", "300"},
        {"with cess",
         "1",
         "455.55",
         {Money(14), Money(14), Money(1)},
         TaxMode::Exclusive,
         "587.6595",
         "587.67"},
        {"second book", "2", "12.345", gst, TaxMode::SecondBook, "24.69", "24.69"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JobRow row = emptyJobRow();
        computeDefaultJob(row, Money::fromText(c.qty), Money::fromText(c.rate), c.rates, c.mode);
        EXPECT_EQ(row[ColNetAmount], QLatin1String(c.net));
        EXPECT_EQ(jobGridTotal({row}), QLatin1String(c.total));
    }
    // The inclusive rate commit of 2 x 150 less 10 %: "Net Amt" 270, invoiced 228.81 + 20.59 +
    // 20.59; a job without a taxable value is taxed on its value less its discount (89.995
    // invoiced 90).
    JobRow commit = emptyJobRow();
    commit[ColQty] = QStringLiteral("2");
    commit[ColDiscountPercent] = QStringLiteral("10");
    commit[ColSgstPercent] = commit[ColCgstPercent] = QStringLiteral("9");
    computeRateCommit(commit, QStringLiteral("150"), TaxMode::Inclusive);
    EXPECT_EQ(commit[ColNetAmount], QStringLiteral("270"));
    // Only value and discount are set, so the total has to fall back on 100 - 10.005.
    JobRow untaxed = emptyJobRow();
    untaxed[ColValue] = QStringLiteral("100");
    untaxed[ColDiscount] = QStringLiteral("10.005");
    // 269.99 for the commit, a paisa under its net of 270, plus 90 for the untaxed job; the empty
    // row adds nothing.
    EXPECT_EQ(jobGridTotal({commit, untaxed, emptyJobRow()}), QStringLiteral("359.99"));
    EXPECT_EQ(jobGridTotal({}), QStringLiteral("0"));
}

TEST(JobArithmetic, TabTextCarriesEveryCell)
{
    JobRow a = emptyJobRow();
    // The space inside the name must not split the cell. Comparing whole rows also requires the
    // cells not set here to come back in their own columns.
    a[ColJob] = QStringLiteral("Dry Clean");
    a[ColNetAmount] = QStringLiteral("118");
    EXPECT_EQ(jobRowFromTabText(jobRowTabText(a)), a);
}

// A figure typed into a cell: money ("Rate", "Value", "Disc.", "Taxable") to the paisa, halves
// away from zero, as every money box reads it; quantities and percentages as typed; a text that
// is no plain number, or a figure below 0, refused by the cell's name and the row left as it was.
TEST(JobArithmetic, ACellTypedTakesMoneyToThePaisaAndTheRestAsTyped)
{
    // The halves are chosen to tell this rounding from the one to even: 100.005 becomes 100.01,
    // not 100. The sign is judged before rounding, so -0.004 is refused although it would round to
    // 0. Grouping commas and surrounding blanks are accepted, an empty text counts as 0, and an
    // exponent as in 1e2 is refused.
    const struct
    {
        int column;
        const char *typed;
        const char *cell; // nullptr: refused
    } cases[] = {
        {ColRate, "33.335", "33.34"},
        {ColRate, "0.004", "0"},
        {ColValue, "100.005", "100.01"},
        {ColValue, "1,00,000.125", "100000.13"},
        {ColDiscount, "0.005", "0.01"},
        {ColTaxable, " 100.004\n", "100"},
        {ColQty, "2.555", "2.555"},
        {ColDiscountPercent, "33.335", "33.335"},
        {ColRate, "", "0"},
        {ColRate, "-0.004", nullptr},
        {ColTaxable, "1e2", nullptr},
        {ColQty, "abc", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.column));
        JobRow r = row("3", "150", "0", "9", "9", "0");
        const JobRow before = r;
        try {
            takeTypedCell(r, c.column, QString::fromLatin1(c.typed),
                          QStringLiteral("Rate of Shirt"));
            // Reached only when the figure was accepted. For a case that expects a refusal this
            // stops the test before the null text is used in the comparison below.
            ASSERT_NE(c.cell, nullptr) << "taken as " << r[c.column].toStdString();
            EXPECT_EQ(r[c.column], QLatin1String(c.cell));
        } catch (const platform::Refusal &refusal) {
            EXPECT_EQ(c.cell, nullptr) << refusal.text.toStdString();
            // The refusal opens with the label the caller passed in, whichever column was typed
            // into.
            EXPECT_TRUE(refusal.text.startsWith(QLatin1String("Rate of Shirt")));
            EXPECT_EQ(r, before);
        }
    }
}
