#pragma once

// The fixture of the print walks: the counter's windows and the returns program's preview on a
// print scheduler of the test's own (a default queue "Counter" and another, "Back"), and every
// way a clerk prints, as a table walked in each state of the printers.

#include "CounterFixture.h"
#include "data/Globals.h"
#include "gstreturns/Templates.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmCRViewer.h"
#include "gstreturns/frmGSTR3B.h"
#include "movement/Windows.h"
#include "movement/frmDelivery.h"
#include "orders/OrderPrintPanel.h"
#include "platform/core/Settings.h"
#include "platform/report/ViewerWidget.h"
#include "platform/report/frmPrinterChooser.h"
#include "printing/Reports.h"
#include "reports/Windows.h"
#include "reports/frmOrderRegister.h"
#include "support/PrintScheduler.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace printqueues {

inline const QString CounterPrinter = QStringLiteral("Counter");
inline const QString BackPrinter = QStringLiteral("Back");

// The document a print was of: its key and number, to read what was stored and print it again.
struct Printed
{
    qint64 id = 0;
    QString number;
    qint64 order = 0; // the order a receipt at its delivery is of
};

class PrintQueues;

// One way a clerk prints, walked in every state of the printers.
struct PrintPath
{
    const char *name;
    // Printed from a preview, on the printer its print dialog chooses; else straight to the
    // default printer.
    bool dialog;
    // The layout it prints: a report file of the application folder, or a built-in design.
    QString layout;
    // What the boxes call the document, and how the printing-error box says to go on.
    QString document;
    bool plural;
    QString goOn;
    // What the print needs stored before it, printing nothing (an order to print labels of).
    std::function<Printed(PrintQueues &)> prepare;
    // The clerk's print of what was prepared, the document saved first where the path saves
    // one. Its boxes go to the script the test holds.
    std::function<Printed(PrintQueues &, test::DialogScript &, const Printed &)> print;
    // The same document printed again, as the clerk would after a print not taken.
    std::function<void(PrintQueues &, test::DialogScript &, const Printed &)> reprint;
    // How many documents of its kind are stored under the printed one's number.
    std::function<int(PrintQueues &, const Printed &)> stored;
    // What its page must show, read from what was stored.
    std::function<QStringList(PrintQueues &, const Printed &)> figures;
    int copies = 1;
};

class PrintQueues : public CounterFixture
{
public:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        registerReportsWindows();
        registerMovementWindows();
        ASSERT_TRUE(gstreturns::writeTemplates(app.path(QStringLiteral("gst returns"))));
        // The layouts every print reads from the application folder.
        const QString built = QStringLiteral(LORVANE_TEST_APP_DIR);
        QDirIterator layouts(built, {QStringLiteral("*.rpt")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (layouts.hasNext()) {
            const QString from = layouts.next();
            const QString to = app.path(QDir(built).relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).path());
            QFile::remove(to);
            ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
        }
        // Receipts and delivery bills print at once when saved.
        exec(QStringLiteral("UPDATE Options SET ON6 = 3"));
        scheduler = std::make_unique<test::PrintScheduler>(schedulerSettings);
        ASSERT_TRUE(scheduler->started()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addPrinter(CounterPrinter));
        ASSERT_TRUE(scheduler->addPrinter(BackPrinter));
        ASSERT_TRUE(scheduler->setDefault(CounterPrinter));
    }
    void TearDown() override
    {
        closeWindows();
        scheduler.reset();
        CounterFixture::TearDown();
    }

    QStringList schedulerSettings;
    std::unique_ptr<test::PrintScheduler> scheduler;
    int nextNumber = 100;

    // --- the print dialog ----------------------------------------------------------------
    // The printer the next print dialogs are given, and what happens while one is open (a
    // printer removed under it).
    QString dialogPrinter = CounterPrinter;
    std::function<void()> whileDialogOpen;

    // Presses a preview's Print and answers its print dialog as `dialogPrinter` says; by keys
    // alone where `byKeys` says so.
    void printFromPreview(QAbstractButton *print)
    {
        ASSERT_TRUE(print);
        ASSERT_TRUE(print->isEnabled());
        if (byKeys) {
            printFromPreviewByKeys(print);
            return;
        }
        // The chooser opens once the print system has answered Print's question, a turn or more
        // of the event loop after the press; the print is sent off the GUI thread after it.
        bool answered = false;
        QTimer waiting; // no answer left behind for a chooser that never came
        waiting.setInterval(10);
        QObject::connect(&waiting, &QTimer::timeout, [this, &answered, &waiting] {
            auto *chooser =
                qobject_cast<report::frmPrinterChooser *>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            waiting.stop();
            // The list is filled before the chooser opens; what happens meanwhile comes before
            // the clerk picks from it.
            if (whileDialogOpen)
                whileDialogOpen();
            const int index = chooser->cboPrinter->findText(dialogPrinter);
            EXPECT_GE(index, 0) << dialogPrinter.toStdString();
            chooser->cboPrinter->setCurrentIndex(index);
            answered = true;
            chooser->cmdPrint->click();
        });
        waiting.start();
        const QPointer<QAbstractButton> button(viewerPrintOf(print));
        print->click();
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 30000)) << "no chooser";
        waitForThePrint(button);
    }
    // The report viewer's own Print behind a window's print button (the returns program's
    // preview has a button of its own that presses it).
    static QAbstractButton *viewerPrintOf(QAbstractButton *print)
    {
        for (QWidget *w = print; w; w = w->parentWidget()) {
            if (auto *viewer = qobject_cast<report::ViewerWidget *>(w))
                return viewer->printButton();
            if (auto *viewer = w->findChild<report::ViewerWidget *>())
                return viewer->printButton();
        }
        return print;
    }
    // The print sent after the chooser has come back, and what came of it told: the preview's
    // Print is pressable again (or the preview has gone).
    static void waitForThePrint(const QPointer<QAbstractButton> &print)
    {
        EXPECT_TRUE(QTest::qWaitFor([&print] { return !print || print->isEnabled(); }, 30000))
            << "the print did not come back";
    }
    // The clerk's keys alone: the preview opens with the keyboard in it; Tab reaches its Print
    // and Enter presses it (every other print by Ctrl+P); the real print dialog is answered by
    // keys, the printer chosen by the arrows and Enter; Esc closes the preview.
    bool byKeys = false;
    int printsByKeys = 0;
    static void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void printFromPreviewByKeys(QAbstractButton *print)
    {
        QWidget *preview = print;
        while (preview && !preview->objectName().startsWith(QLatin1String("frm")))
            preview = preview->parentWidget();
        ASSERT_TRUE(preview);
        const QPointer<QWidget> open(preview);
        ASSERT_TRUE(QTest::qWaitFor(
            [preview] {
                QWidget *focus = QApplication::focusWidget();
                return focus && preview->isAncestorOf(focus);
            },
            5000))
            << "the preview opened without the keyboard";
        auto *viewer = preview->findChild<report::ViewerWidget *>();
        ASSERT_TRUE(viewer);
        {
            test::DialogScript dialogs(test::DialogScript::Boxes::Real);
            dialogs.answerPrint(dialogPrinter);
            if (printsByKeys++ % 2 == 0) {
                for (int i = 0; i < 10 && QApplication::focusWidget() != viewer->printButton(); ++i)
                    keyToFocus(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), viewer->printButton());
                keyToFocus(Qt::Key_Return);
            } else {
                keyToFocus(Qt::Key_P, Qt::ControlModifier);
            }
            EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); },
                                        test::DialogScript::DeadlineMs));
            waitForThePrint(viewer->printButton());
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [preview] {
                QWidget *focus = QApplication::focusWidget();
                return focus && preview->isAncestorOf(focus);
            },
            5000))
            << "the keyboard did not come back to the preview";
        keyToFocus(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.isNull() || !open->isVisible()) << "Esc left the preview open";
    }
    static QAbstractButton *printButtonOf(const char *window)
    {
        QWidget *w = ui::openSingleWindow(QLatin1String(window));
        EXPECT_TRUE(w) << window;
        auto *viewer = w ? w->findChild<report::ViewerWidget *>() : nullptr;
        return viewer ? viewer->printButton() : nullptr;
    }

    // --- the order form ------------------------------------------------------------------
    // The order form waits two seconds before a direct print; here it prints at the next turn.
    static void printPromptly(OrderFormWindow *form) { form->printPanel()->Timer1->setInterval(0); }
    static void waitForDirectPrints(OrderFormWindow *form)
    {
        EXPECT_TRUE(
            QTest::qWaitFor([form] { return !form->printPanel()->Timer1->isActive(); }, 30000));
    }
    int ordersNumbered(const QString &number)
    {
        return count(QStringLiteral("Voucher"),
                     QStringLiteral("TransactionType = 'Order Form' AND VchNo = ?"), {number});
    }
    // A new order of two shirts for ASHA RAO, saved with "Yes" to the print question: the
    // order print setting (ON4) says what prints.
    Printed bookOrderAndPrint(int printSetting)
    {
        exec(QStringLiteral("UPDATE Options SET ON4 = ?"), {printSetting});
        Printed p;
        p.number = QString::number(++nextNumber);
        auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
        if (!form)
            return p;
        printPromptly(form);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(p.number);
        type(form->txtAccountName, QStringLiteral("ASHA RAO"));
        enter(form->txtAccountName);
        addGarment(form, {QStringLiteral("2"), QStringLiteral("SH")});
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        waitForDirectPrints(form);
        delete form;
        p.id = scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = "
                                     "'Order Form' AND VchNo = ?"),
                      {p.number})
                   .toLongLong();
        return p;
    }
    // A stored order of two shirts for ASHA RAO, booked without printing.
    Printed bookOrder()
    {
        Printed p;
        p.number = QString::number(++nextNumber);
        p.id = CounterFixture::bookOrder(p.number, QStringLiteral("ASHA RAO"),
                                         {{QStringLiteral("2"), QStringLiteral("SH")}});
        return p;
    }
    // The window a stored document opens in, as the clerk opens it.
    template <class W> W *reopened(qint64 voucher)
    {
        W *w = openedOn<W>(voucher);
        data::ModifyMode = 0;
        EXPECT_TRUE(w) << voucher;
        return w;
    }
    // The stored order opened, its print panel showing.
    OrderFormWindow *openOrderPanel(const Printed &order)
    {
        auto *form = reopened<OrderFormWindow>(order.id);
        if (!form)
            return nullptr;
        printPromptly(form);
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(form->fraPrint->isVisible());
        return form;
    }
    // The stored order printed again from its print panel, straight to the printer.
    void reprintOrder(const Printed &order, QPushButton *OrderFormWindow::*button)
    {
        OrderFormWindow *form = openOrderPanel(order);
        if (!form)
            return;
        form->optPrint->setChecked(true);
        QTest::mouseClick(form->*button, Qt::LeftButton);
        waitForDirectPrints(form);
        closeWindows();
    }
    // The order's labels or stickers, printed from their preview.
    void printOrderLabels(const Printed &order, QPushButton *OrderFormWindow::*button)
    {
        OrderFormWindow *form = openOrderPanel(order);
        if (!form)
            return;
        QTest::mouseClick(form->*button, Qt::LeftButton);
        printFromPreview(printButtonOf("frmReport"));
        closeWindows();
    }
    QString netOf(qint64 voucher)
    {
        return data::Money::fromVariant(
                   scalar(QStringLiteral("SELECT NetAmount FROM Voucher WHERE VoucherID = ?"),
                          {voucher}))
            .toFixed();
    }

    // --- the delivery window -------------------------------------------------------------
    int billsOf(const Printed &order)
    {
        return count(QStringLiteral("Voucher"),
                     QStringLiteral("TransactionType = 'Sale' AND "
                                    "VoucherID IN (SELECT VoucherID "
                                    "FROM [Transaction] WHERE ON10 "
                                    "= ?)"),
                     {order.id});
    }
    // The stored order's pieces handed over on a GST bill at Done; the bill prints as the
    // options say.
    Printed deliverAndPrint(const Printed &order)
    {
        Printed bill;
        auto *w = openActive<frmDeliveryGST>("frmDeliveryGST");
        if (!w)
            return bill;
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        chooseOrder(w->LV1->list(), order.number);
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        w->cmdDone->click();
        delete w;
        bill.id = scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                        "TransactionType = 'Sale'"))
                      .toLongLong();
        bill.number =
            scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {bill.id})
                .toString();
        return bill;
    }
    void reprintBill(const Printed &bill)
    {
        if (auto *w = reopened<frmDeliveryGST>(bill.id))
            w->cmdPrint->click();
        closeWindows();
    }

    // --- the whole-line delivery ----------------------------------------------------------
    // The stored order handed over whole with 50 received: its receipt prints as the options
    // say.
    Printed handOverAndPrint(const Printed &order)
    {
        Printed receipt;
        receipt.order = order.id;
        auto *w = openActive<frmDelivery>("frmDelivery");
        if (!w)
            return receipt;
        w->chkSelectAll->setChecked(true);
        chooseOrder(w->LV1->list(), order.number);
        w->cmdUpdate->click();
        w->dtpDate->setDate(day);
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        w->txtAmountReceived->setText(QStringLiteral("50"));
        w->cmdDone->click();
        closeWindows();
        receipt.id = scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                           "TransactionType = 'Receipt'"))
                         .toLongLong();
        receipt.number =
            scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {receipt.id})
                .toString();
        return receipt;
    }
    // The window opened on the delivered order shows its receipt, printed from the preview.
    void reprintHandOverReceipt(const Printed &receipt)
    {
        auto *w = openActive<frmDelivery>("frmDelivery");
        if (!w)
            return;
        w->ModifyFields(receipt.order);
        w->cmdPrint->click();
        printFromPreview(printButtonOf("frmCRViewer"));
        closeWindows();
    }

    // --- the quick receipt ---------------------------------------------------------------
    // 100 received from ASHA RAO against her open bills; the receipt prints as the options say.
    Printed receiveAndPrint()
    {
        Printed receipt;
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        if (!w)
            return receipt;
        w->dtpDate->setDate(day);
        const int index =
            w->cboAccountName->findText(QStringLiteral("ASHA RAO"), Qt::MatchStartsWith);
        EXPECT_GE(index, 0);
        w->cboAccountName->setCurrentIndex(index);
        w->txtVchNo->setFocus();
        w->txtPaymentAmount->setText(QStringLiteral("100"));
        w->txtDiscountAmount->setFocus();
        QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
        for (int i = 0; i < 10 && w->fraRef->isVisible(); ++i)
            QTest::keyClick(w->GridRef, Qt::Key_Return);
        w->cmdSave->click();
        delete w;
        receipt.id = scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                           "TransactionType = 'Receipt'"))
                         .toLongLong();
        receipt.number =
            scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {receipt.id})
                .toString();
        return receipt;
    }
    void reprintReceipt(const Printed &receipt)
    {
        if (auto *w = reopened<frmQuickPayment>(receipt.id)) {
            w->cmdPrint->click();
            w->cmdPrint1->click();
        }
        closeWindows();
    }

    // --- the reports and the returns -----------------------------------------------------
    void printOrderRegister()
    {
        auto *w = openActive<frmOrderRegister>("frmOrderRegister");
        if (!w)
            return;
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
        w->cmdOK->click();
        w->cmdPrint->click();
        printFromPreview(printButtonOf("frmCRViewer"));
        closeWindows();
    }
    // The returns program's GSTR-3B for June, printed from its own preview.
    void printGstr3B()
    {
        gstreturns::registerReturnsWindows();
        auto *w =
            qobject_cast<gstreturns::frmGSTR3B *>(ui::createWindow(QStringLiteral("frmGSTR3B")));
        EXPECT_TRUE(w);
        if (w) {
            w->dtpFromDate->setDate(QDate(2024, 6, 1));
            w->dtpToDate->setDate(QDate(2024, 6, 30));
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
            QTest::mouseClick(w->cmdPrint1, Qt::LeftButton);
            auto *viewer = qobject_cast<gstreturns::frmCRViewer *>(
                ui::openSingleWindow(QStringLiteral("frmCRViewer")));
            EXPECT_TRUE(viewer);
            if (viewer)
                printFromPreview(viewer->cmdPrint);
        }
        closeWindows();
        // Back to this program's own preview.
        registerPrintingWindows();
    }

    // --- the walk ------------------------------------------------------------------------
    QList<PrintPath> paths();

    static QString notPrintedWords(const PrintPath &path, const QString &reason)
    {
        return QStringLiteral("Error No. : 482\nThe ") + path.document +
               (path.plural ? QStringLiteral(" were") : QStringLiteral(" was")) +
               QStringLiteral(" not printed: ") + reason + QStringLiteral(". ") + path.goOn;
    }
    static QString waitingWords(const PrintPath &path)
    {
        return QStringLiteral("The ") + path.document +
               (path.plural ? QStringLiteral(" wait") : QStringLiteral(" waits")) +
               QStringLiteral(" in the queue of the printer Counter, which is stopped: ") +
               (path.plural ? QStringLiteral("they print") : QStringLiteral("it prints")) +
               QStringLiteral(" once the printer is started again.");
    }
    // What the clerk was told about printing: every box but the windows' own.
    static QStringList printBoxes(const test::DialogScript &dialogs)
    {
        QStringList boxes;
        for (const QString &text : dialogs.texts())
            if (text.startsWith(QLatin1String("Error No.")) ||
                text.contains(QLatin1String("print")))
                boxes << text;
        boxes.removeAll(QStringLiteral("Do you want to Print ...?"));
        return boxes;
    }
    QList<test::PrintScheduler::Job> jobsSince(int before) { return scheduler->jobs().mid(before); }

    // Prints the path's prepared document, boxes answered, and what the clerk was told.
    struct Outcome
    {
        Printed printed;
        QStringList told;
        QList<test::PrintScheduler::Job> jobs;
    };
    Outcome printPath(
        const PrintPath &path, const Printed &prepared,
        const std::function<void(PrintQueues &, test::DialogScript &, const Printed &)> &how = {})
    {
        Outcome out;
        const int before = int(scheduler->jobs().size());
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::Yes;
        if (how)
            how(*this, dialogs, prepared);
        else
            out.printed = path.print(*this, dialogs, prepared);
        out.told = printBoxes(dialogs);
        out.jobs = jobsSince(before);
        return out;
    }
    // The path's page as stored: every figure on the job's document.
    void expectStoredFigures(const PrintPath &path, const Printed &printed,
                             const test::PrintScheduler::Job &job)
    {
        // The page's lines with their runs of blanks as one.
        QString text = test::PrintScheduler::textOf(job);
        text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
        for (const QString &figure : path.figures(*this, printed))
            EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n"
                                               << text.toStdString();
    }
};

// The page as laid out: the PDF's page size and the paper the job asked for.
void expectLaidOut(const PrintPath &path, const test::PrintScheduler::Job &job);

} // namespace printqueues
