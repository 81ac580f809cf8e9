/*
 * Builds the test data for order saving: a company database seeded with master rows, and an
 * in-memory order that refers to them. SetUp inserts the masters through exec, and order() then
 * assembles a record from the garment and job builders, using the same ids. Nothing here saves the
 * order; a test passes the record on itself and can read the result back with scalar. Changing an
 * id on one side means changing it on the other.
 */
#pragma once

#include "data/Databases.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderRecord.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

// A company with a customer, a shirt of 2 tags per piece, two jobs and the series A, and an
// order of two shirts lines (3 jobs), paid in part, as an order form hands it to the save.
namespace orders_test {

using data::Money;

inline Money money(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// A shirts line of the given pieces, amount and tags, 10 % off (35.4 of 354).
inline orders::GarmentLine garment(const char *qty, qint64 item, const char *basic,
                                   const char *tags, qint64 lineId)
{
    orders::GarmentLine g;
    g.qty = money(qty);
    g.itemId = item;
    g.itemName = QStringLiteral("Shirt");
    g.colour = QStringLiteral("Blue");
    g.remarks = QStringLiteral("Torn");
    g.basicAmount = money(basic);
    // Discount and subtotal are constants that fit a basic amount of 354: 354 - 35.4 = 318.6. They
    // do not follow the arguments, so a line built with 100 carries the same two figures.
    g.discountRate = money("10");
    g.discountAmt = money("35.4");
    g.subtotal = money("318.6");
    g.noOfTags = money(tags);
    g.transactionId = lineId;
    return g;
}

// A job at 150 a piece, 10 % off before 9 % + 9 % GST.
inline orders::JobLine job(const char *qty, qint64 jobId, const char *name)
{
    orders::JobLine j;
    j.jobId = jobId;
    j.jobName = QLatin1String(name);
    j.qty = money(qty);
    j.rate = money("150");
    // The amounts are worked for 2 pieces: 2 x 150 = 300, less 30 is 270, 9 % of that is 24.3
    // twice, so tax is 48.6 and net 318.6. Another qty leaves them unchanged.
    j.value = money("300");
    j.discountPercent = money("10");
    j.discount = money("30");
    j.taxable = money("270");
    j.tax = money("48.6");
    j.netAmount = money("318.6");
    j.sgstPercent = money("9");
    j.sgstAmount = money("24.3");
    j.cgstPercent = money("9");
    j.cgstAmount = money("24.3");
    return j;
}

class OrderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the inserts below run against the company database.
        app.createCompany();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                            "(1, 'ABC TRADERS', 0, 'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                            "VALUES (1, 'Shirt', 'SH', 2)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, OT3) VALUES "
                            "(1, 'Dry Clean', 'DC', '998712'), (2, 'Press', 'PR', NULL)"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
    }
    void exec(const QString &sql, const db::Params &p = {}) { db().execute(sql, p); }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return db().scalar(sql, p); }
    db::Database &db() { return data::CompanyDb(); }
    static const orders::OrderFormPolicy &policy() { return orders::discountBeforeTaxPolicy(); }

    // Each call returns a fresh record, differing only in vchNo; the line ids 7 and 8 repeat.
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
        o.lines = {garment("2", 1, "354", "2", 7), garment("1.5", 1, "100", "1", 8)};
        // Jobs hang on their line by position, so the lines must be filled before this.
        o.lines[0].jobs = {job("2", 1, "Dry Clean"), job("2", 2, "Press")};
        o.lines[1].jobs = {job("1.5", 1, "Dry Clean")};
        o.received = money("100");
        // Cash 60 and card 40 add up to the 100 received; keep the three in step.
        o.payment.cash = money("60");
        o.payment.card = money("40");
        o.payment.cardTransactionNo = QStringLiteral("TX-1");
        o.payment.chequeDate = QDate(2024, 3, 10);
        o.refNo = QStringLiteral("R/9");
        o.narration = QStringLiteral("Zoë's saree — handle with care 🙂");
        o.photos = {{QStringLiteral("front"), QStringLiteral("/photos/a.jpg")}};
        return o;
    }

    test::TestApp app;
};

} // namespace orders_test
