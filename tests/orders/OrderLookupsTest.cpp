/*
 * Checks the lookups behind order entry against a small company built in SetUp: finding customers,
 * items, jobs and rates, giving out transaction ids, keeping photos and placing jobs in grid rows.
 * The expected ids, amounts and sort orders come from those seeded rows, so a change to one of
 * them can shift expectations in several tests. Tests add what else they need through exec(),
 * which writes to the same company database the lookups are given. The placement tests join the
 * pieces: a typed name finds the job, the item's card gives the rate, and the row's amounts
 * follow.
 */
#include "orders/OrderLookups.h"
#include "data/Databases.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace orders;
using data::Money;

namespace {

// GoogleTest builds a new fixture object for each test, so rows added or customers created in one
// test must not be counted on in another.
class OrderLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The company comes first, because exec() and db() both work on the company database.
        app.createCompany();
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) VALUES "
                            "(4, 'Gold', 10)"));
        // The four names serve different cases: mixed case, NULL columns, a quote with a percent
        // sign, and letters outside ASCII. Only account 1 has a category.
        exec(QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName, Remarks, Mobile1, CategoryID, Address) "
            "VALUES (1, 'ABC TRADERS', 'Pays late', '98450', 4, 'MG Road'), "
            "(2, 'Asha', NULL, NULL, 0, NULL), (3, 'O''Neil 100%', '', '', 0, ''), "
            "(4, 'Zoë', '', '', 0, 'Café Lane')"));
        // Item 2 is named like item 1's short name, which lets a search for "sh" show which of the
        // two columns wins. Saree has no tag count and gets no job rates below.
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 1), (2, 'SH', 'XX', 2), (3, 'Saree', 'SR', NULL)"));
        // Dry Clean's 9 and 9 make 18 % tax, and Press adds 1 % more through ON4. Starch has no
        // short name and is missing from the rates below, so it stands for a job that the item's
        // card lacks.
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) VALUES "
                            "(1, 'Dry Clean', 'DC', 9, 9, 0), (2, 'Press', 'PR', 9, 9, 1), "
                            "(3, 'Starch', NULL, 6, 6, 0)"));
        // Press has three decimals on purpose: it shows where a rate is kept exact (12.345) and
        // where it is rounded to the paisa (12.35).
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Dry Clean', 150, 'Y'), "
                            "(2, 1, 2, 'Press', 12.345, 'N')"));
    }
    void exec(const QString &sql, const db::Params &p = {}) { data::CompanyDb().execute(sql, p); }
    db::Database &db() { return data::CompanyDb(); }
    test::TestApp app;
};

} // namespace

TEST_F(OrderLookups, CustomersByNameSearchAndCreation)
{
    const QVector<qint64> named = customersNamed(db(), QStringLiteral("abc traders"));
    ASSERT_EQ(named.size(), 1);
    const auto abc = customerById(db(), named.first());
    ASSERT_TRUE(abc.has_value());
    EXPECT_EQ(abc->name, QStringLiteral("ABC TRADERS"));
    EXPECT_EQ(abc->mobile, QStringLiteral("98450"));
    // Part of a name is no match here, although case is ignored; searchCustomers is the one that
    // takes beginnings.
    EXPECT_TRUE(customersNamed(db(), QStringLiteral("abc")).isEmpty());
    // Blanks at the ends are no part of a name.
    EXPECT_EQ(customersNamed(db(), QStringLiteral(" abc traders ")), QVector<qint64>{1});
    // Quotes and "%" are only text.
    EXPECT_EQ(customersNamed(db(), QStringLiteral("o'neil 100%")), QVector<qint64>{3});

    const auto category = categoryDiscount(db(), abc->categoryId);
    ASSERT_TRUE(category.has_value());
    EXPECT_EQ(category->rate, Money(10));
    EXPECT_EQ(category->name, QStringLiteral("Gold"));
    EXPECT_FALSE(categoryDiscount(db(), 0).has_value());

    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QString()).size(), 4);
    // Plain text matches the beginning of the column whatever its case: "a" finds ABC TRADERS and
    // Asha.
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("a")),
              (QVector<qint64>{1, 2}));
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("O'Neil 100%")),
              QVector<qint64>{3});
    // Taken as a wildcard, "%" would return all four customers. As plain text it finds none, since
    // O'Neil 100% has it at the end and not at the start.
    EXPECT_TRUE(
        searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("%")).isEmpty());
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("Address"), QStringLiteral("Café")),
              QVector<qint64>{4});
    // A leading "*" lifts the tie to the beginning, so "trad" is found inside ABC TRADERS.
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("*trad")),
              QVector<qint64>{1});
    // A column outside the list is never searched.
    EXPECT_TRUE(searchCustomers(db(), QStringLiteral("1=1 OR AccountName"), QString()).isEmpty());
    // The rows follow the order of the ids asked for, not that of the table, and NULL columns come
    // back as empty text.
    const QVector<QStringList> rows = customerRows(db(), {2, 1});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (QStringList{"2", "Asha", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows.at(1).at(2), QStringLiteral("MG Road"));

    // Quick creation: the name as typed without blanks at its ends, the next id, no category;
    // an empty name nothing.
    const qint64 id = createQuickCustomer(db(), test::FullRights, QStringLiteral("  mohan lal "),
                                          QStringLiteral("9"));
    EXPECT_EQ(id, 5);
    const auto created = customerById(db(), id);
    EXPECT_EQ(created->name, QStringLiteral("mohan lal"));
    EXPECT_EQ(created->mobile, QStringLiteral("9"));
    EXPECT_EQ(created->categoryId, 0);
    // A name of blanks is empty once trimmed: the result is 0 and the count below stays at 5, the
    // four seeded customers and the one just created.
    EXPECT_EQ(createQuickCustomer(db(), test::FullRights, QStringLiteral("   "), QString()), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toInt(), 5);
    updateCustomerMobile(db(), test::FullRights, id, QStringLiteral("98 '#"));
    EXPECT_EQ(customerById(db(), id)->mobile, QStringLiteral("98 '#"));
}

TEST_F(OrderLookups, BalanceAndEarlierOrdersLines)
{
    // A zero balance reads as debit. A negative one turns to credit and loses its sign.
    EXPECT_EQ(balanceLine(Money()), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    EXPECT_EQ(balanceLine(Money::fromText(u"-1234.5")),
              QStringLiteral("(Bal. = Rs. 1,234.50 Cr.)"));
    EXPECT_EQ(earlierOrdersLine(db(), 2), QStringLiteral("No. of Orders already done = 0"));
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, AccountID, TransactionType, TotalAmount) "
                        "VALUES (1, 1, 'Order Form', 100.1), (2, 1, 'Order Form', 0.2), "
                        "(3, 1, 'My Order', 50)"));
    // The two order forms make 100.1 + 0.2 = 100.30; the "My Order" voucher of 50 is neither
    // counted nor added. With no earlier orders, as for customer 2 above, the total is left out of
    // the text.
    EXPECT_EQ(earlierOrdersLine(db(), 1),
              QStringLiteral("No. of Orders already done = 2 : Total Value = 100.30"));
}

TEST_F(OrderLookups, ItemsJobsAndRates)
{
    // The short name comes first: "sh" is Shirt's short name and the other item's name.
    EXPECT_EQ(findItem(db(), QStringLiteral("sh"))->id, 1);
    EXPECT_EQ(findItem(db(), QStringLiteral("saree"))->name, QStringLiteral("Saree"));
    EXPECT_FALSE(findItem(db(), QString()).has_value());
    EXPECT_EQ(searchItems(db(), QStringLiteral("Both"), QStringLiteral("s")),
              (QVector<qint64>{3, 2, 1}));
    // The result is sorted by item name even when the short name is searched: Saree (SR) comes
    // before Shirt (SH), though SH sorts before SR.
    EXPECT_EQ(searchItems(db(), QStringLiteral("ItemShortName"), QStringLiteral("s")),
              (QVector<qint64>{3, 1}));
    EXPECT_EQ(searchItems(db(), QStringLiteral("ItemName"), QStringLiteral("s")),
              (QVector<qint64>{3, 2, 1}));
    EXPECT_EQ(itemRows(db(), {3}).at(0), (QStringList{"3", "Saree", "SR", ""}));

    EXPECT_EQ(findJobByShortName(db(), QStringLiteral("dc"))->name, QStringLiteral("Dry Clean"));
    // Unlike a customer's name, a job's short name is compared with its blanks, so "dc " finds
    // nothing.
    EXPECT_FALSE(findJobByShortName(db(), QStringLiteral("dc ")).has_value());
    EXPECT_EQ(findJobByName(db(), QStringLiteral("PRESS"))->rates.additional, Money(1));
    EXPECT_EQ(jobRate(db(), 1, 2)->toText(), QStringLiteral("12.345"));
    EXPECT_FALSE(jobRate(db(), 3, 2).has_value());

    const auto standard = defaultJob(db(), 1);
    ASSERT_TRUE(standard.has_value());
    EXPECT_EQ(standard->job.id, 1);
    EXPECT_EQ(standard->rate, Money(150));
    EXPECT_FALSE(defaultJob(db(), 3).has_value());

    // The pick list: the item's card only, or every job with 0.00 where the card has none.
    EXPECT_EQ(jobPickList(db(), 1, true), (QVector<QStringList>{{"1", "Dry Clean", "", "150.00"},
                                                                {"2", "Press", "", "12.35"}}));
    // With every job listed, the third column carries the short name, which the card's own list
    // above leaves empty.
    const QVector<QStringList> all = jobPickList(db(), 1, false);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0), (QStringList{"1", "Dry Clean", "DC", "150.00"}));
    EXPECT_EQ(all.at(2), (QStringList{"3", "Starch", "", "0.00"}));
}

TEST_F(OrderLookups, TransactionIdsAreNeverReusedAndPhotosRoundTrip)
{
    exec(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionID) VALUES (1, 40)"));
    const qint64 first = nextTransactionId(db());
    // The seeded 40 sets only a lower bound, so the test asks for at least 41 and not for an exact
    // number.
    EXPECT_GE(first, 41);
    // A second window asking before the first saved gets another id.
    EXPECT_EQ(nextTransactionId(db()), first + 1);
    exec(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID) VALUES (2, 500)"));
    // Details counts as well as Transaction: an id of 500 stored there moves the next one past it.
    EXPECT_EQ(nextTransactionId(db()), 501);

    const QList<Photo> photos{{QStringLiteral("Stain"), QStringLiteral("/tmp/बैकअप/a.png")},
                              {QStringLiteral("Tear 'x'"), QString()}};
    writePhotos(db(), 9, QStringLiteral("A-1"), QStringLiteral("Zoë"), QDate(2024, 4, 5), photos);
    EXPECT_EQ(readPhotos(db(), 9), photos);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT OT4 FROM BillSundryTransaction1 LIMIT 1")),
              QStringLiteral("05-04-2024"));
    // Writing replaces the voucher's photos instead of adding to them, so an empty list clears
    // them.
    writePhotos(db(), 9, QStringLiteral("A-1"), QStringLiteral("Zoë"), QDate(2024, 4, 5), {});
    EXPECT_TRUE(readPhotos(db(), 9).isEmpty());
}

TEST_F(OrderLookups, JobsPlacedByNameOrFromThePickList)
{
    QList<JobRow> rows(3, emptyJobRow());
    rows[0][ColJob] = QStringLiteral("dc");
    // Two pieces at the card's 150 make 300, and 18 % exclusive tax adds 54, which gives the net
    // 354 below. The typed short name is replaced by the job's full name.
    JobPlacement p = placeTypedJob(db(), rows, 0, 1, Money(2), TaxMode::Exclusive);
    EXPECT_EQ(p.result, JobPlacement::Placed);
    EXPECT_EQ(rows[0][ColJob], QStringLiteral("Dry Clean"));
    EXPECT_EQ(rows[0][ColRate], QStringLiteral("150"));
    EXPECT_EQ(rows[0][ColNetAmount], QStringLiteral("354"));

    // The short name again, in another row: refused, naming the row that holds it.
    rows[2][ColJob] = QStringLiteral("DC");
    p = placeTypedJob(db(), rows, 2, 1, Money(2), TaxMode::Exclusive);
    EXPECT_EQ(p.result, JobPlacement::Duplicate);
    EXPECT_EQ(p.duplicateRow, 0);
    // A refused row keeps the text as typed, so the clerk can correct it.
    EXPECT_EQ(rows[2][ColJob], QStringLiteral("DC"));
    // The full name places it a second time.
    rows[2][ColJob] = QStringLiteral("dry clean");
    EXPECT_EQ(placeTypedJob(db(), rows, 2, 1, Money(2), TaxMode::Exclusive).result,
              JobPlacement::Placed);

    // A job the item's card lacks: rate and amounts 0.
    rows[1][ColJob] = QStringLiteral("starch");
    placeTypedJob(db(), rows, 1, 1, Money(1), TaxMode::Exclusive);
    EXPECT_EQ(rows[1][ColId], QStringLiteral("3"));
    EXPECT_EQ(rows[1][ColNetAmount], QStringLiteral("0"));

    // Text that names no job keeps what was typed and takes quantity x rate as its value.
    JobRow unknown = emptyJobRow();
    unknown[ColJob] = QStringLiteral("wash'n fold");
    unknown[ColQty] = QStringLiteral("2");
    unknown[ColRate] = QStringLiteral("7.5");
    QList<JobRow> one{unknown};
    EXPECT_EQ(placeTypedJob(db(), one, 0, 1, Money(2), TaxMode::Exclusive).result,
              JobPlacement::NotFound);
    EXPECT_EQ(one[0][ColJob], QStringLiteral("wash'n fold"));
    EXPECT_EQ(one[0][ColValue], QStringLiteral("15"));

    // The pick list: Press at the card's 12.35 for two pieces; again: refused.
    QList<JobRow> grid(2, emptyJobRow());
    const QStringList press = jobPickList(db(), 1, true).at(1);
    // The rate is the list's rounded text, not the card's exact figure: 2 x 12.35 = 24.70, where
    // 12.345 would give 24.69. The additional 1 % of that is 0.247, kept as 0.25.
    p = placePickedJob(db(), grid, 0, press, Money(2), TaxMode::Exclusive);
    EXPECT_EQ(p.result, JobPlacement::Placed);
    EXPECT_EQ(grid[0][ColRate], QStringLiteral("12.35"));
    EXPECT_EQ(grid[0][ColValue], QStringLiteral("24.7"));
    EXPECT_EQ(grid[0][ColAdditionalTaxAmount], QStringLiteral("0.25"));
    p = placePickedJob(db(), grid, 1, press, Money(2), TaxMode::Exclusive);
    EXPECT_EQ(p.result, JobPlacement::Duplicate);
    EXPECT_EQ(p.jobName, QStringLiteral("Press"));
    EXPECT_EQ(p.duplicateRow, 0);

    // Only Dry Clean is marked 'Y' on the shirt's card, so one row comes back; Saree has no card
    // and gets none.
    EXPECT_EQ(defaultJobRows(db(), 1, Money(2), TaxMode::Exclusive).size(), 1);
    EXPECT_TRUE(defaultJobRows(db(), 3, Money(2), TaxMode::Exclusive).isEmpty());
}
