#include "orders/OrderStore.h"
#include "OrderFixture.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "orders/JobArithmetic.h"
#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "platform/core/Refusal.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <sqlite3.h>

using namespace orders;
using data::Money;

namespace {
class OrderStore : public orders_test::OrderFixture
{
};
using orders_test::garment;
using orders_test::money;
} // namespace

TEST_F(OrderStore, ASavedOrderReopensAsItWasEntered)
{
    const OrderRecord entered = order();
    const SaveResult saved = saveOrder(db(), test::FullRights, policy(), entered);
    EXPECT_EQ(saved.voucherId, 1);
    EXPECT_EQ(saved.vchNo, QStringLiteral("12"));

    const auto loaded = loadOrder(db(), policy(), saved.voucherId);
    ASSERT_TRUE(loaded.has_value());
    const OrderRecord &r = loaded->record;
    EXPECT_EQ(r.voucherId, 1);
    EXPECT_EQ(r.transactionType, entered.transactionType);
    EXPECT_EQ(r.date, entered.date);
    EXPECT_EQ(r.deliveryDate, entered.deliveryDate);
    EXPECT_EQ(r.vchNo, entered.vchNo);
    EXPECT_EQ(r.accountName, entered.accountName);
    EXPECT_EQ(r.narration, entered.narration);
    EXPECT_EQ(r.refNo, entered.refNo);
    EXPECT_EQ(r.received, Money(100));
    EXPECT_EQ(r.payment, entered.payment);
    EXPECT_EQ(r.photos, entered.photos);
    EXPECT_EQ(loaded->process, QStringLiteral("Order"));
    EXPECT_EQ(loaded->formName, QStringLiteral("frmOrderFormGST1"));
    // Lines come back with their stored figures, each with its jobs.
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(garmentListRow(r.lines[0]), (QStringList{"2", "1", "Shirt", "Blue", "Torn", "354.00",
                                                       "10.00", "35.40", "318.60", "2", "7"}));
    EXPECT_EQ(r.lines[1].qty, Money::fromText(u"1.5"));
    EXPECT_EQ(r.lines, entered.lines);

    // The rows around the order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OT3 FROM Details WHERE JobID = 1 LIMIT 1")),
              QVariant(QStringLiteral("998712")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON3 FROM \"Transaction\" WHERE TransactionID = 7"))
                  .toDouble(),
              4.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Amount || DC || TranType FROM Tran")),
              QVariant(QStringLiteral("100.0COrder Form")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccountName || RefNo || Method || RefAmount FROM Ref "
                                    "WHERE RefID = 1")),
              QVariant(QStringLiteral("ABC TRADERS12.0New Ref537.2")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT OT2 || OT3 FROM Voucher")),
              QVariant(QStringLiteral("GSTY")));
    EXPECT_FALSE(loadOrder(db(), policy(), 99).has_value());
}

TEST_F(OrderStore, AnUpdateKeepsWhatDeliveryWroteOnEachLine)
{
    const SaveResult first =
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("A12")));
    // The first line went partly out and to the store; a line of another order shares no id.
    exec(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 1, ON16 = 2, ON17 = 1, ON2 = 40, "
                        "DeliveredOn = '2024-03-11', OT2 = 'Ravi', Status = 'Delivered' WHERE "
                        "VoucherID = ? AND TransactionID = 7"),
         {first.voucherId});

    OrderRecord changed = order(QStringLiteral("A12"));
    changed.voucherId = first.voucherId;
    changed.lines.removeLast(); // line 8 goes with its job
    changed.lines.append(garment("1", 1, "50", "2", 9));
    // Nothing received and nothing left to pay: the lines' 637.2 all given as discount.
    changed.received = Money();
    changed.typedDiscount = Money::fromText(u"637.2");
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(saveOrder(db(), test::FullRights, policy(), changed).voucherId, first.voucherId);

    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 || '/' || ON16 || '/' || ON17 || '/' || ON2 || "
                                    "'/' || DeliveredOn || '/' || OT2 || '/' || Status FROM "
                                    "\"Transaction\" WHERE TransactionID = 7")),
              QVariant(QStringLiteral("1.0/2.0/1.0/40.0/2024-03-11/Ravi/Delivered")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 || Status FROM \"Transaction\" WHERE "
                                    "TransactionID = 9")),
              QVariant(QStringLiteral("0.0Due")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE TransactionID = "
                                    "8"))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Details")).toInt(), 2);
    // Nothing received and nothing due: no posting and no bill; one photo after two updates.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tran")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ref")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundryTransaction1")).toInt(), 1);
    EXPECT_EQ(loadOrder(db(), policy(), first.voucherId)->deliveredLines, QList<qint64>{7});

    // An order deleted meanwhile is not brought back by an update.
    deleteOrder(db(), test::FullRights, first.voucherId);
    try {
        saveOrder(db(), test::FullRights, policy(), changed);
        ADD_FAILURE() << "a deleted order saved again";
    } catch (const platform::Refusal &r) {
        // Handed over without the order as it was opened: named by its kind.
        EXPECT_EQ(r.text, QStringLiteral("The order is no longer stored: it was deleted or "
                                         "renumbered meanwhile."));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 0);
}

// A line and a job put on the order are stored with the masters' names and code; saved again,
// each row keeps them whatever the masters became, until the line is given another item or
// another job is put on it. The bill reference keeps the customer's name it was written with.
TEST_F(OrderStore, RowsKeepTheNamesAndCodesTheyWereSavedWith)
{
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                        "(2, 'Saree', 'SR', 1)"));
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    const auto names = [&] {
        QStringList rows;
        const db::Recordset lines = db().query(
            QStringLiteral("SELECT TransactionID, ItemName, ItemShortName FROM \"Transaction\" "
                           "ORDER BY rowid"));
        for (int i = 0; i < lines.recordCount(); ++i)
            rows << lines.row(i).at(0).toString() + QLatin1Char(' ') +
                        lines.row(i).at(1).toString() + QLatin1Char('/') +
                        lines.row(i).at(2).toString();
        const db::Recordset jobs = db().query(QStringLiteral(
            "SELECT TransactionID, ItemName, JobName, JobShortName, OT3 FROM Details ORDER BY "
            "rowid"));
        for (int i = 0; i < jobs.recordCount(); ++i) {
            QStringList cells;
            for (const QVariant &v : jobs.row(i))
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            rows << cells.join(QLatin1Char('/'));
        }
        rows << scalar(QStringLiteral("SELECT AccountName FROM Ref")).toString();
        return rows;
    };
    const QStringList saved{"7 Shirt/SH",
                            "8 Shirt/SH",
                            "7/Shirt/Dry Clean/DC/998712",
                            "7/Shirt/Press/PR/NULL",
                            "8/Shirt/Dry Clean/DC/998712",
                            "ABC TRADERS"};
    EXPECT_EQ(names(), saved);

    exec(QStringLiteral("UPDATE Items SET ItemName = 'Formal Shirt', ItemShortName = 'FS' WHERE "
                        "ItemID = 1"));
    exec(QStringLiteral("UPDATE Job SET JobName = JobName || ' New', JobShortName = 'X', OT3 = "
                        "'998719'"));
    exec(QStringLiteral("UPDATE Account SET AccountName = 'ABC RENAMED'"));
    OrderRecord again = loadOrder(db(), policy(), id)->record;
    EXPECT_EQ(saveOrder(db(), test::FullRights, policy(), again).voucherId, id);
    EXPECT_EQ(names(), saved);

    // The second line given the saree, a pressing put on it.
    again.lines[1].itemId = 2;
    again.lines[1].jobs << orders_test::job("1.5", 2, "Press");
    saveOrder(db(), test::FullRights, policy(), again);
    EXPECT_EQ(names(), (QStringList{"7 Shirt/SH", "8 Saree/SR", "7/Shirt/Dry Clean/DC/998712",
                                    "7/Shirt/Press/PR/NULL", "8/Saree/Dry Clean/DC/998712",
                                    "8/Saree/Press New/X/998719", "ABC TRADERS"}));
}

TEST_F(OrderStore, DeletingRemovesTheOrderAndItsPhotosOnly)
{
    const qint64 a =
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("1"))).voucherId;
    OrderRecord other = order(QStringLiteral("2"));
    for (GarmentLine &l : other.lines)
        l.transactionId += 10;
    const qint64 b = saveOrder(db(), test::FullRights, policy(), other).voucherId;
    // A receipt's adjustment against order b and a delivery bill of it stay.
    exec(QStringLiteral("INSERT INTO Ref (RefID, VoucherID, Method) VALUES (?, 50, "
                        "'Adjustment')"),
         {b});

    deleteOrder(db(), test::FullRights, b);
    for (const char *table :
         {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?")
                             .arg(QLatin1String(table)),
                         {b})
                      .toInt(),
                  0)
            << table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ref WHERE VoucherID = 50")).toInt(), 1);
    ASSERT_TRUE(loadOrder(db(), policy(), a).has_value());
    EXPECT_EQ(loadOrder(db(), policy(), a)->record.lines[0].jobs.size(), 2);
    EXPECT_EQ(loadOrder(db(), policy(), a)->record.lines[1].jobs.size(), 1);

    // The next order never takes the freed id, and shows no photo of the deleted one.
    OrderRecord next = order(QStringLiteral("3"));
    next.photos.clear();
    for (GarmentLine &l : next.lines)
        l.transactionId += 20;
    const qint64 c = saveOrder(db(), test::FullRights, policy(), next).voucherId;
    EXPECT_EQ(c, b + 1);
    EXPECT_TRUE(loadOrder(db(), policy(), c)->record.photos.isEmpty());
}

TEST_F(OrderStore, ALineIdTakenByAnotherOrderIsReplaced)
{
    saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("1")));
    const qint64 second = saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("2")))
                              .voucherId; // same ids 7, 8
    const auto loaded = loadOrder(db(), policy(), second);
    EXPECT_EQ(loaded->record.lines[0].transactionId, 9);
    EXPECT_EQ(loaded->record.lines[1].transactionId, 10);
    // The jobs follow their lines, and every id belongs to one order only.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Details WHERE VoucherID = ? AND "
                                    "TransactionID = 9"),
                     {second})
                  .toInt(),
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Details WHERE VoucherID = ? AND "
                                    "TransactionID = 10"),
                     {second})
                  .toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT VoucherID) FROM \"Transaction\" GROUP "
                                    "BY TransactionID ORDER BY 1 DESC LIMIT 1"))
                  .toInt(),
              1);
}

TEST_F(OrderStore, NumbersCountPerBookAndSeries)
{
    auto save = [this](const QString &type, qint64 series, const QString &no) {
        OrderRecord o = order(no);
        o.transactionType = type;
        o.seriesId = series;
        for (GarmentLine &l : o.lines) {
            l.transactionId = 0;
            l.jobs.clear();
        }
        saveOrder(db(), test::FullRights, policy(), o);
    };
    const QString orders = QStringLiteral("Order Form");
    EXPECT_EQ(nextOrderNo(db(), orders, 1), QStringLiteral("1"));
    const struct
    {
        const char *latest;
        const char *next; // empty: no proposal
    } cases[] = {{"125", "126"}, {"A125", "A126"}, {"ORD-099", "ORD-100"}, {"007", "8"},
                 {"12A", "13"},  {"ABC", ""},      {"ORD12B", ""},         {"A 7", "A 8"}};
    for (const auto &c : cases) {
        save(orders, 1, QString::fromLatin1(c.latest));
        if (*c.next)
            EXPECT_EQ(nextOrderNo(db(), orders, 1), QLatin1String(c.next)) << c.latest;
        else
            EXPECT_THROW(nextOrderNo(db(), orders, 1), db::DbError) << c.latest;
    }
    // The latest decides, not the highest; each series and book counts on its own.
    save(orders, 1, QStringLiteral("5"));
    EXPECT_EQ(nextOrderNo(db(), orders, 1), QStringLiteral("6"));
    EXPECT_EQ(nextOrderNo(db(), orders, 2), QStringLiteral("1"));
    EXPECT_EQ(nextOrderNo(db(), QStringLiteral("My Order"), 1), QStringLiteral("1"));
    save(QStringLiteral("My Order"), 1, QStringLiteral("40"));
    EXPECT_EQ(nextOrderNo(db(), QStringLiteral("My Order"), 1), QStringLiteral("41"));

    EXPECT_TRUE(orderNumberExists(db(), orders, 1, QStringLiteral("a125")));
    EXPECT_FALSE(orderNumberExists(db(), orders, 2, QStringLiteral("A125")));
    EXPECT_FALSE(orderNumberExists(db(), QStringLiteral("My Order"), 1, QStringLiteral("5")));
    EXPECT_FALSE(orderNumberExists(db(), orders, 1, QStringLiteral("5"), 9)); // its own order
}

namespace {
int keepOrderStatement(unsigned, void *context, void *statement, void *)
{
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}
} // namespace

// Numbers an older version stored with blanks at their ends are the same numbers; the check
// reads only the index entries that may match, never every order of the series.
TEST_F(OrderStore, ANumberStoredWithBlanksIsTakenAndTheCheckReadsItsIndex)
{
    const QString orders = QStringLiteral("Order Form");
    for (int i = 1; i <= 30; ++i) {
        OrderRecord o = order(QString::number(i));
        for (GarmentLine &l : o.lines) {
            l.transactionId = 0;
            l.jobs.clear();
        }
        saveOrder(db(), test::FullRights, policy(), o);
    }
    // As an older version stored them.
    exec(QStringLiteral("UPDATE Voucher SET VchNo = 'rc2  ' WHERE VchNo = '2'"));
    exec(QStringLiteral("UPDATE Voucher SET VchNo = '  RC7' WHERE VchNo = '7'"));
    exec(QStringLiteral("UPDATE Voucher SET VchNo = 'RC2X' WHERE VchNo = '8'"));
    const struct
    {
        const char *number;
        bool taken;
    } cases[] = {{"RC2", true}, {" rc2 ", true}, {"RC7", true}, {"rc2x", true}, {"RC2 X", false},
                 {"RC", false}, {"30", true},    {"31", false}, {"ज़ 1", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        QStringList statements;
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, keepOrderStatement, &statements);
        EXPECT_EQ(orderNumberExists(db(), orders, 1, QString::fromUtf8(c.number)), c.taken);
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        ASSERT_EQ(statements.size(), 1);
        const db::Recordset plan =
            db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + statements.first());
        QStringList reads;
        for (int i = 0; i < plan.recordCount(); ++i) {
            QString step = plan.at(i, QStringLiteral("detail")).toString();
            if (step.startsWith(QLatin1String("SCAN")) || step.startsWith(QLatin1String("SEARCH")))
                reads << step.replace(QLatin1String(" TABLE "), QLatin1String(" "));
        }
        const QString range = QStringLiteral(
            "SEARCH Voucher USING COVERING INDEX ix_Voucher_Type_Series_VchNo (TransactionType=? "
            "AND SeriesID=? AND VchNo>? AND VchNo<?)");
        EXPECT_EQ(reads.join(QLatin1Char('\n')).toStdString(),
                  QStringList({range, range}).join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(OrderStore, TwoProgramsSavingAtOnceNeverShareANumberOrKey)
{
    const QString file = data::companyDatabaseFile();
    constexpr int perProgram = 15;
    auto counter = [&] {
        auto own = db::Database::open(file, platform::Settings::companyPassword());
        for (int i = 0; i < perProgram; ++i) {
            OrderRecord o = order(QStringLiteral("1")); // the proposal both counters saw
            for (GarmentLine &l : o.lines)
                l.transactionId = 7;
            saveOrder(*own, test::FullRights, policy(), o, true);
        }
    };
    std::thread a(counter), b(counter);
    a.join();
    b.join();

    const db::Recordset rs = db().query(QStringLiteral("SELECT VchNo FROM Voucher"));
    QSet<QString> numbers;
    for (int i = 0; i < rs.recordCount(); ++i)
        numbers.insert(rs.row(i).value(0).toString());
    EXPECT_EQ(rs.recordCount(), 2 * perProgram);
    EXPECT_EQ(numbers.size(), 2 * perProgram);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toInt(), 2 * perProgram);
    // Two lines an order, each with an id of its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT TransactionID) FROM "
                                    "\"Transaction\""))
                  .toInt(),
              2 * 2 * perProgram);
    EXPECT_EQ(db().integrityCheck(), QStringLiteral("ok"));
}

// The totals stored are worked out from the garment lines, whatever the foot's texts say.
TEST_F(OrderStore, TheTotalsStoredAreWorkedOutFromTheLines)
{
    // The lines: 318.6 + 318.6 = 637.2, 3.5 pieces, 5.5 tags.
    const struct
    {
        const char *what;
        const char *percent, *discount, *tax, *advance;
        const char *stored; // Discount/NetAmount/TotalAmount
        int bills;          // Ref rows
    } cases[] = {
        {"as entered", "0", "0", "0", "100", "0/637.2/537.2", 1},
        {"a typed discount", "0", "37.2", "0", "100", "37.2/600/500", 1},
        {"the percentage decides", "10", "5", "0", "0", "63.72/573.48/573.48", 1},
        {"the tax amount of an opened order", "0", "0", "12.8", "650", "0/650/0", 0},
        {"more received than due", "0", "0", "0", "700", "0/637.2/-62.8", 1},
    };
    const auto stored = [this](const char *columns, qint64 id) {
        const db::Recordset v =
            db().query(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?")
                           .arg(QLatin1String(columns)),
                       {id});
        QStringList texts;
        for (const QVariant &value : v.row(0))
            texts << Money::fromVariant(value).toText();
        return texts.join(QLatin1Char('/'));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OrderRecord o = order();
        o.discountPercent = Money::fromText(QString::fromLatin1(c.percent));
        o.typedDiscount = Money::fromText(QString::fromLatin1(c.discount));
        o.carriedTax = Money::fromText(QString::fromLatin1(c.tax));
        o.received = Money::fromText(QString::fromLatin1(c.advance));
        const qint64 id = saveOrder(db(), test::FullRights, policy(), o).voucherId;
        EXPECT_EQ(stored("TotalQty, ON3, Total1", id), QStringLiteral("3.5/5.5/637.2"));
        EXPECT_EQ(stored("Discount, NetAmount, TotalAmount", id), QLatin1String(c.stored));
        const QString balance = QString::fromLatin1(c.stored).section(QLatin1Char('/'), 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ref")).toInt(), c.bills);
        if (c.bills) {
            EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT RefAmount FROM Ref"))),
                      Money::fromText(balance));
        }
        // The documents print what is stored.
        EXPECT_EQ(orderFoot(policy(), o).balance, Money::fromText(balance));
        deleteOrder(db(), test::FullRights, id);
    }
}

// Amounts no shop can hold, typed or added up, and negative discounts are refused with a
// message naming them; nothing is written.
TEST_F(OrderStore, AmountsNoShopCanHoldAreRefusedAndNothingIsWritten)
{
    const struct
    {
        const char *what;
        std::function<void(OrderRecord &)> change;
        const char *message; // how the refusal begins
    } cases[] = {
        {"a line's amount", [](OrderRecord &o) { o.lines[0].subtotal = money("1e11"); },
         "Net Amt of Shirt is too large"},
        {"a job's rate", [](OrderRecord &o) { o.lines[0].jobs[1].rate = money("99999999999"); },
         "Rate of Shirt is too large"},
        {"a job's negative discount",
         [](OrderRecord &o) { o.lines[0].jobs[0].discountPercent = money("-10"); },
         "D.% of Shirt cannot be less than 0."},
        // No figure of a line, a job or the foot goes below 0 (a "-" typed into the job grid).
        {"a job's negative rate", [](OrderRecord &o) { o.lines[0].jobs[1].rate = money("-150"); },
         "Rate of Shirt cannot be less than 0."},
        {"a job of less than no pieces",
         [](OrderRecord &o) { o.lines[0].jobs[0].qty = money("-1"); },
         "Qty of Shirt cannot be less than 0."},
        {"a job's negative taxable value",
         [](OrderRecord &o) { o.lines[0].jobs[0].taxable = money("-500"); },
         "Taxable of Shirt cannot be less than 0."},
        {"a job's negative net amount",
         [](OrderRecord &o) { o.lines[0].jobs[0].netAmount = money("-177"); },
         "Net Amt of Shirt cannot be less than 0."},
        {"a line's negative amount", [](OrderRecord &o) { o.lines[0].subtotal = money("-354"); },
         "Net Amt of Shirt cannot be less than 0."},
        {"a negative tax carried", [](OrderRecord &o) { o.carriedTax = money("-27"); },
         "Tax Amt. cannot be less than 0."},
        {"a negative bill discount", [](OrderRecord &o) { o.typedDiscount = money("-1"); },
         "Discount Amt cannot be less than 0."},
        {"a negative percentage", [](OrderRecord &o) { o.discountPercent = money("-5"); },
         "Disc % cannot be less than 0."},
        {"a discount above 100 %", [](OrderRecord &o) { o.discountPercent = money("100.01"); },
         "Disc % cannot be more than 100."},
        // 5000 typed for 50.00 on an order of 637.20.
        {"a discount above the total", [](OrderRecord &o) { o.typedDiscount = money("5000"); },
         "Discount Amt cannot be more than the Total Amt."},
        {"a paisa above the total", [](OrderRecord &o) { o.typedDiscount = money("637.21"); },
         "Discount Amt cannot be more than the Total Amt."},
        // A job's discount beyond its value would give it a negative taxable value and tax.
        {"a job's discount above 100 %",
         [](OrderRecord &o) { o.lines[0].jobs[0].discountPercent = money("150"); },
         "Disc % cannot be more than 100."},
        {"a job's discount above its value",
         [](OrderRecord &o) {
             JobLine &job = o.lines[0].jobs[0];
             job.discount = job.value + money("0.01");
         },
         "Disc. cannot be more than the Basic Amt."},
        {"a delivery before the order", [](OrderRecord &o) { o.deliveryDate = o.date.addDays(-1); },
         "Delivery Date can not be less than order date"},
        {"a line of no pieces", [](OrderRecord &o) { o.lines[1].qty = Money(); },
         "Qty of Shirt must be more than 0."},
        {"a line of less than none", [](OrderRecord &o) { o.lines[0].qty = money("-1"); },
         "Qty of Shirt must be more than 0."},
        {"far beyond", [](OrderRecord &o) { o.received = money("1e300"); },
         "Amt. Received is too large"},
        {"a paisa beyond", [](OrderRecord &o) { o.payment.cheque = money("10000000000.01"); },
         "Cheque Amt is too large"},
        {"lines that add up beyond",
         [](OrderRecord &o) {
             for (GarmentLine &line : o.lines)
                 line.subtotal = money("6000000000");
         },
         "Total Amt is too large"},
        // The entry checks of every form.
        {"no customer chosen", [](OrderRecord &o) { o.accountId = 0; }, "Party Name is not Valid"},
        {"no garment line", [](OrderRecord &o) { o.lines.clear(); }, "No Items to Save"},
        {"no number", [](OrderRecord &o) { o.vchNo.clear(); }, "Order No. is Empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OrderRecord o = order();
        c.change(o);
        try {
            saveOrder(db(), test::FullRights, policy(), o);
            ADD_FAILURE() << "saved";
        } catch (const platform::Refusal &r) {
            EXPECT_TRUE(r.text.startsWith(QLatin1String(c.message))) << r.text.toStdString();
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 0);
    }
    // The most a shop can hold is taken, and the whole bill given away.
    OrderRecord most = order();
    most.received = Money(qint64(10000000000));
    EXPECT_NO_THROW(saveOrder(db(), test::FullRights, policy(), most));
    OrderRecord free = order(QStringLiteral("13"));
    free.discountPercent = Money(100);
    EXPECT_NO_THROW(saveOrder(db(), test::FullRights, policy(), free));
    OrderRecord typedFree = order(QStringLiteral("14"));
    typedFree.typedDiscount = money("637.20");
    EXPECT_NO_THROW(saveOrder(db(), test::FullRights, policy(), typedFree));
}

// A typed number is checked inside the save: of two counters typing the same number at once,
// letter case aside, one stores it and the other is told and stores nothing.
// An order stored with a job below 0 (before the grid refused a "-") is refused when saved
// again, naming the figure, until the job is mended; nothing of it changes meanwhile.
TEST_F(OrderStore, AStoredOrderWithAJobBelowZeroIsRefusedUntilMended)
{
    const qint64 id = saveOrder(db(), test::FullRights, policy(), order()).voucherId;
    exec(QStringLiteral("UPDATE Details SET Price = -150, Qty1 = -1 WHERE JobID = 2"));
    auto loaded = loadOrder(db(), policy(), id);
    ASSERT_TRUE(loaded.has_value());
    OrderRecord &r = loaded->record;
    const auto refusal = [&] {
        try {
            saveOrder(db(), test::FullRights, policy(), r);
        } catch (const platform::Refusal &refused) {
            return refused.text;
        }
        return QString();
    };
    EXPECT_EQ(refusal(), QStringLiteral("Qty of Shirt cannot be less than 0."));
    r.lines[0].jobs[1].qty = money("2");
    EXPECT_EQ(refusal(), QStringLiteral("Rate of Shirt cannot be less than 0."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM Details WHERE JobID = 2")).toDouble(), -150);
    r.lines[0].jobs[1].rate = money("20");
    EXPECT_EQ(refusal(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM Details WHERE JobID = 2")).toDouble(), 20);
}

TEST_F(OrderStore, TwoCountersTypingTheSameNumberStoreItOnce)
{
    saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("A5")));
    EXPECT_THROW(saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("a5"))),
                 OrderNumberTaken);

    const QString file = data::companyDatabaseFile();
    constexpr int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        struct Counter
        {
            QString typed;
            std::shared_ptr<db::Database> connection;
            bool saved = false;
            QString refusal;
        };
        Counter counters[] = {{QStringLiteral("T%1").arg(round),
                               db::Database::open(file, platform::Settings::companyPassword()),
                               false,
                               {}},
                              {QStringLiteral("t%1").arg(round),
                               db::Database::open(file, platform::Settings::companyPassword()),
                               false,
                               {}}};
        std::vector<std::thread> threads;
        for (Counter &c : counters)
            threads.emplace_back([&c, this] {
                OrderRecord o = order(c.typed);
                for (GarmentLine &l : o.lines)
                    l.transactionId = 0;
                try {
                    saveOrder(*c.connection, test::FullRights, policy(), o);
                    c.saved = true;
                } catch (const platform::Refusal &r) {
                    c.refusal = r.text;
                }
            });
        for (std::thread &t : threads)
            t.join();
        SCOPED_TRACE(round);
        EXPECT_NE(counters[0].saved, counters[1].saved);
        const Counter &refused = counters[0].saved ? counters[1] : counters[0];
        EXPECT_EQ(refused.refusal, QStringLiteral("Order No. Already exists."));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VchNo = ? COLLATE "
                                        "NOCASE"),
                         {counters[0].typed})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), rounds + 1);
}

// Numbers are read without blanks at their ends: " " is no number and " 81 " is 81. A stored
// order given a new number, or moved to another series, is refused one that another order of
// the book and series holds, inside the save, as a new order is; its own number or a free one
// is taken. A number of blanks alone that an older version stored gives the next number still.
TEST_F(OrderStore, AStoredOrdersNewNumberMustBeFreeAndBlanksAreNoNumber)
{
    exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (2, 'B')"));
    const auto number = [this](qint64 id) {
        return scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {id})
            .toString();
    };
    const qint64 first =
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral(" 81 "))).voucherId;
    EXPECT_EQ(number(first), QStringLiteral("81"));
    EXPECT_THROW(saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("81"))),
                 OrderNumberTaken);
    try {
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral(" ")));
        ADD_FAILURE() << "saved a number of one blank";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Order No. is Empty"));
    }
    OrderRecord second = order(QStringLiteral("82"));
    second.seriesId = 2; // the same number in another series is another number
    const qint64 other = saveOrder(db(), test::FullRights, policy(), second).voucherId;
    second = order(QStringLiteral("82"));
    for (GarmentLine &l : second.lines)
        l.transactionId = 0;
    saveOrder(db(), test::FullRights, policy(), second);

    const struct
    {
        const char *typed;
        qint64 series;
        const char *stored; // empty: refused, the order as it was
    } cases[] = {{"82", 1, ""},    {" 82 ", 1, ""},   {"82", 2, ""},
                 {"81 ", 1, "81"}, {"A81", 1, "A81"}, {"90", 1, "90"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        OrderRecord again = loadOrder(db(), policy(), first)->record;
        const QString before = number(first);
        again.vchNo = QLatin1String(c.typed);
        again.seriesId = c.series;
        if (*c.stored) {
            saveOrder(db(), test::FullRights, policy(), again);
            EXPECT_EQ(number(first), QLatin1String(c.stored));
        } else {
            EXPECT_THROW(saveOrder(db(), test::FullRights, policy(), again), OrderNumberTaken);
            EXPECT_EQ(number(first), before);
        }
    }
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SeriesID FROM Voucher WHERE VoucherID = ?"), {first}).toInt(),
        1);

    // An older version stored " " as the latest number of series 2: the next is proposed.
    for (const char *table : {"Voucher", "\"Transaction\"", "Details"})
        exec(QStringLiteral("UPDATE %1 SET VchNo = ' ' WHERE VoucherID = ?")
                 .arg(QLatin1String(table)),
             {other});
    EXPECT_EQ(nextOrderNo(db(), QStringLiteral("Order Form"), 2), QStringLiteral("1"));
}

// A garment line handed in without an id gets a fresh one, and its jobs follow it.
TEST_F(OrderStore, ALineWithoutAnIdGetsOneAndItsJobsFollowIt)
{
    OrderRecord o = order();
    o.lines[0].transactionId = 0;
    o.lines[1].transactionId = 0;
    saveOrder(db(), test::FullRights, policy(), o);

    const db::Recordset lines = db().query(
        QStringLiteral("SELECT TransactionID, Qty, (SELECT COUNT(*) FROM Details d WHERE "
                       "d.TransactionID = t.TransactionID) FROM \"Transaction\" t ORDER BY Qty"));
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_GT(lines.row(0).at(0).toLongLong(), 0);
    EXPECT_GT(lines.row(1).at(0).toLongLong(), 0);
    EXPECT_NE(lines.row(0).at(0), lines.row(1).at(0));
    EXPECT_EQ(lines.row(0).at(2).toInt(), 1); // 1.5 pieces: its one job
    EXPECT_EQ(lines.row(1).at(2).toInt(), 2); // 2 pieces: its two jobs
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM Details WHERE TransactionID = 0")).toInt(), 0);
}

namespace {

// The order form's colour and remarks lists, and what every garment line stored holds.
struct LineTextLists
{
    QStringList colours, remarks;
    bool operator==(const LineTextLists &) const = default;
};

LineTextLists listedTexts(db::Database &d)
{
    return {usedLineTexts(d, LineText::Colour), usedLineTexts(d, LineText::Remarks)};
}

LineTextLists textsOfTheLines(db::Database &d)
{
    const auto distinct = [&](const char *column) {
        QStringList texts;
        const db::Recordset rs = d.query(
            QStringLiteral("SELECT DISTINCT %1 FROM \"Transaction\" WHERE %1 <> '' ORDER BY %1")
                .arg(QLatin1String(column)));
        for (int r = 0; r < rs.recordCount(); ++r)
            texts << rs.row(r).value(0).toString();
        return texts;
    };
    return {distinct("Colour"), distinct("Remarks")};
}

void PrintTo(const LineTextLists &l, std::ostream *os)
{
    *os << "colours [" << l.colours.join(QStringLiteral(", ")).toStdString() << "] remarks ["
        << l.remarks.join(QStringLiteral(", ")).toStdString() << "]";
}

} // namespace

// The lists offer each text some stored line carries, once, in order: a text typed on a new
// order joins them, and one that an edited or deleted order was the last to carry leaves.
TEST_F(OrderStore, TheColourAndRemarksListsHoldWhatTheStoredLinesCarry)
{
    const QString zoe = QStringLiteral("Zoë's “red” 🙂"), half = QStringLiteral("50% off_");
    auto withTexts = [&](const QString &vchNo, qint64 firstLine,
                         const QList<std::pair<QString, QString>> &texts) {
        OrderRecord o = order(vchNo);
        o.lines.clear();
        for (const auto &[colour, remarks] : texts) {
            o.lines << garment("1", 1, "354", "2", firstLine++);
            o.lines.last().colour = colour;
            o.lines.last().remarks = remarks;
        }
        return o;
    };
    const qint64 a = saveOrder(db(), test::FullRights, policy(),
                               withTexts("1", 1, {{"Blue", "Torn"}, {zoe, ""}}))
                         .voucherId;
    OrderRecord bOrder = withTexts("2", 10, {{"Blue", half}, {"", "Torn"}});
    const qint64 b = saveOrder(db(), test::FullRights, policy(), bOrder).voucherId;
    EXPECT_EQ(listedTexts(db()), (LineTextLists{{"Blue", zoe}, {half, "Torn"}}));

    // Order a edited: its first line another colour, its second line gone.
    OrderRecord aEdited = withTexts("1", 1, {{"Green", "Torn"}});
    aEdited.voucherId = a;
    saveOrder(db(), test::FullRights, policy(), aEdited);
    EXPECT_EQ(listedTexts(db()), (LineTextLists{{"Blue", "Green"}, {half, "Torn"}}));
    EXPECT_EQ(listedTexts(db()), textsOfTheLines(db()));

    // A line's colour changed by another writer than the order form.
    exec(QStringLiteral("UPDATE \"Transaction\" SET Colour = 'blue' WHERE VoucherID = ?"), {b});
    EXPECT_EQ(listedTexts(db()), (LineTextLists{{"Green", "blue"}, {half, "Torn"}}));

    deleteOrder(db(), test::FullRights, b);
    EXPECT_EQ(listedTexts(db()), (LineTextLists{{"Green"}, {"Torn"}}));
    deleteOrder(db(), test::FullRights, a);
    EXPECT_EQ(listedTexts(db()), LineTextLists{});
}

// Two counters saving orders with the same new colour at once, then one's orders deleted:
// the colour stays listed while the other's lines carry it.
TEST_F(OrderStore, TwoCountersKeepTheListsOfWhatBothSaved)
{
    const QString file = data::companyDatabaseFile();
    constexpr int perCounter = 8;
    QVector<qint64> saved[2];
    auto counter = [&](int which) {
        auto own = db::Database::open(file, platform::Settings::companyPassword());
        for (int i = 0; i < perCounter; ++i) {
            OrderRecord o = order(QStringLiteral("1"));
            for (GarmentLine &l : o.lines) {
                l.transactionId = 0;
                l.colour = QStringLiteral("Teal");
                l.remarks = QStringLiteral("Counter %1").arg(which);
            }
            saved[which] << saveOrder(*own, test::FullRights, policy(), o, true).voucherId;
        }
    };
    std::thread a(counter, 0), b(counter, 1);
    a.join();
    b.join();
    EXPECT_EQ(listedTexts(db()), (LineTextLists{{"Teal"}, {"Counter 0", "Counter 1"}}));

    for (const qint64 id : saved[0])
        deleteOrder(db(), test::FullRights, id);
    EXPECT_EQ(listedTexts(db()), (LineTextLists{{"Teal"}, {"Counter 1"}}));
    EXPECT_EQ(listedTexts(db()), textsOfTheLines(db()));
}

// A garment line with pieces delivered keeps what its bills charged and print: deleting it,
// cutting its pieces below those delivered, adding, removing or repricing its jobs or changing
// their tax rates, changing its discount, net amount, item, colour or remarks are refused inside
// the save, naming the line and its bills, and nothing is written. A line with nothing
// delivered goes, as before.
TEST_F(OrderStore, ALineWithDeliveredPiecesKeepsWhatItsBillsCharged)
{
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                        "(2, 'Saree', 'SR', 1)"));
    const qint64 id =
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("A12"))).voucherId;
    // The two shirts of line 7 went home one each on bills 14 and 15 (another counter's
    // doing, after this order was opened).
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, "
                        "Date, ON2) VALUES (40, 'Sale', 'A12', '14', '2024-03-11', ?), "
                        "(41, 'Sale', 'A12', '15', '2024-03-12', ?)"),
         {id, id});
    exec(QStringLiteral("INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, Pieces, "
                        "PiecesBefore) VALUES (40, ?, 7, 1, 0), (41, ?, 7, 1, 1)"),
         {id, id});
    exec(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 2, ON2 = 41 WHERE TransactionID = 7"));
    const auto stored = [&] {
        return scalar(QStringLiteral("SELECT (SELECT group_concat(TransactionID || ':' || Qty || "
                                     "':' || Subtotal || ':' || Colour) FROM \"Transaction\") "
                                     "|| '/' || (SELECT group_concat(JobID || ':' || Price || "
                                     "':' || Amount) FROM Details) || '/' || (SELECT NetAmount "
                                     "FROM Voucher WHERE VoucherID = ?)"),
                      {id})
            .toString();
    };
    // The job "a job added" adds, in the master.
    exec(QStringLiteral(
        "INSERT INTO Job (JobID, JobName, JobShortName) VALUES (9, 'Starch', 'ST')"));
    const QString before = stored();

    const struct
    {
        const char *change;
        std::function<void(GarmentLine &)> apply; // null: the line deleted
    } cases[] = {
        {"deleted", nullptr},
        {"one piece", [](GarmentLine &l) { l.qty = money("1"); }},
        {"a job removed", [](GarmentLine &l) { l.jobs.removeLast(); }},
        {"a job repriced",
         [](GarmentLine &l) {
             l.jobs[0].rate = money("140");
             l.jobs[0].value = money("280");
         }},
        {"the line's discount",
         [](GarmentLine &l) {
             l.discountRate = money("20");
             l.discountAmt = money("70.8");
         }},
        {"the net amount", [](GarmentLine &l) { l.subtotal = money("300"); }},
        // the line's amount kept
        {"a job added",
         [](GarmentLine &l) {
             JobLine more = l.jobs[1];
             more.jobId = 9;
             l.jobs << more;
         }},
        {"a job's tax rates",
         [](GarmentLine &l) {
             l.jobs[0].sgstPercent = money("14");
             l.jobs[0].cgstPercent = money("14");
         }},
        // its bills print the item it was saved with, and its colour and remarks beside it
        {"another item", [](GarmentLine &l) { l.itemId += 1; }},
        {"another colour", [](GarmentLine &l) { l.colour += QStringLiteral(" and Blue"); }},
        {"other remarks", [](GarmentLine &l) { l.remarks = QStringLiteral("Torn collar"); }},
        // its tags and labels count the tags per piece it was saved with
        {"other tags per piece", [](GarmentLine &l) { l.noOfTags += money("1"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        OrderRecord changed = order(QStringLiteral("A12"));
        changed.voucherId = id;
        if (c.apply)
            c.apply(changed.lines[0]);
        else
            changed.lines.removeFirst();
        try {
            saveOrder(db(), test::FullRights, policy(), changed);
            ADD_FAILURE() << "saved";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, QStringLiteral("Shirt has pieces delivered on bills 14 and 15: undo "
                                             "those deliveries to change the line."));
        }
        EXPECT_EQ(stored(), before);
    }

    OrderRecord kept = order(QStringLiteral("A12"));
    kept.voucherId = id;
    kept.lines.removeLast();
    saveOrder(db(), test::FullRights, policy(), kept);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(TransactionID) FROM \"Transaction\"")),
              QVariant(QStringLiteral("7")));

    // Handed over whole by the whole-line delivery, and on a bill without a number: named by
    // their dates.
    exec(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = '' WHERE VoucherID = 41"));
    exec(QStringLiteral("UPDATE \"Transaction\" SET Status = 'Delivered', DeliveredOn = "
                        "'2024-03-09' WHERE TransactionID = 7"));
    kept.lines[0].qty = money("1");
    try {
        saveOrder(db(), test::FullRights, policy(), kept);
        ADD_FAILURE() << "saved";
    } catch (const platform::Refusal &r) {
        EXPECT_EQ(r.text, QStringLiteral("Shirt has pieces delivered on bill 14 and on 09-03-2024 "
                                         "and 12-03-2024: undo those deliveries to change the "
                                         "line."));
    }
}

// An order with a bill is dated no later than its first bill, which the refusal names by its
// number and date, or by its date alone where it has no number; an earlier date, or the bill's
// own, is taken. Nothing is written when refused.
TEST_F(OrderStore, AnOrderWithABillIsDatedNoLaterThanItsFirstBill)
{
    const qint64 id =
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("A12"))).voucherId;
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, "
                        "Date, ON2) VALUES (41, 'Sale', 'A12', '15', '2024-03-14', ?), "
                        "(40, 'Sale', 'A12', '14', '2024-03-11', ?)"),
         {id, id});
    exec(QStringLiteral("INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, Pieces, "
                        "PiecesBefore) VALUES (40, ?, 7, 1, 0), (41, ?, 7, 1, 1)"),
         {id, id});
    const struct
    {
        QDate date;
        const char *billNo; // of the first bill
        const char *refused;
    } cases[] = {
        {QDate(2024, 3, 12), "14", "The order can not be dated after its bill 14 (11-03-2024)."},
        {QDate(2024, 3, 15), "14", "The order can not be dated after its bill 14 (11-03-2024)."},
        {QDate(2024, 3, 12), "", "The order can not be dated after its bill of 11-03-2024."},
        {QDate(2024, 3, 11), "14", nullptr},
        {QDate(2024, 3, 1), "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + c.billNo);
        exec(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = ? WHERE VoucherID = 40"),
             {QString::fromLatin1(c.billNo)});
        OrderRecord changed = loadOrder(db(), policy(), id)->record;
        const QDate was = changed.date;
        changed.date = c.date;
        changed.deliveryDate = QDate(2024, 3, 20);
        try {
            saveOrder(db(), test::FullRights, policy(), changed);
            EXPECT_EQ(c.refused, nullptr) << "saved";
        } catch (const platform::Refusal &r) {
            ASSERT_NE(c.refused, nullptr) << r.text.toStdString();
            EXPECT_EQ(r.text, QLatin1String(c.refused));
        }
        EXPECT_EQ(loadOrder(db(), policy(), id)->record.date, c.refused ? was : c.date);
    }
}

// A new order needs a number in every form unless the orders' numbering needs none; the form
// that always asks for one refuses it even then. Nothing is stored when refused.
TEST_F(OrderStore, ANewOrderWithoutANumberIsRefusedUnlessNoneIsRequired)
{
    struct Case
    {
        const char *scheme;
        const OrderFormPolicy &form;
        bool refused;
    };
    const Case cases[] = {
        {"Automatic", discountBeforeTaxPolicy(), true},
        {"Automatic", taxOnGrossPolicy(), true},
        {"Manual", withoutGstPolicy(), true},
        {"Not Required", discountBeforeTaxPolicy(), true},
        {"Not Required", taxOnGrossPolicy(), false},
        {"Not Required", withoutGstPolicy(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + c.form.formName().toStdString());
        exec(QStringLiteral("DELETE FROM Voucher"));
        exec(QStringLiteral("UPDATE VoucherNumbering SET Purchase = ?"),
             {QString::fromLatin1(c.scheme)});
        if (c.refused) {
            try {
                saveOrder(db(), test::FullRights, c.form, order(QString()));
                ADD_FAILURE() << "saved without a number";
            } catch (const platform::Refusal &r) {
                EXPECT_EQ(r.text, QStringLiteral("Order No. is Empty"));
            }
        } else {
            EXPECT_NO_THROW(saveOrder(db(), test::FullRights, c.form, order(QString())));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(),
                  c.refused ? 0 : 1);
    }
}

// A saved order stays in the book it was saved in: an update into the other book is refused
// and the order stays as stored.
TEST_F(OrderStore, AnUpdateCannotMoveTheOrderToTheOtherBook)
{
    exec(QStringLiteral("UPDATE VoucherNumbering SET Purchase = 'Not Required'"));
    for (const QString &number : {QStringLiteral("12"), QString()}) {
        SCOPED_TRACE(number.toStdString());
        const qint64 id =
            saveOrder(db(), test::FullRights, withoutGstPolicy(), order(number)).voucherId;
        OrderRecord moved = loadOrder(db(), withoutGstPolicy(), id)->record;
        moved.transactionType = QStringLiteral("My Order");
        try {
            saveOrder(db(), test::FullRights, withoutGstPolicy(), moved);
            ADD_FAILURE() << "moved to the other book";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, QStringLiteral("Order No. %1 is saved in Order Form: it cannot be "
                                             "moved to My Order.")
                                  .arg(number));
        }
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"), {id})
                .toString(),
            QStringLiteral("Order Form"));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE VoucherID = ?"), {id})
                .toInt(),
            2);
    }
}

// A customer deleted after the form chose it (at another counter, or in the master) is refused
// inside the save, new order or update, and nothing is stored or changed: the next customer
// added never comes to own the order.
TEST_F(OrderStore, ACustomerDeletedBeforeTheSaveIsRefused)
{
    const qint64 kept =
        saveOrder(db(), test::FullRights, policy(), order(QStringLiteral("11"))).voucherId;
    const OrderRecord stored = loadOrder(db(), policy(), kept)->record;
    exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 1"));
    for (const OrderRecord &o : {order(QStringLiteral("12")), stored}) {
        SCOPED_TRACE(o.voucherId);
        try {
            saveOrder(db(), test::FullRights, policy(), o);
            ADD_FAILURE() << "saved on a deleted customer";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, o.accountName + QStringLiteral(" is no longer a customer: choose "
                                                             "the customer again."));
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\"")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tran")).toInt(), 1);
}

// A job row stored without its taxable value (empty or 0, as an older version stored it) gets,
// once, the figure the job grid works out from the row's own cells, with the tax inside the rate
// or on top as the options stand at the upgrade, none in the second book; a free job stays at 0
// and a stored figure stands. The order then reads what is stored, and saved again stores it.
TEST_F(OrderStore, AJobStoredWithoutItsTaxableGetsTheGridsFigureOnceAndIsReadAsStored)
{
    const struct
    {
        const char *what;
        const char *price, *discountPercent, *additionalPercent; // of 2 pieces, 9 % + 9 %
        const char *stored;                                      // ON13
        bool inclusive;
        const char *book;
        const char *taxable;
    } cases[] = {
        {"tax on top", "150", "10", "0", "0", false, "Order Form", "270"},
        {"tax on top, nothing stored", "150", "10", "0", nullptr, false, "Order Form", "270"},
        {"tax on top, an odd discount", "99.99", "12.5", "0", "0", false, "Order Form", "174.98"},
        // 270 less 41.19 of tax inside it: 228.81
        {"tax inside", "150", "10", "0", "0", true, "Order Form", "228.81"},
        {"tax inside, nothing stored", "150", "10", "0", nullptr, true, "Order Form", "228.81"},
        {"tax inside with additional tax", "150", "10", "5", "0", true, "Order Form", "219.51"},
        {"tax inside, the second book", "150", "10", "0", "0", true, "My Order", "270"},
        {"a free job", "20", "100", "0", "0", true, "Order Form", "0"},
        {"a figure stored", "150", "10", "0", "250", true, "Order Form", "250"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("UPDATE Options SET ON10 = ?"), {c.inclusive ? 1 : 0});
        OrderRecord o = order();
        o.transactionType = QLatin1String(c.book);
        const qint64 id = saveOrder(db(), test::FullRights, policy(), o).voucherId;
        // The row as the grid stores it, then its taxable value taken away.
        const Money value = money("2") * money(c.price);
        const Money discount = value * money(c.discountPercent) / Money(100);
        exec(
            QStringLiteral("UPDATE Details SET Price = ?, Amount = ?, ON11 = ?, ON12 = ?, ON9 = ?, "
                           "ON13 = ? WHERE JobID = 1 AND VoucherID = ?"),
            {QLatin1String(c.price), value.toDouble(), QLatin1String(c.discountPercent),
             discount.toDouble(), QLatin1String(c.additionalPercent),
             c.stored ? QVariant(QLatin1String(c.stored)) : QVariant(), id});
        exec(QStringLiteral("DELETE FROM UpgradeSteps WHERE Step = 'JobTaxableValues'"));
        data::FillJobTaxableValues(db());
        const auto taxable = [&] {
            return Money::fromVariant(
                       scalar(QStringLiteral("SELECT ON13 FROM Details WHERE JobID = 1 AND "
                                             "VoucherID = ?"),
                              {id}))
                .toText();
        };
        EXPECT_EQ(taxable(), QLatin1String(c.taxable));
        if (!c.stored || money(c.stored).isZero()) {
            // The grid's own figure for the row.
            JobRow row = emptyJobRow();
            row[ColQty] = QStringLiteral("2");
            row[ColRate] = QLatin1String(c.price);
            row[ColDiscountPercent] = QLatin1String(c.discountPercent);
            row[ColSgstPercent] = row[ColCgstPercent] = QStringLiteral("9");
            row[ColAdditionalTaxPercent] = QLatin1String(c.additionalPercent);
            computeKeyRecomputation(row, QLatin1String(c.book) == QLatin1String("My Order")
                                             ? TaxMode::SecondBook
                                         : c.inclusive ? TaxMode::Inclusive
                                                       : TaxMode::Exclusive);
            EXPECT_EQ(taxable(), Money::fromText(row[ColTaxable]).toText());
        }
        // Taken once: a row emptied since stays as it is.
        exec(QStringLiteral("UPDATE Details SET ON13 = 0 WHERE JobID = 1 AND VoucherID = ?"), {id});
        data::FillJobTaxableValues(db());
        EXPECT_EQ(taxable(), QStringLiteral("0"));
        exec(QStringLiteral("UPDATE Details SET ON13 = ? WHERE JobID = 1 AND VoucherID = ?"),
             {QLatin1String(c.taxable), id});

        const auto loaded = loadOrder(db(), policy(), id);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->record.lines.at(0).jobs.at(0).taxable.toText(), QLatin1String(c.taxable));
        saveOrder(db(), test::FullRights, policy(), loaded->record);
        EXPECT_EQ(taxable(), QLatin1String(c.taxable));
        deleteOrder(db(), test::FullRights, id);
    }
}
