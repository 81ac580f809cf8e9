/*
 * Checks the queries behind the delivery screens against a real company database: the next GST
 * bill number, what of an order can be delivered, the pending orders and their search, the
 * delivery book and the pending report. Results are compared with values worked out by hand or
 * with a plainer query over the vouchers that must agree. Two tests also trace the SQL that a call
 * runs and read its query plan, so a changed index or query can fail them though the results stay
 * right. Data comes from addOrder, or from bill where a voucher without lines is enough.
 */
#include "DeliveryFixture.h"

#include "delivery/DeliveryBook.h"
#include "delivery/DeliveryStore.h"
#include "delivery/GstBillNumber.h"
#include "delivery/PendingOrders.h"
#include "delivery/PendingReport.h"

#include <functional>
#include <map>
#include <random>
#include <vector>

#include <sqlite3.h>

using data::Money;
using namespace delivery;
using test::DeliveryFixture;

namespace {

// Short ways to write bills and order lines, for tests in which the amounts hardly matter.
class DeliveryLists : public DeliveryFixture
{
protected:
    // A GST sale voucher written directly, without lines and without DeliveryStore. The order's
    // number goes into VchNo, the receiver into OT2, and the amount is 10.
    void bill(qint64 id, const QString &number, const QDate &date, const QString &order = {},
              const QVariant &deliveredTo = QVariant())
    {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, TaxSystem, "
                            "PurchaseBillNo, Date, VchNo, AccountName, OT2, TotalAmount, "
                            "BillSundryAmount) VALUES (?, 'Sale', 'GST', ?, ?, ?, 'Asha Rao', ?, "
                            "10, 1)"),
             {id, number, date, order, deliveredTo});
    }
    // A line with one untaxed job of 10. The job's quantity is 1 whatever the line's, so each line
    // adds 10 to its order.
    Line line(qint64 id, double qty, double store = 0, double back = 0)
    {
        return {id,    QStringLiteral("Shirt"),
                qty,   {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 10, 0, 0, 0}},
                store, back};
    }
};

} // namespace

TEST_F(DeliveryLists, GstBillNumbers)
{
    // With no bills at all the numbering begins at 1.
    EXPECT_EQ(nextGstBillNo(db(), QDate(2024, 4, 1)), 1);

    // Older bills up to 250; after the restart on 1 April bills 1 to 4, one "17/A" before it.
    bill(1, QStringLiteral("250"), QDate(2024, 3, 20));
    // A number is read from its leading digits, so this one counts as 17 and the next, which
    // begins with a letter, as 0.
    bill(2, QStringLiteral("17/A"), QDate(2024, 3, 21));
    bill(3, QStringLiteral("A900"), QDate(2024, 3, 22)); // begins with a letter: 0
    bill(4, QString(), QDate(2024, 3, 23));
    // Vouchers 11 to 14 carry numbers 1 to 4 on 2 to 5 April.
    for (int n = 1; n <= 4; ++n)
        bill(10 + n, QString::number(n), QDate(2024, 4, n + 1));
    // A receipt's number is no bill number.
    exec(
        QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, TaxSystem, "
                       "PurchaseBillNo, Date) VALUES (30, 'Receipt', 'GST', '999', '2024-04-05')"));

    // ON11 switches the restart on and OD1 gives its date. With the restart in force the highest
    // since 1 April is 4, so 5 follows; with it off, undated or still ahead of the delivery's day,
    // 250 counts and 251 follows.
    const struct
    {
        const char *what;
        QVariant restart;
        QVariant from;
        QDate day;
        int expected;
    } cases[] = {
        {"restart off", QVariant(), QDate(2024, 4, 1), QDate(2024, 4, 10), 251},
        {"restart on, delivery after it", 1, QDate(2024, 4, 1), QDate(2024, 4, 10), 5},
        {"restart on, delivery on the day", 1, QDate(2024, 4, 1), QDate(2024, 4, 1), 5},
        {"restart on, delivery before it", 1, QDate(2024, 4, 1), QDate(2024, 3, 31), 251},
        {"restart on without a date", 1, QVariant(), QDate(2024, 4, 10), 251},
        {"restart on, no bill since", 1, QDate(2024, 5, 1), QDate(2024, 5, 2), 1},
        {"restart 0", 0, QDate(2024, 4, 1), QDate(2024, 4, 10), 251},
    };
    for (const auto &c : cases) {
        // Both options are set on every pass, null included, so no case inherits the one before
        // it.
        setOption(QStringLiteral("ON11"), c.restart);
        setOption(QStringLiteral("OD1"), c.from);
        EXPECT_EQ(nextGstBillNo(db(), c.day), c.expected) << c.what;
    }

    // "17/A" counts as 17.
    exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID <> 2"));
    // Voucher 2 alone is left, with the restart off: 17 + 1 = 18.
    setOption(QStringLiteral("ON11"), QVariant());
    EXPECT_EQ(nextGstBillNo(db(), QDate(2024, 4, 10)), 18);
}

// The number the bills of the period since the restart date lead to, found as it always was:
// their numbers sorted, the highest read as a number, plus 1.
int numberBySortingThePeriod(db::Database &d, const QDate &from)
{
    // CAST reads the leading number of each text, so "17/A" sorts as 17 and "GST/1" as 0. The date
    // bound includes the restart day itself.
    const db::Recordset rs = d.query(
        QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE TransactionType = 'Sale' AND "
                       "TaxSystem = 'GST' AND Date >= ? ORDER BY CAST(PurchaseBillNo AS REAL) "
                       "DESC LIMIT 1"),
        {from});
    if (rs.isEmpty())
        return 1;
    // The winning text is read again by Money, raised by 1 and rounded to a whole number: "12.5"
    // gives 13.5 and then 14.
    return int((Money::fromText(db::variantText(rs.value(0))) + Money(1)).rounded(0).toDouble());
}

// Since a restart date the number is the highest of the days from that date on: each shape of
// numbering a shop reaches, and each kind of number the rule reads, against the sorted period.
TEST_F(DeliveryLists, GstBillNumberSinceARestartIsTheHighestOfThePeriod)
{
    // A bill reduced to what the rule looks at: its number as text and its date.
    struct Bill
    {
        const char *number;
        QDate date;
    };
    // A restart date and the number that must follow from the bills on or after it.
    struct Case
    {
        const char *what;
        QDate from;
        int expected;
    };
    // Each shape is a full set of bills with several restart dates asked of it. In the first, a
    // restart on 1 April 2024 meets "GST/24-25/0042" read as 0, "24-25/0043" read as 24 and a
    // carried 480, so 481 follows; three days later 17/A is the highest and 18 follows.
    const struct
    {
        const char *shape;
        std::vector<Bill> bills;
        std::vector<Case> cases;
    } shapes[] = {
        {"kinds of number",
         {
             // an earlier series with higher numbers, one typed by hand far above the others
             {"1", QDate(2023, 4, 1)},
             {"2", QDate(2023, 4, 2)},
             {"480", QDate(2023, 12, 1)},
             {"90000", QDate(2023, 12, 2)},
             {"481", QDate(2024, 3, 31)},
             // prefixed series: one begins with letters (0), one with a number
             {"GST/24-25/0042", QDate(2024, 4, 1)},
             {"24-25/0043", QDate(2024, 4, 1)},
             // the numbering restarted on 1 April 2024; one number of the earlier series carried
             {"1", QDate(2024, 4, 1)},
             {"480", QDate(2024, 4, 2)},
             {" 20", QDate(2024, 4, 3)},
             {"17/A", QDate(2024, 4, 4)},
             {"12.5", QDate(2024, 4, 5)},
             {"", QDate(2024, 4, 6)},
             {"3", QDate(2024, 4, 7)},
             {"4", QDate(2024, 5, 2)},
         },
         {
             {"from the first bill: the number typed by hand", QDate(2023, 4, 1), 90001},
             {"the day after the number typed by hand", QDate(2023, 12, 3), 482},
             {"the earlier series' last day", QDate(2024, 3, 31), 482},
             {"the restart day: a carried number above the prefixed ones", QDate(2024, 4, 1), 481},
             {"a number after a space", QDate(2024, 4, 3), 21},
             {"the number 17/A begins with", QDate(2024, 4, 4), 18},
             {"a fraction, a half rounded to the even number", QDate(2024, 4, 5), 14},
             {"an empty number among numbers", QDate(2024, 4, 6), 5},
             {"after every bill", QDate(2024, 5, 3), 1},
         }},
        {"years of running numbers, then the restart moved to this April",
         {
             {"1", QDate(2019, 4, 1)},
             {"400000", QDate(2021, 6, 1)},
             {"800000", QDate(2024, 3, 31)},
             {"1", QDate(2024, 4, 1)},
             {"2", QDate(2024, 4, 1)},
             {"3", QDate(2024, 4, 2)},
         },
         {
             {"the running numbers", QDate(2019, 4, 1), 800001},
             {"the new series", QDate(2024, 4, 1), 4},
             {"the new series' second day", QDate(2024, 4, 2), 4},
             {"the year's first bill", QDate(2024, 4, 3), 1},
         }},
        {"a prefixed year after a plain one",
         {
             {"480", QDate(2024, 3, 31)},
             {"GST/24-25/1", QDate(2024, 4, 1)},
             {"GST/24-25/17", QDate(2024, 4, 2)},
             {"GST/24-25/0018", QDate(2025, 3, 31)},
         },
         {
             {"the plain year's last day", QDate(2024, 3, 31), 481},
             {"the prefixed year", QDate(2024, 4, 1), 1},
             {"its second day", QDate(2024, 4, 2), 1},
         }},
        {"a number typed far above",
         {
             {"1", QDate(2024, 4, 1)},
             {"2", QDate(2024, 4, 2)},
             {"900000", QDate(2024, 4, 3)},
             {"3", QDate(2024, 4, 4)},
         },
         {
             {"the number typed is the highest", QDate(2024, 4, 1), 900001},
             {"the day after it", QDate(2024, 4, 4), 4},
         }},
    };
    // The restart stays on for all shapes; the cases move its date alone.
    setOption(QStringLiteral("ON11"), 1);
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.shape);
        // The earlier shape's bills go, so each set stands by itself and the ids can begin at 1
        // again.
        exec(QStringLiteral("DELETE FROM Voucher"));
        qint64 id = 0;
        for (const Bill &b : shape.bills)
            bill(++id, QString::fromLatin1(b.number), b.date);
        // Other documents' numbers are no bill numbers.
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, TaxSystem, "
                            "PurchaseBillNo, Date) VALUES (100, 'Receipt', 'GST', '99999', "
                            "'2024-06-01'), (101, 'Sale', 'VAT', '99999', '2024-06-01')"));
        // These two vouchers are dated after every restart date in the cases, so counting either
        // of them would give 100000 whatever the case.
        for (const Case &c : shape.cases) {
            SCOPED_TRACE(c.what);
            setOption(QStringLiteral("OD1"), c.from);
            // The sorted query is checked against the number worked out by hand first, so a wrong
            // expectation shows up apart from a wrong nextGstBillNo.
            EXPECT_EQ(numberBySortingThePeriod(db(), c.from), c.expected);
            // The delivery's day lies after every restart date used, so the restart is in force in
            // each case.
            EXPECT_EQ(nextGstBillNo(db(), QDate(2026, 3, 31)), c.expected);
        }
    }
}

// A walk of deliveries saved, bills deleted, saved again on other days and renumbered by hand,
// over the turn of a year, with the restart date moved about: after each step every day's and
// every year's highest bill is the one its bills hold, and the next number is the sorted
// period's.
TEST_F(DeliveryLists, GstBillDaysFollowEveryBillWritten)
{
    // The bills are numbered by store.save itself here, with the restart in force from the first
    // possible day.
    setOption(QStringLiteral("ON8"), 1);
    setOption(QStringLiteral("ON11"), 1);
    setOption(QStringLiteral("OD1"), QDate(2024, 12, 24));
    DeliveryStore store(db());
    // A fixed seed makes the walk repeat, so a failing step can be reached again. The generator's
    // output is set by the C++ standard, and the remainder in upTo avoids the library's
    // distributions, whose results may differ between implementations.
    std::mt19937 random(20240401);
    const auto upTo = [&](int n) { return int(random() % unsigned(n)); };
    // Orders are dated up to 11 days after this and delivered up to 5 days later, so bills run
    // from 24 December to 9 January at the latest and fall in two calendar years.
    const QDate firstDay(2024, 12, 24);
    // A few weeks, so that most days have several bills.
    const auto dayOf = [&](const QDate &notBefore) { return notBefore.addDays(upTo(6)); };
    // Numbers to write by hand: prefixed, with a suffix, a fraction, after a space, empty, far
    // above the series and plain.
    const char *typed[] = {"GST/24-25/17", "17/A", "12.5", " 20", "", "900000", "3", "45"};
    std::map<qint64, qint64> billOf; // each order's bill, 0 when it has none
    std::map<qint64, QDate> orderDate;
    QDate from = firstDay;
    for (int step = 0; step < 160; ++step) {
        // Of ten values, 0 to 3 deliver a new order, 4 and 5 delete a bill, 6 and 7 save one again
        // and 8 and 9 renumber one. With no bill to work on, any value delivers.
        const int what = upTo(10);
        // Gathered anew at each step from the orders that have a bill, so an order whose bill was
        // deleted is not picked again.
        std::vector<qint64> billed;
        for (const auto &[order, bill] : billOf)
            if (bill != 0)
                billed.push_back(order);
        std::string did;
        if (what < 4 || billed.empty()) {
            // Bills share the Voucher table and its ids with the orders, so the next id is asked
            // of the table and not counted in the test.
            const qint64 id =
                scalar(QStringLiteral("SELECT coalesce(max(VoucherID), 0) + 1 FROM Voucher"))
                    .toLongLong();
            const qint64 lineId = scalar(QStringLiteral("SELECT coalesce(max(TransactionID), "
                                                        "0) + 1 FROM \"Transaction\""))
                                      .toLongLong();
            orderDate[id] = firstDay.addDays(upTo(12));
            addOrder(id, QString::number(id), 1, orderDate[id], {line(lineId, 1)});
            DeliveryInput in = deliveryOf(id, {lineId});
            in.details.date = dayOf(orderDate[id]);
            // The bill's id is kept for the later steps that delete, move or renumber it.
            billOf[id] = store.save(test::FullRights, in);
            did = "delivered";
        } else {
            const qint64 order = billed.at(size_t(upTo(int(billed.size()))));
            const qint64 bill = billOf[order];
            if (what < 6) {
                // Deleting the highest bill of a day or a year must bring its highest down to the
                // next one, or remove the entry when no bill is left.
                store.undoBill(test::FullRights, bill);
                billOf[order] = 0;
                did = "deleted";
            } else if (what < 8) {
                // The saved delivery is loaded and its billId passed back, so the save rewrites
                // that bill and does not add another. Just the lines ticked in it are handed over
                // again.
                const LoadedDelivery loaded = store.load(bill);
                DeliveryInput again;
                again.orderId = loaded.orderId;
                again.billId = loaded.billId;
                again.details = loaded.details;
                again.details.date = dayOf(orderDate[order]);
                for (int i = 0; i < loaded.lines.size(); ++i)
                    if (loaded.ticked.at(i))
                        again.lines << LineDelivery{loaded.lines.at(i).transactionId, QString()};
                // A bill is written again when its day moves, which takes it from one day's
                // highest and adds it to another's, at times across the year.
                if (again.details.date != loaded.details.date)
                    store.save(test::FullRights, again);
                did = "saved again";
            } else {
                // A plain UPDATE that goes round DeliveryStore: the tables of days and years must
                // follow the Voucher row itself, not the saving code.
                exec(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = ? WHERE VoucherID = ?"),
                     {QString::fromLatin1(typed[upTo(int(std::size(typed)))]), bill});
                did = "renumbered";
            }
        }
        // About one step in five moves the restart to a day between 21 December and 11 January, so
        // it can lie before the first bill or after the last.
        if (upTo(5) == 0) {
            from = firstDay.addDays(upTo(22) - 3);
            setOption(QStringLiteral("OD1"), from);
        }
        // Names the step, what it did and the restart date in a failure, which is enough to find
        // the place in the repeated walk.
        SCOPED_TRACE(testing::Message() << "step " << step << ", " << did << ", from "
                                        << from.toString(Qt::ISODate).toStdString());
        // Each side is folded into one text, "date=number" for each day in date order, so one
        // comparison finds a missing day, a leftover day or a wrong number.
        const QString days = QStringLiteral("SELECT group_concat(Date || '=' || Number) FROM "
                                            "(SELECT Date, Number FROM GstBillDays ORDER BY Date)");
        const QString bills = QStringLiteral(
            "SELECT group_concat(Date || '=' || Number) FROM (SELECT Date, "
            "max(CAST(PurchaseBillNo AS REAL)) AS Number FROM Voucher WHERE TransactionType = "
            "'Sale' AND TaxSystem = 'GST' AND PurchaseBillNo IS NOT NULL GROUP BY Date ORDER BY "
            "Date)");
        // ASSERT ends the walk at the first difference, since the later steps would build on it
        // and fail as well.
        ASSERT_EQ(scalar(days).toString().toStdString(), scalar(bills).toString().toStdString());
        const QString years =
            QStringLiteral("SELECT group_concat(Year || '=' || Number) FROM "
                           "(SELECT Year, Number FROM GstBillYears ORDER BY Year)");
        // The year is the first four characters of the date, the calendar year, not one that
        // begins in April.
        const QString billYears = QStringLiteral(
            "SELECT group_concat(Year || '=' || Number) FROM (SELECT substr(Date, 1, 4) AS Year, "
            "max(CAST(PurchaseBillNo AS REAL)) AS Number FROM Voucher WHERE TransactionType = "
            "'Sale' AND TaxSystem = 'GST' AND PurchaseBillNo IS NOT NULL GROUP BY Year ORDER BY "
            "Year)");
        ASSERT_EQ(scalar(years).toString().toStdString(),
                  scalar(billYears).toString().toStdString());
        // Delivered on a day after every possible restart date, so the number asked for is that of
        // the period from `from` on.
        ASSERT_EQ(nextGstBillNo(db(), QDate(2025, 3, 31)), numberBySortingThePeriod(db(), from));
    }
}

// Called by SQLite as each statement starts; the context is the list to add to. The expanded text
// has the bound values written in, so it can be run again under EXPLAIN with nothing to bind.
// SQLite allocates that text and it must be freed with sqlite3_free.
int keepStatement(unsigned, void *context, void *statement, void *)
{
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}

// The statements `run` makes on the company's connection.
QStringList statementsOf(db::Database &d, const std::function<void()> &run)
{
    QStringList statements;
    // Tracing covers just this call. It is taken off before returning because the callback writes
    // to a local list, and so that queries the test makes afterwards are not recorded.
    sqlite3_trace_v2(d.handle(), SQLITE_TRACE_STMT, keepStatement, &statements);
    run();
    sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
    return statements;
}

// The next number is read with no sort: while the numbering runs on, the top of the index of
// the numbers; since a restart, the days of the restart's year from its date on and the later
// years, each by its key, and no bill.
// The bill's charges draw no number.
TEST_F(DeliveryLists, GstBillNumberIsReadOnItsIndexAndOnlyWhenSaving)
{
    // The restart is on from 1 April 2024, so the two days asked for below fall on either side of
    // it and take the two ways of reading.
    setOption(QStringLiteral("ON8"), 1);
    setOption(QStringLiteral("ON11"), 1);
    setOption(QStringLiteral("OD1"), QDate(2024, 4, 1));
    bill(1, QStringLiteral("7"), QDate(2024, 4, 2));
    // 1 March comes before the restart and must use the index of the numbers. 1 June comes after
    // it and must read the table of days by a range of dates and the table of years by the later
    // years, with no read of Voucher.
    const struct
    {
        QDate day;
        QStringList reads;
    } cases[] = {
        {QDate(2024, 3, 1),
         {"SEARCH Voucher USING INDEX ix_Voucher_GstBillNo_Date (TransactionType=? AND "
          "TaxSystem=?)"}},
        {QDate(2024, 6, 1),
         {"SEARCH GstBillDays USING PRIMARY KEY (Date>? AND Date<?)",
          "SEARCH GstBillYears USING PRIMARY KEY (Year>?)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        const QStringList statements = statementsOf(db(), [&] { nextGstBillNo(db(), c.day); });
        // Each table read (a search or a scan, not of the union's own rows) and any sort.
        QStringList reads;
        QString plans;
        for (const QString &sql : statements) {
            // The call may run other statements; the plans of those whose text has "BillNo" are
            // the ones compared.
            if (!sql.contains(QLatin1String("BillNo")))
                continue;
            const db::Recordset plan = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            for (int i = 0; i < plan.recordCount(); ++i) {
                QString step = plan.at(i, QStringLiteral("detail")).toString();
                plans += step + QLatin1Char('\n');
                // A temporary B-tree is how SQLite reports a sort, so it is kept among the reads
                // and makes the comparison fail. Of the rest, the steps that scan or search a
                // table or index count. Some SQLite releases write "SEARCH TABLE x" and others
                // "SEARCH x", so the word is dropped.
                if (step.contains(QLatin1String("TEMP")))
                    reads << step;
                else if ((step.startsWith(QLatin1String("SCAN")) ||
                          step.startsWith(QLatin1String("SEARCH"))) &&
                         !step.contains(QLatin1String("SUBQUERY"), Qt::CaseInsensitive))
                    reads << step.replace(QLatin1String(" TABLE "), QLatin1String(" "));
            }
        }
        // The reads must match in number and order; the whole plan is printed when they don't.
        EXPECT_EQ(reads.join(QLatin1Char('\n')).toStdString(),
                  c.reads.join(QLatin1Char('\n')).toStdString())
            << plans.toStdString();
    }

    // An order of one job at 10, of which one piece is asked for.
    addOrder(2, QStringLiteral("1"), 1, QDate(2024, 6, 1), {line(21, 1)});
    DeliveryStore store(db());
    BillCharges charges;
    const QStringList statements = statementsOf(db(), [&] {
        charges = store.chargesFor(2, {{21, QStringLiteral("1")}});
    });
    EXPECT_EQ(charges.jobs, Money(10));
    // Working out the charges may be repeated while a delivery is being entered, so the number
    // must not be looked up there, by any statement.
    for (const QString &sql : statements)
        EXPECT_FALSE(sql.contains(QLatin1String("PurchaseBillNo"))) << sql.toStdString();
}

TEST_F(DeliveryLists, DeliverableQuantitiesFollowTheShop)
{
    // Qty 5 with 2 in the store; Qty 2 all in the store; Qty 4.5 with 2 sent and 1 back.
    addOrder(1, QStringLiteral("1"), 1, QDate(2024, 6, 1),
             {line(11, 5, 2), line(12, 2, 2), line(13, 4.5, 2, 1)});
    DeliveryStore store(db());
    QVector<OrderLine> lines = store.deliverableLines(1);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).transactionId, 11);
    EXPECT_EQ(lines.at(0).inShop, 3);
    EXPECT_EQ(lines.at(0).balance, 3);
    EXPECT_EQ(lines.at(0).jobs, QStringLiteral("Wash"));
    EXPECT_EQ(lines.at(1).inShop, Money::ratio(7, 2));

    DeliveryInput in = deliveryOf(1, {11, 13});
    in.lines[1].toBe = QStringLiteral("2"); // part of the balance
    store.save(test::FullRights, in);
    lines = store.deliverableLines(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).delivered, Money(2));
    EXPECT_EQ(lines.at(0).balance, Money::ratio(3, 2));

    in = deliveryOf(1, {13});
    store.save(test::FullRights, in);
    EXPECT_TRUE(store.deliverableLines(1).isEmpty());
    EXPECT_TRUE(pendingOrderIds(db(), false, QStringLiteral("Order No."), {}).isEmpty());
}

TEST_F(DeliveryLists, PendingOrderSearch)
{
    // Stored numbers that differ by a leading zero or a letter, to show how a typed number is
    // matched to them.
    addOrder(1, QStringLiteral("42"), 1, QDate(2024, 6, 2), {line(11, 1)});
    addOrder(2, QStringLiteral("042"), 2, QDate(2024, 6, 1), {line(21, 1)});
    addOrder(3, QStringLiteral("A42"), 3, QDate(2024, 6, 1), {line(31, 1)});
    addOrder(4, QStringLiteral("9"), 1, QDate(2024, 6, 1), {line(41, 1)}, 0, MyOrderType);
    const QString no = QStringLiteral("Order No.");
    const QString name = QStringLiteral("Customer Name");
    // A typed order number is cut down to its leading number before it is compared with the stored
    // text: "00042" and "42abc" both become 42 and find order 1, but not "042" or "A42". In the
    // other fields a text matches from the start, "*" stands for any run of characters, and "%"
    // and "_" stand for themselves.
    const struct
    {
        const char *what;
        bool second;
        QString field;
        QString text;
        QVector<qint64> expected;
    } cases[] = {
        {"everything, oldest first", false, no, {}, {2, 3, 1}},
        {"leading zeros are read away", false, no, QStringLiteral("00042"), {1}},
        {"a number then letters", false, no, QStringLiteral("42abc"), {1}},
        {"second book", true, no, {}, {4}},
        {"name prefix", false, name, QStringLiteral("asha"), {1}},
        {"% and & are plain", false, name, QStringLiteral("Ravi & Sons 100%"), {2}},
        {"_ is plain", false, name, QStringLiteral("Ravi & Sons 1_0"), {}},
        {"* is the wildcard", false, name, QStringLiteral("R*100"), {2}},
        {"accents", false, name, QStringLiteral("Élo"), {3}},
        {"quote", false, name, QStringLiteral("O'B"), {}},
        {"mobile", false, QStringLiteral("Phone/Mob"), QStringLiteral("91234"), {2}},
        {"area", false, QStringLiteral("Area"), QStringLiteral("Kora"), {2}},
        {"city", false, QStringLiteral("City"), QStringLiteral("Mys"), {3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pendingOrderIds(db(), c.second, c.field, c.text), c.expected) << c.what;

    // Lines an older program left dated and numbered otherwise than their order: the list keeps
    // the orders' own order.
    exec(QStringLiteral("UPDATE [Transaction] SET Date = '2024-05-01', VchNo = '1' WHERE "
                        "VoucherID = 1"));
    // Order 1 keeps its place at the end, on its Voucher date of 2 June, though its line now says
    // 1 May.
    EXPECT_EQ(pendingOrderIds(db(), false, no, {}), (QVector<qint64>{2, 3, 1}));

    // The summaries come back in the order of the ids asked for, here 2 before 1, not by id.
    const QVector<OrderSummary> rows = DeliveryStore(db()).orderSummaries({2, 1});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).accountName, QStringLiteral("Ravi & Sons 100%"));
    // Three phone fields joined with ", ", the empty ones included, which leaves a comma on either
    // side of the one number stored.
    EXPECT_EQ(rows.at(0).phone, QStringLiteral(", 9123400002, "));
    EXPECT_EQ(rows.at(1).city, QStringLiteral("Bengaluru"));
}

// The whole list read on from each of its orders: the orders after it, and how many follow it,
// whatever the place: a date or number stored empty (an older program's), numbers compared as
// text ("10" before "9"), one number twice on a day; the other book's orders never counted.
TEST_F(DeliveryLists, TheWholeListReadOnFromEachPlaceCountsWhatFollows)
{
    // Orders 2 and 3 share a date and a number, so the VoucherID alone decides between them.
    addOrder(1, QStringLiteral("9"), 1, QDate(2024, 6, 1), {line(11, 1)});
    addOrder(2, QStringLiteral("10"), 2, QDate(2024, 6, 1), {line(21, 1)});
    addOrder(3, QStringLiteral("10"), 3, QDate(2024, 6, 1), {line(31, 1)});
    addOrder(4, QStringLiteral("1"), 1, QDate(2024, 5, 30), {line(41, 1)});
    addOrder(5, QStringLiteral("7"), 2, QDate(2024, 6, 2), {line(51, 1)});
    addOrder(6, QStringLiteral("8"), 3, QDate(2024, 6, 2), {line(61, 1)});
    addOrder(7, QStringLiteral("2"), 1, QDate(2024, 6, 1), {line(71, 1)}, 0, MyOrderType);
    addOrder(8, QStringLiteral("3"), 1, QDate(2024, 6, 3), {line(81, 1)});
    // Order 6 ends with neither date nor number, order 5 with no date and order 1 with no number.
    exec(QStringLiteral("UPDATE Voucher SET Date = NULL WHERE VoucherID IN (5, 6)"));
    exec(QStringLiteral("UPDATE Voucher SET VchNo = NULL WHERE VoucherID IN (1, 6)"));
    const QVector<qint64> listed = pendingOrderIds(db(), false, QStringLiteral("Order No."), {});
    // SQLite sorts NULL before any value: 6 and 5 come first for their missing dates, and on 1
    // June order 1 with no number precedes the two numbered "10". Order 7 belongs to the other
    // book.
    ASSERT_EQ(listed, (QVector<qint64>{6, 5, 4, 1, 2, 3, 8}));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        // The place is taken from the row as stored, nulls included. Comparing with NULL by < or >
        // gives neither true nor false in SQL, so these places are the ones where a plain
        // comparison would lose orders.
        const db::Recordset at = db().query(
            QStringLiteral("SELECT Date, VchNo FROM OpenOrders WHERE VoucherID = ?"), {listed[i]});
        const data::OrderPlace place{at.at(0, QStringLiteral("Date")),
                                     at.at(0, QStringLiteral("VchNo")), listed[i]};
        const int after = int(listed.size() - i - 1);
        EXPECT_EQ(pendingOrdersFollowing(db(), false, place), after);
        // A limit of 100 is more than the list holds, so the page is all the rest and nothing
        // follows it.
        const PendingPage rest = pendingOrdersAfter(db(), false, place, 100);
        EXPECT_EQ(rest.ids, listed.mid(i + 1));
        EXPECT_EQ(rest.following, 0);
        // With a page of one, the count is what comes after that page: from the first of seven,
        // six follow and five remain. After the last order it stays at 0.
        EXPECT_EQ(pendingOrdersAfter(db(), false, place, 1).following, std::max(0, after - 1));
    }
    // Without a place the count is that of the whole list, and each book is counted by itself.
    EXPECT_EQ(pendingOrdersFollowing(db(), false, std::nullopt), listed.size());
    EXPECT_EQ(pendingOrdersFollowing(db(), true, std::nullopt), 1);
}

// Each of the seven search fields, by one key, a whole word, a rare value, a leading "*", a text
// with quotes, "%", "_", "?" or letters folded beyond ASCII, and nothing typed, in both books,
// finds the orders the documents' own query finds: the pending orders' documents narrowed by
// the order's stored number and name or its customer's fields.
TEST_F(DeliveryLists, EverySearchFieldFindsWhatTheDocumentsFind)
{
    // Each customer gets other values in the address, ward and phone fields, so a search that
    // looked in the wrong column would find other orders.
    exec(QStringLiteral("UPDATE Account SET Address = '12 MG Road', Address2 = 'Ward 7', Phone = "
                        "'080-2222' WHERE AccountID = 1"));
    exec(QStringLiteral("UPDATE Account SET Address = '5 Park Road', Address2 = 'W3', Mobile2 = "
                        "'9988776655' WHERE AccountID = 2"));
    exec(QStringLiteral("UPDATE Account SET Address2 = 'Ward 12', Phone = '0821-55' WHERE "
                        "AccountID = 3"));
    // A customer with no area, city, address or phone given, to try a search with nothing typed
    // against fields that are not filled in.
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                        "(4, 'Zoya', 0, 'D')"));
    // Fields with quotes, the pattern characters and letters LIKE folds beyond ASCII.
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC, Area, City, "
                        "Address, Mobile2) VALUES (5, 'Öztürk', 0, 'D', 'Éle_ctronic 100% City', "
                        "'ÅRHUS', 'D''Souza Lane', '98_1')"));
    // Order 8 has the same number as order 1 and an earlier date, order 9 belongs to the customer
    // with special characters, and order 4 is in the second book.
    addOrder(1, QStringLiteral("42"), 1, QDate(2024, 6, 2), {line(11, 1)});
    addOrder(2, QStringLiteral("7"), 2, QDate(2024, 6, 1), {line(21, 2)});
    addOrder(9, QStringLiteral("13"), 5, QDate(2024, 6, 5), {line(91, 1)});
    addOrder(3, QStringLiteral("8"), 3, QDate(2024, 6, 1), {line(31, 1)});
    addOrder(4, QStringLiteral("9"), 1, QDate(2024, 6, 3), {line(41, 1)}, 0, MyOrderType);
    addOrder(5, QStringLiteral("10"), 2, QDate(2024, 6, 3), {line(51, 1)});
    addOrder(6, QStringLiteral("11"), 3, QDate(2024, 6, 4), {line(61, 1)});
    addOrder(7, QStringLiteral("12"), 4, QDate(2024, 6, 4), {line(71, 1)});
    addOrder(8, QStringLiteral("42"), 2, QDate(2024, 5, 30), {line(81, 1)});
    // Order 5 handed over; order 6 stored under the customer's earlier name.
    exec(QStringLiteral("UPDATE [Transaction] SET ON15 = Qty WHERE VoucherID = 5"));
    // A search by customer name goes by the name stored with the order, so "Elli" must find order
    // 6 although its customer's row says otherwise.
    exec(QStringLiteral("UPDATE Voucher SET AccountName = 'Elli Old' WHERE VoucherID = 6"));

    // The fields' conditions on the documents, their patterns as a typed text means them ("*"
    // any run of characters, the rest as typed, a match from the start).
    const auto condition = [](const QString &field) {
        // The fields of the address book are looked up in Account and lead to orders by AccountID.
        // The number and the name are tested on the order itself.
        const QString customers =
            QStringLiteral(" AND AccountID IN (SELECT AccountID FROM Account WHERE %1) ");
        // No ESCAPE and no added "%": the number is compared whole.
        if (field == QLatin1String("Order No."))
            return QStringLiteral(" AND VchNo LIKE ? ");
        if (field == QLatin1String("Customer Name"))
            return QStringLiteral(" AND AccountName LIKE ? ESCAPE '\\' ");
        if (field == QLatin1String("Area"))
            return customers.arg(QStringLiteral("(Area LIKE ? ESCAPE '\\')"));
        if (field == QLatin1String("City"))
            return customers.arg(QStringLiteral("(City LIKE ? ESCAPE '\\')"));
        if (field == QLatin1String("House No."))
            return customers.arg(QStringLiteral("(Address LIKE ? ESCAPE '\\')"));
        if (field == QLatin1String("Ward No."))
            return customers.arg(QStringLiteral("(Address2 LIKE ? ESCAPE '\\')"));
        // One typed text is tested in three columns, so the parameter is numbered and bound once.
        // The ORs stay inside the subquery's WHERE and cannot widen the conditions on the orders.
        return customers.arg(QStringLiteral("(Phone LIKE ?1 ESCAPE '\\') OR (Mobile1 LIKE ?1 "
                                            "ESCAPE '\\') OR (Mobile2 LIKE ?1 ESCAPE '\\')"));
    };
    // The pattern is written out by hand beside each typed text so the reference doesn't use the
    // code under test. "*" becomes "%", "?" becomes "_", a typed "%" or "_" is escaped, and "%" is
    // added at the end: "KORA?ANGALA" turns into "KORA_ANGALA%" and fits Koramangala.
    const struct
    {
        QString field;
        QString typed;
        QString pattern;
    } cases[] = {
        {QStringLiteral("Order No."), QStringLiteral("042"), QStringLiteral("42")},
        {QStringLiteral("Order No."), QStringLiteral("8"), QStringLiteral("8")},
        {QStringLiteral("Customer Name"), QStringLiteral("r"), QStringLiteral("r%")},
        {QStringLiteral("Customer Name"), QStringLiteral("asha rao"), QStringLiteral("asha rao%")},
        {QStringLiteral("Customer Name"), QStringLiteral("Elli"), QStringLiteral("Elli%")},
        {QStringLiteral("Customer Name"), QStringLiteral("*sons"), QStringLiteral("%sons%")},
        {QStringLiteral("Customer Name"), QString(), QStringLiteral("%")},
        {QStringLiteral("Area"), QStringLiteral("k"), QStringLiteral("k%")},
        {QStringLiteral("Area"), QStringLiteral("Whitefield"), QStringLiteral("Whitefield%")},
        {QStringLiteral("Area"), QStringLiteral("*nagar"), QStringLiteral("%nagar%")},
        {QStringLiteral("Area"), QString(), QStringLiteral("%")},
        {QStringLiteral("City"), QStringLiteral("Bengaluru"), QStringLiteral("Bengaluru%")},
        {QStringLiteral("City"), QStringLiteral("*ru"), QStringLiteral("%ru%")},
        {QStringLiteral("House No."), QStringLiteral("1"), QStringLiteral("1%")},
        {QStringLiteral("House No."), QStringLiteral("*road"), QStringLiteral("%road%")},
        {QStringLiteral("Ward No."), QStringLiteral("Ward"), QStringLiteral("Ward%")},
        {QStringLiteral("Ward No."), QStringLiteral("W3"), QStringLiteral("W3%")},
        {QStringLiteral("Ward No."), QString(), QStringLiteral("%")},
        {QStringLiteral("Phone/Mob"), QStringLiteral("9"), QStringLiteral("9%")},
        {QStringLiteral("Phone/Mob"), QStringLiteral("0821"), QStringLiteral("0821%")},
        {QStringLiteral("Phone/Mob"), QStringLiteral("*55"), QStringLiteral("%55%")},
        {QStringLiteral("Phone/Mob"), QString(), QStringLiteral("%")},
        {QStringLiteral("Customer Name"), QStringLiteral("öZT"), QStringLiteral("öZT%")},
        {QStringLiteral("Area"), QStringLiteral("éle_"), QStringLiteral("éle\\_%")},
        {QStringLiteral("Area"), QStringLiteral("ÉLEX"), QStringLiteral("ÉLEX%")},
        {QStringLiteral("Area"), QStringLiteral("Éle_ctronic 100%"),
         QStringLiteral("Éle\\_ctronic 100\\%%")},
        {QStringLiteral("Area"), QStringLiteral("KORA?ANGALA"), QStringLiteral("KORA_ANGALA%")},
        {QStringLiteral("Area"), QStringLiteral("*%"), QStringLiteral("%\\%%")},
        {QStringLiteral("City"), QStringLiteral("århus"), QStringLiteral("århus%")},
        {QStringLiteral("House No."), QStringLiteral("d'souza"), QStringLiteral("d'souza%")},
        {QStringLiteral("Ward No."), QStringLiteral("ward 1"), QStringLiteral("ward 1%")},
        {QStringLiteral("Phone/Mob"), QStringLiteral("98_"), QStringLiteral("98\\_%")},
    };
    int found = 0;
    for (const auto &c : cases)
        for (const bool second : {false, true}) {
            // Field, typed text and book, to tell apart the two runs of each case.
            SCOPED_TRACE(
                QStringLiteral("%1 \"%2\" %3")
                    .arg(c.field, c.typed, second ? QStringLiteral("second book") : QString())
                    .toStdString());
            // An order is pending while one of its lines has less delivered (ON15) than is in the
            // shop, Qty - ON16 + ON17, and is not marked 'Delivered'. The type is ?2 because the
            // pattern takes the first parameter. The sort is by date, number and id, so the
            // comparison covers the order of the list as well.
            const QVector<qint64> documents = db().queryIds(
                QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherID IN (SELECT "
                               "t.VoucherID FROM [Transaction] t WHERE t.ON15 < (t.Qty - t.ON16 "
                               "+ t.ON17) AND IFNULL(t.Status, '') <> 'Delivered') %1 AND "
                               "TransactionType IN (?2) ORDER BY Date, VchNo, VoucherID")
                    .arg(condition(c.field)),
                {c.pattern, orderTypeOf(second)});
            EXPECT_EQ(pendingOrderIds(db(), second, c.field, c.typed), documents);
            // Added up over all cases and both books for the check at the end.
            found += int(documents.size());
        }
    EXPECT_GT(found, 40); // the cases find orders, not only nothing
}

// The search reads the indexes of its field: a number the book's orders of that number, a text
// beginning with plain characters only the entries that begin with them, one beginning with "*"
// the field's index whole, never the customers' rows or every open order's; the list's order
// comes of one sort of what it found (none for a number, whose orders its index keeps in order).
TEST_F(DeliveryLists, TheSearchReadsOnlyTheIndexesOfItsField)
{
    addOrder(1, QStringLiteral("42"), 1, QDate(2024, 6, 2), {line(11, 1)});
    // A text with a plain beginning is turned into a range of names from that beginning up to the
    // next possible one, so the index is entered at the right place and left again.
    const QString byName =
        QStringLiteral("SEARCH OpenOrders USING COVERING INDEX ix_OpenOrders_Name "
                       "(TransactionType=? AND AccountName>? AND AccountName<?)");
    // For the customers' fields the orders are reached by AccountID, after the matching accounts
    // have been found in an index of Account.
    const QString byCustomer = QStringLiteral("SEARCH OpenOrders USING COVERING INDEX "
                                              "ix_OpenOrders_Account (TransactionType=? AND "
                                              "AccountID=?)");
    const QString sort = QStringLiteral("USE TEMP B-TREE FOR ORDER BY");
    // The read expected for a text with a plain beginning: a range in the index of that column.
    // COVERING means the index alone answers, without the customer's row.
    const auto prefix = [](const char *index, const char *column) {
        return QStringLiteral("SEARCH Account USING COVERING INDEX %1 (%2>? AND %2<?)")
            .arg(QLatin1String(index), QLatin1String(column));
    };
    // The read expected for a text beginning with "*": there is no beginning to look up, so the
    // index is read from end to end, still without the rows.
    const auto whole = [](const char *index) {
        return QStringLiteral("SCAN Account USING COVERING INDEX %1").arg(QLatin1String(index));
    };
    // "12 M?" still counts as a beginning, since the characters before the "?" bound the range. A
    // phone search reads three indexes, one for each phone column, and still sorts once.
    const struct
    {
        QString field;
        QString typed;
        QStringList reads;
    } cases[] = {
        // the number's own orders, already in the list's order
        {QStringLiteral("Order No."),
         QStringLiteral("0042"),
         {QStringLiteral("SEARCH OpenOrders USING COVERING INDEX ix_OpenOrders_Number "
                         "(TransactionType=? AND VchNo=?)")}},
        {QStringLiteral("Customer Name"), QStringLiteral("Asha R"), {byName, sort}},
        {QStringLiteral("Customer Name"),
         QStringLiteral("*sons"),
         {QStringLiteral("SEARCH OpenOrders USING COVERING INDEX ix_OpenOrders_Name "
                         "(TransactionType=?)"),
          sort}},
        {QStringLiteral("Area"),
         QStringLiteral("Kor"),
         {byCustomer, prefix("ix_Account_Area", "Area"), sort}},
        {QStringLiteral("City"),
         QStringLiteral("*ru"),
         {byCustomer, whole("ix_Account_City"), sort}},
        {QStringLiteral("House No."),
         QStringLiteral("12 M?"),
         {byCustomer, prefix("ix_Account_Address", "Address"), sort}},
        {QStringLiteral("Ward No."),
         QStringLiteral("W"),
         {byCustomer, prefix("ix_Account_Address2", "Address2"), sort}},
        {QStringLiteral("Phone/Mob"),
         QStringLiteral("98"),
         {byCustomer, prefix("ix_Account_Phone", "Phone"), prefix("ix_Account_Mobile1", "Mobile1"),
          prefix("ix_Account_Mobile2", "Mobile2"), sort}},
        {QStringLiteral("Phone/Mob"),
         QStringLiteral("*55"),
         {byCustomer, whole("ix_Account_Phone"), whole("ix_Account_Mobile1"),
          whole("ix_Account_Mobile2"), sort}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(c.field, c.typed).toStdString());
        QVector<qint64> found;
        const QStringList statements =
            statementsOf(db(), [&] { found = pendingOrderIds(db(), false, c.field, c.typed); });
        // One statement does the whole search, so the plan explained next is all of its reading.
        ASSERT_EQ(statements.size(), 1);
        const db::Recordset plan =
            db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + statements[0]);
        QStringList reads;
        for (int i = 0; i < plan.recordCount(); ++i) {
            QString step = plan.at(i, QStringLiteral("detail")).toString();
            step.replace(QLatin1String(" TABLE "), QLatin1String(" "));
            // Other plan lines, such as those that introduce a subquery, are passed over. The sort
            // is kept, so a sort too many or one missing fails the case.
            if (step.startsWith(QLatin1String("SCAN")) ||
                step.startsWith(QLatin1String("SEARCH")) ||
                step.contains(QLatin1String("TEMP B-TREE")))
                reads << step;
        }
        // Compared as joined text, which fixes the order of the steps too and shows both plans in
        // a failure.
        EXPECT_EQ(reads.join(QLatin1Char('\n')).toStdString(),
                  c.reads.join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(DeliveryLists, DeliveryBookListsTheBillsOfThePeriod)
{
    // Two bills on 2 June and one on the day before, with order numbers 42, 125 and 12.
    bill(1, QStringLiteral("10"), QDate(2024, 6, 2), QStringLiteral("42"), QStringLiteral("Asha"));
    bill(2, QStringLiteral("9"), QDate(2024, 6, 2), QStringLiteral("125"));
    bill(3, QStringLiteral("8"), QDate(2024, 6, 1), QStringLiteral("12"));
    bill(4, QStringLiteral("11"), QDate(2024, 7, 1), QStringLiteral("12"));
    // A date stored with a time on the last day of the period. Compared as text it lies after
    // '2024-06-30', but the bill still belongs to the period.
    exec(QStringLiteral("UPDATE Voucher SET Date = '2024-06-30 18:00:00' WHERE VoucherID = 4"));
    // The day before the period begins, so this bill must not be listed.
    bill(5, QStringLiteral("12"), QDate(2024, 5, 31), QStringLiteral("12"));

    DeliveryBookSearch s;
    s.from = QDate(2024, 6, 1);
    s.to = QDate(2024, 6, 30);
    // Takes s by reference, so each call uses the search as it stands at that moment.
    auto ids = [&] {
        QVector<qint64> out;
        for (const DeliveryBookRow &r : deliveryBook(db(), s))
            out << r.voucherId;
        return out;
    };
    // By date, and on 2 June bill 9 comes before bill 10.
    EXPECT_EQ(ids(), (QVector<qint64>{3, 2, 1, 4}));
    const QVector<DeliveryBookRow> rows = deliveryBook(db(), s);
    // Bill 3 was given no receiver, and the book shows "0" for it.
    EXPECT_EQ(rows.at(0).deliveredTo, QStringLiteral("0"));
    EXPECT_EQ(rows.at(2).deliveredTo, QStringLiteral("Asha"));
    // The amount received is the voucher's TotalAmount of 10, not its BillSundryAmount of 1.
    EXPECT_EQ(rows.at(0).received, data::Money(10));

    s.orderNo = QStringLiteral("12");
    // The order number matches from its start: "12" finds 12 and 125 but not 42.
    EXPECT_EQ(ids(), (QVector<qint64>{3, 2, 4}));
    s.orderNo.clear();
    s.column1 = QStringLiteral("VchNo");
    s.text1 = QStringLiteral("4");
    // The chosen column is searched from the start as well, so "4" finds order 42.
    EXPECT_EQ(ids(), (QVector<qint64>{1}));
    s.column2 = QStringLiteral("AccountName");
    s.text2 = QStringLiteral("Ravi");
    // The second column's condition is added to the first. Every bill here is Asha Rao's, so
    // nothing is left.
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(DeliveryLists, PendingReportListsUndeliveredOrdersOfThePeriod)
{
    addOrder(1, QStringLiteral("1"), 1, QDate(2024, 5, 31), {line(11, 1)}); // before the period
    // Two lines of one job each at 10, less an advance of 5.
    addOrder(2, QStringLiteral("2"), 1, QDate(2024, 6, 1), {line(21, 2), line(22, 1)}, 5);
    addOrder(3, QStringLiteral("3"), 2, QDate(2024, 6, 2), {line(31, 3)});
    addOrder(4, QStringLiteral("4"), 2, QDate(2024, 6, 3), {line(41, 1)}, 0, MyOrderType);
    DeliveryStore store(db());
    // Order 2 stays in the report for its other line, while order 3 must leave it.
    store.save(test::FullRights,
               deliveryOf(2, {22})); // one line of order 2 delivered, the other not
    store.save(test::FullRights, deliveryOf(3, {31})); // order 3 delivered in full

    const QDate from(2024, 6, 1), to(2024, 6, 30);
    const QString no = QStringLiteral("Order No.");
    // Order 1 falls outside by its date and order 4 belongs to the second book, which the next
    // line asks for.
    EXPECT_EQ(pendingReportIds(db(), false, from, to, no, {}), QVector<qint64>{2});
    EXPECT_EQ(pendingReportIds(db(), true, from, to, no, {}), QVector<qint64>{4});
    // From 1 May the first order is inside the period, and "1x" is read as the number 1.
    EXPECT_EQ(pendingReportIds(db(), false, QDate(2024, 5, 1), to, no, QStringLiteral("1x")),
              QVector<qint64>{1});

    // The order's own booking totals: 3 pieces, two jobs of 10, 5 received, 15 due.
    const PendingTotals t = pendingTotals(store.orderSummaries({2}));
    EXPECT_EQ(t.qty, 3);
    EXPECT_EQ(t.tags, 3);
    EXPECT_EQ(t.billAmount, 20);
    EXPECT_EQ(t.received, 5);
    EXPECT_EQ(t.balance, 15);
}
