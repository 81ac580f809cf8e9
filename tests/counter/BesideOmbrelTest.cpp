// Lorvane at the counter and Ombrel started from it, two programs on one company file, as the
// clerk works them: signed in (the day's copy taken), Ombrel opened on the company and closed
// again, then booking goes on. Ombrel, opened again, sees every document saved, and so does
// the file read afresh once both have closed. The test runs itself as Ombrel.
#include "CounterFixture.h"

#include "companies/DailyBackup.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/ReportsHandOver.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryStore.h"
#include "gstreturns/HandOver.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "receipts/QuickReceiptStore.h"
#include "support/AppFixture.h"
#include "support/SelfProcess.h"

using data::Money;

namespace {

const QString OmbrelAppVariable = QStringLiteral("LORVANE_OMBREL_APP");

// The documents a program sees in the company file, and the one option changed.
QString documentsOf(db::Database &company)
{
    QStringList seen;
    for (const char *type : {"Order Form", "Sale", "Receipt"})
        seen << QString::fromLatin1(type) + QLatin1Char('=') +
                    company
                        .scalar(QStringLiteral("SELECT group_concat(VchNo, ' ') FROM (SELECT VchNo "
                                               "FROM Voucher WHERE TransactionType = ? ORDER BY "
                                               "VoucherID)"),
                                {QLatin1String(type)})
                        .toString();
    seen << QStringLiteral("days=%1").arg(data::loadShopOptions(company).DaysToDelivery);
    return seen.join(QStringLiteral(", "));
}

class BesideOmbrel : public test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                            "(1, 'Asha Rao', 0, 'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Shirt', "
                            "1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName) VALUES (1, 'Dry Clean')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
        day = db().scalar(QStringLiteral("SELECT StartDate FROM FinancialYear")).toDate();
        // Ombrel opens only a company of the company list.
        data::openCompanyList();
        data::CompanyListDb().execute(
            QStringLiteral("INSERT INTO Company (CompanyName, Path) VALUES ('Lotus', ?)"),
            {company});
    }

    // Two shirts dry cleaned at 150.
    qint64 book(const QString &number)
    {
        const orders::OrderRecord o =
            twoShirtsOrder(day, number, QStringLiteral("Asha Rao"), QStringLiteral("Dry Clean"));
        return orders::saveOrder(db(), test::FullRights, orders::discountBeforeTaxPolicy(), o)
            .voucherId;
    }

    // "Ombrel" pressed: the hand-over written, Ombrel opened on the company and closed again;
    // what it saw.
    QString runOmbrel()
    {
        data::writeReportsHandOver(company);
        test::SelfProcess ombrel(QStringLiteral("OmbrelBesideLorvane.Run"),
                                 {{OmbrelAppVariable, app.folder()}});
        const QString seen = ombrel.waitFor(QStringLiteral("documents"));
        ombrel.finish();
        return seen;
    }

    QDate day;
};

} // namespace

// Ombrel: opens the company handed over, says what it sees, reads on a connection of its own
// as its searches do, and ends.
TEST(OmbrelBesideLorvane, Run)
{
    const QString folder = qEnvironmentVariable(qPrintable(OmbrelAppVariable));
    if (folder.isEmpty())
        GTEST_SKIP() << "run by BesideOmbrel.EverySaveAfterTheDaysCopyAndOmbrelReachesTheFile";
    platform::setAppFolder(folder);
    ASSERT_TRUE(gstreturns::takeHandOver().opened);
    test::SelfProcess::say(QStringLiteral("documents"), documentsOf(data::CompanyDb()));
    data::CompanyDb().openAnother()->scalar(QStringLiteral("SELECT COUNT(*) FROM VAT"));
    data::CloseAllDatabases();
}

TEST_F(BesideOmbrel, EverySaveAfterTheDaysCopyAndOmbrelReachesTheFile)
{
    book(QStringLiteral("1"));
    // Signed in: the day's copy is taken on connections of its own beside the company's.
    ASSERT_EQ(companies::runDailyBackup(QStringLiteral("Lotus"), company,
                                        app.path(QStringLiteral("Backups")), day, {})
                  .kind,
              companies::DailyBackupResult::Kind::Taken);
    EXPECT_EQ(runOmbrel(), documentsOf(db()));

    // Booking goes on: two orders, a delivery, a receipt and changed options.
    const qint64 second = book(QStringLiteral("2"));
    book(QStringLiteral("3"));
    delivery::DeliveryInput handed;
    handed.orderId = second;
    handed.details.date = day;
    handed.details.deliveredTo = QStringLiteral("Asha");
    handed.lines = {{db().scalar(QStringLiteral("SELECT TransactionID FROM \"Transaction\" "
                                                "WHERE VoucherID = ?"),
                                 {second})
                         .toLongLong(),
                     QStringLiteral("2")}};
    delivery::DeliveryStore(db()).save(test::FullRights, handed);
    receipts::QuickReceipt paid;
    paid.number = QStringLiteral("5");
    paid.date = day;
    paid.accountId = 1;
    paid.amount = Money(100);
    receipts::saveQuickReceipt(db(), test::FullRights, paid);
    data::ShopOptions options = data::loadShopOptions(db());
    options.DaysToDelivery = 4;
    data::saveShopOptions(db(), options);
    const QString saved = documentsOf(db());
    EXPECT_EQ(saved, QStringLiteral("Order Form=1 2 3, Sale=2, Receipt=5, days=4"));

    EXPECT_EQ(runOmbrel(), saved);
    data::CloseAllDatabases();
    auto afresh =
        db::Database::open(data::companyDatabaseFile(), platform::Settings::companyPassword());
    EXPECT_EQ(afresh->quickCheck(), QStringLiteral("ok"));
    EXPECT_EQ(documentsOf(*afresh), saved);
}
