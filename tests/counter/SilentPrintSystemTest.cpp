// A print system that does not answer at all (its scheduler stopped by a signal) for longer than
// the print limit: every preview still opens and paints its first page at once, as the pages
// need no printer; its Print and Ctrl+P say within the limit that the print system did not
// answer and that nothing was printed, open no print dialog, and meanwhile the window keeps
// painting and no key typed answers what comes next; its Export writes the report. The
// scheduler going on again, each Print prints the report the export wrote.

#include "PrintQueues.h"
#include "platform/widgets/ReportFrame.h"
#include "reports/frmLedger.h"
#include "reports/frmOrderList.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTemporaryDir>

namespace {

using namespace printqueues;

// One preview as the clerk opens it: what it needs stored and its window made ready, up to the
// one press that opens it (timed), and what its boxes call the report.
class SilentPrintSystem;
struct PreviewPath
{
    const char *name;
    QString report;
    // What the clerk types into the box the press opens before its preview, if one does.
    QString typed;
    std::function<QAbstractButton *(SilentPrintSystem &)> prepare;
};

class SilentPrintSystem : public PrintQueues
{
public:
    // A report window of June, listed, its Print the press that opens the preview.
    QAbstractButton *reportWindow(const char *name,
                                  const std::function<void(widgets::ReportFrame *)> &choose = {})
    {
        auto *w = openActive<widgets::ReportFrame>(name);
        if (!w)
            return nullptr;
        if (w->dtpFromDate)
            w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
        if (choose)
            choose(w);
        w->cmdOK->click();
        return w->cmdPrint;
    }

    QList<PreviewPath> previewPaths()
    {
        const auto orderPanel = [](QPushButton *OrderFormWindow::*button) {
            return [button](SilentPrintSystem &t) -> QAbstractButton * {
                OrderFormWindow *form = t.openOrderPanel(t.bookOrder());
                return form ? form->*button : nullptr;
            };
        };
        return {
            {"the order list",
             QStringLiteral("Order List"),
             {},
             [](SilentPrintSystem &t) {
                 t.bookOrder();
                 // Searched by the city, which the customer has.
                 return t.reportWindow("frmOrderList", [](widgets::ReportFrame *w) {
                     qobject_cast<frmOrderList *>(w)->cboSearch->setCurrentText(
                         QStringLiteral("City"));
                 });
             }},
            {"the order register",
             QStringLiteral("Order Register"),
             {},
             [](SilentPrintSystem &t) {
                 t.bookOrder();
                 return t.reportWindow("frmOrderRegister");
             }},
            {"the ledger",
             QStringLiteral("Ledger"),
             {},
             [](SilentPrintSystem &t) {
                 t.bookOrder();
                 return t.reportWindow("frmLedger", [](widgets::ReportFrame *w) {
                     auto *ledger = qobject_cast<frmLedger *>(w);
                     QTest::keyClicks(ledger->txtAccountName, QStringLiteral("asha"));
                     QTest::keyClick(ledger->lvwTemp, Qt::Key_Return);
                 });
             }},
            {"the order's Code 39 labels in the Catalogue",
             QStringLiteral("Catalogue"),
             {},
             orderPanel(&OrderFormWindow::cmdBarcode)},
            {"the order's stickers in the Catalogue", QStringLiteral("Catalogue"),
             QStringLiteral("2"), orderPanel(&OrderFormWindow::cmdSticker)},
            {"a bill reprinted to its preview",
             QStringLiteral("Delivery"),
             {},
             [](SilentPrintSystem &t) -> QAbstractButton * {
                 const Printed order = t.bookOrder();
                 t.exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // its bill not printed
                 t.deliver(order.number);
                 const qint64 bill =
                     t.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                             "TransactionType = 'Sale'"))
                         .toLongLong();
                 auto *w = t.reopened<frmDeliveryGST>(bill);
                 return w ? w->cmdPreview : nullptr;
             }},
            {"the returns program's GSTR-3B",
             QStringLiteral("GSTR3B"),
             {},
             [](SilentPrintSystem &t) -> QAbstractButton * {
                 const Printed order = t.bookOrder();
                 t.exec(QStringLiteral("UPDATE Options SET ON6 = 0"));
                 t.deliver(order.number);
                 gstreturns::registerReturnsWindows();
                 auto *w = qobject_cast<gstreturns::frmGSTR3B *>(
                     ui::createWindow(QStringLiteral("frmGSTR3B")));
                 if (!w)
                     return nullptr;
                 w->dtpFromDate->setDate(QDate(2024, 6, 1));
                 w->dtpToDate->setDate(QDate(2024, 6, 30));
                 QTest::mouseClick(w->cmdOK, Qt::LeftButton);
                 return w->cmdPrint1;
             }},
        };
    }

    // The letters of a text, blanks left out, in order: the same for two texts that show the same
    // items however a PDF's reader splits and joins their lines and runs.
    static QString lettersOf(const QString &text)
    {
        QString letters = text;
        letters.remove(QRegularExpression(QStringLiteral("\\s+")));
        std::sort(letters.begin(), letters.end());
        return letters;
    }

    // The preview open in front: the window holding a report viewer.
    static report::ViewerWidget *openViewer()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (auto *v = top->findChild<report::ViewerWidget *>(); v && v->isVisible())
                    return v;
        return nullptr;
    }
    // Whether the pages view shows a page with something drawn on it: paper, and ink on it.
    static bool showsAPage(report::ViewerWidget *viewer)
    {
        const QImage seen = viewer->preview()->view()->viewport()->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
        bool paper = false, ink = false;
        for (int y = 0; y < seen.height() && !(paper && ink); y += 2)
            for (int x = 0; x < seen.width(); x += 2) {
                const int grey = qGray(seen.pixel(x, y));
                paper = paper || grey > 250;
                ink = ink || grey < 100;
            }
        return paper && ink;
    }

    // The longest the event loop of this thread went without a turn, while it runs.
    struct Ticks
    {
        Ticks()
        {
            clock.start();
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout,
                             [this] { longest = std::max(longest, clock.restart()); });
            timer.start();
        }
        QTimer timer;
        QElapsedTimer clock;
        qint64 longest = 0;
    };

    // Print pressed (by Enter on it, or by Ctrl+P) while the print system is silent: one box
    // within the limit and a little, no dialog, the window painting meanwhile and deaf to keys.
    void printToNoAnswer(report::ViewerWidget *viewer, const QString &report, bool byCtrlP)
    {
        // The preview may close under a key typed meanwhile: it is held by a guard.
        const QPointer<QWidget> window = viewer->window();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const QPointer<QAbstractButton> print = viewer->printButton();
        print->setFocus();
        const QPointer<QWidget> focusBefore = QApplication::focusWidget();
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        dialogs.answer(ui::Answer::Ok,
                       QStringLiteral("Error No. : 482\nThe report \"") + report +
                           QStringLiteral("\" was not printed: the print system did not answer "
                                          "within 2 seconds. Print it again from the preview, "
                                          "on this printer once it is ready or on another."));
        // No chooser opens without the print system's answer.
        QTimer noDialog;
        noDialog.setInterval(20);
        QObject::connect(&noDialog, &QTimer::timeout, [] {
            if (auto *d =
                    qobject_cast<report::frmPrinterChooser *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a printer chooser opened";
                d->reject();
            }
        });
        noDialog.start();
        Ticks ticks;
        QElapsedTimer pressed;
        pressed.start();
        if (byCtrlP)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        else
            QTest::keyClick(print, Qt::Key_Return);
        EXPECT_FALSE(print->isEnabled()) << "Print was not held while the print system is asked";
        // What a clerk types while he waits: it would press Export, print again or close the
        // preview, and once the box is up, answer it before he has read it.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
            if (!window)
                break;
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), key);
            QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        }
        EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.count() > 0; }, 30000));
        // The print limit and half a second.
        EXPECT_LE(pressed.elapsed(), 2500) << "the box came late";
        EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); },
                                    test::DialogScript::DeadlineMs));
        EXPECT_LE(ticks.longest, 250) << "the window stopped painting";
        EXPECT_EQ(dialogs.count(), 1) << dialogs.texts().join(QLatin1String(" | ")).toStdString();
        ASSERT_TRUE(window && window->isVisible()) << "a key typed meanwhile closed the preview";
        EXPECT_TRUE(print->isEnabled());
        EXPECT_TRUE(dialogs.windowBack());
        EXPECT_EQ(QApplication::focusWidget(), focusBefore.data())
            << "the keyboard did not come back to where Print was pressed";
    }
};

// Each preview opened, printed twice and exported with the scheduler stopped; then, the scheduler
// going on, printed on the printer its dialog chooses, as exported.
TEST_F(SilentPrintSystem, EveryPreviewShowsItsPagesSaysNothingPrintedAndExportsMeanwhile)
{
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), 2000);
    const QTemporaryDir exports;
    int walked = 0;
    for (const PreviewPath &path : previewPaths()) {
        SCOPED_TRACE(path.name);
        ++walked;
        report::ViewerWidget *viewer = nullptr;
        int jobsBefore = 0;
        {
            QAbstractButton *opens = path.prepare(*this);
            ASSERT_TRUE(opens);
            // (The scheduler is asked nothing while it is held: its client would wait a minute.)
            jobsBefore = int(scheduler->jobs().size());
            test::DialogScript opening;
            if (!path.typed.isEmpty())
                opening.answerText(path.typed);
            ASSERT_TRUE(scheduler->pause());
            QElapsedTimer shown;
            shown.start();
            QTest::mouseClick(opens, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor(
                [&viewer] { return (viewer = openViewer()) && viewer->pageCount() > 0; }, 30000))
                << opening.texts().join(QLatin1String(" | ")).toStdString();
            EXPECT_TRUE(showsAPage(viewer));
            EXPECT_LE(shown.elapsed(), 2000) << "the preview came late";
        }

        const QPointer<report::ViewerWidget> open(viewer);
        printToNoAnswer(viewer, path.report, false);
        ASSERT_TRUE(open);
        printToNoAnswer(viewer, path.report, true);
        ASSERT_TRUE(open);

        const QString pdf = exports.filePath(QString::number(walked) + QStringLiteral(".pdf"));
        {
            test::DialogScript dialogs;
            dialogs.answerText(pdf);
            QTest::mouseClick(viewer->exportButton(), Qt::LeftButton);
            EXPECT_EQ(dialogs.count(), 1);
        }
        // A long report is written a slice at a time.
        ASSERT_TRUE(QTest::qWaitFor([viewer] { return !viewer->work(); }, 60000));
        test::PrintScheduler::Job exported;
        exported.document = pdf;
        const QString exportedText = test::PrintScheduler::textOf(exported);
        // What the pages show, every letter of it, and nothing else.
        EXPECT_EQ(lettersOf(exportedText), lettersOf(viewer->document().text()));

        ASSERT_TRUE(scheduler->resume());
        EXPECT_EQ(scheduler->jobs().size(), jobsBefore) << "a job came of the prints not answered";
        {
            test::DialogScript dialogs;
            printFromPreview(viewer->printButton());
            EXPECT_EQ(printBoxes(dialogs), QStringList());
        }
        const QList<test::PrintScheduler::Job> jobs = jobsSince(jobsBefore);
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(jobs[0].printer, CounterPrinter);
        EXPECT_EQ(test::PrintScheduler::textOf(jobs[0]), exportedText);
        EXPECT_TRUE(scheduler->waitForJobState(jobs[0].id, test::PrintScheduler::Completed));
        closeWindows();
        // This program's own preview again, where the returns program's was registered.
        registerPrintingWindows();
    }
}

// The chooser open on what the print system answered, the scheduler held, and Print pressed in
// it: the preview keeps painting, one box says within the limit that the print system did not
// answer for the printer, and no job comes of it once the scheduler goes on. Print to File with
// the scheduler held writes the file and asks nothing. Resumed, the print made again is one job.
TEST_F(SilentPrintSystem, AHoldWhileTheChooserIsOpenNeverStopsTheCounter)
{
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), 2000);
    bookOrder();
    QAbstractButton *opens = reportWindow("frmOrderRegister");
    ASSERT_TRUE(opens);
    QTest::mouseClick(opens, Qt::LeftButton);
    report::ViewerWidget *viewer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&viewer] { return (viewer = openViewer()) && viewer->pageCount() > 0; }, 30000));
    const QPointer<QAbstractButton> print = viewer->printButton();
    const int jobsBefore = int(scheduler->jobs().size());
    const QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("register.pdf"));

    // In the chooser, once it is up: the scheduler held, then the clerk's choice and Print.
    const auto chooseHeld =
        [this, &print](const std::function<void(report::frmPrinterChooser *)> &choose) {
            QElapsedTimer pressed;
            bool chosen = false;
            QTimer inChooser;
            inChooser.setInterval(10);
            QObject::connect(&inChooser, &QTimer::timeout, [&] {
                auto *chooser =
                    qobject_cast<report::frmPrinterChooser *>(QApplication::activeModalWidget());
                if (!chooser)
                    return;
                inChooser.stop();
                EXPECT_TRUE(scheduler->pause());
                choose(chooser);
                chosen = true;
                pressed.start();
                QTest::keyClick(chooser->cmdPrint, Qt::Key_Return);
            });
            inChooser.start();
            print->click();
            EXPECT_TRUE(QTest::qWaitFor([&chosen] { return chosen; }, 30000)) << "no chooser";
            waitForThePrint(print);
            return pressed.elapsed();
        };

    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok,
                       QStringLiteral("Error No. : 482\nThe report \"Order Register\" was not "
                                      "printed: the print system did not answer within 2 seconds "
                                      "for the printer Counter. Print it again from the preview, "
                                      "on this printer once it is ready or on another."));
        Ticks ticks;
        const qint64 told = chooseHeld([](report::frmPrinterChooser *chooser) {
            chooser->cboPrinter->setCurrentIndex(chooser->cboPrinter->findText(CounterPrinter));
        });
        EXPECT_LE(told, 2500) << "the box came late";
        // Never frozen: the slack is for the report's PDF, made on this thread before the send,
        // on a busy machine under the sanitizers.
        EXPECT_LE(ticks.longest, 1000) << "the window stopped painting";
        EXPECT_EQ(dialogs.count(), 1) << dialogs.texts().join(QLatin1String(" | ")).toStdString();
    }
    ASSERT_TRUE(scheduler->resume());
    EXPECT_EQ(scheduler->jobs().size(), jobsBefore) << "a job came of the print not answered";
    {
        test::DialogScript dialogs;
        Ticks ticks;
        chooseHeld([&file](report::frmPrinterChooser *chooser) {
            chooser->cboPrinter->setCurrentIndex(
                chooser->cboPrinter->findText(report::frmPrinterChooser::printToFileCaption()));
            chooser->txtFileName->setText(file);
        });
        EXPECT_LE(ticks.longest, 1000) << "the window stopped painting";
        EXPECT_EQ(dialogs.count(), 0) << dialogs.texts().join(QLatin1String(" | ")).toStdString();
    }
    test::PrintScheduler::Job written;
    written.document = file;
    const QString writtenText = test::PrintScheduler::textOf(written);
    EXPECT_TRUE(writtenText.contains(QStringLiteral("ORDER REGISTER")))
        << writtenText.toStdString();
    ASSERT_TRUE(scheduler->resume());
    EXPECT_EQ(scheduler->jobs().size(), jobsBefore);

    {
        test::DialogScript dialogs;
        printFromPreview(print);
        EXPECT_EQ(printBoxes(dialogs), QStringList());
    }
    const QList<test::PrintScheduler::Job> jobs = jobsSince(jobsBefore);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(test::PrintScheduler::textOf(jobs[0]), writtenText);
}

} // namespace
