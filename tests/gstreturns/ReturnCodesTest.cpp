#include "ReturnsWindowsFixture.h"

#include "gstreturns/frmGSTExcelWorkbook.h"
#include "gstreturns/frmGSTHSNReport.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace gstreturns;

// June's two bills, with what the tool refuses stored on other documents of the month.
class ReturnCodes : public ReturnsWindowsFixture
{
protected:
    void SetUp() override
    {
        ReturnsWindowsFixture::SetUp();
        juneBills();
    }
    QString saved(const QString &path, const QString &note) const
    {
        return QStringLiteral("The file was saved as ") + QDir::toNativeSeparators(path) +
               QStringLiteral(".\n\n") + note;
    }
};

// Bills and a note stored with GSTINs the tool refuses: the b2b and cdnr searches, their
// exports and the complete workbook name them, with how many rows carry them. A GSTIN stored
// with blanks round it or small letters is filed, and judged, without them and in capitals.
TEST_F(ReturnCodes, GstinsTheToolRefusesAreNamedBySearchesAndExports)
{
    account(3, QStringLiteral("27ABCDE1234F1Z5"), QStringLiteral("27"));
    account(4, QStringLiteral(" 27abcde1234f1z0 "), QStringLiteral("27"));
    document({103, "Sale", "GST/24-25/0103", QDate(2024, 6, 5), 3, {}, {}, 118, {intra(100, 18)}});
    document({104,
              "Sale",
              "GST/24-25/0104",
              QDate(2024, 6, 6),
              4,
              {},
              {},
              223,
              {intra(100, 18), intra(100, 5)}});
    document({202,
              "Credit.Note",
              "CN/1",
              QDate(2024, 6, 11),
              0,
              QStringLiteral("ABCDE1234F"),
              "27",
              118,
              {intra(100, 18)}});
    const QString check =
        QStringLiteral("27ABCDE1234F1Z5 is not a GSTIN: its check character should be 0.");
    const QString pan = QStringLiteral("ABCDE1234F is not a GSTIN: a GSTIN has 15 characters.");
    const QString b2b =
        QStringLiteral("1 row of this period carries a GSTIN the offline tool refuses:\n") + check;
    const QString cdnr =
        QStringLiteral("1 row of this period carries a GSTIN the offline tool refuses:\n") + pan;

    const struct
    {
        const char *window;
        QString note;
        QStringList gstins; // as the file writes them
    } sections[] = {{"frmGSTR1",
                     b2b,
                     {"27ABCDE1234F1Z0", "27ABCDE1234F1Z0", "27ABCDE1234F1Z5", "27ABCDE1234F1Z0",
                      "27ABCDE1234F1Z0"}},
                    {"frmGSTCDNR", cdnr, {"ABCDE1234F"}}};
    for (const auto &s : sections) {
        SCOPED_TRACE(s.window);
        auto *w = open<PeriodReportForm>(s.window);
        june(w);
        dialogs.shown.clear();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{s.note});
        EXPECT_EQ(dialogs.shown.value(0).icon, ui::Icon::Exclamation);
        dialogs.shown.clear();
        opened.clear();
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(dialogs.texts(), QStringList{saved(opened[0], s.note)});
        QStringList gstins;
        for (const QString &line : readCsvLines(opened[0]).mid(1))
            gstins << line.section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(gstins, s.gstins);
    }

    auto *book = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    june(book);
    dialogs.shown.clear();
    opened.clear();
    QTest::mouseClick(book->cmdOK, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(dialogs.texts(),
              QStringList{saved(opened[0], QStringLiteral("2 rows of this period carry a GSTIN "
                                                          "the offline tool refuses:\n") +
                                               check + '\n' + pan)});
}

// A line stored with an HSN code of another length is filed as stored, and the HSN export and
// the workbook say so as they say it of lines without a code.
TEST_F(ReturnCodes, HsnCodesOfOtherLengthsAreNamedAsMissingOnesAre)
{
    exec("UPDATE VAT SET HSNCode = '998' WHERE VoucherID = 102");
    const QString note = QStringLiteral(
        "1 line of this period has an HSN code of other than 4, 6 or 8 digits: its HSN row is "
        "written with the code as stored, and the offline tool refuses such a row.");
    auto *hsn = open<frmGSTHSNReport>("frmGSTHSNReport");
    june(hsn);
    QTest::mouseClick(hsn->cmdOK, Qt::LeftButton);
    dialogs.shown.clear();
    QTest::mouseClick(hsn->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const QStringList lines = readCsvLines(opened[0]);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("998,"))) << lines[1].toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList{saved(opened[0], note)});

    auto *book = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    june(book);
    dialogs.shown.clear();
    QTest::mouseClick(book->cmdOK, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(dialogs.texts(), QStringList{saved(opened[1], note)});
}
