/*
 * Writes list workbooks into temporary folders and reads the first sheet back to check cell types,
 * values, formats and bold text. The first tests go through the list export: its layout, the file
 * name it picks and what happens when the file cannot be written. The last one fills a workbook
 * directly, once in any order and once row by row, and expects the same result from both except
 * for how text cells are typed.
 */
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
        {xlsx::ColumnKind::Text, xlsx::ColumnKind::Text, xlsx::ColumnKind::Number});
    const SheetContents sheet = readFirstSheet(path);
    ASSERT_TRUE(sheet.ok);
    // The title takes row 1, row 2 stays blank, the headings are in row 3 and the data starts in
    // row 4. B5 is missing because that short name is empty and no cell is expected for it.
    const QMap<QString, QString> expected{
        {"A1", "LIST OF"},    {"B1", "ITEMS"},       {"A3", "Item Name"},
        {"B3", "Short Name"}, {"C3", "No. of Tags"}, {"A4", "Shirt"},
        {"B4", "SH"},         {"C4", "2"},           {"A5", "O'Brien \"Silk\" 100% saree_1"},
        {"C5", "1.5"},        {"A6", "साड़ी"},        {"B6", "Ж"},
        {"C6", "x"}};
    EXPECT_EQ(sheet.cells, expected); // row 2 and the empty cell stay empty
    // In the sheet's XML, type "n" is a number and "s" an index into the shared strings.
    EXPECT_EQ(sheet.types.value("C4"), "n");
    EXPECT_EQ(sheet.types.value("C6"), "s"); // a count column's word stays a word
    EXPECT_TRUE(sheet.allBold);
    EXPECT_TRUE(sheet.columns.contains("customWidth")); // fitted to the contents
}

TEST(ListWorkbook, GoesToTheTempFolderWithoutReplacingAnEarlierOne)
{
    QTemporaryDir app;
    platform::setAppFolder(app.path());
    // A fixed time gives both calls the same stamp, 20240601-101530, so the two names would clash
    // if nothing kept them apart.
    const QDateTime at(QDate(2024, 6, 1), QTime(10, 15, 30));
    const QString first = masters::listWorkbookPath("ADDRESS", "BOOK", at);
    EXPECT_EQ(first, QDir(app.path()).filePath("Temp/ADDRESS BOOK 20240601-101530.xlsx"));
    // The file has to exist before the second path is asked for, since a name already taken is
    // what makes the next one differ.
    masters::writeListWorkbook(first, "ADDRESS", "BOOK", {"Customer"}, {{"A"}});
    const QString second = masters::listWorkbookPath("ADDRESS", "BOOK", at);
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST(ListWorkbook, AFileThatCannotBeWrittenIsReportedAndLeftAbsent)
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the file cannot be created.
    const QString path = dir.filePath("no such folder/list.xlsx");
    EXPECT_THROW(masters::writeListWorkbook(path, "A", "B", {"C"}, {{"D"}}), xlsx::Error);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Each kind of column writes what a window shows as the cell a spreadsheet reckons with:
// amounts and counts as numbers (never through a reading that stops at a comma), balances
// signed with Dr. above and Cr. below zero, days as dates; names and codes always as text,
// whatever they begin with. The same through the workbook filled row by row.
TEST(ListWorkbook, EachKindOfColumnIsWrittenAsASpreadsheetReckonsWithIt)
{
    using K = xlsx::ColumnKind;
    // Dates are stored as day serials: 01-05-2024 is 45413, 62 days after 29-02-2024 at 45351.
    // 31-02-2024 is no real day and stays text. "1,00,000.05" must give 100000.05, where a reading
    // that stopped at the first comma would give 1. A balance without Dr. or Cr. has no known
    // sign, so "250.00" stays text as well.
    const struct
    {
        K kind;
        QString shown;
        QString type, value, format;
    } cases[] = {
        {K::Amount, "1,250.00", "n", "1250", "0.00"},
        {K::Amount, "-12.50", "n", "-12.5", "0.00"},
        {K::Amount, "1,00,000.05", "n", "100000.05", "0.00"},
        {K::Amount, "0.00", "n", "0", "0.00"},
        {K::Amount, "12 kg", "s", "12 kg", "General"},
        {K::Number, "3", "n", "3", "General"},
        {K::Number, "2.5", "n", "2.5", "General"},
        {K::Balance, "250.00 Dr.", "n", "250", "#,##0.00 \"Dr.\";#,##0.00 \"Cr.\""},
        {K::Balance, "1,250.50 Cr.", "n", "-1250.5", "#,##0.00 \"Dr.\";#,##0.00 \"Cr.\""},
        {K::Balance, "0.00 Dr.", "n", "0", "#,##0.00 \"Dr.\";#,##0.00 \"Cr.\""},
        {K::Balance, "250.00", "s", "250.00", "General"},
        {K::Date, "01-05-2024", "n", "45413", "dd-mm-yyyy"},
        {K::Date, "29-02-2024", "n", "45351", "dd-mm-yyyy"},
        {K::Date, "31-02-2024", "s", "31-02-2024", "General"},
        {K::Code, "09876543210", "s", "09876543210", "General"},
        {K::Code, "+919876543210", "s", "+919876543210", "General"},
        {K::Code, "27AAPFU0939F1ZV", "s", "27AAPFU0939F1ZV", "General"},
        {K::Text, "=1+2", "s", "=1+2", "General"},
        {K::Text, "-5", "s", "-5", "General"},
        {K::Text, "@SUM(A1:A9)", "s", "@SUM(A1:A9)", "General"},
        {K::Text, "Ravi, \"Sons\"\nதமிழ் रवि", "s", "Ravi, \"Sons\"\nதமிழ் रवि", "General"},
    };
    QTemporaryDir dir;
    for (const auto order : {xlsx::Workbook::Order::Any, xlsx::Workbook::Order::RowByRow}) {
        const bool streamed = order == xlsx::Workbook::Order::RowByRow;
        SCOPED_TRACE(streamed ? "row by row" : "any order");
        const QString path = dir.filePath(streamed ? "streamed.xlsx" : "any.xlsx");
        {
            xlsx::Workbook book(path, order);
            xlsx::Sheet &sheet = book.addSheet();
            sheet.setAllBold(true);
            // Rows are written from the top down, which suits the row by row mode. The value under
            // test is in column B, behind a plain text cell.
            for (int r = 0; r < int(std::size(cases)); ++r)
                sheet.setRow(r, 0, {"x", cases[r].shown}, {K::Text, cases[r].kind});
            // The inner block ends right after this, so the workbook object is gone before the
            // file is read.
            book.save();
        }
        const SheetContents sheet = readFirstSheet(path);
        ASSERT_TRUE(sheet.ok);
        EXPECT_TRUE(sheet.allBold);
        for (int r = 0; r < int(std::size(cases)); ++r) {
            const auto &c = cases[r];
            SCOPED_TRACE(c.shown.toStdString());
            // Rows count from 0 when written and from 1 in cell references, so case 0 is read from
            // B1.
            const QString ref = QStringLiteral("B%1").arg(r + 1);
            // A workbook filled row by row keeps text inside the cell as "inlineStr", while the
            // other mode uses shared strings. The table's "s" therefore stands for either.
            const QString textType = streamed ? "inlineStr" : "s";
            EXPECT_EQ(sheet.types.value(ref), c.type == "s" ? textType : c.type);
            // Numbers are compared as doubles, so the file may spell the same value with different
            // digits.
            if (c.type == "n")
                EXPECT_DOUBLE_EQ(sheet.cells.value(ref).toDouble(), c.value.toDouble());
            else
                EXPECT_EQ(sheet.cells.value(ref), c.value);
            EXPECT_EQ(sheet.formats.value(ref), c.format);
        }
    }
}
