// The GSTR-1 files as the government's offline tool takes them: the heading lines, the values
// it accepts, one row per key, and each supply in one section.

#include "ReturnsFixture.h"
#include "WorkbookSheets.h"

#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"

using namespace gstreturns;

namespace {

const Period FilesJune{QDate(2024, 6, 1), QDate(2024, 6, 30)};

QVector<QStringList> cellsOf(const ToolRecords &read)
{
    QVector<QStringList> rows;
    for (const auto &record : read.rows) {
        QStringList cells;
        for (const QString &h : read.headings)
            cells << record.value(h);
        rows << cells;
    }
    return rows;
}

} // namespace

TEST(ReturnFileValues, APlaceOfSupplyIsNeverEmpty)
{
    const struct
    {
        const char *code, *gstin, *shop, *place;
    } cases[] = {
        {"7", "", "27", "07-Delhi"},
        {"07", "", "27", "07-Delhi"},
        {" 27", "", "07", "27-Maharashtra"},
        // Codes the windows' table lacks still write their two digits and a name.
        {"28", "", "27", "28-Andhra Pradesh"},
        {"38", "", "27", "38-Ladakh"},
        {"96", "", "27", "96-Foreign Country"},
        {"97", "", "27", "97-Other Territory"},
        // No state code: the GST number's, else the shop's own.
        {"", "29AAAAA0000A1ZY", "27", "29-Karnataka"},
        {"ab", "", "27", "27-Maharashtra"},
        {"", "", "7", "07-Delhi"},
        {"99", "XX", "33", "33-Tamil Nadu"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(filePlace(QString::fromLatin1(c.code), QString::fromLatin1(c.gstin),
                            QString::fromLatin1(c.shop)),
                  QLatin1String(c.place))
            << c.code << " " << c.gstin;
}

TEST(ReturnFileValues, HsnCodesAndDescriptionsInTheToolsCharacters)
{
    EXPECT_EQ(hsnDigits(QStringLiteral("99'88")), QStringLiteral("9988"));
    EXPECT_EQ(hsnDigits(QStringLiteral(" 9987 12")), QStringLiteral("998712"));
    const struct
    {
        const char *text, *description;
    } cases[] = {
        {"Dry cleaning", "Dry cleaning"},
        {"Wash & fold @ 5/kg - express_1.", "Wash & fold @ 5/kg - express_1"},
        {"Saree: roll-press, starch (heavy)", "Saree roll-press starch heavy"},
        {"साड़ी Dry clean 🙂", "Dry clean"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString d = hsnDescription(QString::fromUtf8(c.text));
        EXPECT_EQ(d, QString::fromUtf8(c.description).left(30)) << c.text;
        EXPECT_LE(d.size(), 30);
    }
    // Periods from May 2021 key the rows by rate.
    EXPECT_FALSE(hsnRowsByRate({QDate(2021, 4, 1), QDate(2021, 4, 30)}));
    EXPECT_TRUE(hsnRowsByRate({QDate(2021, 5, 1), QDate(2021, 5, 31)}));
}

TEST(ReturnFileValues, RowsOfOneKeyAreOneRowWithTheirAmountsSummedExactly)
{
    FileRows rows({0, 1}, {2, 3});
    rows.add({"A", "18", "0.1", ""});
    rows.add({"B", "18", "5", "1"});
    rows.add({"A", "18", "0.2", "2.5"});
    rows.add({"A", "5", "1", "0"});
    const QVector<QStringList> expected = {
        {"A", "18", "0.3", "2.5"}, {"B", "18", "5", "1"}, {"A", "5", "1", "0"}};
    EXPECT_EQ(rows.rows(), expected);
}

// A month of the shop's own state (27) with a 28 % bill that carries cess on one line and
// not on the other, in every invoice and note section, an export and places to be filled in.
class ToolFiles : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        exec("DELETE FROM Company");
        insert("Company", {{"CompanyName", QStringLiteral("Shop")}, {"StateCode", "27"}});
        insert("SaleType", {{"SaleTypeID", 6},
                            {"Region", QStringLiteral("Central")},
                            {"TypeOfCentralTransaction", QStringLiteral("Export")}});
        account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
        account(2, QString(), QStringLiteral("7"));
        account(3, QStringLiteral("29AAAAA0000A1ZY"), QString()); // no state code
        account(4, QStringLiteral("37BBBBB1111B1ZM"), QStringLiteral("28"));
        account(5, QString(), QString());
        // 28 %: 1000 with 12 % cess (120) and 500 without.
        Line withCess = intra(1000, 28), plain = intra(500, 28);
        withCess.cess = 120;
        withCess.cessRate = 12.0;
        plain.cessRate = 0.0;
        Line interCess = inter(300000, 28), interPlain = inter(500, 28);
        interCess.cess = 36000;
        interCess.cessRate = 12.0;
        interPlain.cessRate = 0.0;
        // Every line carries its bill's total, as the delivery writes it.
        document({101, "Sale", "B/101", QDate(2024, 6, 2), 1, {}, {}, 2040, {withCess, plain}});
        document(
            {102, "Sale", "B/102", QDate(2024, 6, 3), 2, {}, {}, 420640, {interCess, interPlain}});
        document({103, "Sale", "B/103", QDate(2024, 6, 4), 3, {}, {}, 118, {inter(100, 18)}});
        document({104, "Sale", "B/104", QDate(2024, 6, 5), 4, {}, {}, 118, {inter(100, 18)}});
        document({105, "Sale", "B/105", QDate(2024, 6, 6), 5, {}, {}, 118, {intra(100, 18)}});
        exec("UPDATE Account SET PartyType = 'Consumer' WHERE AccountID IN (2, 5)");
        // Exports: to a consumer abroad above 250000, and without tax.
        Doc d{301, "Sale", "EX/1", QDate(2024, 6, 7), 5, {}, {}, 420640, {interCess, interPlain}};
        d.lineExtra = {{"SaleTypeID", 6}};
        d.voucherExtra = {{"GRRRNo", QStringLiteral("1234567")},
                          {"Station", QStringLiteral("INBOM4")}};
        document(d);
        d = {302, "Sale", "EX/2", QDate(2024, 6, 8), 5, {}, {}, 700, {inter(700, 0)}};
        d.lineExtra = {{"SaleTypeID", 6}, {"ZeroTaxType", QStringLiteral("Zero Rated")}};
        document(d);
        // Notes at 28 % with and without cess.
        d = {201,
             "Credit.Note",
             "CN/1",
             QDate(2024, 6, 10),
             0,
             QStringLiteral("27ABCDE1234F1Z0"),
             "27",
             0,
             {withCess, plain}};
        document(d);
        d = {202, "Credit.Note", "CN/2", QDate(2024, 6, 11),     0,
             {},  "7",           0,      {interCess, interPlain}};
        document(d);
    }

    ToolRecords csv(const char *file, const QVector<QStringList> &rows)
    {
        const ExportResult r = exportTemplate(QString::fromLatin1(file), rows);
        EXPECT_TRUE(r.written) << file;
        const ToolRecords read = readCsvAsTool(r.path);
        EXPECT_TRUE(read.ok) << file;
        EXPECT_EQ(read.dropped, 0) << file;
        return read;
    }
};

// The heading line of every CSV file, exactly as the tool matches it.
TEST_F(ToolFiles, EveryCsvFileHasTheToolsHeadingLine)
{
    const struct
    {
        const char *file, *heading;
    } files[] = {
        {"b2b.csv", "GSTIN/UIN of Recipient,Invoice Number,Invoice date,Invoice Value,Place Of "
                    "Supply,Reverse Charge,Invoice Type,E-Commerce GSTIN,Rate,Taxable Value,Cess "
                    "Amount"},
        {"b2cl.csv", "Invoice Number,Invoice date,Invoice Value,Place Of Supply,Rate,Taxable "
                     "Value,Cess Amount,E-Commerce GSTIN"},
        {"b2cs.csv", "Type,Place Of Supply,Rate,Taxable Value,Cess Amount,E-Commerce GSTIN"},
        {"cdnr.csv", "GSTIN/UIN of Recipient,Note Number,Note Date,Note Type,Place Of "
                     "Supply,Reverse Charge,Note Supply Type,Note Value,Rate,Taxable Value,Cess "
                     "Amount"},
        {"cdnur.csv", "UR Type,Note Number,Note Date,Note Type,Place Of Supply,Note "
                      "Value,Rate,Taxable Value,Cess Amount"},
        {"exp.csv", "Export Type,Invoice Number,Invoice date,Invoice Value,Port Code,Shipping "
                    "Bill Number,Shipping Bill Date,Rate,Taxable Value,Cess Amount"},
        {"at.csv", "Place Of Supply,Rate,Gross Advance Received,Cess Amount"},
        {"atadj.csv", "Place Of Supply,Rate,Gross Advance Adjusted,Cess Amount"},
        {"hsn.csv", "HSN,Description,UQC,Total Quantity,Total Value,Rate,Taxable Value,"
                    "Integrated Tax Amount,Central Tax Amount,State/UT Tax Amount,Cess Amount"},
        {"docs.csv", "Nature of Document,Sr. No. From,Sr. No. To,Total Number,Cancelled"},
        {"nill.csv", "Description,Nil Rated Supplies,Exempted(other than nil rated/non GST "
                     "supply),Non-GST Supplies"},
    };
    for (const auto &f : files) {
        // The shipped template and every copy, whatever an older template holds.
        const QString shipped = app.path(QStringLiteral("gst returns/") + QLatin1String(f.file));
        EXPECT_EQ(readCsvLines(shipped), QStringList{QLatin1String(f.heading)}) << f.file;
        QFile old(shipped);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("\xEF\xBB\xBFOld heading,\r\n");
        old.close();
        EXPECT_EQ(csv(f.file, {}).headings.join(QLatin1Char(',')), QLatin1String(f.heading))
            << f.file;
    }
}

// The tool overwrites a second row of one invoice or note at one rate: the 28 % line with
// cess and the one without are one row, their taxable values and cess summed.
TEST_F(ToolFiles, AnInvoiceOrNoteHasOneRowPerRate)
{
    const SaleLineGroups sales = groupSaleLines(company(), FilesJune);
    EXPECT_EQ(cellsOf(csv("b2b.csv",
                          b2bCells(company(), b2bInvoices(sales).grid.rows, TemplateKind::Csv))),
              (QVector<QStringList>{{"27ABCDE1234F1Z0", "B101", "02-Jun-2024", "2040.00",
                                     "27-Maharashtra", "N", "Regular", "", "28", "1500", "120"},
                                    {"29AAAAA0000A1ZY", "B103", "04-Jun-2024", "118.00",
                                     "29-Karnataka", "N", "Regular", "", "18", "100", "0"},
                                    {"37BBBBB1111B1ZM", "B104", "05-Jun-2024", "118.00",
                                     "28-Andhra Pradesh", "N", "Regular", "", "18", "100", "0"}}));
    // The export above 250000 is in exp only, never in b2cl.
    EXPECT_EQ(cellsOf(csv("b2cl.csv", b2cLargeCells(company(), b2cLargeInvoices(sales).grid.rows))),
              (QVector<QStringList>{
                  {"B102", "03-Jun-2024", "420640.00", "07-Delhi", "28", "300500", "36000", ""}}));
    EXPECT_EQ(
        cellsOf(csv("exp.csv", exportInvoiceCells(exportInvoices(company(), FilesJune).rows))),
        (QVector<QStringList>{
            {"WPAY", "EX1", "07-Jun-2024", "420640", "INBOM4", "1234567", "07-Jun-2024", "28",
             "300500", "36000"},
            {"WOPAY", "EX2", "08-Jun-2024", "700", "", "", "", "0", "700", "0"}}));
    const NoteTypes notes;
    EXPECT_EQ(cellsOf(csv("cdnr.csv",
                          notesToRegisteredCells(
                              company(), notesToRegistered(company(), FilesJune, notes).rows))),
              (QVector<QStringList>{{"27ABCDE1234F1Z0", "CN1", "10-Jun-2024", "C", "27-Maharashtra",
                                     "N", "Regular", "2040.00", "28", "1500", "120"}}));
    EXPECT_EQ(cellsOf(csv("cdnur.csv",
                          notesToUnregisteredCells(
                              company(), notesToUnregistered(company(), FilesJune, notes).rows))),
              (QVector<QStringList>{{"B2CL", "CN2", "11-Jun-2024", "C", "07-Delhi", "420640", "28",
                                     "300500", "36000"}}));
}

// An export is reported in exp only: not in b2cl, b2cs, exemp or table 3.2 of GSTR-3B.
TEST_F(ToolFiles, AnExportIsInExpOnly)
{
    const SaleLineGroups sales = groupSaleLines(company(), FilesJune);
    for (const GridRow &row : b2cLargeInvoices(sales).grid.rows)
        EXPECT_NE(row.tag, 301);
    // b2cs: the consumer in Delhi at 28 % (its large bill is in b2cl) and the one without a
    // state code, at the shop's place; nothing of the exports' 97 or 0 %.
    EXPECT_EQ(cellsOf(csv("b2cs.csv", b2cSmallCells(company(), FilesJune))),
              (QVector<QStringList>{{"OE", "27-Maharashtra", "18", "100", "0", ""}}));
    for (const GridRow &row : nilRatedSupplies(company(), FilesJune).rows)
        EXPECT_EQ(row.cells.mid(1).join(QString()), QString()) << row.cells.value(0).toStdString();
    // Table 3.2: the large bill to Delhi alone (its tax with the cess).
    const SectionGrid interState = gstr3bInterStateSupplies(company(), FilesJune);
    ASSERT_EQ(interState.rows.size(), 3);
    EXPECT_EQ(interState.rows[0].cells, (QStringList{"Supplies made to Unregistered persons", "07",
                                                     "300500.00", "120140.00"}));
}
