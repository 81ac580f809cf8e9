// Counters on one company file at the same moment, as programs of their own: two and three
// started from one program folder (the staging tables of its company list and report database
// shared), and two from two folders (the company file's own shared). One clerk has a box in
// front of him between his document's staging and its print, or the order's print panel or a
// preview open, while the others book, deliver or receive and print their own. Every job that
// reaches the print scheduler of the test's own is its own document: its number, customer and
// amount read back from the job, and nothing of another customer's. The returns program prints
// its return beside a counter's receipt likewise, and the saves' messages each go out once.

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
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString PrintSocketVariable = QStringLiteral("LORVANE_OWN_DOCUMENTS_PRINTS");

// Who a document is for: the customer as typed, his shirts, and what he pays.
struct Party
{
    qint64 accountId;
    QString customer;
    QString shirts;
    QString paid;
};
const Party Asha{1, QStringLiteral("ASHA RAO"), QStringLiteral("2"), QStringLiteral("100")};
const Party Ravi{2, QStringLiteral("RAVI KUMAR"), QStringLiteral("3"), QStringLiteral("70")};
const Party Meera{3, QStringLiteral("MEERA SHAH"), QStringLiteral("4"), QStringLiteral("40")};
const Party Parties[] = {Asha, Ravi, Meera};

const Party *partyOf(qint64 accountId)
{
    for (const Party &p : Parties)
        if (p.accountId == accountId)
            return &p;
    return nullptr;
}

db::Database &companyFile()
{
    return data::CompanyDb();
}

QString netOf(qint64 voucher)
{
    return data::Money::fromVariant(
               companyFile().scalar(QStringLiteral("SELECT NetAmount FROM Voucher WHERE "
                                                   "VoucherID = ?"),
                                    {voucher}))
        .toFixed();
}

QString numberOf(qint64 voucher)
{
    return companyFile()
        .scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {voucher})
        .toString();
}

qint64 orderNumbered(const QString &number)
{
    return companyFile()
        .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = "
                               "'Order Form' AND VchNo = ?"),
                {number})
        .toLongLong();
}

void closeEveryWindow()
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
void expectOneParty(const QString &page, const QMap<QString, QStringList> &figures,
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
const DocumentPath Paths[] = {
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

const DocumentPath *pathNamed(const QString &name)
{
    for (const DocumentPath &path : Paths)
        if (name == QLatin1String(path.name))
            return &path;
    return nullptr;
}

void copyLayoutsInto(const QString &folder)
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

} // namespace

// Another counter: opens the company handed over and, for each document named to it with its
// number and party, books, delivers or receives for that party and prints, then says the
// figures its page must show.
TEST(OwnDocumentsOtherCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OwnDocuments.EachCounterPrintsItsOwnDocumentWhateverTheOther...";
    test::pointPrintClientAt(qEnvironmentVariable(qPrintable(PrintSocketVariable)));
    data::CurrentUserPosition = QStringLiteral("Clerk");
    registerOrdersWindows();
    registerDeliveryWindows();
    registerReceiptsWindows();
    registerPrintingWindows();
    registerMovementWindows();
    registerReportsWindows();
    messaging::installMessagingHooks();
    shell::setRecorder([](const shell::Action &) { return true; }); // no browser opened
    Clerk clerk;
    for (QString line = test::SelfProcess::listen(); !line.isEmpty() && line != "quit";
         line = test::SelfProcess::listen()) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.value(0).startsWith(QLatin1String("shared-"))) {
            const Party *party = partyOf(words.value(2).toLongLong());
            ASSERT_TRUE(party) << line.toStdString();
            const QStringList figures = clerk.sharedFromPanel(
                words.value(1), *party, words.value(0) == QLatin1String("shared-email"));
            test::SelfProcess::say(QStringLiteral("shared"), figures.join(QLatin1Char('|')));
            continue;
        }
        if (words.value(0) == QLatin1String("messages")) {
            const Party *party = partyOf(words.value(2).toLongLong());
            ASSERT_TRUE(party) << line.toStdString();
            const QStringList boxes =
                clerk.bookAndDeliver(words.value(1).toInt(), *party, words.value(3).toInt());
            test::SelfProcess::say(QStringLiteral("boxes"), boxes.join(QLatin1Char('|')));
            continue;
        }
        const DocumentPath *path = pathNamed(words.value(0));
        const Party *party = partyOf(words.value(2).toLongLong());
        ASSERT_TRUE(path && party) << line.toStdString();
        const QStringList figures = (clerk.*path->print)(words.value(1), *party);
        test::SelfProcess::say(QStringLiteral("printed"), figures.join(QLatin1Char('|')));
    }
    closeEveryWindow();
    data::CloseAllDatabases();
}

// The returns program beside the counter: opens the company handed over with its own windows
// and, each time it is asked, prints the month's GSTR-3B from its preview, then says the
// figures its page must show.
TEST(OwnDocumentsReturns, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OwnDocuments.TheReturnAndTheCounterReceiptEachPrintTheirOwn";
    test::pointPrintClientAt(qEnvironmentVariable(qPrintable(PrintSocketVariable)));
    gstreturns::registerReturnsWindows();
    for (QString line = test::SelfProcess::listen(); line == QLatin1String("gstr3b");
         line = test::SelfProcess::listen()) {
        auto *w = Clerk::opened<gstreturns::frmGSTR3B>("frmGSTR3B");
        ASSERT_NE(w, nullptr);
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
        w->cmdOK->click();
        const QString taxable = w->Grid->displayText(0, 1);
        w->cmdPrint1->click();
        Clerk().printFromPreview();
        test::SelfProcess::say(QStringLiteral("printed"),
                               QStringLiteral("FORM GSTR-3B|") + taxable);
    }
    closeEveryWindow();
    data::CloseAllDatabases();
}

// The returns program, started from the counter's program folder, stages and prints the month's
// return while the counter's clerk has his receipt's box in front of him: each page is its own.
TEST_F(OwnDocuments, TheReturnAndTheCounterReceiptEachPrintTheirOwn)
{
    exec(QStringLiteral("UPDATE Options SET ON4 = 1, ON6 = 3"));
    Clerk clerk;
    clerk.deliveryBill(QStringLiteral("101"), Asha); // a bill of the month for the return
    QMap<QString, QString> environment =
        test::SelfProcess::companyEnvironment(app.folder(), company);
    environment.insert(PrintSocketVariable, scheduler->socketPath());
    test::SelfProcess returns(QStringLiteral("OwnDocumentsReturns.Run"), environment);
    QStringList returnFigures;
    clerk.between = [&] {
        returns.send(QStringLiteral("gstr3b"));
        returnFigures = returns.waitFor(QStringLiteral("printed")).split(QLatin1Char('|'));
    };
    const int before = int(scheduler->jobs().size());
    const QStringList receiptFigures = clerk.quickReceipt(QString(), Asha);
    returns.send(QStringLiteral("quit"));
    EXPECT_TRUE(returns.finish());
    ASSERT_EQ(returnFigures.size(), 2) << "the return was not printed meanwhile";
    EXPECT_GT(returnFigures.last().toDouble(), 0) << returnFigures.last().toStdString();

    QTest::qWaitFor([&] { return scheduler->jobs().size() >= before + 2; }, 5000);
    const QList<test::PrintScheduler::Job> jobs = scheduler->jobs().mid(before);
    ASSERT_EQ(jobs.size(), 2);
    // The return first, printed while the receipt's box was up.
    const struct
    {
        QStringList figures;
        QString stranger;
    } expected[] = {{returnFigures, Asha.customer}, {receiptFigures, returnFigures.first()}};
    for (int j = 0; j < 2; ++j) {
        const QString page = pageOf(jobs[j]);
        for (const QString &figure : expected[j].figures)
            EXPECT_TRUE(!figure.isEmpty() && page.contains(figure)) << figure.toStdString() << "\n"
                                                                    << page.toStdString();
        EXPECT_FALSE(page.contains(expected[j].stranger)) << page.toStdString();
    }
}

// The rounds of the walk: which program folder the other counters are started from, and how
// many there are beside this one.
const struct Round
{
    const char *name;
    bool ownFolders;
    int otherCounters;
} Rounds[] = {
    {"two programs from one program folder", false, 1},
    {"two programs from two program folders", true, 1},
    {"three programs from one program folder", false, 2},
};

// Each document of the walk, by every counter at once: this one holds its box (or its print
// panel) open between staging and printing while the others stage and print their own, at the
// same moment as each other.
TEST_F(OwnDocuments, EachCounterPrintsItsOwnDocumentWhateverTheOtherStagesMeanwhile)
{
    // A second program folder, made as the build lays one out; this program stays on its own.
    test::TestApp otherFolder;
    copyLayoutsInto(otherFolder.folder());
    platform::setAppFolder(app.folder());
    data::DataPath = company;
    data::openCompany();

    int nextNumber = 100;
    for (const Round &round : Rounds) {
        SCOPED_TRACE(round.name);
        const QString folder = round.ownFolders ? otherFolder.folder() : app.folder();
        QMap<QString, QString> environment = test::SelfProcess::companyEnvironment(folder, company);
        environment.insert(PrintSocketVariable, scheduler->socketPath());
        std::vector<std::unique_ptr<test::SelfProcess>> others;
        for (int i = 0; i < round.otherCounters; ++i)
            others.push_back(std::make_unique<test::SelfProcess>(
                QStringLiteral("OwnDocumentsOtherCounter.Run"), environment));
        Clerk clerk;
        for (const DocumentPath &path : Paths) {
            SCOPED_TRACE(path.name);
            const QString mine = QString::number(++nextNumber);
            // What each party's page must show, by its customer.
            QMap<QString, QStringList> figures;
            clerk.between = [&] {
                // Every other counter is told first, so they work at the same moment.
                for (std::size_t i = 0; i < others.size(); ++i)
                    others[i]->send(QStringLiteral("%1 %2 %3")
                                        .arg(QLatin1String(path.name))
                                        .arg(++nextNumber)
                                        .arg(Parties[i + 1].accountId));
                for (std::size_t i = 0; i < others.size(); ++i)
                    figures.insert(
                        Parties[i + 1].customer,
                        others[i]->waitFor(QStringLiteral("printed")).split(QLatin1Char('|')));
            };
            // The company's options, which every counter reads.
            exec(QStringLiteral("UPDATE Options SET ON4 = ?, ON6 = ?"),
                 {path.orderPrintSetting, path.deliveryPrintSetting});
            const int before = int(scheduler->jobs().size());
            figures.insert(Asha.customer, (clerk.*path.print)(mine, Asha));
            ASSERT_EQ(figures.size(), round.otherCounters + 1)
                << "another counter printed nothing meanwhile";

            // One job a counter, each holding one party's figures and no other party's name.
            QTest::qWaitFor([&] { return scheduler->jobs().size() >= before + figures.size(); },
                            5000);
            const QList<test::PrintScheduler::Job> jobs = scheduler->jobs().mid(before);
            ASSERT_EQ(jobs.size(), figures.size());
            QStringList printedFor;
            for (const test::PrintScheduler::Job &job : jobs) {
                ASSERT_NO_FATAL_FAILURE(expectOneParty(pageOf(job), figures, printedFor));
            }
            printedFor.sort();
            EXPECT_EQ(printedFor, QStringList(figures.keys()));
        }
        for (const auto &other : others)
            other->send(QStringLiteral("quit"));
        for (const auto &other : others)
            EXPECT_TRUE(other->finish());
    }
}

// Both counters book and deliver at the same moment, each save sending its message through a
// stand-in gateway: every message reaches it exactly once, and each save's box says how its
// own message went, one of this counter's never being answered.
TEST_F(OwnDocuments, EachSaveSendsItsOwnMessageOnceWhateverTheOtherCounterSends)
{
    constexpr int Rounds = 4;
    const int mine = 301, theirs = 401;
    const QString cut = QString::number(mine + 1);
    // Each answer takes a while, so that the counters' messages are on their way together.
    test::ThreadedGateway gateway("Booked%20" + cut.toUtf8() + "%20", 400);
    exec(QStringLiteral("UPDATE Options SET ON4 = 1, ON6 = 0, OM1 = ?, OM2 = '&text=', "
                        "OM3 = '&route=2'"),
         {QStringLiteral("http://127.0.0.1:%1/api/send?user=shop&to=").arg(gateway.port())});
    exec(QStringLiteral("UPDATE Account SET Mobile1 = '987650000' || AccountID"));
    for (const auto &[process, text] :
         {std::pair{messaging::process::OrderBooking, "Booked {Order No.} ."},
          std::pair{messaging::process::Delivery, "Delivered {Order No.} ."}})
        exec(QStringLiteral("INSERT INTO ByProducts (ProcessID, ProcessName, OM1, ON1, ON2) "
                            "VALUES ((SELECT IFNULL(MAX(ProcessID), 0) + 1 FROM ByProducts), ?, "
                            "?, 0, 1)"),
             {process, QLatin1String(text)});
    messaging::installMessagingHooks();

    QMap<QString, QString> environment =
        test::SelfProcess::companyEnvironment(app.folder(), company);
    environment.insert(PrintSocketVariable, scheduler->socketPath());
    test::SelfProcess other(QStringLiteral("OwnDocumentsOtherCounter.Run"), environment);
    other.send(QStringLiteral("messages %1 %2 %3").arg(theirs).arg(Ravi.accountId).arg(Rounds));
    Clerk clerk;
    const QStringList myBoxes = clerk.bookAndDeliver(mine, Asha, Rounds);
    const QStringList theirBoxes = other.waitFor(QStringLiteral("boxes")).split(QLatin1Char('|'));
    other.send(QStringLiteral("quit"));
    EXPECT_TRUE(other.finish());

    // A booking's and a delivery's box a round, each saying how its own message went.
    const QString sent = QStringLiteral(" And SMS Status = OK");
    for (const auto &[boxes, first] : {std::pair{myBoxes, mine}, std::pair{theirBoxes, theirs}}) {
        ASSERT_EQ(boxes.size(), 2 * Rounds) << boxes.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < 2 * Rounds; i += 2) {
            const bool notAnswered = QString::number(first + i / 2) == cut;
            EXPECT_EQ(boxes[i].startsWith(QStringLiteral("Order Form Saved")) &&
                          boxes[i].endsWith(sent),
                      !notAnswered)
                << boxes[i].toStdString();
            EXPECT_TRUE(boxes[i + 1].endsWith(sent)) << boxes[i + 1].toStdString();
        }
    }

    // Every message once: each order's booking and delivery.
    QMap<QByteArray, int> times;
    for (const QByteArray &path : gateway.paths())
        ++times[path];
    QStringList wrong;
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        if (it.value() != 1)
            wrong
                << QStringLiteral("%1 times: %2").arg(it.value()).arg(QString::fromUtf8(it.key()));
    EXPECT_EQ(wrong, QStringList());
    QStringList expected, arrived;
    for (const int first : {mine, theirs})
        for (int i = 0; i < Rounds; ++i)
            for (const char *word : {"Booked", "Delivered"})
                expected << QStringLiteral("%1 %2 .").arg(QLatin1String(word)).arg(first + i);
    for (const QByteArray &path : times.keys())
        arrived << QUrl::fromPercentEncoding(QString::fromUtf8(path)
                                                 .section(QStringLiteral("&text="), 1)
                                                 .section(QStringLiteral("&route"), 0, 0)
                                                 .toUtf8());
    expected.sort();
    arrived.sort();
    EXPECT_EQ(arrived, expected);
}

// Both counters from one program folder share their orders' bills at once, staged as their
// print panels open: by e-mail while the address box is up, and by WhatsApp while the panel is
// open. Each PDF the stand-in host receives is its own order's bill.
TEST_F(OwnDocuments, EachCounterSharesItsOwnOrderBill)
{
    test::ThreadedGateway host("(nothing cut)", 15,
                               {{"/cloud/cloudpdfupload.php", "tok/1\n"},
                                {"/create.php", "https://s.example/Ab1"},
                                {"/invoice/index.php", "Mail queued"}});
    platform::Settings::setValue(QStringLiteral("Web/Host"),
                                 QStringLiteral("http://127.0.0.1:%1").arg(host.port()));
    messaging::installMessagingHooks();
    shell::setRecorder([](const shell::Action &) { return true; });
    QMap<QString, QString> environment =
        test::SelfProcess::companyEnvironment(app.folder(), company);
    environment.insert(PrintSocketVariable, scheduler->socketPath());
    test::SelfProcess other(QStringLiteral("OwnDocumentsOtherCounter.Run"), environment);

    int nextNumber = 500;
    const struct
    {
        const char *name;
        bool email;
        QByteArray path; // where the PDF goes
    } shares[] = {{"shared-email", true, "/invoice/index.php"},
                  {"shared-whatsapp", false, "/cloud/cloudpdfupload.php"}};
    for (const auto &share : shares) {
        SCOPED_TRACE(share.name);
        QMap<QString, QStringList> figures;
        Clerk clerk;
        clerk.between = [&] {
            other.send(QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(share.name))
                           .arg(++nextNumber)
                           .arg(Ravi.accountId));
            figures.insert(Ravi.customer,
                           other.waitFor(QStringLiteral("shared")).split(QLatin1Char('|')));
        };
        const int before = int(host.requests().size());
        figures.insert(Asha.customer,
                       clerk.sharedFromPanel(QString::number(++nextNumber), Asha, share.email));

        QStringList sharedFor;
        for (const test::ThreadedGateway::Request &r : host.requests().mid(before)) {
            if (!r.path.startsWith(share.path))
                continue;
            const qsizetype from = r.body.indexOf("%PDF");
            const qsizetype to = r.body.lastIndexOf("%%EOF");
            ASSERT_TRUE(from >= 0 && to > from) << r.body.left(200).toStdString();
            QFile pdf(app.path(QStringLiteral("shared.pdf")));
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write(r.body.mid(from, to + 5 - from));
            pdf.close();
            const QString page =
                test::pdfText(pdf.fileName())
                    .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
            ASSERT_NO_FATAL_FAILURE(expectOneParty(page, figures, sharedFor));
        }
        sharedFor.sort();
        EXPECT_EQ(sharedFor, QStringList(figures.keys()));
    }
    other.send(QStringLiteral("quit"));
    EXPECT_TRUE(other.finish());
}
