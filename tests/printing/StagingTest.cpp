#include "data/Databases.h"
#include "printing/StagingTables.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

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

QStringList namesIn(db::Database &database, const QString &table)
{
    QStringList out;
    const db::Recordset rs = database.query(QStringLiteral("SELECT T1 FROM ") + table);
    for (int i = 0; i < rs.recordCount(); ++i)
        out << rs.at(i, QStringLiteral("T1")).toString();
    return out;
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

// Each print replaces the whole table, in every home of a staging table.
TEST_F(Staging, ATableHoldsOnlyTheLastPrintsRows)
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
        FillStagingTable(*database, table, rowsOf({"only"}));
        EXPECT_EQ(namesIn(*database, table), QStringList({"only"}));
        FillStagingTable(*database, table, {});
        EXPECT_TRUE(namesIn(*database, table).isEmpty());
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
