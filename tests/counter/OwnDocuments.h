#pragma once

// The fixture of the walks of counters on one company file at the same moment, as programs of
// their own: the parties, the clerk of one counter in either program and every way he prints,
// and the print scheduler of the test's own that each job reaches.

#include "CounterFixture.h"
#include "data/Globals.h"
#include "delivery/DeliveryHooks.h"
#include "delivery/frmDeliveryList.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmGSTR3B.h"
#include "messaging/SaveHooks.h"
#include "messaging/SmsGateway.h"
#include "movement/MovementHooks.h"
#include "movement/Windows.h"
#include "orders/OrderPrintPanel.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/report/ViewerWidget.h"
#include "platform/shell/Shell.h"
#include "receipts/ReceiptHooks.h"
#include "reports/Windows.h"
#include "reports/frmLedger.h"
#include "support/PdfText.h"
#include "support/PrintScheduler.h"
#include "support/SelfProcess.h"
#include "support/ThreadedGateway.h"

#include <QDir>
#include <QDirIterator>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace owndocs {

inline const QString PrintSocketVariable = QStringLiteral("LORVANE_OWN_DOCUMENTS_PRINTS");

// Who a document is for: the customer as typed, his shirts, and what he pays.
struct Party
{
    qint64 accountId;
    QString customer;
    QString shirts;
    QString paid;
};
inline const Party Asha{1, QStringLiteral("ASHA RAO"), QStringLiteral("2"), QStringLiteral("100")};
inline const Party Ravi{2, QStringLiteral("RAVI KUMAR"), QStringLiteral("3"), QStringLiteral("70")};
inline const Party Meera{3, QStringLiteral("MEERA SHAH"), QStringLiteral("4"),
                         QStringLiteral("40")};
inline const Party Parties[] = {Asha, Ravi, Meera};

inline const Party *partyOf(qint64 accountId)
{
    for (const Party &p : Parties)
        if (p.accountId == accountId)
            return &p;
    return nullptr;
}

inline db::Database &companyFile()
{
    return data::CompanyDb();
}

inline QString netOf(qint64 voucher)
{
    return data::Money::fromVariant(
               companyFile().scalar(QStringLiteral("SELECT NetAmount FROM Voucher WHERE "
                                                   "VoucherID = ?"),
                                    {voucher}))
        .toFixed();
}

inline QString numberOf(qint64 voucher)
{
    return companyFile()
        .scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {voucher})
        .toString();
}

inline qint64 orderNumbered(const QString &number)
{
    return companyFile()
        .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = "
                               "'Order Form' AND VchNo = ?"),
                {number})
        .toLongLong();
}

inline void closeEveryWindow()
{
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : tops)
        if (!w->parent())
            windows << w;
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A page a counter printed or shared names exactly one of the parties in `figures` (each
// party's customer and the figures its page must show) and shows every figure of that party;
// the party is added to `named`.
inline void expectOneParty(const QString &page, const QMap<QString, QStringList> &figures,
                           QStringList &named)
{
    QStringList on;
    for (const QString &customer : figures.keys())
        if (page.contains(customer))
            on << customer;
    ASSERT_EQ(on.size(), 1) << page.toStdString();
    named << on;
    const QStringList own = figures.value(on.first());
    ASSERT_EQ(own.size(), 3) << on.first().toStdString();
    for (const QString &figure : own)
        EXPECT_TRUE(!figure.isEmpty() && page.contains(figure)) << figure.toStdString() << "\n"
                                                                << page.toStdString();
}

// The clerk of one counter, in either program: each print returns the figures its page must
// show (its number, its customer, its amount). `between` runs while his box `heldBox` is up, or
// while the order's print panel is open: what the other counter does meanwhile.
class Clerk
{
public:
    QDate day = QDate(2024, 6, 15);
    std::function<void()> between;
    // The text of each box his saves showed ("Order Form Saved", "Orders Delivered
    // Successfully"), with what they say of the messages sent.
    QStringList savedBoxes;

    template <class W> static W *opened(const char *name)
    {
        auto *w = qobject_cast<W *>(ui::createWindow(QLatin1String(name)));
        EXPECT_NE(w, nullptr) << name;
        if (w) {
            w->show();
            QApplication::setActiveWindow(w);
        }
        return w;
    }
    template <class W> static W *openedOn(qint64 voucher)
    {
        data::OpenVoucherForModify(voucher);
        data::ModifyMode = 0;
        W *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<W *>(top))
                w = found;
        EXPECT_NE(w, nullptr) << voucher;
        return w;
    }
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClicks(w, text);
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // The order's row of a delivery window's list, searched by its number: the list shows a
    // page of the orders waiting, and the walk leaves many.
    static void pickOrder(QComboBox *field, QLineEdit *search, QTreeWidget *list,
                          const QString &number)
    {
        field->setCurrentIndex(0); // "Order No."
        type(search, number);
        chooseOrder(list, number);
    }

    // Boxes answered "Yes"; `between` runs once, while the box beginning `held` is up.
    std::unique_ptr<test::DialogScript> holding(const QString &held)
    {
        auto script = std::make_unique<test::DialogScript>();
        script->defaultAnswer = ui::Answer::Yes;
        auto ran = std::make_shared<bool>(false);
        script->whileOpen = [this, held, ran](const ui::Dialog &d) {
            if (between && !*ran && d.text.startsWith(held)) {
                *ran = true;
                between();
            }
        };
        return script;
    }
    void betweenNow()
    {
        if (between)
            between();
    }

    // A new order of the party's shirts, saved; "Yes" to the print question prints what the
    // print setting of the options says (the bill), "No" prints nothing.
    qint64 book(const QString &number, const Party &p, bool print)
    {
        auto *form = opened<OrderFormWindow>("frmOrderFormGST1");
        if (!form)
            return 0;
        form->printPanel()->Timer1->setInterval(0);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(number);
        type(form->txtAccountName, p.customer);
        enter(form->txtAccountName);
        type(form->txtQty, p.shirts);
        type(form->txtItemName, QStringLiteral("SH"));
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        EXPECT_TRUE(form->fraJob->isVisible());
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        {
            const auto dialogs = holding(QStringLiteral("Order Form Saved"));
            if (!print)
                dialogs->defaultAnswer = ui::Answer::No;
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            const QStringList texts = dialogs->texts();
            const auto saved = std::find_if(texts.cbegin(), texts.cend(), [](const QString &t) {
                return t.startsWith(QStringLiteral("Order Form Saved"));
            });
            EXPECT_NE(saved, texts.cend()) << texts.join(QStringLiteral(" / ")).toStdString();
            if (saved != texts.cend())
                savedBoxes << *saved;
            EXPECT_TRUE(
                QTest::qWaitFor([form] { return !form->printPanel()->Timer1->isActive(); }, 30000));
        }
        delete form;
        const qint64 id = orderNumbered(number);
        EXPECT_GT(id, 0) << number.toStdString();
        return id;
    }
    static QStringList orderFigures(qint64 order, const Party &p)
    {
        return {QStringLiteral("Order No. : ") + numberOf(order), p.customer,
                QStringLiteral("Net Amount : ") + netOf(order)};
    }

    // The order's bill printed at its save, the box "Order Form Saved" held.
    QStringList billAtSave(const QString &number, const Party &p)
    {
        return orderFigures(book(number, p, true), p);
    }

    // The order's garment tags printed at its save (the print setting says tags), the box
    // "Order Form Saved" held: one tag a shirt, the last numbered as many as there are.
    QStringList tagsAtSave(const QString &number, const Party &p)
    {
        const qint64 order = book(number, p, true);
        return {numberOf(order), p.customer, p.shirts + QLatin1Char('/') + p.shirts};
    }

    // The order booked without printing and without the other counter's turn, which comes
    // later in the document it is booked for.
    qint64 bookBeforeTheOtherCounter(const QString &number, const Party &p)
    {
        std::function<void()> later;
        std::swap(later, between);
        const qint64 order = book(number, p, false);
        std::swap(later, between);
        return order;
    }

    // The order opened again on its form and its print panel opened (the panel's timer set to
    // run at once where `timerAtOnce`); nullptr when the form did not open.
    OrderFormWindow *printPanelOf(qint64 order, bool timerAtOnce = false)
    {
        auto *form = openedOn<OrderFormWindow>(order);
        if (!form)
            return nullptr;
        if (timerAtOnce)
            form->printPanel()->Timer1->setInterval(0);
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(form->fraPrint->isVisible());
        return form;
    }

    // The order booked without printing, opened again, its print panel open while the other
    // counter works, and its bill printed from the panel.
    QStringList billFromPanel(const QString &number, const Party &p)
    {
        const qint64 order = bookBeforeTheOtherCounter(number, p);
        auto *form = printPanelOf(order, true);
        if (!form)
            return {};
        betweenNow();
        form->optPrint->setChecked(true);
        QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
        EXPECT_TRUE(
            QTest::qWaitFor([form] { return !form->printPanel()->Timer1->isActive(); }, 30000));
        closeEveryWindow();
        return orderFigures(order, p);
    }

    // The preview in front, open while the other counter works, then printed from it by Ctrl+P
    // on the printer its print dialog offers, and closed.
    void printFromPreview()
    {
        QWidget *preview = nullptr;
        report::ViewerWidget *viewer = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *v = top->findChild<report::ViewerWidget *>();
                        v && top->isVisible() && !top->parent()) {
                        preview = top;
                        viewer = v;
                    }
                return viewer != nullptr;
            },
            5000))
            << "no preview opened";
        if (!viewer)
            return;
        betweenNow();
        QApplication::setActiveWindow(preview);
        {
            test::DialogScript dialogs(test::DialogScript::Boxes::Real);
            dialogs.answerPrint();
            viewer->setFocus();
            QTest::keyClick(viewer, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); },
                                        test::DialogScript::DeadlineMs));
            // The print is sent off the GUI thread once the chooser has closed.
            const QPointer<QAbstractButton> print(viewer->printButton());
            EXPECT_TRUE(QTest::qWaitFor([&print] { return !print || print->isEnabled(); }, 30000));
        }
        closeEveryWindow();
    }

    // The order booked without printing, opened again, and from its print panel its barcode
    // tags (`stickers`: one sticker) shown and printed from their window: its customer, its
    // number as the label prints it, and its pieces.
    QStringList labels(const QString &number, const Party &p, bool stickers)
    {
        auto *form = printPanelOf(bookBeforeTheOtherCounter(number, p));
        if (!form)
            return {};
        {
            test::DialogScript dialogs;
            if (stickers) {
                dialogs.answerText(QStringLiteral("1"),
                                   QStringLiteral("Enter No. of Stickers to Print"));
                QTest::mouseClick(form->cmdSticker, Qt::LeftButton);
            } else {
                QTest::mouseClick(form->cmdBarcode, Qt::LeftButton);
            }
            EXPECT_EQ(dialogs.count(), stickers ? 1 : 0)
                << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        }
        printFromPreview();
        return {p.customer, QStringLiteral("Order : ") + orders::orderBarcodeText(number),
                QStringLiteral("Pcs : ") + p.shirts};
    }
    QStringList barcodeTags(const QString &number, const Party &p)
    {
        return labels(number, p, false);
    }
    QStringList stickers(const QString &number, const Party &p) { return labels(number, p, true); }

    // The order booked without printing, opened again, its print panel open (its bill staged)
    // and its bill shared from it: by e-mail, the other counter working while the address box
    // is up, or by WhatsApp, the other counter working while the panel is open.
    QStringList sharedFromPanel(const QString &number, const Party &p, bool email)
    {
        const qint64 order = bookBeforeTheOtherCounter(number, p);
        auto *form = printPanelOf(order);
        if (!form)
            return {};
        if (!email)
            betweenNow();
        (email ? form->optEmail : form->optWhatsapp)->setChecked(true);
        {
            const auto dialogs = holding(email ? QStringLiteral("Please Confirm Receipient's Email")
                                               : QStringLiteral("(no box is held)"));
            dialogs->answerText(email ? QStringLiteral("shop@example.in")
                                      : QStringLiteral("9876500001"));
            QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
            EXPECT_TRUE(dialogs->texts().value(0).startsWith(email ? QStringLiteral("Please")
                                                                   : QStringLiteral("Confirm")))
                << dialogs->texts().join(QStringLiteral(" / ")).toStdString();
        }
        closeEveryWindow();
        return orderFigures(order, p);
    }

    // The order's shirts handed over on a GST bill; `held` is the box held at Done (none: the
    // other counter's turn comes later), `afterDone` what the clerk does then in the window.
    qint64 deliver(const QString &number, const Party &p, const QString &held,
                   const std::function<void(frmDeliveryGST *)> &afterDone = {})
    {
        const qint64 order = bookBeforeTheOtherCounter(number, p);
        auto *w = opened<frmDeliveryGST>("frmDeliveryGST");
        if (!w)
            return 0;
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        pickOrder(w->cboSearch, w->txtSearch, w->LV1->list(), number);
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        {
            std::function<void()> later;
            if (held.isEmpty())
                std::swap(later, between);
            const auto dialogs = holding(held);
            w->cmdDone->click();
            if (held.isEmpty())
                std::swap(later, between);
            EXPECT_TRUE(dialogs->texts().value(0).startsWith(
                QStringLiteral("Orders Delivered Successfully")))
                << dialogs->texts().join(QStringLiteral(" / ")).toStdString();
            savedBoxes << dialogs->texts().value(0);
        }
        if (afterDone)
            afterDone(w);
        closeEveryWindow();
        return companyFile()
            .scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                   "TransactionType = 'Sale' AND ON2 = ?"),
                    {order})
            .toLongLong();
    }
    static QStringList billFigures(qint64 bill, const Party &p)
    {
        return {numberOf(bill), p.customer, netOf(bill)};
    }

    // The order's shirts handed over on a GST bill at Done, the box "Orders Delivered
    // Successfully" held; the bill prints as the options say.
    QStringList deliveryBill(const QString &number, const Party &p)
    {
        return billFigures(deliver(number, p, QStringLiteral("Orders Delivered Successfully")), p);
    }

    // The bill printed again after Done (the options keep the frame open on it, printing
    // nothing at Done), from its preview.
    QStringList deliveryBillReprint(const QString &number, const Party &p)
    {
        const qint64 bill = deliver(number, p, QString(), [this](frmDeliveryGST *w) {
            EXPECT_TRUE(w->cmdPreview->isVisible());
            w->cmdPreview->click();
            printFromPreview();
        });
        return billFigures(bill, p);
    }

    // The delivery book of the month searched by the order's number, printed from its preview:
    // the order's number, its customer and the bill's amount as the list shows them.
    QStringList deliveryList(const QString &number, const Party &p)
    {
        deliver(number, p, QString());
        auto *w = opened<frmDeliveryList>("frmDeliveryList");
        if (!w)
            return {};
        w->dtpFromDate->setDate(day.addDays(-14));
        w->dtpToDate->setDate(day.addDays(15));
        w->cmdOK->click();
        QTest::keyClicks(w->txtSearch2, number);
        EXPECT_EQ(w->LV1->rowCount(), 1);
        const QStringList listed = w->LV1->rowTexts(0);
        w->cmdPrint->click();
        printFromPreview();
        return {listed.value(2), listed.value(3), listed.value(8)};
    }

    // The party's ledger over the year so far, printed from its preview: its name, its debits
    // and its balance as the window shows them.
    QStringList ledger(const QString &, const Party &p)
    {
        auto *w = opened<frmLedger>("frmLedger");
        if (!w)
            return {};
        w->dtpFromDate->setDate(QDate(2024, 4, 1));
        w->dtpToDate->setDate(day);
        QTest::keyClicks(w->txtAccountName, p.customer.left(3));
        QTest::keyClick(w->lvwTemp, Qt::Key_Return);
        EXPECT_EQ(w->txtAccountID->text(), QString::number(p.accountId));
        w->cmdOK->click();
        const QStringList figures{p.customer, w->txtTotalDr->text(), w->txtBalance->text()};
        w->cmdPrint->click();
        printFromPreview();
        return figures;
    }

    // The party's payment in the quick receipt, the box "Receipt Saved Successfully" held (the
    // number proposed may have been taken at the other counter meanwhile: the box then names the
    // one stored); the receipt prints as the options say.
    QStringList quickReceipt(const QString &, const Party &p)
    {
        auto *w = opened<frmQuickPayment>("frmQuickPayment");
        if (!w)
            return {};
        w->dtpDate->setDate(day);
        const int index = w->cboAccountName->findText(p.customer, Qt::MatchStartsWith);
        EXPECT_GE(index, 0) << p.customer.toStdString();
        w->cboAccountName->setCurrentIndex(index);
        w->txtVchNo->setFocus();
        w->txtPaymentAmount->setText(p.paid);
        w->txtDiscountAmount->setFocus();
        QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
        for (int i = 0; i < 10 && w->fraRef->isVisible(); ++i)
            QTest::keyClick(w->GridRef, Qt::Key_Return);
        QString saved;
        {
            const auto dialogs = holding(QStringLiteral("Receipt Saved Successfully"));
            w->cmdSave->click();
            const QStringList texts = dialogs->texts();
            const auto box = std::find_if(texts.cbegin(), texts.cend(), [](const QString &t) {
                return t.startsWith(QStringLiteral("Receipt Saved Successfully"));
            });
            EXPECT_NE(box, texts.cend()) << texts.join(QStringLiteral(" / ")).toStdString();
            if (box != texts.cend())
                saved = *box;
        }
        closeEveryWindow();
        const qint64 receipt =
            companyFile()
                .scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                       "TransactionType = 'Receipt' AND AccountID = ?"),
                        {p.accountId})
                .toLongLong();
        if (saved != QLatin1String("Receipt Saved Successfully")) {
            EXPECT_TRUE(saved.startsWith(
                QStringLiteral("Receipt Saved Successfully as No. %1: ").arg(numberOf(receipt))))
                << saved.toStdString();
        }
        return {numberOf(receipt), p.customer, p.paid + QStringLiteral(".00")};
    }

    // The order handed over whole with the party's payment, the box "Orders Delivered
    // Successfully" held; its receipt prints as the options say.
    QStringList wholeLineReceipt(const QString &number, const Party &p)
    {
        const qint64 order = bookBeforeTheOtherCounter(number, p);
        auto *w = opened<frmDelivery>("frmDelivery");
        if (!w)
            return {};
        w->chkSelectAll->setChecked(true);
        pickOrder(w->cboSearch, w->txtSearch, w->LV1->list(), number);
        w->cmdUpdate->click();
        w->dtpDate->setDate(day);
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        w->txtAmountReceived->setText(p.paid);
        {
            const auto dialogs = holding(QStringLiteral("Orders Delivered Successfully"));
            w->cmdDone->click();
        }
        closeEveryWindow();
        const qint64 receipt =
            companyFile()
                .scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                       "TransactionType = 'Receipt' AND ON2 = ?"),
                        {order})
                .toLongLong();
        return {numberOf(receipt), p.customer, p.paid + QStringLiteral(".00")};
    }

    // `rounds` orders of the party booked and delivered, numbered on from `first`, their
    // messages sent by the saves; the boxes the saves showed, each on one line.
    QStringList bookAndDeliver(int first, const Party &p, int rounds)
    {
        savedBoxes.clear();
        for (int i = 0; i < rounds; ++i)
            deliver(QString::number(first + i), p, QString());
        QStringList boxes;
        for (const QString &box : std::as_const(savedBoxes))
            boxes << box.simplified();
        return boxes;
    }
};

// The documents of the walk: each printed by both counters at once.
struct DocumentPath
{
    const char *name;
    QStringList (Clerk::*print)(const QString &number, const Party &party);
    int orderPrintSetting = 1;    // what "Yes" after an order's save prints (Options ON4)
    int deliveryPrintSetting = 3; // what a delivery's Done prints (Options ON6)
};
inline const DocumentPath Paths[] = {
    {"order-bill-at-save", &Clerk::billAtSave},
    {"order-slip-at-save", &Clerk::billAtSave, 2},
    {"order-tags-at-save", &Clerk::tagsAtSave, 3},
    {"order-bill-from-panel", &Clerk::billFromPanel},
    {"order-barcode-tags", &Clerk::barcodeTags},
    {"order-stickers", &Clerk::stickers},
    {"delivery-bill-at-done", &Clerk::deliveryBill},
    // Done keeps the frame open on the bill and prints nothing.
    {"delivery-bill-reprinted", &Clerk::deliveryBillReprint, 1, 5},
    {"delivery-list", &Clerk::deliveryList, 1, 0},
    {"ledger", &Clerk::ledger},
    {"quick-receipt", &Clerk::quickReceipt},
    {"whole-line-receipt", &Clerk::wholeLineReceipt},
};

inline const DocumentPath *pathNamed(const QString &name)
{
    for (const DocumentPath &path : Paths)
        if (name == QLatin1String(path.name))
            return &path;
    return nullptr;
}

inline void copyLayoutsInto(const QString &folder)
{
    const QString built = QStringLiteral(LORVANE_TEST_APP_DIR);
    QDirIterator layouts(built, {QStringLiteral("*.rpt")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (layouts.hasNext()) {
        const QString from = layouts.next();
        const QString to = QDir(folder).filePath(QDir(built).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
}

class OwnDocuments : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        for (const Party &p : {Ravi, Meera})
            exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC, "
                                "OT23) VALUES (?, ?, 'Pune', 0, 'D', '27')"),
                 {p.accountId, p.customer});
        registerMovementWindows();
        registerReportsWindows();
        copyLayoutsInto(app.folder());
        scheduler = std::make_unique<test::PrintScheduler>();
        ASSERT_TRUE(scheduler->started()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addPrinter(QStringLiteral("Counter")));
        ASSERT_TRUE(scheduler->setDefault(QStringLiteral("Counter")));
    }
    void TearDown() override
    {
        closeWindows();
        // The messages' and the sharing's hooks, and the recorder, that some cases install.
        orders::bookingSmsHook() = nullptr;
        orders::emailBillHook() = nullptr;
        orders::whatsAppBillHook() = nullptr;
        delivery::deliverySmsHook() = nullptr;
        delivery::emailBillHook() = nullptr;
        delivery::whatsAppBillHook() = nullptr;
        receipts::quickReceiptSmsHook() = nullptr;
        receipts::combinedReceiptSmsHook() = nullptr;
        movement::deliverySmsHook() = nullptr;
        movement::transferSmsHook() = nullptr;
        shell::setRecorder({});
        // The order opened again by its voucher, as a listed voucher opens it.
        data::ModifyMode = 0;
        data::ModifyVoucher = db::Recordset();
        scheduler.reset();
        CounterFixture::TearDown();
    }

    // Each job's page with its runs of blanks as one.
    static QString pageOf(const test::PrintScheduler::Job &job)
    {
        QString text = test::PrintScheduler::textOf(job);
        text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
        return text;
    }

    std::unique_ptr<test::PrintScheduler> scheduler;
};

} // namespace owndocs
