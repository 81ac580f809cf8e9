#include "orders/OrderLookups.h"
#include "data/Databases.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace orders;
using data::Money;

namespace {

class OrderLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) VALUES "
                            "(4, 'Gold', 10)"));
        exec(QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName, Remarks, Mobile1, CategoryID, Address) "
            "VALUES (1, 'ABC TRADERS', 'Pays late', '98450', 4, 'MG Road'), "
            "(2, 'Asha', NULL, NULL, 0, NULL), (3, 'O''Neil 100%', '', '', 0, ''), "
            "(4, 'Zoë', '', '', 0, 'Café Lane')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 1), (2, 'SH', 'XX', 2), (3, 'Saree', 'SR', NULL)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) VALUES "
                            "(1, 'Dry Clean', 'DC', 9, 9, 0), (2, 'Press', 'PR', 9, 9, 1), "
                            "(3, 'Starch', NULL, 6, 6, 0)"));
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
    const auto abc = findCustomerByName(db(), QStringLiteral("abc traders"));
    ASSERT_TRUE(abc.has_value());
    EXPECT_EQ(abc->name, QStringLiteral("ABC TRADERS"));
    EXPECT_EQ(abc->mobile, QStringLiteral("98450"));
    EXPECT_FALSE(findCustomerByName(db(), QStringLiteral("abc")).has_value());
    EXPECT_FALSE(findCustomerByName(db(), QStringLiteral("abc traders ")).has_value());
    // Quotes and "%" are only text.
    EXPECT_EQ(findCustomerByName(db(), QStringLiteral("o'neil 100%"))->id, 3);

    const auto category = categoryDiscount(db(), abc->categoryId);
    ASSERT_TRUE(category.has_value());
    EXPECT_EQ(category->rate, Money(10));
    EXPECT_EQ(category->name, QStringLiteral("Gold"));
    EXPECT_FALSE(categoryDiscount(db(), 0).has_value());

    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QString()).size(), 4);
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("a")),
              (QVector<qint64>{1, 2}));
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("O'Neil 100%")),
              QVector<qint64>{3});
    EXPECT_TRUE(
        searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("%")).isEmpty());
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("Address"), QStringLiteral("Café")),
              QVector<qint64>{4});
    EXPECT_EQ(searchCustomers(db(), QStringLiteral("AccountName"), QStringLiteral("*trad")),
              QVector<qint64>{1});
    // A column outside the list is never searched.
    EXPECT_TRUE(searchCustomers(db(), QStringLiteral("1=1 OR AccountName"), QString()).isEmpty());
    const QVector<QStringList> rows = customerRows(db(), {2, 1});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (QStringList{"2", "Asha", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows.at(1).at(2), QStringLiteral("MG Road"));

    // Quick creation: the name as typed, the next id, no category; an empty name nothing.
    const qint64 id = createQuickCustomer(db(), QStringLiteral("mohan lal"), QStringLiteral("9"));
    EXPECT_EQ(id, 5);
    const auto created = customerById(db(), id);
    EXPECT_EQ(created->name, QStringLiteral("mohan lal"));
    EXPECT_EQ(created->mobile, QStringLiteral("9"));
    EXPECT_EQ(created->categoryId, 0);
    EXPECT_EQ(createQuickCustomer(db(), QStringLiteral("   "), QString()), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toInt(), 5);
    updateCustomerMobile(db(), id, QStringLiteral("98 '#"));
    EXPECT_EQ(customerById(db(), id)->mobile, QStringLiteral("98 '#"));
}

TEST_F(OrderLookups, BalanceAndEarlierOrdersLines)
{
    EXPECT_EQ(balanceLine(Money()), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    EXPECT_EQ(balanceLine(Money::fromText(u"-1234.5")),
              QStringLiteral("(Bal. = Rs. 1,234.50 Cr.)"));
    EXPECT_EQ(earlierOrdersLine(db(), 2), QStringLiteral("No. of Orders already done = 0"));
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, AccountID, TransactionType, TotalAmount) "
                        "VALUES (1, 1, 'Order Form', 100.1), (2, 1, 'Order Form', 0.2), "
                        "(3, 1, 'My Order', 50)"));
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
    EXPECT_EQ(searchItems(db(), QStringLiteral("ItemShortName"), QStringLiteral("s")),
              (QVector<qint64>{3, 1}));
    EXPECT_EQ(searchItems(db(), QStringLiteral("ItemName"), QStringLiteral("s")),
              (QVector<qint64>{3, 2, 1}));
    EXPECT_EQ(itemRows(db(), {3}).at(0), (QStringList{"3", "Saree", "SR", ""}));

    EXPECT_EQ(findJobByShortName(db(), QStringLiteral("dc"))->name, QStringLiteral("Dry Clean"));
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
    const QVector<QStringList> all = jobPickList(db(), 1, false);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0), (QStringList{"1", "Dry Clean", "DC", "150.00"}));
    EXPECT_EQ(all.at(2), (QStringList{"3", "Starch", "", "0.00"}));
}

TEST_F(OrderLookups, TransactionIdsAreNeverReusedAndPhotosRoundTrip)
{
    exec(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionID) VALUES (1, 40)"));
    const qint64 first = nextTransactionId(db());
    EXPECT_GE(first, 41);
    // A second window asking before the first saved gets another id.
    EXPECT_EQ(nextTransactionId(db()), first + 1);
    exec(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID) VALUES (2, 500)"));
    EXPECT_EQ(nextTransactionId(db()), 501);

    const QList<Photo> photos{{QStringLiteral("Stain"), QStringLiteral("/tmp/बैकअप/a.png")},
                              {QStringLiteral("Tear 'x'"), QString()}};
    writePhotos(db(), 9, QStringLiteral("A-1"), QStringLiteral("Zoë"), QDate(2024, 4, 5), photos);
    EXPECT_EQ(readPhotos(db(), 9), photos);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT OT4 FROM BillSundryTransaction1 LIMIT 1")),
              QStringLiteral("05-04-2024"));
    writePhotos(db(), 9, QStringLiteral("A-1"), QStringLiteral("Zoë"), QDate(2024, 4, 5), {});
    EXPECT_TRUE(readPhotos(db(), 9).isEmpty());
}
