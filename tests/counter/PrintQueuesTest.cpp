// Every print of both programs on a print scheduler of the test's own, as a shop's counter
// meets its printers: the default one ready, refusing jobs, stopped, gone, or none at all. What
// reaches a queue is the stored document, read back from the job the scheduler kept; what does
// not is told in words that name the document, the printer and how to go on; a save is stored
// once whatever the printer does, and printing it again afterwards prints the same document.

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
#include "printing/Reports.h"
#include "reports/Windows.h"
#include "reports/frmOrderRegister.h"
#include "support/PrintScheduler.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const QString CounterPrinter = QStringLiteral("Counter");
const QString BackPrinter = QStringLiteral("Back");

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
        bool answered = false;
        const QObject waiting; // no answer left behind for a dialog that never came
        QTimer::singleShot(0, &waiting, [this, &answered] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            // The list is filled as the dialog opens; what happens meanwhile comes before the
            // clerk picks from it.
            if (whileDialogOpen)
                whileDialogOpen();
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            EXPECT_TRUE(printers);
            if (printers) {
                const int index = printers->findText(dialogPrinter);
                EXPECT_GE(index, 0) << dialogPrinter.toStdString();
                printers->setCurrentIndex(index);
            }
            answered = true;
            dialog->accept();
        });
        print->click();
        EXPECT_TRUE(answered);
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

QList<PrintPath> PrintQueues::paths()
{
    const QString orderGoOn = QStringLiteral("The order is saved: print it again from the order.");
    const QString previewGoOn = QStringLiteral(
        "Print it again from the preview, on this printer once it is ready or on another.");
    const auto nothing = [](PrintQueues &) { return Printed(); };
    const auto order = [](PrintQueues &t) { return t.bookOrder(); };
    const auto delivered = [](PrintQueues &t) {
        const Printed order = t.bookOrder();
        t.exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // its bill not printed
        t.deliver(order.number);
        t.exec(QStringLiteral("UPDATE Options SET ON6 = 3"));
        return order;
    };
    const auto orderStored = [](PrintQueues &t, const Printed &p) {
        return t.ordersNumbered(p.number);
    };
    const auto orderFigures = [](PrintQueues &t, const Printed &p) {
        return QStringList{QStringLiteral("Order No. : ") + p.number, QStringLiteral("ASHA RAO"),
                           QStringLiteral("Net Amount : ") + t.netOf(p.id)};
    };
    const auto tagFigures = [](PrintQueues &, const Printed &p) {
        return QStringList{p.number, QStringLiteral("1/2"), QStringLiteral("2/2")};
    };
    const auto labelFigures = [](PrintQueues &, const Printed &p) { return QStringList{p.number}; };
    const auto billStored = [](PrintQueues &t, const Printed &bill) {
        return t.count(QStringLiteral("Voucher"),
                       QStringLiteral("TransactionType = 'Sale' AND "
                                      "VchNo = ?"),
                       {bill.number});
    };
    const auto billFigures = [](PrintQueues &t, const Printed &bill) {
        return QStringList{bill.number, QStringLiteral("ASHA RAO"), t.netOf(bill.id)};
    };
    const auto deliverBill = [](PrintQueues &t, test::DialogScript &, const Printed &order) {
        return t.deliverAndPrint(order);
    };
    const auto reprintBill = [](PrintQueues &t, test::DialogScript &, const Printed &bill) {
        t.reprintBill(bill);
    };
    return {
        {"the order's bill after its save", false, QStringLiteral("Order.rpt"),
         QStringLiteral("bill"), false, orderGoOn, nothing,
         [](PrintQueues &t, test::DialogScript &, const Printed &) {
             return t.bookOrderAndPrint(1);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.reprintOrder(p, &OrderFormWindow::cmdPrintBill);
         },
         orderStored, orderFigures},
        {"the order's slip after its save", false, QStringLiteral("Order Slip.rpt"),
         QStringLiteral("slip"), false, orderGoOn, nothing,
         [](PrintQueues &t, test::DialogScript &, const Printed &) {
             return t.bookOrderAndPrint(2);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.reprintOrder(p, &OrderFormWindow::cmdPrintSlip);
         },
         orderStored, orderFigures},
        {"the order's tags after its save", false, QStringLiteral("Tags.rpt"),
         QStringLiteral("tags"), true, orderGoOn, nothing,
         [](PrintQueues &t, test::DialogScript &, const Printed &) {
             return t.bookOrderAndPrint(3);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.reprintOrder(p, &OrderFormWindow::cmdPrintTags);
         },
         orderStored, tagFigures},
        {"the order's Code 39 labels", true, QStringLiteral("Report/Catalogue.rpt"),
         QStringLiteral("report \"Catalogue\""), false, previewGoOn, order,
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printOrderLabels(p, &OrderFormWindow::cmdBarcode);
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printOrderLabels(p, &OrderFormWindow::cmdBarcode);
         },
         orderStored, labelFigures},
        {"the order's stickers", true, QStringLiteral("Report/Catalogue.rpt"),
         QStringLiteral("report \"Catalogue\""), false, previewGoOn, order,
         [](PrintQueues &t, test::DialogScript &dialogs, const Printed &p) {
             dialogs.answerText(QStringLiteral("2"));
             t.printOrderLabels(p, &OrderFormWindow::cmdSticker);
             return p;
         },
         [](PrintQueues &t, test::DialogScript &dialogs, const Printed &p) {
             dialogs.answerText(QStringLiteral("2"));
             t.printOrderLabels(p, &OrderFormWindow::cmdSticker);
         },
         orderStored, labelFigures},
        {"the delivery bill at Done", false, QStringLiteral("Delivery.rpt"),
         QStringLiteral("delivery bill"), false,
         QStringLiteral("The delivery is saved: print its bill again from the delivery."), order,
         deliverBill, reprintBill, billStored, billFigures},
        {"the delivery bill in two copies at Done", false, QStringLiteral("Delivery.rpt"),
         QStringLiteral("delivery bill"), false,
         QStringLiteral("The delivery is saved: print its bill again from the delivery."),
         [](PrintQueues &t) {
             const Printed p = t.bookOrder();
             t.exec(QStringLiteral("UPDATE Options SET ON6 = 4"));
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &order) {
             const Printed bill = t.deliverAndPrint(order);
             t.exec(QStringLiteral("UPDATE Options SET ON6 = 3"));
             return bill;
         },
         reprintBill, billStored, billFigures, 2},
        {"the receipt at its save", false, QStringLiteral("Tran.rpt"), QStringLiteral("receipt"),
         false, QStringLiteral("The receipt is saved: print it again from the receipt."), order,
         [](PrintQueues &t, test::DialogScript &, const Printed &) { return t.receiveAndPrint(); },
         [](PrintQueues &t, test::DialogScript &, const Printed &receipt) {
             t.reprintReceipt(receipt);
         },
         [](PrintQueues &t, const Printed &receipt) {
             return t.count(QStringLiteral("Voucher"),
                            QStringLiteral("TransactionType = 'Receipt' AND VchNo = ?"),
                            {receipt.number});
         },
         [](PrintQueues &, const Printed &receipt) {
             return QStringList{receipt.number, QStringLiteral("ASHA RAO"),
                                QStringLiteral("100.00")};
         }},
        {"the receipt of a whole-line delivery at Done", false, QStringLiteral("Tran.rpt"),
         QStringLiteral("receipt"), false,
         QStringLiteral("The delivery is saved: print its receipt again from the delivery."), order,
         [](PrintQueues &t, test::DialogScript &, const Printed &order) {
             return t.handOverAndPrint(order);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &receipt) {
             t.reprintHandOverReceipt(receipt);
         },
         [](PrintQueues &t, const Printed &receipt) {
             return t.count(QStringLiteral("Voucher"),
                            QStringLiteral("TransactionType = "
                                           "'Receipt' AND ON2 = ?"),
                            {receipt.order});
         },
         [](PrintQueues &, const Printed &receipt) {
             return QStringList{receipt.number, QStringLiteral("ASHA RAO"),
                                QStringLiteral("50.00")};
         }},
        {"the order register", true, QStringLiteral("crtOrderRegister"),
         QStringLiteral("report \"Order Register\""), false, previewGoOn, order,
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printOrderRegister();
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &) { t.printOrderRegister(); },
         orderStored,
         [](PrintQueues &t, const Printed &p) {
             return QStringList{p.number, QStringLiteral("ASHA RAO"), t.netOf(p.id)};
         }},
        {"the returns program's GSTR-3B", true, QStringLiteral("Reports/GSTR3B.rpt"),
         QStringLiteral("report \"GSTR3B\""), false, previewGoOn, delivered,
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printGstr3B();
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &) { t.printGstr3B(); },
         orderStored,
         [](PrintQueues &t, const Printed &) {
             // June's bills as stored: their taxable value and each of the two taxes.
             const auto june = [&t](const char *column) {
                 return data::Money::fromVariant(
                            t.scalar(QStringLiteral("SELECT SUM(%1) FROM Voucher WHERE "
                                                    "TransactionType = 'Sale'")
                                         .arg(QLatin1String(column))))
                     .toFixed();
             };
             return QStringList{
                 QStringLiteral("FORM GSTR-3B"),
                 QStringLiteral("Outward taxable Supplies other than zero rated, "
                                "nil rated %1 0.00 %2 %3")
                     .arg(june("ItemsAmount"), june("CGSTAmount"), june("SGSTAmount"))};
         }},
    };
}

// The page as laid out: the PDF's page size and the paper the job asked for.
void expectLaidOut(const PrintPath &path, const test::PrintScheduler::Job &job)
{
    const report::Layout layout = path.layout.endsWith(QLatin1String(".rpt"))
                                      ? printing::LoadReportLayout(path.layout)
                                      : printing::LoadDesign(path.layout);
    EXPECT_EQ(job.media, layout.pageLayout().pageSize().key());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {job.document});
    ASSERT_TRUE(info.waitForFinished(30000));
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(size.hasMatch());
    const QSizeF mm = layout.pageSizeMm();
    EXPECT_NEAR(size.captured(1).toDouble(), mm.width() / 25.4 * 72, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), mm.height() / 25.4 * 72, 1);
}

TEST_F(PrintQueues, EveryPrintReachesTheQueueAsStoredAndPrintsTheSameAgain)
{
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        const Outcome first = printPath(path, prepared);
        EXPECT_EQ(first.told, QStringList());
        ASSERT_EQ(first.jobs.size(), 1);
        EXPECT_EQ(first.jobs[0].printer, CounterPrinter);
        EXPECT_EQ(first.jobs[0].copies, path.copies);
        EXPECT_EQ(path.stored(*this, first.printed), 1);
        expectStoredFigures(path, first.printed, first.jobs[0]);
        expectLaidOut(path, first.jobs[0]);
        EXPECT_TRUE(scheduler->waitForJobState(first.jobs[0].id, test::PrintScheduler::Completed));

        const Outcome again = printPath(path, first.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        EXPECT_EQ(test::PrintScheduler::textOf(again.jobs[0]),
                  test::PrintScheduler::textOf(first.jobs[0]));
        EXPECT_EQ(path.stored(*this, first.printed), 1);
    }
}

// A printer set to refuse jobs: each print says it was not printed, where and how to go on,
// sends nothing, and stores its document once; accepting jobs again, the print made again is
// the stored document.
// The labels, the stickers, a report and the returns' GSTR-3B, printed from their previews by
// the clerk's keys alone, reach the chosen printer as stored.
TEST_F(PrintQueues, EveryPreviewPrintsByKeysAlone)
{
    byKeys = true;
    dialogPrinter = BackPrinter;
    int printed = 0;
    for (const PrintPath &path : paths()) {
        if (!path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        ++printed;
        const Printed prepared = path.prepare(*this);
        const Outcome first = printPath(path, prepared);
        EXPECT_EQ(first.told, QStringList());
        ASSERT_EQ(first.jobs.size(), 1);
        EXPECT_EQ(first.jobs[0].printer, BackPrinter);
        expectStoredFigures(path, first.printed, first.jobs[0]);
    }
    EXPECT_EQ(printed, 4);
}

TEST_F(PrintQueues, APrinterRefusingJobsIsToldAndTheSaveIsStoredOnce)
{
    QStringList firstWords;
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        ASSERT_TRUE(scheduler->reject(CounterPrinter));
        const Outcome refused = printPath(path, prepared);
        EXPECT_EQ(refused.told,
                  QStringList{notPrintedWords(
                      path, QStringLiteral("the printer Counter does not accept jobs"))});
        if (firstWords.isEmpty())
            firstWords = refused.told;
        EXPECT_TRUE(refused.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, refused.printed), 1);

        ASSERT_TRUE(scheduler->accept(CounterPrinter));
        const Outcome again = printPath(path, refused.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        EXPECT_EQ(again.jobs[0].printer, CounterPrinter);
        expectStoredFigures(path, refused.printed, again.jobs[0]);
        EXPECT_EQ(path.stored(*this, refused.printed), 1);
    }
    EXPECT_EQ(firstWords,
              QStringList{QStringLiteral(
                  "Error No. : 482\nThe bill was not printed: the printer Counter does "
                  "not accept jobs. The order is saved: print it again from the order.")});
}

// A stopped printer takes each job into its queue, where it waits, and the clerk is told so;
// started again, it prints them.
TEST_F(PrintQueues, AStoppedPrinterKeepsEachJobInItsQueueAndSaysSo)
{
    ASSERT_TRUE(scheduler->stop(CounterPrinter));
    QList<int> waiting;
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        const Outcome held = printPath(path, prepared);
        EXPECT_EQ(held.told, QStringList{waitingWords(path)});
        ASSERT_EQ(held.jobs.size(), 1);
        EXPECT_EQ(held.jobs[0].printer, CounterPrinter);
        EXPECT_EQ(held.jobs[0].state, test::PrintScheduler::Pending);
        expectStoredFigures(path, held.printed, held.jobs[0]);
        EXPECT_EQ(path.stored(*this, held.printed), 1);
        waiting << held.jobs[0].id;
    }
    ASSERT_TRUE(scheduler->start(CounterPrinter));
    for (const int job : waiting)
        EXPECT_TRUE(scheduler->waitForJobState(job, test::PrintScheduler::Completed)) << job;
}

// The default printer removed while another stays, or the printer picked in a print dialog
// removed while the dialog is open: nothing is printed anywhere, the clerk is told, the save is
// stored once, and with the printer back the print made again is the stored document.
TEST_F(PrintQueues, APrinterGoneIsToldAndNothingGoesToAnotherUnasked)
{
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        Outcome gone;
        if (path.dialog) {
            dialogPrinter = BackPrinter;
            whileDialogOpen = [this] { EXPECT_TRUE(scheduler->removePrinter(BackPrinter)); };
            gone = printPath(path, prepared);
            whileDialogOpen = {};
            EXPECT_EQ(gone.told,
                      QStringList{notPrintedWords(
                          path, QStringLiteral("the printer Back is no longer installed"))});
            ASSERT_TRUE(scheduler->addPrinter(BackPrinter));
        } else {
            ASSERT_TRUE(scheduler->removePrinter(CounterPrinter));
            gone = printPath(path, prepared);
            EXPECT_EQ(gone.told,
                      QStringList{QStringLiteral("Error No. : 482\nNo default printer is set, so "
                                                 "nothing was printed. Set one in the computer's "
                                                 "printer settings. ") +
                                  path.goOn});
            ASSERT_TRUE(scheduler->addPrinter(CounterPrinter));
            ASSERT_TRUE(scheduler->setDefault(CounterPrinter));
        }
        EXPECT_TRUE(gone.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, gone.printed), 1);

        const Outcome again = printPath(path, gone.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        EXPECT_EQ(again.jobs[0].printer, path.dialog ? BackPrinter : CounterPrinter);
        expectStoredFigures(path, gone.printed, again.jobs[0]);
        dialogPrinter = CounterPrinter;
    }
}

// No printer at all: every print straight to the printer says so and stores its document
// once; with a printer added the print made again is the stored document. (A print dialog
// without a printer offers only a file.)
TEST_F(PrintQueues, WithoutAnyPrinterNothingIsPrintedAndTheSaveIsStoredOnce)
{
    for (const PrintPath &path : paths()) {
        if (path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        ASSERT_TRUE(scheduler->removePrinter(CounterPrinter));
        ASSERT_TRUE(scheduler->removePrinter(BackPrinter));
        const Outcome none = printPath(path, prepared);
        EXPECT_EQ(none.told,
                  QStringList{QStringLiteral(
                      "Error No. : 482\nNo printer is installed, so nothing was printed.")});
        EXPECT_TRUE(none.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, none.printed), 1);

        ASSERT_TRUE(scheduler->addPrinter(CounterPrinter));
        ASSERT_TRUE(scheduler->addPrinter(BackPrinter));
        ASSERT_TRUE(scheduler->setDefault(CounterPrinter));
        const Outcome again = printPath(path, none.printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        expectStoredFigures(path, none.printed, again.jobs[0]);
    }
}

// A scheduler that keeps one unfinished job a printer at most.
class PrintQueuesAtTheirLimit : public PrintQueues
{
public:
    PrintQueuesAtTheirLimit() { schedulerSettings = {QStringLiteral("MaxJobsPerPrinter 1")}; }
};

// A job the scheduler itself refuses while the printer looks ready (its queue is at the limit
// the scheduler sets): the clerk reads the refusal in the scheduler's own words, nothing is
// sent, the save is stored once; with room made, each print made again is the stored document.
TEST_F(PrintQueuesAtTheirLimit, AJobTheSchedulerRefusesIsToldInItsOwnWords)
{
    const int held = scheduler->holdJob(CounterPrinter);
    ASSERT_GT(held, 0);
    QList<std::pair<PrintPath, Printed>> refused;
    for (const PrintPath &path : paths()) {
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        const Outcome outcome = printPath(path, prepared);
        EXPECT_EQ(outcome.told,
                  QStringList{notPrintedWords(path, QStringLiteral("the printer Counter did not "
                                                                   "take the job (Quota limit "
                                                                   "reached)"))});
        EXPECT_TRUE(outcome.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, outcome.printed), 1);
        refused.append({path, outcome.printed});
    }
    ASSERT_TRUE(scheduler->cancelJob(held));
    for (const auto &[path, printed] : refused) {
        SCOPED_TRACE(path.name);
        const Outcome again = printPath(path, printed, path.reprint);
        EXPECT_EQ(again.told, QStringList());
        ASSERT_EQ(again.jobs.size(), 1);
        expectStoredFigures(path, printed, again.jobs[0]);
        EXPECT_TRUE(scheduler->waitForJobState(again.jobs[0].id, test::PrintScheduler::Completed));
    }
}

// The print scheduler hung (stopped by a signal, and started again only once the print has come
// back) for longer than the limit one print waits in all: every print straight to the printer
// comes back told that the print system did not answer, with nothing sent, and every save is
// stored once; Qt's own print plugin, which would wait without end, is asked nothing meanwhile.
// Started again, the scheduler holds no job of them. (A print dialog asks the plugin itself
// while it is open: the paths through one are not walked here.)
TEST_F(PrintQueues, ASchedulerThatDoesNotAnswerIsToldWithinTheLimitAndTheSaveIsStoredOnce)
{
    platform::Settings::setValue(QStringLiteral("Printing/AnswerLimitMs"), 500);
    for (const PrintPath &path : paths()) {
        if (path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        const Printed prepared = path.prepare(*this);
        Printed printed;
        const Outcome outcome = printPath(
            path, prepared, [&](PrintQueues &t, test::DialogScript &dialogs, const Printed &p) {
                EXPECT_TRUE(scheduler->pause());
                printed = path.print(t, dialogs, p);
                EXPECT_TRUE(scheduler->resume());
            });
        EXPECT_EQ(outcome.told,
                  QStringList{notPrintedWords(
                      path, QStringLiteral("the print system did not answer within 0.5 seconds"))});
        EXPECT_TRUE(outcome.jobs.isEmpty());
        EXPECT_EQ(path.stored(*this, printed), 1);
    }
}

// The print service stopping: a printer picked in a print dialog before it stopped is told as
// not answering; after it, a print straight to the printer finds no printer, and every save
// is stored once.
TEST_F(PrintQueues, APrintServiceThatStopsIsToldAndTheSaveIsStoredOnce)
{
    const QList<PrintPath> all = paths();
    const PrintPath &preview =
        *std::find_if(all.begin(), all.end(), [](const PrintPath &p) { return p.dialog; });
    whileDialogOpen = [this] { scheduler->shutDown(); };
    const Outcome stopped = printPath(preview, preview.prepare(*this));
    whileDialogOpen = {};
    EXPECT_EQ(
        stopped.told,
        QStringList{notPrintedWords(
            preview, QStringLiteral("the print system did not answer for the printer Counter"))});
    EXPECT_EQ(preview.stored(*this, stopped.printed), 1);

    for (const PrintPath &path : all) {
        if (path.dialog)
            continue;
        SCOPED_TRACE(path.name);
        const Outcome none = printPath(path, path.prepare(*this));
        EXPECT_EQ(none.told, QStringList{QStringLiteral("Error No. : 482\nNo printer is installed, "
                                                        "so nothing was printed.")});
        EXPECT_EQ(path.stored(*this, none.printed), 1);
    }
}

} // namespace
