// The one printing function on a print scheduler of the test's own, handed a printer as a print
// dialog leaves it: what the job carries is what the dialog chose and what the layout says.

#include "platform/core/Settings.h"
#include "platform/report/PagesWork.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerWidget.h"
#include "support/DialogScript.h"
#include "support/PdfText.h"
#include "support/PrintScheduler.h"
#include "support/QtPrint.h"
#include "support/TestApp.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Eighty lines on A5 paper turned on its side, with the page's number on every page.
report::Document turnedA5Register()
{
    const char *layout = R"({
      "page": {"size": "A5", "orientation": "landscape", "margins": 5},
      "sections": [
        {"name": "PH", "kind": "pageHeader", "height": 6,
         "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 0, "y": 0, "w": 80,
                    "h": 5}]},
        {"name": "Row", "kind": "detail", "height": 6,
         "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 60, "h": 5}]}
      ]
    })";
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 80; ++i)
        rows << QVector<QVariant>{QStringLiteral("Line %1").arg(i)};
    report::Report r(report::Layout::fromJson(layout, QStringLiteral("Register.rpt")));
    r.setDataSource(db::Recordset({QStringLiteral("T1")}, rows));
    return r.format();
}

QString pdfInfo(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PrintSystem, TheDialogsCopiesAndPagesAndTheLayoutsPaperReachTheJob)
{
    test::PrintScheduler scheduler;
    ASSERT_TRUE(scheduler.started()) << scheduler.error().toStdString();
    ASSERT_TRUE(scheduler.addPrinter(QStringLiteral("Counter")));
    const report::Document register_ = turnedA5Register();
    ASSERT_GE(register_.pageCount(), 4);

    // As the dialog leaves it: the printer picked, two copies of pages 2 to 3.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("Counter"));
    ASSERT_EQ(printer.printerName(), QStringLiteral("Counter"));
    printer.setCopyCount(2);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    EXPECT_EQ(report::printDocument(register_, {QStringLiteral("register"), false, {}}, printer),
              report::PrintOutcome::Printed);

    const QList<test::PrintScheduler::Job> jobs = scheduler.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Counter"));
    EXPECT_EQ(jobs[0].title, QStringLiteral("Register.rpt"));
    EXPECT_EQ(jobs[0].copies, 2);
    EXPECT_EQ(jobs[0].media, QStringLiteral("A5"));
    EXPECT_EQ(scheduler.jobAttribute(jobs[0].id, "sides"), QStringLiteral("one-sided"));
    // The pages are turned themselves; the job asks for no turning besides.
    EXPECT_EQ(scheduler.jobAttribute(jobs[0].id, "orientation-requested"), QString());
    EXPECT_NE(scheduler.jobAttribute(jobs[0].id, "landscape"), QStringLiteral("true"));
    const QString info = pdfInfo(jobs[0].document);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 210 / 25.4 * 72, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), 148 / 25.4 * 72, 1);
    const QString text = test::PrintScheduler::textOf(jobs[0]);
    const QString pages = QString::number(register_.pageCount());
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of ") + pages)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of ") + pages)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 4 of "))) << text.toStdString();
}

// What the preview's chooser chose reaches the job: the printer, the printer's own paper, the
// copies and the pages, sent off the GUI thread.
TEST(PrintSystem, TheChoosersPrinterPaperCopiesAndPagesReachTheJob)
{
    test::PrintScheduler scheduler;
    ASSERT_TRUE(scheduler.started()) << scheduler.error().toStdString();
    ASSERT_TRUE(scheduler.addPrinter(QStringLiteral("Counter")));
    ASSERT_TRUE(scheduler.addPrinter(QStringLiteral("Back")));
    const report::Document register_ = turnedA5Register();
    report::PrintChoice choice;
    choice.printer = QStringLiteral("Back");
    choice.paper = QStringLiteral("iso_a4_210x297mm");
    choice.copies = 3;
    choice.firstPage = 2;
    choice.lastPage = 2;
    QObject context;
    bool heard = false;
    std::optional<report::PrintOutcome> outcome;
    report::printChosen(
        &context, register_, {QStringLiteral("register"), false, {}}, choice, nullptr,
        [&heard] { heard = true; }, [&outcome](report::PrintOutcome o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 30000));
    EXPECT_TRUE(heard);
    EXPECT_EQ(*outcome, report::PrintOutcome::Printed);
    const QList<test::PrintScheduler::Job> jobs = scheduler.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Back"));
    EXPECT_EQ(jobs[0].copies, 3);
    EXPECT_EQ(jobs[0].media, QStringLiteral("iso_a4_210x297mm"));
    const QString text = test::PrintScheduler::textOf(jobs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 3 of "))) << text.toStdString();
}

// A long report printed from the preview while it is still formatting: Print waits for the end
// with its box, and Cancel there sends nothing; let run, the job holds every page.
TEST(PrintSystem, ALongReportPrintsWholeOnceFormattedAndCancelSendsNoJob)
{
    test::TestApp app;
    // The print's one limit also covers writing the document it sends: long enough for
    // hundreds of pages written at the sanitizers' pace.
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), 120000);
    test::PrintScheduler scheduler;
    ASSERT_TRUE(scheduler.started()) << scheduler.error().toStdString();
    ASSERT_TRUE(scheduler.addPrinter(QStringLiteral("Counter")));
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("Counter")));
    const char *layout = R"({
      "page": {"size": "A5", "margins": 8},
      "sections": [
        {"name": "PH", "kind": "pageHeader", "height": 6,
         "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 0, "y": 0, "w": 80,
                    "h": 5}]},
        {"name": "Row", "kind": "detail", "height": 5,
         "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 60, "h": 5}]}
      ]
    })";
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 10000; ++i)
        rows << QVector<QVariant>{QStringLiteral("Line %1").arg(i)};
    report::Report r(report::Layout::fromJson(layout, QStringLiteral("Register.rpt")));
    r.setDataSource(db::Recordset({QStringLiteral("T1")}, rows));
    const report::Document whole = r.format();

    report::ViewerWidget viewer;
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    const auto waitForBox = [&viewer] {
        return QTest::qWaitFor(
            [&viewer] {
                return viewer.work() && viewer.work()->box() && viewer.work()->box()->isVisible();
            },
            60000);
    };
    {
        test::DialogScript dialogs; // no box but the work's
        viewer.setReport(r, QStringLiteral("Register"));
        ASSERT_TRUE(viewer.isFormatting());
        QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForBox());
        QTest::mouseClick(
            viewer.work()->box()->findChild<QPushButton *>(QStringLiteral("cmdCancel")),
            Qt::LeftButton);
        EXPECT_FALSE(viewer.work());
        QTest::qWait(200);
        EXPECT_EQ(dialogs.count(), 0);
        EXPECT_TRUE(scheduler.jobs().isEmpty());
    }
    {
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        dialogs.answerPrint(QStringLiteral("Counter"));
        viewer.setReport(r, QStringLiteral("Register"));
        ASSERT_TRUE(viewer.isFormatting());
        QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForBox());
        EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); }, 300000));
        // The chooser's print is sent off the GUI thread once the chooser closes.
        QDeadlineTimer sent(120000);
        while (scheduler.jobs().isEmpty() && !sent.hasExpired())
            QTest::qWait(200);
    }
    const QList<test::PrintScheduler::Job> jobs = scheduler.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, QStringLiteral("Register"));
    const QString info = pdfInfo(jobs[0].document);
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(whole.pageCount()))))
        << info.toStdString();
    const QString text = test::PrintScheduler::textOf(jobs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(whole.pageCount())));
}
