/*
 * Checks how many pieces of an item are pending or delivered, by order book and by date. SetUp
 * stores order lines for two items; one test compares the functions with figures worked out by
 * hand, the next compares them with each other over many date ranges, and the last closes the
 * database to reach the error path. Book 1 counts 'Order Form' lines, 2 'My Order' lines and 3
 * both.
 */
#include "data/ItemQuantities.h"
#include "data/Databases.h"
#include "data/TestDates.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

class ItemQuantitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        // Shirts (item 1): booked in March with 2 of 5 delivered since, a fully delivered
        // order, an order of the morning of 20 April, a second-book order, and two lines
        // whose counts are Null. One tie (item 2).
        line(1, "Order Form", "2024-03-10", 5, 2);
        line(1, "Order Form", "2024-04-05", 3, 3);
        // As text this sorts after '2024-04-20', so a plain text comparison would drop it from its
        // own day.
        line(1, "Order Form", "2024-04-20 09:30:00", 4, 0);
        line(1, "My Order", "2024-04-10", 2, 1);
        line(1, "Order Form", "2024-04-25", QVariant(), 0);
        // Qty 2 with a Null delivered count adds nothing, rather than 2 pending: April's expected
        // 4 comes from the line of 20 April alone.
        line(1, "Order Form", "2024-04-25", 2, QVariant());
        line(2, "Order Form", "2024-04-01", 1, 0);
    }
    // The delivered count goes into ON15. An empty QVariant is stored as Null.
    void line(qint64 item, const char *type, const char *date, const QVariant &qty,
              const QVariant &delivered)
    {
        CompanyDb().execute(
            QStringLiteral("INSERT INTO [Transaction] (ItemID, TransactionType, "
                           "Date, Qty, ON15) VALUES (?, ?, ?, ?, ?)"),
            {item, QString::fromLatin1(type), QString::fromLatin1(date), qty, delivered});
    }
    test::TestApp app;
};

} // namespace

TEST_F(ItemQuantitiesTest, PendingAndDeliveredByBookAndPeriod)
{
    const QDate first = day(4, 1), last = day(4, 30);
    const struct
    {
        const char *what;
        // Filled while the table is built, so all the calls have run before the loop starts.
        std::optional<double> got;
        // For book 1 at the end of April: 5 - 2 = 3 from March, 3 - 3 = 0 and 4 - 0 = 4 make 7.
        // Book 3 adds 2 - 1 = 1 and gives 8.
        double expected;
    } cases[] = {
        {"pending before the period", ItemPendingQtyBefore(1, first, 1), 3},
        {"pending of the period's orders", ItemPendingQtyBetween(1, first, last, 1), 4},
        {"delivered of the period's orders", ItemDeliveredQtyBetween(1, first, last, 1), 3},
        {"pending at the end", ItemPendingQtyUpTo(1, last, 1), 7},
        {"up to a day includes its later hours", ItemPendingQtyUpTo(1, day(4, 20), 1), 7},
        {"before a day excludes it", ItemPendingQtyBefore(1, day(4, 20), 1), 3},
        {"delivered counts by the order's date",
         ItemDeliveredQtyBetween(1, day(3, 1), day(3, 31), 1), 2},
        {"second book pending", ItemPendingQtyBetween(1, first, last, 2), 1},
        {"second book delivered", ItemDeliveredQtyBetween(1, first, last, 2), 1},
        {"second book before", ItemPendingQtyBefore(1, first, 2), 0},
        {"both books pending", ItemPendingQtyBetween(1, first, last, 3), 5},
        {"both books delivered", ItemDeliveredQtyBetween(1, first, last, 3), 4},
        {"both books at the end", ItemPendingQtyUpTo(1, last, 3), 8},
        {"book 0 is the standard book", ItemPendingQtyBetween(1, first, last, 0), 4},
        {"book 4 is the standard book", ItemPendingQtyUpTo(1, last, 4), 7},
        {"another item", ItemPendingQtyUpTo(2, last, 1), 1},
        {"an item without lines", ItemPendingQtyUpTo(3, last, 3), 0},
        {"an item without lines, delivered", ItemDeliveredQtyBetween(3, first, last, 3), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.got.has_value());
        EXPECT_DOUBLE_EQ(*c.got, c.expected);
    }
}

TEST_F(ItemQuantitiesTest, PendingBeforePlusPendingOfThePeriodIsPendingAtItsEnd)
{
    // Order dates and days beside them, where an order could be counted twice or lost. For book 1
    // from 10 March to 20 April the sum is 0 + 7 = 7.
    const QList<QDate> days{day(3, 1),  day(3, 10), day(3, 11), day(4, 5),
                            day(4, 20), day(4, 21), day(5, 1)};
    for (int book : {1, 2, 3})
        for (const QDate &first : days)
            for (const QDate &last : days) {
                // The sum does not hold for a range that runs backwards: before 1 May gives 7, up
                // to 1 March gives 0.
                if (last < first)
                    continue;
                SCOPED_TRACE(QStringLiteral("book %1, %2..%3")
                                 .arg(book)
                                 .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate))
                                 .toStdString());
                EXPECT_DOUBLE_EQ(*ItemPendingQtyBefore(1, first, book) +
                                     *ItemPendingQtyBetween(1, first, last, book),
                                 *ItemPendingQtyUpTo(1, last, book));
            }
}

TEST_F(ItemQuantitiesTest, AnErrorShowsTheBoxAndGivesNoValue)
{
    test::DialogScript dialogs;
    CloseCompanyDatabase();
    // No value, not 0, so a caller can tell a failure from an item without lines.
    EXPECT_FALSE(ItemPendingQtyUpTo(1, day(4, 30), 1).has_value());
    ASSERT_EQ(dialogs.count(), 1);
    // Compares just the start, leaving the error's number and wording open.
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
}
