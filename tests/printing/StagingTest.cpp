#include "data/Databases.h"
#include "printing/StagingTables.h"
#include "support/StagedRows.h"
#include "support/TestApp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using printing::FillStagingTable;
using printing::StagingRow;

namespace {
QList<StagingRow> rowsOf(const QStringList &names)
{
    QList<StagingRow> rows;
    for (int i = 0; i < names.size(); ++i)
        rows << StagingRow().set(QStringLiteral("t1"), names[i]).set(QStringLiteral("N1"), i + 1);
    return rows;
}

// The names of the rows the last print staged in the table (what it read back).
QStringList namesIn(db::Database &database, const QString &table)
{
    QStringList out;
    const db::Recordset rs =
        test::staged(database).query(QStringLiteral("SELECT T1 FROM ") + table);
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.at(i, QStringLiteral("T1")).toString();
    return out;
}

// Nothing of a print is in the file, nor left in the connection's TEMP store.
void expectNothingLeft(db::Database &database, const QString &table)
{
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM main.") + table).toInt(), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt(),
              0);
}
} // namespace

class Staging : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        ASSERT_TRUE(data::OpenCompanyListDatabase());
        ASSERT_TRUE(data::OpenReportDatabase());
    }
    test::TestApp app;
};

// Each print's rows are its own, in every home of a staging table, and none reaches the file.
TEST_F(Staging, EachPrintStagesItsOwnRowsApartFromTheFile)
{
    const QList<QPair<db::Database *, QString>> homes{
        {&data::CompanyDb(), QStringLiteral("Printing")},
        {&data::CompanyListDb(), QStringLiteral("Printing")},
        {&data::CompanyListDb(), QStringLiteral("Printing2")},
        {&data::ReportConn(), QStringLiteral("Cake")}};
    for (const auto &[database, table] : homes) {
        SCOPED_TRACE(table.toStdString());
        FillStagingTable(*database, table, rowsOf({"first", "second", "third"}));
        EXPECT_EQ(namesIn(*database, table), QStringList({"first", "second", "third"}));
        expectNothingLeft(*database, table);
        const db::Recordset only = FillStagingTable(*database, table, rowsOf({"only"}));
        EXPECT_EQ(only.fieldNames(), database->columns(table));
        EXPECT_EQ(namesIn(*database, table), QStringList({"only"}));
        FillStagingTable(*database, table, {});
        EXPECT_TRUE(namesIn(*database, table).isEmpty());
        expectNothingLeft(*database, table);
    }
}

TEST_F(Staging, AFailedFillLeavesThePreviousPrint)
{
    db::Database &list = data::CompanyListDb();
    FillStagingTable(list, QStringLiteral("Printing2"), rowsOf({"bill 1", "bill 1"}));

    QList<StagingRow> broken = rowsOf({"bill 2"});
    broken << StagingRow().set(QStringLiteral("T99"), QStringLiteral("no such column"));
    EXPECT_THROW(FillStagingTable(list, QStringLiteral("Printing2"), broken), db::DbError);
    EXPECT_EQ(namesIn(list, QStringLiteral("Printing2")), QStringList({"bill 1", "bill 1"}));
    expectNothingLeft(list, QStringLiteral("Printing2"));

    // Only the staging tables can be emptied this way.
    EXPECT_THROW(FillStagingTable(data::CompanyDb(), QStringLiteral("Voucher"), {}), db::DbError);
    EXPECT_THROW(FillStagingTable(list, QStringLiteral("Printing4"), {}), db::DbError);
}

// Documents staged together: each table replaced, and a failure in any leaves every one as
// the previous print left it.
TEST_F(Staging, TablesFilledTogetherAreReplacedTogether)
{
    db::Database &list = data::CompanyListDb();
    printing::FillStagingTables(list, {{QStringLiteral("Printing2"), rowsOf({"bill 1"})},
                                       {QStringLiteral("Printing"), rowsOf({"tag 1", "tag 2"})}});
    EXPECT_EQ(namesIn(list, QStringLiteral("Printing2")), QStringList({"bill 1"}));
    EXPECT_EQ(namesIn(list, QStringLiteral("Printing")), QStringList({"tag 1", "tag 2"}));

    QList<StagingRow> broken = rowsOf({"tag 3"});
    broken << StagingRow().set(QStringLiteral("T99"), QStringLiteral("no such column"));
    const QList<QList<printing::StagingFill>> failing{
        {{QStringLiteral("Printing2"), rowsOf({"bill 2"})}, {QStringLiteral("Printing"), broken}},
        {{QStringLiteral("Printing2"), rowsOf({"bill 2"})}, {QStringLiteral("Voucher"), {}}}};
    for (const QList<printing::StagingFill> &fills : failing) {
        EXPECT_THROW(printing::FillStagingTables(list, fills), db::DbError);
        EXPECT_EQ(namesIn(list, QStringLiteral("Printing2")), QStringList({"bill 1"}));
        EXPECT_EQ(namesIn(list, QStringLiteral("Printing")), QStringList({"tag 1", "tag 2"}));
    }

    printing::FillStagingTables(list, {{QStringLiteral("Printing2"), rowsOf({"bill 3"})},
                                       {QStringLiteral("Printing"), {}}});
    EXPECT_EQ(namesIn(list, QStringLiteral("Printing2")), QStringList({"bill 3"}));
    EXPECT_TRUE(namesIn(list, QStringLiteral("Printing")).isEmpty());
}

TEST_F(Staging, TheSchemaHoldsEveryColumnTheFillersWrite)
{
    const auto columns = [](const QString &prefix, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << prefix + QString::number(i);
        return out;
    };
    QStringList companyPrinting = columns("T", 1, 50) + columns("C", 1, 40) + columns("N", 1, 40) +
                                  columns("M", 1, 40) + QStringList{"FromDate", "ToDate"};
    QStringList listPrinting = columns("T", 1, 19) + columns("T", 21, 25) + columns("T", 31, 35) +
                               columns("C", 1, 10) + QStringList{"C15"} + columns("N", 1, 6) +
                               columns("M", 1, 13);
    QStringList printing2 =
        columns("T", 1, 41) + columns("C", 1, 15) + columns("N", 1, 17) + columns("M", 1, 12);
    QStringList cake =
        columns("T", 1, 20) + columns("N", 1, 9) + columns("M", 1, 9) + QStringList{"Filename"};
    EXPECT_EQ(companyPrinting.size(), 172);
    const QList<QPair<db::Database *, QPair<QString, QStringList>>> tables{
        {&data::CompanyDb(), {"Printing", companyPrinting}},
        {&data::CompanyListDb(), {"Printing", listPrinting}},
        {&data::CompanyListDb(), {"Printing2", printing2}},
        {&data::ReportConn(), {"Cake", cake}}};
    for (const auto &[database, table] : tables)
        for (const QString &column : table.second)
            EXPECT_TRUE(database->hasColumn(table.first, column.toLower()))
                << table.first.toStdString() << "." << column.toStdString();
}

namespace {

// A long print's rows made as they are staged: names that repeat, a number, a heading the same
// on every row, a text sometimes empty and sometimes not set, and, from row `brokenFrom`, a
// column the table lacks.
printing::StagingSource longPrint(qsizetype count, qsizetype brokenFrom = -1)
{
    return {count, [brokenFrom](qsizetype i) {
                StagingRow row;
                row.set(QStringLiteral("T1"), QStringLiteral("Customer %1").arg(i % 37))
                    .set(QStringLiteral("N1"), double(i) + 0.5)
                    .set(QStringLiteral("c2"), QStringLiteral("A heading"));
                if (i % 3 == 0)
                    row.set(QStringLiteral("T5"), i % 2 ? QStringLiteral("note") : QString(""));
                if (brokenFrom >= 0 && i >= brokenFrom)
                    row.set(QStringLiteral("T99"), QStringLiteral("no such column"));
                return row;
            }};
}

// Two results hold the same values, of the same types, in the same columns.
void expectSameRows(const db::Recordset &a, const db::Recordset &b)
{
    ASSERT_EQ(a.fieldNames(), b.fieldNames());
    ASSERT_EQ(a.recordCount(), b.recordCount());
    for (int r = 0; r < a.recordCount(); ++r)
        for (int c = 0; c < a.fieldCount(); ++c) {
            const QVariant x = a.cell(r, c), y = b.cell(r, c);
            ASSERT_TRUE(x.isNull() == y.isNull() && x.typeId() == y.typeId() && x == y)
                << "row " << r << " column " << c;
        }
}

const QStringList LayoutColumns{"n1", "T1", "C2", "T5", "N2", "NoSuchColumn"};

} // namespace

// A long fill read back for a report: only the columns its layout names, in the table's order
// and spelling, each value as the table holds it (a number column's default, a text left unset,
// an empty text); fed in runs, the rows are those of the fill at once and the table holds them.
TEST_F(Staging, ALongFillReadsBackTheLayoutsColumnsAsTheTableHoldsThem)
{
    db::Database &company = data::CompanyDb();
    const QString table = QStringLiteral("Printing");
    FillStagingTable(company, table, rowsOf({"an earlier print"}));
    int failures = 0;
    db::Recordset fed =
        printing::FeedStagingTable(company, table, longPrint(1300), LayoutColumns,
                                   [&failures](const db::DbError &) { ++failures; });
    EXPECT_GT(fed.recordCount(), 0); // the first run is there at once
    fed.fetchAll();
    EXPECT_TRUE(fed.isWhole());
    const db::Recordset held = test::staged(company).query(
        QStringLiteral("SELECT T1, T5, C2, N1, N2 FROM Printing ORDER BY rowid"));
    expectSameRows(fed, held);
    expectSameRows(FillStagingTable(company, table, longPrint(1300), LayoutColumns), held);
    EXPECT_EQ(held.at(0, "N2"), QVariant(0.0));
    EXPECT_TRUE(held.at(1, "T5").isNull());
    EXPECT_EQ(held.at(3, "T5"), QVariant(QStringLiteral("note")));
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, 0);

    // A layout naming none of the table's columns still has a line a row.
    EXPECT_EQ(FillStagingTable(company, table, longPrint(1300), {"Nothing"}).recordCount(), 1300);
    expectNothingLeft(company, table);
    // The fill's own connection went back to the spare ones without its TEMP table.
    EXPECT_EQ(company.openAnother()
                  ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master"))
                  .toInt(),
              0);
}

// A long fill that fails, or is let go before its end, leaves the table as the previous print
// left it: a failure before the first rows are read back is thrown, one after it cuts the rows
// short and is told once from the event loop.
TEST_F(Staging, ALongFillFailedOrLetGoLeavesThePreviousPrint)
{
    db::Database &company = data::CompanyDb();
    const QString table = QStringLiteral("Printing");
    FillStagingTable(company, table, rowsOf({"an earlier print"}));
    const auto failed = [](const db::DbError &) {};
    EXPECT_THROW(
        printing::FeedStagingTable(company, table, longPrint(1300, 3), LayoutColumns, failed),
        db::DbError);
    EXPECT_EQ(namesIn(company, table), QStringList({"an earlier print"}));

    QList<int> told;
    {
        db::Recordset fed =
            printing::FeedStagingTable(company, table, longPrint(1300, 900), LayoutColumns,
                                       [&told](const db::DbError &e) { told << e.number(); });
        fed.fetchAll();
        EXPECT_LT(fed.recordCount(), 900);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(namesIn(company, table), QStringList({"an earlier print"}));

    // Stopped while row 700 is being made, by letting go of the rows or by a new print.
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "a new print");
        std::atomic<bool> gate{false};
        const printing::StagingSource held = longPrint(1300);
        const printing::StagingSource waiting{held.count, [&gate, rowAt = held.rowAt](qsizetype i) {
                                                  while (i == 700 && !gate)
                                                      std::this_thread::sleep_for(
                                                          std::chrono::milliseconds(1));
                                                  return rowAt(i);
                                              }};
        db::Recordset fed =
            printing::FeedStagingTable(company, table, waiting, LayoutColumns, failed);
        std::thread opener([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate = true;
        });
        if (letGo) {
            fed = db::Recordset();
        } else {
            EXPECT_TRUE(printing::StopStagingFeeds());
            fed.fetchAll();
            EXPECT_LT(fed.recordCount(), 700);
        }
        opener.join();
        EXPECT_EQ(namesIn(company, table), QStringList({"an earlier print"}));
        expectNothingLeft(company, table);
    }
    EXPECT_FALSE(printing::StopStagingFeeds());
}

// The rows an older build's long prints left in the files' staging tables go at the next
// opening, and the documents stay.
TEST_F(Staging, RowsAnOlderBuildLeftAreEmptiedAtTheOpening)
{
    const QString fill = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
        "INSERT INTO %1 (T1, N1) SELECT 'left ' || i, i FROM n");
    data::CompanyDb().execute(fill.arg(QStringLiteral("Printing")));
    data::CompanyListDb().execute(fill.arg(QStringLiteral("Printing2")));
    const int vouchers =
        data::CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toInt();
    data::CloseAllDatabases();

    data::openCompany();
    data::openCompanyList();
    EXPECT_EQ(data::CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 0);
    EXPECT_EQ(
        data::CompanyListDb().scalar(QStringLiteral("SELECT count(*) FROM Printing2")).toInt(), 0);
    EXPECT_EQ(data::CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toInt(),
              vouchers);
    EXPECT_EQ(data::CompanyDb().integrityCheck(), QStringLiteral("ok"));
}
