#include "masters/ListExport.h"
#include "XlsxReader.h"
#include "platform/core/AppFolder.h"
#include "platform/xlsx/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ListWorkbook, HoldsTheTitleTheHeadingsAndTheRowsInBold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.xlsx");
    masters::writeListWorkbook(
        path, "LIST OF", "ITEMS", {"Item Name", "Short Name", "No. of Tags"},
        {{"Shirt", "SH", "2"}, {"O'Brien \"Silk\" 100% saree_1", "", "1.5"}, {"साड़ी", "Ж", "x"}},
        {2});
    const SheetContents sheet = readFirstSheet(path);
    ASSERT_TRUE(sheet.ok);
    const QMap<QString, QString> expected{
        {"A1", "LIST OF"},    {"B1", "ITEMS"},       {"A3", "Item Name"},
        {"B3", "Short Name"}, {"C3", "No. of Tags"}, {"A4", "Shirt"},
        {"B4", "SH"},         {"C4", "2"},           {"A5", "O'Brien \"Silk\" 100% saree_1"},
        {"C5", "1.5"},        {"A6", "साड़ी"},        {"B6", "Ж"},
        {"C6", "x"}};
    EXPECT_EQ(sheet.cells, expected); // row 2 and the empty cell stay empty
    EXPECT_TRUE(sheet.allBold);
    EXPECT_TRUE(sheet.columns.contains("customWidth")); // fitted to the contents
}

TEST(ListWorkbook, GoesToTheTempFolderWithoutReplacingAnEarlierOne)
{
    QTemporaryDir app;
    platform::setAppFolder(app.path());
    const QDateTime at(QDate(2024, 6, 1), QTime(10, 15, 30));
    const QString first = masters::listWorkbookPath("ADDRESS", "BOOK", at);
    EXPECT_EQ(first, QDir(app.path()).filePath("Temp/ADDRESS BOOK 20240601-101530.xlsx"));
    masters::writeListWorkbook(first, "ADDRESS", "BOOK", {"Customer"}, {{"A"}});
    const QString second = masters::listWorkbookPath("ADDRESS", "BOOK", at);
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST(ListWorkbook, AFileThatCannotBeWrittenIsReportedAndLeftAbsent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no such folder/list.xlsx");
    EXPECT_THROW(masters::writeListWorkbook(path, "A", "B", {"C"}, {{"D"}}), xlsx::Error);
    EXPECT_FALSE(QFileInfo::exists(path));
}
