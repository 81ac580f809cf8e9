#include "orders/OrderLines.h"
#include "orders/OrderTotals.h"

#include <gtest/gtest.h>

using namespace orders;
using data::Money;

namespace {

LineEntry entry(const char *qty, const char *item, const char *tid, const char *basic = "354",
                const char *tags = "1")
{
    LineEntry e;
    e.qty = QString::fromLatin1(qty);
    e.itemId = QStringLiteral("7");
    e.itemName = QString::fromLatin1(item);
    e.colour = QStringLiteral("Red");
    e.remarks = QStringLiteral("Torn Collar");
    e.basicAmount = QString::fromLatin1(basic);
    e.discountAmt = QStringLiteral("0");
    e.subtotal = QString::fromLatin1(basic);
    e.noOfTags = QString::fromLatin1(tags);
    e.transactionId = QString::fromLatin1(tid);
    return e;
}

JobRow job(const char *id, const char *qty, const char *net)
{
    JobRow r = emptyJobRow();
    r[ColId] = QString::fromLatin1(id);
    r[ColJob] = QStringLiteral("Job ") + QString::fromLatin1(id);
    r[ColQty] = QString::fromLatin1(qty);
    r[ColNetAmount] = QString::fromLatin1(net);
    return r;
}

} // namespace

TEST(OrderLines, AddDeleteAndTakeBackKeepLinesAndJobsTogether)
{
    OrderLines lines;
    lines.addLine(entry("2", "Shirt", "11"), {job("1", "2", "300"), job("2", "0", "9")});
    lines.addLine(entry("", "Saree", "12", "59"), {job("3", "1", "59"), job("4", "1", "0")});
    lines.addLine(entry("1", "Coat", "13"), {});

    ASSERT_EQ(lines.garmentLines().size(), 3);
    const QStringList shirt = lines.garmentLines().at(0);
    EXPECT_EQ(shirt.at(GBasicAmount), QStringLiteral("354.00"));
    EXPECT_EQ(shirt.at(GDiscountRate), QStringLiteral("0.00"));
    EXPECT_EQ(shirt.at(GTransactionId), QStringLiteral("11"));
    EXPECT_EQ(lines.garmentLines().at(1).at(GQty), QStringLiteral("0")); // empty quantity
    // A job row of quantity 0 makes no job line; a line without jobs has none.
    ASSERT_EQ(lines.jobLines().size(), 3);
    EXPECT_EQ(lines.jobLines().at(0).size(), JobLineColumnCount);
    EXPECT_EQ(lines.jobLines().at(0).at(JJobName), QStringLiteral("Job 1"));
    EXPECT_EQ(lines.jobLines().at(0).at(JBasicAmount), QStringLiteral("354"));
    EXPECT_EQ(lines.jobLines().at(0).at(JTransactionId), QStringLiteral("11"));

    // The grid rows come back as they went in.
    const QList<JobRow> saree = lines.jobsOfJobLine(1);
    ASSERT_EQ(saree.size(), 2);
    EXPECT_EQ(saree.at(0)[ColNetAmount], QStringLiteral("59"));
    EXPECT_EQ(saree.at(1)[ColId], QStringLiteral("4"));

    // Taking the saree back from its second job line: both leave, the fields come back.
    const TakenLine taken = lines.takeBackJobLine(2);
    EXPECT_EQ(taken.entry.itemName, QStringLiteral("Saree"));
    EXPECT_EQ(taken.entry.transactionId, QStringLiteral("12"));
    EXPECT_EQ(taken.jobs.size(), 2);
    EXPECT_EQ(lines.garmentLines().size(), 2);
    EXPECT_EQ(lines.jobLines().size(), 1);

    // Added again, it moves to the end with the same id.
    lines.addLine(taken.entry, taken.jobs);
    EXPECT_EQ(lines.garmentLines().last().at(GItemName), QStringLiteral("Saree"));
    EXPECT_EQ(lines.garmentLines().last().at(GBasicAmount), QStringLiteral("59.00"));
    EXPECT_EQ(lines.jobLines().size(), 3);

    // Delete on the shirt takes its job line with it, wherever it stands.
    lines.removeGarmentLine(0);
    EXPECT_EQ(lines.garmentLines().size(), 2);
    EXPECT_EQ(lines.jobLines().size(), 2);
    lines.removeByJobLine(0);
    EXPECT_EQ(lines.garmentLines().size(), 1);
    EXPECT_EQ(lines.garmentLines().at(0).at(GItemName), QStringLiteral("Coat"));
    EXPECT_TRUE(lines.jobLines().isEmpty());

    lines.removeGarmentLine(5); // out of range: nothing
    EXPECT_EQ(lines.takeBackGarmentLine(3).entry, LineEntry());
}

TEST(OrderTotals, FootDiscountAndBalance)
{
    OrderLines lines;
    lines.addLine(entry("2", "Shirt", "1", "300", "3"), {});
    lines.addLine(entry("1", "Coat", "2", "175", "1"), {});

    // Two pieces with 3 tags and one with 1: 7 tags.
    OrderFoot foot = orderTotals(lines.lines(), Money(), Money(), Money(), Money());
    EXPECT_EQ(foot.totalQty.toText(), QStringLiteral("3"));
    EXPECT_EQ(foot.totalTags.toText(), QStringLiteral("7"));
    EXPECT_EQ(foot.total1.toText(), QStringLiteral("475"));
    EXPECT_EQ(foot.netAmount.toText(), QStringLiteral("475"));

    // 1 % of 475 is 4.75 (to the paisa), net 470.25.
    foot = orderTotals(lines.lines(), Money(1), Money(), Money(), Money());
    EXPECT_EQ(foot.discount.toFixed(), QStringLiteral("4.75"));
    EXPECT_EQ(foot.netAmount.toText(), QStringLiteral("470.25"));

    // A typed discount stands while the percentage is 0; the tax is added; the balance may
    // go below 0.
    foot = orderTotals(lines.lines(), Money(), Money(50), Money::fromText(u"10.5"), Money(600));
    EXPECT_EQ(foot.netAmount.toText(), QStringLiteral("435.5"));
    EXPECT_EQ(foot.balance.toFixed(), QStringLiteral("-164.50"));

    foot = orderTotals({}, Money(), Money(), Money(), Money());
    EXPECT_EQ(foot.totalQty.toText(), QStringLiteral("0"));
    EXPECT_EQ(foot.netAmount.toText(), QStringLiteral("0"));

    // Line discount on Continue: 10 % of 318.6 is 31.86, leaving 286.74.
    const LineAmounts line = lineAmounts(Money::fromText(u"318.6"), Money(10));
    EXPECT_EQ(line.discountAmt.toFixed(), QStringLiteral("31.86"));
    EXPECT_EQ(line.subtotal.toFixed(), QStringLiteral("286.74"));
    EXPECT_EQ(lineAmounts(Money(), Money()).subtotal.toFixed(), QStringLiteral("0.00"));
}

TEST(OrderTotals, PaymentSplit)
{
    PaymentSplit split{QStringLiteral("100"), QStringLiteral("50.5"), {}, {}};
    EXPECT_EQ(split.received().toText(), QStringLiteral("150.5"));
    EXPECT_TRUE(split.locksReceived());
    // each amount to the paisa, as its box keeps it: 1.00 + 1.00, not 2.01
    split = {QStringLiteral("1.004"), QStringLiteral("1.004"), {}, {}};
    EXPECT_EQ(split.received().toText(), QStringLiteral("2"));
    split = {QStringLiteral("12abc"), {}, {}, {}};
    EXPECT_EQ(split.received().toText(), QStringLiteral("12"));
    split = {};
    EXPECT_EQ(split.received().toText(), QStringLiteral("0"));
    EXPECT_FALSE(split.locksReceived());
}
