#include "ReturnsWindowsFixture.h"

#include "../masters/XlsxReader.h"

#include "WorkbookSheets.h"
#include "data/Globals.h"
#include "gstreturns/HandOver.h"
#include "gstreturns/MDIForm1.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmCRViewer.h"
#include "gstreturns/frmGSTCDNR.h"
#include "gstreturns/frmGSTExcelWorkbook.h"
#include "gstreturns/frmGSTExports.h"
#include "gstreturns/frmGSTR1.h"
#include "gstreturns/frmGSTR1b.h"
#include "gstreturns/frmGSTReport1.h"
#include "platform/core/TypedText.h"
#include "platform/report/ViewerWidget.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "printing/StagingTables.h"
#include "shell/Commands.h"
#include "support/DialogScript.h"
#include "support/PeriodButtons.h"
#include "support/StagedRows.h"
#include "support/TypedDates.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace gstreturns;

// The returns program's windows on a company with a few June bills and a note.
class ReturnWindows : public ReturnsWindowsFixture
{
protected:
    void SetUp() override
    {
        ReturnsWindowsFixture::SetUp();
        juneBills();
        document({201,
                  "Credit.Note",
                  "CN/5",
                  QDate(2024, 6, 12),
                  0,
                  QStringLiteral("27ABCDE1234F1Z0"),
                  "27",
                  1162,
                  {intra(1000, 5), intra(100, 12)}});
    }
};

// A written file's cells, sheet by sheet, or its lines.
QString fileContents(const QString &path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return readCsvLines(path).join(QLatin1Char('\n'));
    const WorkbookContents book = readWorkbook(path);
    QString all;
    for (auto sheet = book.sheets.cbegin(); sheet != book.sheets.cend(); ++sheet)
        for (auto cell = sheet->cbegin(); cell != sheet->cend(); ++cell)
            all += sheet.key() + QLatin1Char('!') + cell.key() + QLatin1Char('=') + cell.value() +
                   QLatin1Char('\n');
    return all;
}

TEST_F(ReturnWindows, PanelButtonsOpenNewInstancesOfTheRealWindows)
{
    auto *panel = open<frmGSTReport1>("frmGSTReport1");
    ASSERT_TRUE(panel);
    // Windows still to come are offered disabled; the built ones open by name.
    const QString later = QStringLiteral("frmGSTHSNReport");
    EXPECT_EQ(panel->button(14)->isEnabled(), ui::isWindowRegistered(later));
    if (!ui::isWindowRegistered(later)) {
        EXPECT_EQ(panel->cmdGST_Click(14), nullptr);
    }
    for (int index : {1, 2, 3, 9, 15, 16, 19, 20})
        EXPECT_TRUE(panel->button(index)->isEnabled()) << index;
    QTest::mouseClick(panel->button(1), Qt::LeftButton);
    QTest::mouseClick(panel->button(1), Qt::LeftButton);
    ASSERT_EQ(shown.size(), 2);
    owned << shown;
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_TRUE(qobject_cast<frmGSTR1 *>(shown[0]));
    const struct
    {
        int index;
        const char *className;
    } targets[] = {{2, "gstreturns::frmGSTR1A"},     {3, "gstreturns::frmGSTR1b"},
                   {9, "gstreturns::frmGSTExports"}, {15, "gstreturns::frmGSTCDNR"},
                   {16, "gstreturns::frmGSTCDNUR"},  {19, "gstreturns::frmGSTReport2"},
                   {20, "gstreturns::frmGSTReport3"}};
    for (const auto &t : targets) {
        QWidget *w = panel->cmdGST_Click(t.index);
        ASSERT_TRUE(w) << t.index;
        owned << w;
        EXPECT_STREQ(w->metaObject()->className(), t.className);
    }

    // The GSTR-1 panel's bar ends the program; a GSTR-2 panel only closes itself.
    QSignalSpy end(panel, &ReturnPanel::endProgram);
    QTest::mouseClick(panel->lblClose1, Qt::LeftButton);
    EXPECT_EQ(end.count(), 1);
}

TEST_F(ReturnWindows, B2BWindowListsTotalsAndExportsTheShownRows)
{
    auto *w = open<frmGSTR1>("frmGSTR1");
    // Opening: the single day of the latest voucher, the columns and 27 empty rows.
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("12-06-2024"));
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 6, 12));
    EXPECT_EQ(w->Grid->columnCount(), 17);
    EXPECT_EQ(w->Grid->rowCount(), 27);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("B2B  Sale Invoices to Taxable Person"));

    period(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 27);
    EXPECT_EQ(w->Grid->cellText(0, 2), QStringLiteral("GST24250101"));
    // The GST number, the bill number and the date stand whole in their columns.
    const QFontMetrics metrics(w->Grid->font());
    for (int c = 0; c < w->Grid->columnCount(); ++c) {
        if (w->Grid->isColumnVisible(c)) {
            EXPECT_GE(w->Grid->columnWidth(c), metrics.horizontalAdvance(w->Grid->cellText(0, c)))
                << w->Grid->columnCaption(c).toStdString();
        }
    }
    EXPECT_EQ(w->Grid->rowTag(1), 101);
    EXPECT_EQ(w->Grid->rowTag(2), 0);
    auto *bills = w->findChild<QLineEdit *>(QStringLiteral("txtV1"));
    auto *tax = w->findChild<QLineEdit *>(QStringLiteral("txtV7"));
    ASSERT_TRUE(bills && tax);
    EXPECT_EQ(bills->text(), QStringLiteral("1,390.00"));
    EXPECT_EQ(tax->text(), QStringLiteral("190.00"));

    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // A finished export says where the file went, then opens it.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("The file was saved as ") +
                                      QDir::toNativeSeparators(opened[0]) + QLatin1Char('.'));
    EXPECT_EQ(dialogs.shown[0].icon, ui::Icon::Information);
    const QStringList lines = readCsvLines(opened[0]);
    ASSERT_EQ(lines.size(), 3); // heading and the two rows, no filler rows
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("GSTIN/UIN of Recipient,Invoice Number")));
    EXPECT_EQ(lines[1], QStringLiteral("27ABCDE1234F1Z0,GST24250101,01-Jun-2024,1390.00,"
                                       "27-Maharashtra,N,Regular,,5,200,0"));

    // After a sort by a heading, the export follows the rows as shown.
    w->Grid->sortByColumnValues(5, Qt::DescendingOrder); // taxable: 1000 before 200
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    const SheetContents sheet = readFirstSheet(opened[1]);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.cells.value("A1"), QStringLiteral("Summary For B2B(4)"));
    EXPECT_EQ(sheet.cells.value("J5"), QStringLiteral("1000"));
    EXPECT_EQ(sheet.cells.value("J6"), QStringLiteral("200"));
    EXPECT_EQ(sheet.cells.value("B3"), QStringLiteral("1"));    // one invoice
    EXPECT_EQ(sheet.cells.value("D3"), QStringLiteral("1390")); // counted once
    EXPECT_EQ(dialogs.count(), 2);

    // A search that fails leaves no figure of the period listed before it.
    exec("ALTER TABLE VAT RENAME TO VAT_old");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 3);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : ")));
    EXPECT_EQ(w->Grid->cellText(0, 2), QString());
    EXPECT_EQ(bills->text(), QString());
    EXPECT_EQ(tax->text(), QString());
    exec("ALTER TABLE VAT_old RENAME TO VAT");
}

TEST_F(ReturnWindows, AReversedPeriodIsRefusedAndListsNothing)
{
    for (const char *name : {"frmGSTR1", "frmGSTR3B"}) {
        SCOPED_TRACE(name);
        auto *w = open<gstreturns::PeriodReportForm>(name);
        june(w);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_NE(w->Grid->cellText(0, 2), QString());
        period(w, QDate(2024, 6, 30), QDate(2024, 6, 1));
        const int before = dialogs.count();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), before + 1);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("The From date is after the To date."));
        for (int c = 0; c < w->Grid->columnCount(); ++c)
            EXPECT_EQ(w->Grid->cellText(0, c), QString()) << c;
    }
}

TEST_F(ReturnWindows, B2CSmallWindowAndAMissingTemplate)
{
    auto *w = open<frmGSTR1b>("frmGSTR1b");
    period(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->cellText(0, 0), QStringLiteral("07-Delhi"));
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtV1"))->text(),
              QStringLiteral("1,000.00"));
    QFile::remove(app.path(QStringLiteral("gst returns/b2cs.xlsx")));
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("b2cs.xlsx File does not exist")));
    EXPECT_TRUE(opened.isEmpty());

    // A copy that cannot be written names the file and the reason the system gave.
    QDir(app.path(QStringLiteral("Temp"))).removeRecursively();
    QFile blocker(app.path(QStringLiteral("Temp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 2);
    const QString failed = dialogs.lastText();
    EXPECT_TRUE(failed.startsWith(QStringLiteral("The file ") +
                                  QDir::toNativeSeparators(app.path(QStringLiteral("Temp/b2cs")))))
        << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral(".csv could not be written: ")) &&
                !failed.endsWith(QStringLiteral(": ")))
        << failed.toStdString();
    EXPECT_EQ(dialogs.shown.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(opened.isEmpty());
    QFile::remove(app.path(QStringLiteral("Temp")));
}

// A workbook that cannot be written, a section's or the complete one, names its file once
// and gives the reason the system gave, not a guess.
TEST_F(ReturnWindows, AWorkbookThatCannotBeWrittenNamesItsFileOnceWithTheReason)
{
    QDir(app.path(QStringLiteral("Temp"))).removeRecursively();
    QFile blocker(app.path(QStringLiteral("Temp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto *section = open<frmGSTR1b>("frmGSTR1b");
    june(section);
    QTest::mouseClick(section->cmdOK, Qt::LeftButton);
    QTest::mouseClick(section->cmdExport, Qt::LeftButton);
    auto *book = open<frmGSTExcelWorkbook>("frmGSTExcelWorkbook");
    june(book);
    QTest::mouseClick(book->cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 2);
    const char *const names[] = {"Temp/b2cs", "Temp/Complete_GSTR1"};
    for (int i = 0; i < 2; ++i) {
        const QString failed = dialogs.shown[i].text;
        SCOPED_TRACE(failed.toStdString());
        const QString folder = QDir::toNativeSeparators(app.path(QStringLiteral("Temp")));
        EXPECT_TRUE(
            failed.startsWith(QStringLiteral("The file ") +
                              QDir::toNativeSeparators(app.path(QString::fromLatin1(names[i])))));
        EXPECT_EQ(failed.count(folder), 1);
        EXPECT_TRUE(failed.contains(QStringLiteral(".xlsx could not be written: ")));
        EXPECT_FALSE(failed.contains(QStringLiteral("Usually")));
        EXPECT_FALSE(failed.endsWith(QStringLiteral(": ")));
        EXPECT_EQ(dialogs.shown[i].icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(opened.isEmpty());
    QFile::remove(app.path(QStringLiteral("Temp")));
}

TEST_F(ReturnWindows, NotesWindowHonoursItsBoxesAndTrapsFailures)
{
    auto *w = open<frmGSTCDNR>("frmGSTCDNR");
    period(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 2);
    EXPECT_EQ(w->Grid->cellText(1, 3), QString());
    EXPECT_TRUE(w->Grid->isTotalsLineShown());
    EXPECT_EQ(w->Grid->columnTotal(10), 1100.0);
    w->chkCrNote->setChecked(false);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 0);

    // A failing query shows the error box; the window stays and keeps working.
    exec("ALTER TABLE VAT RENAME TO VAT_old");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Info No. : ")));
    exec("ALTER TABLE VAT_old RENAME TO VAT");
    w->chkCrNote->setChecked(true);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 2);
}

TEST_F(ReturnWindows, TypedDatesAreCompletedFromTheDefaultAndTheYear)
{
    auto *w = open<frmGSTR1>("frmGSTR1");
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtFromDate->setFocus();
    w->txtFromDate->clear();
    QTest::keyClicks(w->txtFromDate, QStringLiteral("5a-3"));
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("5-3"));
    QTest::keyClick(w->txtFromDate, Qt::Key_Return); // moves on and completes
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2025, 3, 5));
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("05-03-2025"));
    // A date no calendar holds, whole or a day and month in the box's year, whatever month the
    // pickers show: refused, naming it as typed; the box shows the picker's date again and
    // keeps the focus, by Enter or by a click elsewhere, also once the box told it has closed.
    dialogs.boxesTakeFocus = true;
    for (const QDate &shown : {QDate(2024, 2, 10), QDate(2024, 4, 10)}) {
        for (const char *typed : {"31-02-2025", "31-04-2024", "29-02-2023", "31-04"}) {
            for (QLineEdit *box : {w->txtFromDate, w->txtDate}) {
                SCOPED_TRACE(std::string(typed) + " in " + box->objectName().toStdString());
                w->dtpFromDate->setDate(shown);
                w->dtpToDate->setDate(shown);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, QLatin1String(typed));
                const int before = dialogs.count();
                if (box == w->txtDate)
                    QTest::mouseClick(w->txtFromDate, Qt::LeftButton);
                else
                    QTest::keyClick(box, Qt::Key_Return);
                ASSERT_EQ(dialogs.count(), before + 1);
                EXPECT_EQ(dialogs.lastText(),
                          QLatin1String(typed) + QStringLiteral(" is not a date."));
                EXPECT_EQ(box->text(), shown.toString(QStringLiteral("dd-MM-yyyy")));
                EXPECT_EQ(w->dtpFromDate->date(), shown);
                EXPECT_EQ(w->dtpToDate->date(), shown);
                EXPECT_TRUE(dialogs.windowBack());
                EXPECT_EQ(QApplication::focusWidget(), box);
            }
        }
    }
    dialogs.boxesTakeFocus = false;
    // The box refused takes the next date typed.
    QTest::keyClicks(w->txtDate, QStringLiteral("12-06-2024"));
    QTest::keyClick(w->txtDate, Qt::Key_Return);
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 6, 12));

    // A whole date typed stands as typed, over February and outside the financial year too:
    // into the box, or into the picker under it once it is clicked.
    const std::pair<const char *, QDate> whole[] = {{"30012024", QDate(2024, 1, 30)},
                                                    {"31-12-2023", QDate(2023, 12, 31)},
                                                    {"31-01-2024", QDate(2024, 1, 31)}};
    for (const auto &[typed, date] : whole) {
        w->dtpFromDate->setDate(QDate(2024, 2, 10));
        w->txtFromDate->setFocus();
        w->txtFromDate->setText(QLatin1String(typed));
        w->txtDate->setFocus();
        EXPECT_EQ(w->dtpFromDate->date(), date) << typed;
        EXPECT_EQ(w->txtFromDate->text(),
                  w->dtpFromDate->date().toString(QStringLiteral("dd-MM-yyyy")));
    }
    w->dtpToDate->setDate(QDate(2024, 2, 10));
    w->dtpToDate->setFocus();
    w->dtpToDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(w->dtpToDate, QStringLiteral("31-01-2024"));
    w->txtFromDate->setFocus();
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 1, 31));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("31-01-2024"));
    w->dtpToDate->setFocus();
    w->dtpToDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(w->dtpToDate, QStringLiteral("31-04"));
    w->txtFromDate->setFocus();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("31-04 is not a date."));
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 1, 31));
    EXPECT_EQ(QApplication::focusWidget(), w->dtpToDate);
    // Each part is what stands between the separators: the picker refuses what names no date
    // at the year's last key, naming all of it.
    for (const char *typed : {"15-13-2024", "32-01-2024", "15--2024"}) {
        w->dtpToDate->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(w->dtpToDate, QLatin1String(typed));
        EXPECT_EQ(dialogs.lastText(), QLatin1String(typed) + QStringLiteral(" is not a date."));
        EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 1, 31));
        EXPECT_EQ(QApplication::focusWidget(), w->dtpToDate);
    }
}

// In every window with a period, Tab and Enter go from the From box to the To box, never to
// a picker lying under a box: both dates typed one after the other give the period typed.
TEST_F(ReturnWindows, TheToDateIsTypedIntoTheToBox)
{
    int windows = 0;
    for (const QString &name : ui::registeredWindows()) {
        QWidget *w = nullptr;
        try {
            w = open<QWidget>(name.toLatin1().constData());
        } catch (const std::exception &) {
            continue; // the preview opens only over what its opener staged
        }
        auto *from = w ? w->findChild<QLineEdit *>(QStringLiteral("txtFromDate")) : nullptr;
        auto *to = w ? w->findChild<QLineEdit *>(QStringLiteral("txtDate")) : nullptr;
        if (!from || !to)
            continue;
        SCOPED_TRACE(name.toStdString());
        ++windows;
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (const Qt::Key next : {Qt::Key_Tab, Qt::Key_Return}) {
            from->setFocus();
            QCoreApplication::processEvents(); // the box selects its text as it takes the focus
            QTest::keyClicks(from, QStringLiteral("01-04-2024"));
            QTest::keyClick(QApplication::focusWidget(), next);
            EXPECT_EQ(QApplication::focusWidget(), to);
            QCoreApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30-06-2024"));
            QTest::keyClick(QApplication::focusWidget(), next);
            EXPECT_EQ(w->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->date(),
                      QDate(2024, 4, 1));
            EXPECT_EQ(w->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->date(),
                      QDate(2024, 6, 30));
        }
        w->hide();
    }
    EXPECT_GE(windows, 5);
}

// Every button of every period window, clicked by the mouse, by the program and by its
// accelerator while a date is being typed into a period box (each box a test of its own), runs
// as it runs on that date picked (OK searches it, the exports and GSTR-3B's print search it
// first, Close closes); a date refused is told and nothing runs, the button drawn released. The
// buttons are found from the windows, so a button added later is walked too; each has an
// accelerator of its own. Each box's walk is shared among tests of their own.
class ReturnWindowButtons : public ReturnWindows,
                            public ::testing::WithParamInterface<test::PeriodWalkShare>
{
};

TEST_P(ReturnWindowButtons, EveryButtonRunsOnTheDateBeingTypedOrNothing)
{
    // June 1 to 20 typed over a period of other documents.
    const test::TypedPeriod typed =
        GetParam().box == std::string("From")
            ? test::TypedPeriod{QStringLiteral("From"), QDate(2024, 6, 10),
                                QDate(2024, 6, 20),     QStringLiteral("01-06-2024"),
                                QDate(2024, 6, 1),      QDate(2024, 6, 20)}
            : test::TypedPeriod{QStringLiteral("To"), QDate(2024, 6, 1),
                                QDate(2024, 6, 2),    QStringLiteral("20-06-2024"),
                                QDate(2024, 6, 1),    QDate(2024, 6, 20)};
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    int windows = 0;
    for (const QString &name : ui::registeredWindows()) {
        std::unique_ptr<QWidget> probe;
        try {
            probe.reset(ui::createWindow(name));
        } catch (const std::exception &) {
            continue; // the preview opens only over what its opener staged
        }
        if (!qobject_cast<PeriodReportForm *>(probe.get()))
            continue;
        probe.reset();
        SCOPED_TRACE(name.toStdString());
        if (!GetParam().walks(windows++))
            continue;
        qsizetype openedAt = 0;
        test::PeriodWindowDriver driver;
        const auto box = [](QWidget *w, const QString &which) {
            auto *form = static_cast<PeriodReportForm *>(w);
            return which == QLatin1String("From") ? form->txtFromDate : form->txtDate;
        };
        driver.create = [&]() -> QWidget * {
            QWidget *w = ui::createWindow(name);
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            return w;
        };
        driver.list = [&](QWidget *w, const QDate &from, const QDate &to) {
            auto *form = static_cast<PeriodReportForm *>(w);
            period(form, from, to);
            form->cmdOK->click();
            test::staged(data::CompanyListDb()).execute(QStringLiteral("DELETE FROM Printing"));
            openedAt = opened.size();
        };
        driver.pick = [](QWidget *w, const QDate &from, const QDate &to) {
            period(static_cast<PeriodReportForm *>(w), from, to);
        };
        driver.type = [&](QWidget *w, const QString &which, const QString &text) {
            QLineEdit *typedInto = box(w, which);
            typedInto->setFocus();
            typedInto->selectAll();
            QTest::keyClicks(typedInto, text);
        };
        driver.boxWidget = box;
        driver.boxDate = [](QWidget *w, const QString &which) {
            auto *form = static_cast<PeriodReportForm *>(w);
            return (which == QLatin1String("From") ? form->dtpFromDate : form->dtpToDate)->date();
        };
        driver.effects = [&](QWidget *window) {
            QStringList effects;
            auto *w = qobject_cast<PeriodReportForm *>(window);
            if (!w || !w->isVisible())
                effects << QStringLiteral("closed");
            else
                effects << w->listedPeriod().from.toString() + QLatin1Char(' ') +
                               w->listedPeriod().to.toString()
                        << test::listedTexts(w);
            for (const QString &path : opened.mid(openedAt))
                effects << fileContents(path);
            const db::Recordset printed =
                test::staged(data::CompanyListDb()).query(QStringLiteral("SELECT * FROM Printing"));
            for (int r = 0; r < printed.recordCount(); ++r)
                for (const QVariant &value : printed.row(r))
                    effects << value.toString();
            return effects;
        };
        driver.said = [&] {
            QStringList said = dialogs.texts();
            // Each file written has a name of its own.
            for (const QString &path : std::as_const(opened))
                said.replaceInStrings(QDir::toNativeSeparators(path), QStringLiteral("<file>"))
                    .replaceInStrings(QFileInfo(path).fileName(), QStringLiteral("<name>"));
            return said;
        };
        test::walkPeriodButtons(driver, typed, QStringLiteral("31-04-2024"));
        owned << shown; // the preview
        shown.clear();
    }
    EXPECT_GE(windows, 20);
}

INSTANTIATE_TEST_SUITE_P(PeriodBoxes, ReturnWindowButtons,
                         ::testing::ValuesIn(test::periodWalkShares(4)),
                         [](const auto &info) { return test::periodWalkShareName(info.param); });

// The period boxes refuse what every date box refuses (the shared table's rows; a year left at
// one or three digits, a day past 31 before a year), naming the whole text, the box keeping its
// date and the focus; a whole date typed is taken as typed. A day and month alone are completed
// from the financial year, so those rows are not compared.
TEST_F(ReturnWindows, ThePeriodBoxesRefuseWhatEveryDateBoxRefuses)
{
    auto *w = open<frmGSTR1>("frmGSTR1");
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    dialogs.boxesTakeFocus = true;
    std::vector<test::DateTypedOver> rows(std::begin(test::DatesTypedOverMonths),
                                          std::end(test::DatesTypedOverMonths));
    for (const char *typed : {"15-03-2", "1-1-202", "35-2024", "5-13", "-03-2025"})
        rows.push_back({typed, QDate(2024, 6, 10), QDate()});
    for (const test::DateTypedOver &row : rows) {
        for (QLineEdit *box : {w->txtFromDate, w->txtDate}) {
            SCOPED_TRACE(std::string(row.typed) + " in " + box->objectName().toStdString());
            period(w, row.shown, row.shown);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QLatin1String(row.typed));
            const QString text = box->text();
            const int before = dialogs.count();
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(dialogs.windowBack()); // before the clerk's next key
            QDateEdit *picker = box == w->txtFromDate ? w->dtpFromDate : w->dtpToDate;
            if (!row.date.isValid()) {
                ASSERT_EQ(dialogs.count(), before + 1);
                EXPECT_EQ(dialogs.lastText(), text + QStringLiteral(" is not a date."));
                EXPECT_EQ(picker->date(), row.shown);
                EXPECT_EQ(box->text(), row.shown.toString(QStringLiteral("dd-MM-yyyy")));
                EXPECT_EQ(QApplication::focusWidget(), box);
                continue;
            }
            if (platform::isWholeDateTyped(text)) {
                EXPECT_EQ(dialogs.count(), before);
                EXPECT_EQ(picker->date(), row.date);
            }
        }
    }
    dialogs.boxesTakeFocus = false;
}

// In every period window with a template export, the file holds the period the boxes show: a
// date typed since the last search is searched first (one message, the grid listing what was
// written), and the file is the one OK on that period and the export write. A click whose
// typed date is refused runs nothing and leaves the button drawn released.
TEST_F(ReturnWindows, AnExportWritesThePeriodTheBoxesShow)
{
    int exports = 0;
    for (const QString &name : ui::registeredWindows()) {
        PeriodReportForm *w = nullptr;
        try {
            w = open<PeriodReportForm>(name.toLatin1().constData());
        } catch (const std::exception &) {
            continue; // the preview opens only over what its opener staged
        }
        if (!w || w->cmdExport->isHidden())
            continue; // the registers write their grid; the workbook has its own test
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (QPushButton *button : {w->cmdExcel, w->cmdExport}) {
            SCOPED_TRACE(name.toStdString() + " " + button->text().toStdString());
            period(w, QDate(2024, 6, 10), QDate(2024, 6, 20));
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
            w->txtFromDate->setFocus();
            w->txtFromDate->selectAll();
            QTest::keyClicks(w->txtFromDate, QStringLiteral("01-06-2024"));
            const int dialogsBefore = dialogs.count();
            const qsizetype openedBefore = opened.size();
            QTest::mouseClick(button, Qt::LeftButton);
            if (opened.size() == openedBefore)
                continue; // no template of this kind
            ++exports;
            EXPECT_EQ(dialogs.count(), dialogsBefore + 1);
            EXPECT_EQ(w->listedPeriod().from, QDate(2024, 6, 1));
            EXPECT_EQ(w->listedPeriod().to, QDate(2024, 6, 20));
            const QString written = fileContents(opened.last());
            const int rowsListed = w->Grid->rowCount();
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
            EXPECT_EQ(w->Grid->rowCount(), rowsListed);
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_EQ(opened.size(), openedBefore + 2);
            EXPECT_EQ(written, fileContents(opened.last()));
            if (name == QLatin1String("frmGSTR1")) {
                EXPECT_TRUE(written.contains(QStringLiteral("GST24250101")));
            }

            w->txtDate->setFocus();
            w->txtDate->selectAll();
            QTest::keyClicks(w->txtDate, QStringLiteral("31-04-2024"));
            const int refusedBefore = dialogs.count();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(dialogs.count(), refusedBefore + 1);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("31-04-2024 is not a date."));
            EXPECT_EQ(opened.size(), openedBefore + 2);
            EXPECT_EQ(w->listedPeriod().to, QDate(2024, 6, 20));
            EXPECT_FALSE(button->isDown());
            QTest::mouseClick(w->cmdOK, Qt::LeftButton); // the box's own date again
        }
        w->hide();
    }
    EXPECT_GE(exports, 10);
}

// After a search that listed nothing, a section still writes its headings (the tool takes
// them alone), and says the file holds no rows of the period.
TEST_F(ReturnWindows, AnEmptySearchWritesTheHeadingsAndSaysSo)
{
    for (const char *name : {"frmGSTR1", "frmGSTExports", "frmGSTCDNR"}) {
        SCOPED_TRACE(name);
        auto *w = open<PeriodReportForm>(name);
        period(w, QDate(2024, 7, 1), QDate(2024, 7, 31));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        dialogs.shown.clear();
        opened.clear();
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(readCsvLines(opened[0]).size(), 1); // the heading line
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("The file was saved as ") +
                              QDir::toNativeSeparators(opened[0]) + QStringLiteral(".\n\n") +
                              QFileInfo(opened[0]).fileName() +
                              QStringLiteral(" holds no rows of this period; the file has its "
                                             "headings only.")});
    }
}

TEST_F(ReturnWindows, LorvanesHandOverOpensTheCompanyInTheMainWindow)
{
    const QString folder = data::DataPath;
    exec("DELETE FROM Company");
    exec("INSERT INTO Company (CompanyName) VALUES ('Laundry')");
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    data::CompanyListDb().execute(
        QStringLiteral("INSERT INTO Company (CompanyName, Path) VALUES ('Laundry', ?)"), {folder});
    shell::writeReportsHandOver(folder);
    data::CloseCompanyDatabase();
    data::DataPath.clear();

    MDIForm1 main;
    EXPECT_TRUE(main.startUp());
    EXPECT_EQ(main.windowTitle(),
              QStringLiteral("Company = Laundry @ ") + QDir::toNativeSeparators(folder));
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(qobject_cast<frmGSTReport1 *>(main.mdiArea()->subWindowList()[0]->widget()));

    // Started by itself afterwards: the message, and nothing to show (the program ends).
    MDIForm1 again;
    EXPECT_FALSE(again.startUp());
    EXPECT_EQ(dialogs.lastText(), DatabasePathNotFound);
    EXPECT_TRUE(again.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(again.windowTitle().isEmpty() || again.windowTitle() == QStringLiteral("Ombrel"));
}

TEST_F(ReturnWindows, AmountColumnsShowTwoDecimalsButKeepAndExportTheStoredText)
{
    document({301, "Sale", "EX/1", QDate(2024, 6, 20), 0, {}, "97", 1500, {inter(1500, 0)}});
    document({302, "Sale", "EX/2", QDate(2024, 6, 21), 0, {}, "97", 250.5, {inter(250.5, 0)}});
    exec("INSERT INTO SaleType (SaleTypeID, Region, TypeOfCentralTransaction) VALUES "
         "(6, 'Central', 'Export')");
    exec("UPDATE VAT SET SaleTypeID = 6 WHERE VoucherID IN (301, 302)");
    auto *w = open<frmGSTExports>("frmGSTExports");
    period(w, QDate(2024, 6, 1), QDate(2024, 6, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(w->Grid->rowCount(), 2);
    EXPECT_EQ(w->Grid->cellText(0, 3), QStringLiteral("1500"));
    EXPECT_EQ(w->Grid->displayText(0, 3), QStringLiteral("1500.00"));
    EXPECT_EQ(w->Grid->displayText(1, 3), QStringLiteral("250.50"));
    EXPECT_EQ(w->Grid->totalDisplayText(3), QStringLiteral("1750.50"));
    EXPECT_EQ(w->Grid->displayText(0, 0), QStringLiteral("WOPAY")); // text as stored
    QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const QStringList lines = readCsvLines(opened[0]);
    ASSERT_EQ(lines.size(), 3);
    // No shipping bill number, so no shipping bill date either; the cess last.
    EXPECT_EQ(lines[1], QStringLiteral("WOPAY,EX1,20-Jun-2024,1500,,,,0,1500,0"));
    EXPECT_EQ(lines[2].section(QLatin1Char(','), 3, 3), QStringLiteral("250.5"));
}

TEST_F(ReturnWindows, PreviewShowsTheStagedRowsAndIsOneWindow)
{
    QDir().mkpath(app.path(QStringLiteral("Reports")));
    QFile layout(app.path(QStringLiteral("Reports/GSTR3B.rpt")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(R"({"page": {"size": "A4"}, "sections": [
        {"name": "D", "kind": "detail", "height": 8, "items": [
          {"type": "field", "field": "T1", "x": 0, "y": 0, "w": 80, "h": 6},
          {"type": "field", "field": "C15", "x": 80, "y": 0, "w": 40, "h": 6, "suppress": true},
          {"type": "picture", "name": "picCake", "x": 120, "y": 0, "w": 20, "h": 8}]}]})");
    layout.close();
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    test::staged(data::CompanyListDb()).execute(QStringLiteral("DELETE FROM Printing"));
    data::CompanyListDb().execute(
        QStringLiteral("INSERT INTO Printing (T1, C15) VALUES ('3.1 Outward supplies', ''), "
                       "('3.2 Interstate supplies', 'missing.png')"));
    data::ReportFileName = QStringLiteral("Reports\\GSTR3B.rpt");
    data::ReportTableName = QStringLiteral("Printing");

    QWidget *first = ui::openWindow(QStringLiteral("frmCRViewer"));
    auto *viewer = qobject_cast<frmCRViewer *>(first);
    ASSERT_TRUE(viewer);
    owned << viewer;
    // Opened by name it shows nothing; it shows the rows its opener's staging read back.
    EXPECT_FALSE(viewer->CRViewer1->hasDocument());
    viewer->ViewReportFile(
        test::staged(data::CompanyListDb()).query(QStringLiteral("SELECT * FROM Printing")));
    EXPECT_TRUE(viewer->CRViewer1->hasDocument());
    EXPECT_EQ(viewer->CRViewer1->pageCount(), 1);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Report"));
    EXPECT_EQ(ui::openWindow(QStringLiteral("frmCRViewer")), first);
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(ReturnWindows, ASubtitleIsNeverCoveredByThePeriodBoxes)
{
    for (const QString &name : ui::registeredWindows()) {
        std::unique_ptr<QWidget> w(ui::createWindow(name));
        if (!w)
            continue;
        auto *from = w->findChild<QLineEdit *>(QStringLiteral("txtFromDate"));
        if (!from)
            continue;
        SCOPED_TRACE(name.toStdString());
        bool checked = false;
        // The subtitle, and the titles of the windows whose long titles move the boxes.
        const bool longTitles = name == QLatin1String("frmGSTExports") ||
                                name == QLatin1String("frmGSTRegisterPurchase") ||
                                name == QLatin1String("frmGSTSelfAuditPurchase");
        for (const char *label : {"Label1", "lblHeader", "lblHeader1"}) {
            if (QLatin1String(label) != QLatin1String("Label1") && !longTitles)
                continue;
            auto *title = w->findChild<QLabel *>(QLatin1String(label));
            if (!title || title->isHidden() || title->parentWidget() != from->parentWidget())
                continue;
            checked = true;
            EXPECT_FALSE(title->geometry().intersects(from->geometry()))
                << title->text().toStdString();
        }
        if (!checked)
            continue;
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        auto *to = w->findChild<QDateEdit *>(QStringLiteral("dtpToDate"));
        if (ok && to) { // the boxes still end before the buttons
            EXPECT_LT(to->geometry().right(), ok->x());
        }
    }
}

// An export answers "No grid rows to export." until a search has listed a period, whatever
// empty rows the window opens with, and writes no file.
TEST_F(ReturnWindows, NothingIsExportedBeforeASearch)
{
    for (const char *name : {"frmGSTSummary", "frmGSTR3", "frmGSTR1", "frmGSTRegister"}) {
        SCOPED_TRACE(name);
        auto *w = open<PeriodReportForm>(name);
        june(w);
        const int before = dialogs.count();
        QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), before + 1);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("No grid rows to export."));
    }
    EXPECT_TRUE(opened.isEmpty());
}

// A shop that names neither its GSTIN nor its state code cannot prepare a return: every
// return's search says what is missing and where it is set, and nothing is listed or
// written; the registers and the GST summary still list.
TEST_F(ReturnWindows, AShopWithoutGstinOrStateIsRefusedTheReturns)
{
    exec("DELETE FROM Company");
    insert("Company", {{"CompanyName", QStringLiteral("Laundry")}});
    const QString refusal = QStringLiteral("The company's GSTIN and State Code are not set: set "
                                           "them in Company Details before preparing returns.");
    for (const char *name : {"frmGSTR1", "frmGSTR1A", "frmGSTR1b", "frmGSTR1c", "frmGSTCDNR",
                             "frmGSTCDNUR", "frmGSTExports", "frmGSTHSNReport", "frmGSTDocIssued",
                             "frmGSTR3B", "frmGSTR3", "frmGSTExcelWorkbook"}) {
        SCOPED_TRACE(name);
        auto *w = open<PeriodReportForm>(name);
        june(w);
        int before = dialogs.count();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), before + 1);
        EXPECT_EQ(dialogs.lastText(), refusal);
        EXPECT_EQ(w->Grid->cellText(0, 0), QString());
        if (w->cmdExcel->isVisibleTo(w)) {
            before = dialogs.count();
            QTest::mouseClick(w->cmdExcel, Qt::LeftButton);
            if (dialogs.count() > before) {
                EXPECT_EQ(dialogs.lastText(), QStringLiteral("No grid rows to export."));
            }
        }
    }
    EXPECT_TRUE(opened.isEmpty());

    for (const char *name : {"frmGSTSummary", "frmGSTRegister"}) {
        SCOPED_TRACE(name);
        auto *w = open<PeriodReportForm>(name);
        june(w);
        const int before = dialogs.count();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(dialogs.count(), before);
        EXPECT_NE(w->Grid->cellText(0, 0), QString());
    }
}

// A number used twice: the b2b footer counts the bills as the file's summary does, keyed by
// the recipient's GSTIN and the number, and the search names the repeated number.
TEST_F(ReturnWindows, TheB2BFooterCountsBillsAsTheFileSummaryDoes)
{
    account(3, QStringLiteral("29ABCDE1234F1ZW"), QStringLiteral("29"));
    // The same number again to the same party (the tool keeps one), and to another party.
    document({103, "Sale", "GST/24-25/0101", QDate(2024, 6, 5), 1, {}, {}, 590, {intra(500, 18)}});
    document(
        {104, "Sale", "GST/24-25/0101", QDate(2024, 6, 6), 3, {}, {}, 1180, {inter(1000, 18)}});
    auto *w = open<frmGSTR1>("frmGSTR1");
    june(w);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_GE(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("GST24250101")))
        << dialogs.lastText().toStdString();
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const SheetContents sheet = readFirstSheet(opened[0]);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.cells.value("B3"), QStringLiteral("2"));
    EXPECT_EQ(sheet.cells.value("D3"), QStringLiteral("2570")); // 1390 + 1180
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtV1"))->text(),
              QStringLiteral("2,570.00"));
}

// Note numbers used twice, by two parties' notes or by a credit note and a sale return, are
// named at the search as repeated invoice numbers are.
TEST_F(ReturnWindows, RepeatedNoteNumbersAreNamedAtTheSearch)
{
    const struct
    {
        const char *window;
        QString gstin1, gstin2;
        const char *type2;
    } cases[] = {
        {"frmGSTCDNR", QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("29PQRSX1234F1ZT"),
         "Credit.Note"},
        {"frmGSTCDNUR", QString(), QString(), "Sale Return"},
    };
    qint64 id = 300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        exec("DELETE FROM VAT WHERE VoucherID >= 300");
        exec("DELETE FROM Voucher WHERE VoucherID >= 300");
        document({++id,
                  "Credit.Note",
                  "N1",
                  QDate(2024, 6, 20),
                  0,
                  c.gstin1,
                  "29",
                  118,
                  {inter(100, 18)}});
        document(
            {++id, c.type2, "N1", QDate(2024, 6, 21), 0, c.gstin2, "29", 236, {inter(200, 18)}});
        auto *w = open<PeriodReportForm>(c.window);
        june(w);
        const int before = dialogs.count();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), before + 1);
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("These note numbers are used by more than one note of this "
                                 "period: N1. The offline tool takes one note of each number and "
                                 "refuses or drops the others: note numbers must not repeat "
                                 "within a financial year."));
    }
}
