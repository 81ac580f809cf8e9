#pragma once

#include "data/Databases.h"
#include "orders/OrderRecord.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

// A company with a customer, a shirt of 2 tags per piece and two jobs, and an order of two
// shirts lines (3 jobs), paid in part, as the order form hands it to the save.
namespace orders_test {

inline QStringList garment(const QString &qty, const QString &item, const QString &basic,
                           const QString &tags, const QString &lineId)
{
    return {qty,
            item,
            QStringLiteral("Shirt"),
            QStringLiteral("Blue"),
            QStringLiteral("Torn"),
            basic,
            QStringLiteral("10"),
            QStringLiteral("35.4"),
            QStringLiteral("318.6"),
            tags,
            lineId};
}

inline QStringList job(const QString &qty, const QString &jobId, const QString &name,
                       const QString &lineId)
{
    QStringList j{qty,
                  QStringLiteral("1"),
                  QStringLiteral("Shirt"),
                  QStringLiteral("Blue"),
                  QStringLiteral("Torn"),
                  jobId,
                  name,
                  qty,
                  QStringLiteral("150"),
                  QStringLiteral("300"),
                  QStringLiteral("354.00"),
                  QStringLiteral("10.00"),
                  QStringLiteral("35.40"),
                  QStringLiteral("318.60"),
                  QStringLiteral("2"),
                  lineId};
    j << QStringLiteral("10") << QStringLiteral("30") << QStringLiteral("270")
      << QStringLiteral("48.6") << QStringLiteral("318.6") << QStringLiteral("9")
      << QStringLiteral("24.3") << QStringLiteral("9") << QStringLiteral("24.3")
      << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
    return j;
}

class OrderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                            "(1, 'ABC TRADERS', 0, 'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                            "VALUES (1, 'Shirt', 'SH', 2)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, OT3) VALUES "
                            "(1, 'Dry Clean', 'DC', '998712'), (2, 'Press', 'PR', NULL)"));
    }
    void exec(const QString &sql, const db::Params &p = {}) { db().execute(sql, p); }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return db().scalar(sql, p); }
    db::Database &db() { return data::CompanyDb(); }

    orders::OrderRecord order(const QString &vchNo = QStringLiteral("12"))
    {
        orders::OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = QDate(2024, 3, 10);
        o.seriesId = 1;
        o.seriesName = QStringLiteral("A");
        o.vchNo = vchNo;
        o.accountId = 1;
        o.accountName = QStringLiteral("Abc Traders"); // as typed; the bill takes the master's
        o.deliveryDate = QDate(2024, 3, 12);
        o.deliveryModeName = QStringLiteral("N.A.");
        o.garmentLines = {garment(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("354"),
                                  QStringLiteral("2"), QStringLiteral("7")),
                          garment(QStringLiteral("1.5"), QStringLiteral("1"), QStringLiteral("100"),
                                  QStringLiteral("1"), QStringLiteral("8"))};
        o.jobLines = {job(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Dry Clean"),
                          QStringLiteral("7")),
                      job(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Press"),
                          QStringLiteral("7")),
                      job(QStringLiteral("1.5"), QStringLiteral("1"), QStringLiteral("Dry Clean"),
                          QStringLiteral("8"))};
        o.totalQty = QStringLiteral("3.5");
        o.totalTags = QStringLiteral("5.5");
        o.total1 = QStringLiteral("637.2");
        o.discountPercent = QStringLiteral("0");
        o.discount = QStringLiteral("0");
        o.taxAmount = QStringLiteral("0");
        o.netAmount = QStringLiteral("637.2");
        o.advance = QStringLiteral("100");
        o.totalAmount = QStringLiteral("537.2");
        o.cashAmt = QStringLiteral("60");
        o.cardAmt = QStringLiteral("40");
        o.walletAmt = QStringLiteral("0");
        o.chequeAmt = QStringLiteral("0");
        o.cardTransactionNo = QStringLiteral("TX-1");
        o.chequeDate = QDate(2024, 3, 10);
        o.refNo = QStringLiteral("R/9");
        o.narration = QStringLiteral("Zoë's saree — handle with care 🙂");
        o.photos = {{QStringLiteral("front"), QStringLiteral("/photos/a.jpg")}};
        return o;
    }

    test::TestApp app;
};

} // namespace orders_test
