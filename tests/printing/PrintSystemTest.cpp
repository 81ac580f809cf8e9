// The one printing function on a print scheduler of the test's own, handed a printer as a print
// dialog leaves it: what the job carries is what the dialog chose and what the layout says.

#include "platform/core/Settings.h"
#include "platform/report/PagesWork.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerWidget.h"
#include "support/DialogScript.h"
#include "support/PdfText.h"
#include "support/PrintRelay.h"
#include "support/PrintScheduler.h"
#include "support/QtPrint.h"
#include "support/TestApp.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

namespace {

// A register of `rows` lines on A5 paper, a page's number on each of its pages.
report::Report longRegister(int rows)
{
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
    QVector<QVector<QVariant>> values;
    for (int i = 1; i <= rows; ++i)
        values << QVector<QVariant>{QStringLiteral("Line %1").arg(i)};
    report::Report r(report::Layout::fromJson(layout, QStringLiteral("Register.rpt")));
    r.setDataSource(db::Recordset({QStringLiteral("T1")}, values));
    return r;
}

// The system's folder for temporary files pointed at a folder of the test's own while it lasts.
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder() : m_before(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~OwnTemporaryFolder()
    {
        if (m_before.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_before);
    }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files); }

private:
    QByteArray m_before;
    QTemporaryDir m_dir;
};

} // namespace

// A report printed from the preview: formatted to its end, then its pages laid out and written
// to the print's file a slice at a time, the window answering, with a box and Cancel once it
// takes long (a one-page bill shows none). Cancel, while it formats or while it writes, leaves
// no job and no file; let run, the job holds every page as the export does, and no file stays
// behind.
TEST(PrintSystem, ALongReportPrintsFromThePreviewInSlicesAndCancelLeavesNothing)
{
    test::TestApp app;
    const OwnTemporaryFolder temporary;
    test::PrintScheduler scheduler;
    ASSERT_TRUE(scheduler.started()) << scheduler.error().toStdString();
    ASSERT_TRUE(scheduler.addPrinter(QStringLiteral("Counter")));
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("Counter")));
    const report::Report r = longRegister(8000);

    report::ViewerWidget viewer;
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    const auto boxShown = [&viewer] {
        return viewer.work() && viewer.work()->box() && viewer.work()->box()->isVisible();
    };
    {
        SCOPED_TRACE("a one-page bill");
        bool everShown = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout,
                         [&] { everShown = everShown || viewer.work() || boxShown(); });
        watch.start();
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        dialogs.answerPrint(QStringLiteral("Counter"));
        viewer.setReport(longRegister(5), QStringLiteral("Bill"));
        QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&scheduler] { return scheduler.jobs().size() == 1; }, 60000));
        ASSERT_TRUE(
            QTest::qWaitFor([&viewer] { return viewer.printButton()->isEnabled(); }, 60000));
        EXPECT_FALSE(everShown) << "the bill's print showed a box";
        EXPECT_TRUE(test::PrintScheduler::textOf(scheduler.jobs()[0]).contains("Line 5"));
    }
    const auto cancelInBox = [&viewer] {
        QTest::mouseClick(
            viewer.work()->box()->findChild<QPushButton *>(QStringLiteral("cmdCancel")),
            Qt::LeftButton);
        EXPECT_FALSE(viewer.work());
    };
    {
        SCOPED_TRACE("cancelled while it formats");
        test::DialogScript dialogs; // no box but the work's
        // Long enough to format that its box shows on any machine.
        viewer.setReport(longRegister(100000), QStringLiteral("Register"));
        ASSERT_TRUE(viewer.isFormatting());
        QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(boxShown, 60000));
        cancelInBox();
        QTest::qWait(200);
        EXPECT_EQ(dialogs.count(), 0);
    }
    viewer.setReport(r, QStringLiteral("Register"));
    ASSERT_TRUE(QTest::qWaitFor([&viewer] { return !viewer.isFormatting(); }, 300000));
    const int pages = viewer.pageCount();
    {
        SCOPED_TRACE("cancelled while its pages are written");
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        dialogs.answerPrint(QStringLiteral("Counter"));
        QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(boxShown, 60000));
        EXPECT_TRUE(dialogs.allAnswered());
        cancelInBox();
        QTest::qWait(500);
        EXPECT_TRUE(viewer.printButton()->isEnabled());
    }
    EXPECT_EQ(scheduler.jobs().size(), 1);
    EXPECT_EQ(temporary.files(), QStringList());

    // Let run: the box's bar moves through the pages, the window answering between slices.
    QSet<int> barSeen;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        if (viewer.work() && viewer.work()->box())
            if (auto *bar = viewer.work()->box()->findChild<QProgressBar *>())
                barSeen.insert(bar->value());
    });
    {
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        dialogs.answerPrint(QStringLiteral("Counter"));
        watch.start();
        QTest::mouseClick(viewer.printButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); }, 60000));
        // Sent off the GUI thread once written; Print comes back once it is told.
        ASSERT_TRUE(QTest::qWaitFor(
            [&viewer] { return !viewer.work() && viewer.printButton()->isEnabled(); }, 300000));
        watch.stop();
    }
    EXPECT_GE(barSeen.size(), 3) << "the pages were not written a slice at a time";
    // Generous for a busy machine running sanitizers: the window is never held for long.
    EXPECT_LE(longestGap, 1500);
    EXPECT_EQ(temporary.files(), QStringList()) << "the print file stayed";
    const QList<test::PrintScheduler::Job> jobs = scheduler.jobs();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[1].title, QStringLiteral("Register"));
    const QString info = pdfInfo(jobs[1].document);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
        << info.toStdString();

    // Page for page the export.
    const QString exported = app.path("PDFs/Register.pdf");
    viewer.exportInSlices(exported);
    ASSERT_TRUE(QTest::qWaitFor([&viewer] { return !viewer.work(); }, 300000));
    const QString text = test::PrintScheduler::textOf(jobs[1]);
    EXPECT_EQ(text, test::pdfText(exported));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

// Each answer of the print system has the limit to itself: a long document sent to a print
// system that is slow but goes on answering is taken though the whole send lasts well past the
// limit, on the printer chosen and straight on the default printer (as a bill prints), and one
// that goes silent in the middle of the document is told within the limit of its silence.
TEST(PrintSystem, EachAnswerHasTheLimitToItselfNotTheWholeSend)
{
    test::TestApp app;
    const OwnTemporaryFolder temporary;
    // Long enough that the scheduler's own work on a busy machine, added to the relay's lateness,
    // stays well inside it.
    constexpr int limitMs = 6000;
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), limitMs);
    test::PrintScheduler scheduler;
    ASSERT_TRUE(scheduler.started()) << scheduler.error().toStdString();
    ASSERT_TRUE(scheduler.addPrinter(QStringLiteral("Counter")));
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("Counter")));
    const report::Document document = longRegister(8000).format();

    struct Case
    {
        const char *name;
        qint64 silentAfter; // bytes of the document, 0: it answers throughout
        report::PrintOutcome outcome;
        bool toDefault = false; // straight to the default printer, no chooser
    };
    const Case cases[] = {
        {"slow, answering", 0, report::PrintOutcome::Printed},
        {"slow, answering, on the default printer", 0, report::PrintOutcome::Printed, true},
        {"silent in the middle", 128 * 1024, report::PrintOutcome::NotKnown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::pointPrintClientAt(scheduler.socketPath());
        const int before = int(scheduler.jobs().size());
        std::optional<report::PrintOutcome> outcome;
        QElapsedTimer clock;
        qint64 silencedAt = -1;
        {
            test::PrintRelay relay(scheduler.socketPath());
            // Each answer two fifths of the limit late, so that three answers waited for under
            // one limit would outlast it; the document taken 4 KB every 10 ms: a piece of it in
            // about a fortieth of the limit.
            relay.setPace(limitMs * 2 / 5, 10, 4096);
            relay.silenceAfterDocumentBytes(c.silentAfter);
            test::pointPrintClientAt(relay.socketPath());
            test::DialogScript dialogs;
            report::PrintChoice choice;
            choice.printer = QStringLiteral("Counter");
            QObject context;
            QTimer watch;
            watch.setInterval(10);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (silencedAt < 0 && relay.silenced())
                    silencedAt = clock.elapsed();
            });
            watch.start();
            if (c.toDefault) {
                clock.start();
                outcome = report::printDocument(document, {QStringLiteral("register"), false, {}});
            } else {
                // The print file is written here; the talk goes on on a thread of its own.
                report::printChosen(&context, document, {QStringLiteral("register"), false, {}},
                                    choice, nullptr, {},
                                    [&outcome](report::PrintOutcome o) { outcome = o; });
                clock.start();
            }
            ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 300000));
            EXPECT_EQ(*outcome, c.outcome)
                << clock.elapsed() << " ms: " << dialogs.lastText().toStdString();
            if (c.silentAfter == 0) {
                EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
                // The premise: the talk as a whole outlasted the limit.
                EXPECT_GT(clock.elapsed(), limitMs * 5 / 4);
            } else {
                ASSERT_GE(silencedAt, 0);
                // Told within the limit of the silence, and a little.
                EXPECT_LE(clock.elapsed() - silencedAt, limitMs + 1500);
                EXPECT_TRUE(dialogs.lastText().contains(
                    QStringLiteral("did not answer within 6 seconds: the job may still print")))
                    << dialogs.lastText().toStdString();
            }
        }
        test::pointPrintClientAt(scheduler.socketPath());
        EXPECT_EQ(temporary.files(), QStringList()) << "the print file stayed";
        if (c.outcome == report::PrintOutcome::Printed) {
            const QList<test::PrintScheduler::Job> jobs = scheduler.jobs();
            ASSERT_EQ(jobs.size(), before + 1);
            const QString info = pdfInfo(jobs.last().document);
            EXPECT_TRUE(info.contains(
                QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(document.pageCount()))))
                << info.toStdString();
        }
    }
}
