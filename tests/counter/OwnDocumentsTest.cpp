// Two counters on one company file at the same moment, as two programs of their own: started
// from one program folder (the staging tables of its company list and report database shared),
// and from two folders (the company file's own shared). One clerk has a box in front of him
// between his document's staging and its print, or the order's print panel open, while the
// other books, delivers or receives and prints his own. Every job that reaches the print
// scheduler of the test's own is its own document: its number, customer and amount read back
// from the job, and nothing of the other customer's.

#include "CounterFixture.h"
#include "data/Globals.h"
#include "movement/Windows.h"
#include "orders/OrderPrintPanel.h"
#include "platform/core/AppFolder.h"
#include "support/PrintScheduler.h"
#include "support/SelfProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <memory>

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

// The clerk of one counter, in either program: each print returns the figures its page must
// show (its number, its customer, its amount). `between` runs while his box `heldBox` is up, or
// while the order's print panel is open: what the other counter does meanwhile.
class Clerk
{
public:
    QDate day = QDate(2024, 6, 15);
    std::function<void()> between;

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
            EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Order Form Saved")))
                << dialogs->texts().join(QStringLiteral(" / ")).toStdString();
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

    // The order booked without printing, opened again, its print panel open while the other
    // counter works, and its bill printed from the panel.
    QStringList billFromPanel(const QString &number, const Party &p)
    {
        const qint64 order = bookBeforeTheOtherCounter(number, p);
        auto *form = openedOn<OrderFormWindow>(order);
        if (!form)
            return {};
        form->printPanel()->Timer1->setInterval(0);
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(form->fraPrint->isVisible());
        betweenNow();
        form->optPrint->setChecked(true);
        QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
        EXPECT_TRUE(
            QTest::qWaitFor([form] { return !form->printPanel()->Timer1->isActive(); }, 30000));
        closeEveryWindow();
        return orderFigures(order, p);
    }

    // The order's shirts handed over on a GST bill at Done, the box "Orders Delivered
    // Successfully" held; the bill prints as the options say.
    QStringList deliveryBill(const QString &number, const Party &p)
    {
        const qint64 order = bookBeforeTheOtherCounter(number, p);
        auto *w = opened<frmDeliveryGST>("frmDeliveryGST");
        if (!w)
            return {};
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        chooseOrder(w->LV1->list(), number);
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        {
            const auto dialogs = holding(QStringLiteral("Orders Delivered Successfully"));
            w->cmdDone->click();
            EXPECT_TRUE(dialogs->texts().value(0).startsWith(
                QStringLiteral("Orders Delivered Successfully")))
                << dialogs->texts().join(QStringLiteral(" / ")).toStdString();
        }
        closeEveryWindow();
        const qint64 bill = companyFile()
                                .scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                                       "TransactionType = 'Sale' AND ON2 = ?"),
                                        {order})
                                .toLongLong();
        return {numberOf(bill), p.customer, netOf(bill)};
    }

    // The party's payment in the quick receipt, the box "Receipt Saved Successfully" held; the
    // receipt prints as the options say.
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
        {
            const auto dialogs = holding(QStringLiteral("Receipt Saved Successfully"));
            w->cmdSave->click();
            EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Receipt Saved Successfully")))
                << dialogs->texts().join(QStringLiteral(" / ")).toStdString();
        }
        closeEveryWindow();
        const qint64 receipt =
            companyFile()
                .scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                       "TransactionType = 'Receipt' AND AccountID = ?"),
                        {p.accountId})
                .toLongLong();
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
        chooseOrder(w->LV1->list(), number);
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
};

// The documents of the walk: each printed by both counters at once.
struct DocumentPath
{
    const char *name;
    QStringList (Clerk::*print)(const QString &number, const Party &party);
    int orderPrintSetting = 1; // what "Yes" after an order's save prints (Options ON4)
};
const DocumentPath Paths[] = {
    {"order-bill-at-save", &Clerk::billAtSave},
    {"order-tags-at-save", &Clerk::tagsAtSave, 3},
    {"order-bill-from-panel", &Clerk::billFromPanel},
    {"delivery-bill-at-done", &Clerk::deliveryBill},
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
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC, OT23) "
                            "VALUES (2, 'RAVI KUMAR', 'Pune', 0, 'D', '27')"));
        registerMovementWindows();
        copyLayoutsInto(app.folder());
        // Bills and receipts print at once after their box; an order's "Yes" prints its bill.
        exec(QStringLiteral("UPDATE Options SET ON6 = 3, ON4 = 1"));
        scheduler = std::make_unique<test::PrintScheduler>();
        ASSERT_TRUE(scheduler->started()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addPrinter(QStringLiteral("Counter")));
        ASSERT_TRUE(scheduler->setDefault(QStringLiteral("Counter")));
    }
    void TearDown() override
    {
        closeWindows();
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

// The other counter: opens the company handed over and, for each document named to it, books,
// delivers or receives for RAVI KUMAR and prints, then says the figures its page must show.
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
    Clerk clerk;
    for (QString line = test::SelfProcess::listen(); !line.isEmpty() && line != "quit";
         line = test::SelfProcess::listen()) {
        const QStringList words = line.split(QLatin1Char(' '));
        const DocumentPath *path = pathNamed(words.value(0));
        ASSERT_NE(path, nullptr) << line.toStdString();
        const QStringList figures = (clerk.*path->print)(words.value(1), Ravi);
        test::SelfProcess::say(QStringLiteral("printed"), figures.join(QLatin1Char('|')));
    }
    closeEveryWindow();
    data::CloseAllDatabases();
}

// Each document of the walk, by both counters at once: this one holds its box (or its print
// panel) open between staging and printing while the other counter stages and prints his own,
// first from this program's folder, then from a folder of its own.
TEST_F(OwnDocuments, EachCounterPrintsItsOwnDocumentWhateverTheOtherStagesMeanwhile)
{
    // A second program folder, made as the build lays one out; this program stays on its own.
    test::TestApp otherFolder;
    copyLayoutsInto(otherFolder.folder());
    platform::setAppFolder(app.folder());
    data::DataPath = company;
    data::openCompany();

    int nextNumber = 100;
    for (const bool ownFolder : {false, true}) {
        SCOPED_TRACE(ownFolder ? "from two program folders" : "from one program folder");
        const QString folder = ownFolder ? otherFolder.folder() : app.folder();
        QMap<QString, QString> environment = test::SelfProcess::companyEnvironment(folder, company);
        environment.insert(PrintSocketVariable, scheduler->socketPath());
        test::SelfProcess other(QStringLiteral("OwnDocumentsOtherCounter.Run"), environment);
        Clerk clerk;
        for (const DocumentPath &path : Paths) {
            SCOPED_TRACE(path.name);
            const QString mine = QString::number(++nextNumber);
            const QString theirs = QString::number(++nextNumber);
            QStringList theirFigures;
            clerk.between = [&] {
                other.send(QLatin1String(path.name) + QLatin1Char(' ') + theirs);
                theirFigures = other.waitFor(QStringLiteral("printed")).split(QLatin1Char('|'));
            };
            // The company's options, which both counters read.
            exec(QStringLiteral("UPDATE Options SET ON4 = ?"), {path.orderPrintSetting});
            const int before = int(scheduler->jobs().size());
            const QStringList myFigures = (clerk.*path.print)(mine, Asha);
            ASSERT_EQ(theirFigures.size(), 3) << "the other counter printed nothing meanwhile";
            ASSERT_EQ(myFigures.size(), 3);

            // One job each, in the order printed: the other counter's first, then this one's.
            const QList<test::PrintScheduler::Job> jobs = scheduler->jobs().mid(before);
            ASSERT_EQ(jobs.size(), 2);
            const struct
            {
                QStringList figures;
                QString stranger;
            } expected[] = {{theirFigures, Asha.customer}, {myFigures, Ravi.customer}};
            for (int j = 0; j < 2; ++j) {
                const QString page = pageOf(jobs[j]);
                for (const QString &figure : expected[j].figures)
                    EXPECT_TRUE(page.contains(figure)) << figure.toStdString() << "\n"
                                                       << page.toStdString();
                EXPECT_FALSE(page.contains(expected[j].stranger)) << page.toStdString();
            }
        }
        other.send(QStringLiteral("quit"));
        EXPECT_TRUE(other.finish());
    }
}
