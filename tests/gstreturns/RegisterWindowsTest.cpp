#include "RegistersFixture.h"

#include "data/Globals.h"
#include "gstreturns/Classification.h"
#include "gstreturns/ReturnPanel.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmGSTR2.h"
#include "gstreturns/frmGSTR2_DrNote.h"
#include "gstreturns/frmGSTR2a.h"
#include "gstreturns/frmGSTRegister.h"
#include "gstreturns/frmGSTReport1.h"
#include "gstreturns/frmGSTReport2.h"
#include "gstreturns/frmGSTSelfAuditSale.h"
#include "gstreturns/frmGSTSummary.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "support/CsvRecords.h"
#include "support/DialogScript.h"
#include "support/LongWork.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace gstreturns;

namespace {

QStringList csvLines(const QString &path)
{
    QStringList lines = test::csvText(path).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

} // namespace

// The windows opened from the real panels, as the user opens them, on a home folder of the
// test's own whose desktop the exports write to.
class RegisterWindows : public Registers
{
protected:
    void SetUp() override
    {
        Registers::SetUp();
        ui::clearWindowRegistry();
        registerReturnsWindows();
        ui::setWindowHost([this](QWidget *w) { shown << w; });
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        QDir(home.path()).mkdir(QStringLiteral("Desktop"));
        desktop = home.filePath(QStringLiteral("Desktop"));
        gstr1 = new frmGSTReport1;
        gstr2 = new frmGSTReport2;
    }
    void TearDown() override
    {
        qDeleteAll(shown);
        delete gstr1;
        delete gstr2;
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
        ui::clearWindowRegistry();
    }
    template <typename W = PeriodReportForm> W *click(ReturnPanel *panel, int button)
    {
        EXPECT_TRUE(panel->button(button)->isEnabled()) << button;
        QTest::mouseClick(panel->button(button), Qt::LeftButton);
        return shown.isEmpty() ? nullptr : qobject_cast<W *>(shown.last());
    }
    static void june(PeriodReportForm *w)
    {
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
    }
    static QString box(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QLineEdit *>(QString::fromLatin1(name));
        return b ? b->text() : QStringLiteral("<none>");
    }

    QTemporaryDir home;
    QString desktop;
    QList<QWidget *> shown;
    ReturnPanel *gstr1 = nullptr, *gstr2 = nullptr;
    test::DialogScript dialogs;

private:
    QByteArray m_home, m_config;
};

TEST_F(RegisterWindows, RegistersFromThePanelsListFilterAndExportToTheDesktop)
{
    sales();
    purchases();
    auto *w = click<frmGSTRegister>(gstr1, 11);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("GST REGISTER"));
    EXPECT_EQ(w->cmdExcel->text(), QStringLiteral("Excel"));
    // A new register shows an empty grid; "Excel" then has nothing to write.
    EXPECT_EQ(w->Grid->columnCount(), 0);
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});

    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 3);
    EXPECT_EQ(w->Grid->rowTag(0), 101);
    EXPECT_TRUE(w->Grid->isTotalsLineShown());
    EXPECT_EQ(w->Grid->columnTotal(31), 2800.0); // taxable: 1200 + 1000 + 500 + 100
    EXPECT_EQ(w->Grid->displayText(0, 4), QStringLiteral("1390.00"));
    // Ticking boxes takes effect at the next OK.
    for (QCheckBox *b : {w->chkB2b, w->chkB2BC, w->chkB2CL, w->chkB2CSC, w->chkAdvance})
        b->setChecked(false);
    EXPECT_EQ(w->Grid->rowCount(), 3);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 1);
    EXPECT_EQ(w->Grid->rowTag(0), 103);

    // The export: headings and rows as stored, no totals line, the question to open it.
    dialogs.shown.clear();
    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("File gst register.csv was saved to "
                                         "your desktop.\nDo you want to open it?")});
    const QStringList lines = csvLines(QDir(desktop).filePath(QStringLiteral("gst register.csv")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Bill No,Date,Party,GST No.,Bill Amt,0 %,")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("S/3,05-06-2024,Party 2,,606,500,")));

    // A desktop that is not there stops the export after its message, which names the file
    // and the reason; nothing is written.
    QDir(desktop).removeRecursively();
    dialogs.shown.clear();
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("File gst register.csv could not be saved: the folder ") +
                          QDir::toNativeSeparators(desktop) + QStringLiteral(" does not exist.")});
    EXPECT_FALSE(QFile::exists(desktop));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files).size(), 0);

    // The day-wise sale register and the two purchase registers are the panels' too.
    auto *days = click(gstr1, 12);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->metaObject()->className(),
              QByteArray("gstreturns::frmGSTRegisterDateWiseSale"));
    june(days);
    QTest::mouseClick(days->cmdOK, Qt::LeftButton);
    EXPECT_EQ(days->Grid->rowCount(), 3);
    EXPECT_EQ(days->Grid->cellText(0, 1), QStringLiteral("S/1 To S/1"));
    auto *purchase = click(gstr2, 0);
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->lblHeader->text(), QStringLiteral("GST REGISTER (PURCHASE)"));
    auto *urd = purchase->findChild<QCheckBox *>(QStringLiteral("chkURDC"));
    ASSERT_TRUE(urd);
    for (QCheckBox *b : purchase->findChildren<QCheckBox *>())
        b->setChecked(b == urd);
    june(purchase);
    QTest::mouseClick(purchase->cmdOK, Qt::LeftButton);
    ASSERT_EQ(purchase->Grid->rowCount(), 1);
    EXPECT_EQ(purchase->Grid->rowTag(0), 202);
    auto *purchaseDays = click(gstr2, 3);
    ASSERT_TRUE(purchaseDays);
    EXPECT_EQ(purchaseDays->lblHeader->text(),
              QStringLiteral("GST Register:            Date Wise Purchase"));
    EXPECT_FALSE(purchaseDays->lblHeader1->isVisible());
}

// The first search of a file with years of tax lines due for their classes classes them with
// a bar and its caption in view, over a window that goes on painting; the next search, with
// a few new lines due, shows nothing.
// The register's and the summary's files, over parties whose names a spreadsheet would run or
// split, read as the window shows them: each name a text beginning with a single quote where
// it would run (a leading "=", "+" or "-"; the summary's "@ 9 + 9 %" alike), with its commas,
// quotes, line break, Devanagari and Tamil whole; each amount a number as stored, minus
// amounts included.
TEST_F(RegisterWindows, TheRegistersFilesOpenNoNameAsAFormulaAndEveryAmountAsANumber)
{
    sales();
    const QString longName = QStringLiteral("+91 ரவி & \"Sons\", ") + QString(182, QChar(0x0BA4));
    ASSERT_EQ(longName.size(), 200);
    const QMap<int, QString> names{
        {101, QStringLiteral("=HYPERLINK(\"http://example.invalid\",\"CLICK\"), Asha\nराव")},
        {102, longName},
        {103, QStringLiteral("-2+3 Zoë D'Souza")}};
    for (auto n = names.begin(); n != names.end(); ++n)
        exec("UPDATE Voucher SET PartyName = ? WHERE VoucherID = ?", {n.value(), n.key()});
    exec("UPDATE VAT SET TaxableAmt = -TaxableAmt WHERE VoucherID = 103");
    summaryLines();

    const auto check = [&](PeriodReportForm *w, const QString &file) {
        SCOPED_TRACE(file.toStdString());
        june(w);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_GT(w->Grid->rowCount(), 0);
        dialogs.answer(ui::Answer::No);
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        test::expectCsvHoldsGrid(test::csvRecords(QDir(desktop).filePath(file)), w->Grid);
    };
    auto *reg = click<frmGSTRegister>(gstr1, 11);
    ASSERT_TRUE(reg);
    QSet<QString> found;
    check(reg, QStringLiteral("gst register.csv"));
    const QVector<QStringList> records =
        test::csvRecords(QDir(desktop).filePath(QStringLiteral("gst register.csv")));
    for (const QStringList &record : records)
        for (const QString &name : names)
            if (record.contains(QLatin1Char('\'') + name))
                found << name;
    EXPECT_EQ(found, QSet<QString>(names.cbegin(), names.cend()));
    // The minus amount stays a number.
    bool minus = false;
    for (const QStringList &record : records)
        minus = minus || record.contains(QStringLiteral("-500"));
    EXPECT_TRUE(minus);

    auto *summary = click<frmGSTSummary>(gstr1, 0);
    ASSERT_TRUE(summary);
    check(summary, QStringLiteral("gstsummary.csv"));
    bool rate = false;
    for (const QStringList &record :
         test::csvRecords(QDir(desktop).filePath(QStringLiteral("gstsummary.csv"))))
        rate = rate || record.value(0) == QStringLiteral("'@ 9 + 9 %");
    EXPECT_TRUE(rate);
}

TEST_F(RegisterWindows, TheFirstSearchOfALongHistoryShowsItsBarWhileTheWindowPaints)
{
    sales();
    exec("INSERT INTO VAT (VoucherID, EntryDate, TransactionType, InputTaxCredit, Region, "
         "TaxSystem, TotalAmount, OT11) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         "FROM n WHERE i < ?) SELECT 100000 + i, '2019-05-01', 'Sale', 'N', 'Local', 'GST', 100, "
         "'stale' FROM n",
         {qint64(ManyDocumentsDue)});
    auto *w = click<frmGSTRegister>(gstr1, 11);
    ASSERT_TRUE(w);
    june(w);
    w->show();
    {
        test::LongWorkWatch watch(w, data::companyDatabaseFile());
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(watch.boxSeen);
        EXPECT_EQ(watch.caption, QStringLiteral("Classifying the tax lines for the returns..."));
        EXPECT_TRUE(watch.windowPainted);
    }
    ASSERT_EQ(w->Grid->rowCount(), 3);
    EXPECT_EQ(w->Grid->rowTag(0), 101);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT count(*) FROM VAT WHERE OT11 = 'B2CSL' AND "
                                              "VoucherID > 100000")),
              QVariant(qint64(ManyDocumentsDue)));
    EXPECT_EQ(dialogs.count(), 0);

    voucher(106, "Sale", "S/6", QDate(2024, 6, 9), 2, 118);
    line(106, "Sale", QDate(2024, 6, 9), 100, {18, 9, 9, 0}, {0, 9, 9, 0}, "Local", "N", 118);
    test::LongWorkWatch watch(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 4);
    EXPECT_EQ(watch.barsShown, 0);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(RegisterWindows, SelfAuditListsColourTheContradictions)
{
    account(1, QString(), QStringLiteral("27"));
    insert("SaleType", {{"SaleTypeID", 1}, {"Region", "Local"}, {"InputTaxCredit", "Y"}});
    voucher(101, "Sale", "S/1", QDate(2024, 6, 1), 1, 1180,
            {{"SaleTypeID", 1},
             {"BasicAmount", 1000},
             {"MarginDiscountAmount", 0},
             {"ON16", 0},
             {"IGSTAmount", 180},
             {"CGSTAmount", 0},
             {"SGSTAmount", 0}});
    voucher(102, "Sale", "S/2", QDate(2024, 6, 2), 1, 100,
            {{"SaleTypeID", 7}, {"BasicAmount", 100}, {"MarginDiscountAmount", 0}, {"ON16", 0}});
    auto *w = click<frmGSTSelfAuditSale>(gstr1, 18);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader1->text(), QStringLiteral("Locate Mismatch entries in GST"));
    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 2);
    // No GST number on a bill with credit; a local bill taxed as interstate.
    EXPECT_EQ(w->Grid->cellBackColor(0, 4), QColor(255, 0, 0));
    EXPECT_EQ(w->Grid->cellBackColor(0, 10), QColor(255, 0, 0));
    EXPECT_EQ(w->Grid->cellBackColor(0, 11), QColor(255, 0, 0));
    EXPECT_FALSE(w->Grid->cellBackColor(0, 9).isValid());
    EXPECT_FALSE(w->Grid->cellBackColor(1, 4).isValid());
    // A sort carries the colours with their rows.
    w->Grid->sortByColumnValues(0, Qt::DescendingOrder);
    EXPECT_EQ(w->Grid->rowTag(1), 101);
    EXPECT_EQ(w->Grid->cellBackColor(1, 4), QColor(255, 0, 0));
    // Every OK starts afresh.
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->cellBackColor(0, 4), QColor(255, 0, 0));
    EXPECT_FALSE(w->Grid->cellBackColor(1, 4).isValid());

    auto *purchase = click(gstr2, 4);
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->lblHeader->text(), QStringLiteral("GST Self Audit (Purchase)"));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(RegisterWindows, Gstr2WindowsPadTheirGridAndFillTheFooter)
{
    purchases();
    auto *w = click<frmGSTR2>(gstr2, 1);
    ASSERT_TRUE(w);
    // Opening: the headings, 26 empty rows and empty boxes.
    EXPECT_EQ(w->Grid->columnCount(), 17);
    EXPECT_EQ(w->Grid->rowCount(), 26);
    EXPECT_EQ(w->subtitle->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(box(w, "txtV1"), QString());
    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 2);
    EXPECT_EQ(w->Grid->cellText(0, 0), QStringLiteral("29AAAAA0000A1ZY"));
    EXPECT_EQ(box(w, "txtV1"), QStringLiteral("1,740.00"));
    EXPECT_EQ(box(w, "txtV7"), QStringLiteral("180.00"));
    w->chkB2BLocal->setChecked(false);
    w->chkB2BCentral->setChecked(false);
    w->chkRCMITC->setChecked(false);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 1);
    EXPECT_EQ(w->Grid->rowTag(0), 202);
    // A period without lines: the empty rows again and zero totals.
    w->dtpFromDate->setDate(QDate(2024, 5, 1));
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 26);
    EXPECT_EQ(box(w, "txtV1"), QStringLiteral("0.00"));
    EXPECT_EQ(box(w, "txtV7"), QStringLiteral("0.00"));
    // The export writes the shown columns of the filler rows: commas only.
    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    const QStringList lines = csvLines(QDir(desktop).filePath(QStringLiteral("gstr2.csv")));
    ASSERT_EQ(lines.size(), 27);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("GSTIN of Supplier,Invoice No.,")));
    EXPECT_EQ(lines[1], QString(16, QLatin1Char(',')));

    auto *notes = click<frmGSTR2_DrNote>(gstr2, 5);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->lblHeader->text(), QStringLiteral("GSTR-2 (6)"));
    EXPECT_EQ(notes->Grid->columnCount(), 20);
    auto *imports = click<frmGSTR2a>(gstr2, 2);
    ASSERT_TRUE(imports);
    EXPECT_EQ(imports->subtitle->objectName(), QStringLiteral("Label9"));
    june(imports);
    QTest::mouseClick(imports->cmdOK, Qt::LeftButton);
    EXPECT_EQ(imports->Grid->rowCount(), 26);
    EXPECT_EQ(box(imports, "txtV6"), QStringLiteral("0.00"));
    EXPECT_EQ(dialogs.count(), 1);
}

TEST_F(RegisterWindows, GstSummaryBuildsItsRowsAndFooter)
{
    summaryLines();
    auto *w = click<frmGSTSummary>(gstr1, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("GST SUMMARY"));
    EXPECT_EQ(w->Grid->columnCount(), 13);
    EXPECT_EQ(w->Grid->rowCount(), 26);
    EXPECT_EQ(box(w, "txtV5"), QString());
    // "Online Format", which would do nothing, is not shown.
    EXPECT_TRUE(w->cmdExport->isHidden());

    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 23);
    EXPECT_EQ(w->Grid->cellText(1, 0), QStringLiteral("@ 9 + 9 %"));
    EXPECT_EQ(box(w, "txtV1"), QStringLiteral("1,300.00"));
    EXPECT_EQ(box(w, "txtV5"), QStringLiteral("53.00"));
    EXPECT_EQ(box(w, "txtV6"), QString());
    // The opposite outcome: the deposit box is emptied, the credit box filled.
    w->dtpFromDate->setDate(QDate(2024, 6, 2));
    w->dtpToDate->setDate(QDate(2024, 6, 2));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(box(w, "txtV5"), QString());
    EXPECT_EQ(box(w, "txtV6"), QStringLiteral("209.00"));

    // The local summary is an operation of the window that no control runs; over the period
    // listed, the export writes it as it stands.
    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "BuildLocalGSTSummary"));
    EXPECT_EQ(w->Grid->cellText(0, 0), QStringLiteral("Input Local"));
    EXPECT_EQ(w->Grid->rowCount(), 17);
    EXPECT_EQ(box(w, "txtV5"), QString());
    EXPECT_EQ(box(w, "txtV6"), QStringLiteral("44.00"));

    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    const QStringList lines = csvLines(QDir(desktop).filePath(QStringLiteral("gstsummary.csv")));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral("Details,Sale/Prch Amt,IGST/CGST,SGST,Cess,Ret. Amt,"
                                       "IGST/CGST,SGST,Cess,Net Amt.,IGST/CGST,SGST,Cess,"));
    EXPECT_EQ(dialogs.count(), 1);
}
