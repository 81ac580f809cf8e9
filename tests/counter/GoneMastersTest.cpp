// A customer, job, item, category, delivery mode, series or order deleted while an entry window
// that uses it is open, here or at another counter, and a new one added: the window's save is
// refused naming what is gone, nothing is stored, and the new one took a key of its own. A
// master in use is refused at its delete by the check inside the delete's transaction.

#include "CounterFixture.h"

#include "admin/Series.h"
#include "data/Globals.h"
#include "masters/AccountStore.h"
#include "masters/ItemStore.h"
#include "masters/JobStore.h"
#include "masters/LookupStore.h"
#include "masters/Windows.h"
#include "masters/frmAccounts.h"
#include "masters/frmItems.h"
#include "movement/Windows.h"
#include "movement/frmDelivery.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"
#include "receipts/frmCombinedReceipt.h"
#include "support/SelfProcess.h"

#include <ostream>

using data::Money;

namespace {

// The numeric value is used twice: as an index into the names of goneName, and as the kind in the
// "delete" command sent to the other counter. Category goes out as 3, for example, so a reordering
// has to keep both in step.
enum class Gone { Customer, Job, Item, Category, DeliveryMode, Series, Order };
// Here runs the delete in the test's own process, on the connection the open window uses too;
// Elsewhere sends it to a second process that has opened the same company.
enum class Where { Here, Elsewhere };

// Gives the word used in the test names, the printed parameter and the trace, so it must hold only
// characters that are valid in a test name.
const char *goneName(Gone kind)
{
    // Kept in the order of Gone, one entry to each value: a kind added there without a name here
    // would index past the end of the array.
    static const char *names[] = {"Customer",     "Job",    "Item", "Category",
                                  "DeliveryMode", "Series", "Order"};
    return names[int(kind)];
}

// What the refusal of each kind names: the masters of the shop below, order 21.
QString goneText(Gone kind)
{
    // There is no default branch, so a kind without words falls through to the empty string below,
    // which cannot equal a refusal that names something.
    switch (kind) {
    case Gone::Customer:
        return QStringLiteral("MEENA is no longer a customer: choose the customer again.");
    case Gone::Job:
        return QStringLiteral("Starch is no longer a job: choose the job again.");
    case Gone::Item:
        return QStringLiteral("Trouser is no longer an item: choose the item again.");
    case Gone::Category:
        return QStringLiteral("GOLD is no longer a category: choose the category again.");
    case Gone::DeliveryMode:
        return QStringLiteral("HOME is no longer a delivery mode: choose the delivery mode again.");
    case Gone::Series:
        return QStringLiteral("B is no longer a series: choose the series again.");
    case Gone::Order:
        return QStringLiteral("Order 21 is no longer stored: it was deleted or renumbered "
                              "meanwhile.");
    }
    // Reached only for a value outside the enum.
    return {};
}

// The delete each master's window runs once it has asked (an order's, the order form's
// Delete), as either counter runs it: "deleted", or the refusal's words.
QString deleteGone(Gone kind, qint64 id)
{
    // Only a Refusal is turned into text. Any other exception leaves this function, so a database
    // error is not mistaken for a master being in use.
    try {
        switch (kind) {
        case Gone::Customer:
            masters::deleteAccount(test::FullRights, id);
            break;
        case Gone::Job:
            masters::deleteJob(id);
            break;
        case Gone::Item:
            masters::deleteItem(test::FullRights, id);
            break;
        case Gone::Category:
            masters::deleteLookup(masters::categoryDefinition(), id);
            break;
        case Gone::DeliveryMode:
            masters::deleteLookup(masters::deliveryModeDefinition(), id);
            break;
        case Gone::Series:
            admin::deleteSeries(id);
            break;
        // The order's delete is handed the company database by its caller, unlike the master
        // deletes above, which take only rights, a definition or a key.
        case Gone::Order:
            orders::deleteOrder(data::CompanyDb(), test::FullRights, id);
            break;
        }
    } catch (const platform::Refusal &r) {
        return r.text;
    }
    // The success word is compared literally by the tests and travels unchanged over the other
    // counter's "result" line, so both ways of deleting are checked alike.
    return QStringLiteral("deleted");
}

struct GoneCase
{
    Gone kind;
    // The window's object name, by which openEntry chooses its steps. It also becomes part of the
    // test's name. The pointer is to a string literal, so copies of the case may outlive the
    // vector that built them.
    const char *window;
    Where where;
};

// GoogleTest finds this by argument lookup and uses it to describe a failing parameter, for
// example "Job under frmItems, deleted here"; without it the struct would be shown as raw bytes.
void PrintTo(const GoneCase &c, std::ostream *os)
{
    *os << goneName(c.kind) << " under " << c.window
        << (c.where == Where::Here ? ", deleted here" : ", deleted at another counter");
}

// The names share the prefix that openEntry tests for, so a form added here goes through
// enterOrder with no further change there.
const char *const OrderForms[] = {"frmOrderForm", "frmOrderFormGST", "frmOrderFormGST1"};

// Each kind with every entry window that names it.
std::vector<GoneCase> goneCases()
{
    // Three order forms with six kinds give 18 pairs and the other windows seven more; each pair
    // is run in both places, so the walk has 50 cases.
    std::vector<GoneCase> cases;
    // Pushes two cases for each pair, the same delete made here and at the other counter.
    const auto add = [&](Gone kind, const char *window) {
        for (const Where where : {Where::Here, Where::Elsewhere})
            cases.push_back({kind, window, where});
    };
    // Category is left out of this list: it is walked through the customers' window below, and
    // enterOrder has no step that would choose one.
    for (const char *form : OrderForms)
        for (const Gone kind :
             {Gone::Customer, Gone::Job, Gone::Item, Gone::DeliveryMode, Gone::Series, Gone::Order})
            add(kind, form);
    add(Gone::Customer, "frmQuickPayment");
    add(Gone::Customer, "frmCombinedReceipt");
    add(Gone::Job, "frmItems");
    add(Gone::Category, "frmAccounts");
    add(Gone::DeliveryMode, "frmAccounts");
    add(Gone::Order, "frmDeliveryGST");
    add(Gone::Order, "frmDelivery");
    return cases;
}

// The shop: ASHA RAO (1) and MEENA (2) of no documents; a shirt (1, "SH") and a trouser (2,
// "TR") washed by default; Wash (1) and Starch (2, "ST", on no rate card); the category GOLD
// (1), the delivery mode HOME (1), the series A (1) and B (2), none used yet.
class GoneMastersShop : public CounterFixture
{
protected:
    // The base fixture comes first because the inserts below need its company open. The keys are
    // written out rather than assigned, since goneKey and the findData(2) lookups depend on them.
    void SetUp() override
    {
        CounterFixture::SetUp();
        registerMastersWindows();
        registerMovementWindows();
        addShirtWashedFor150();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) "
                            "VALUES (2, 'MEENA', 'Goa', 0, 'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                            "VALUES (2, 'Trouser', 'TR', 1)"));
        // The default job lets a trouser be entered by its short name alone: the garment then
        // names the item under test together with Wash, which stays.
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (2, 2, 1, 'Wash', 80, 'Y')"));
        // No rate row is inserted for Starch, so the only thing that comes to name it is the entry
        // still unsaved in the open window.
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) "
                            "VALUES (2, 'Starch', 'ST', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) "
                            "VALUES (1, 'GOLD', 5)"));
        exec(QStringLiteral("INSERT INTO DeliveryMode (DeliveryModeID, DeliveryModeName) "
                            "VALUES (1, 'HOME')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (2, 'B')"));
    }
    void TearDown() override
    {
        // ModifyMode is a global that outlives the fixture. Cleared here as well as in enterOrder,
        // it cannot make the next test's order form open on an old voucher if this test stopped
        // early.
        data::ModifyMode = 0;
        CounterFixture::TearDown();
    }

    // An order of ASHA RAO as the form hands it over: a shirt washed, or what `kind` names.
    orders::OrderRecord orderUsing(std::optional<Gone> kind, const QString &number)
    {
        // An empty kind compares unequal to every Gone value, so each choice below then falls to
        // key 1: series A, ASHA RAO, a shirt, Wash. With a kind given, just that one master is
        // swapped and the rest stay on key 1.
        orders::OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = day;
        o.seriesId = kind == Gone::Series ? 2 : 1;
        o.seriesName = kind == Gone::Series ? QStringLiteral("B") : QStringLiteral("A");
        o.vchNo = number;
        o.accountId = kind == Gone::Customer ? 2 : 1;
        o.accountName =
            kind == Gone::Customer ? QStringLiteral("MEENA") : QStringLiteral("ASHA RAO");
        o.deliveryDate = day;
        // Set for its own kind alone, so that orders saved for other kinds do not count as a use
        // of HOME.
        if (kind == Gone::DeliveryMode) {
            o.deliveryModeId = 1;
            o.deliveryModeName = QStringLiteral("HOME");
        }
        orders::GarmentLine line;
        line.qty = Money(1);
        line.itemId = kind == Gone::Item ? 2 : 1;
        line.itemName = kind == Gone::Item ? QStringLiteral("Trouser") : QStringLiteral("Shirt");
        // The record carries finished amounts, so all of them must agree: one piece at 150 with no
        // tax gives 150 as value, taxable and net. A trouser is also entered at 150 here; its rate
        // of 80 is not looked up.
        line.basicAmount = line.subtotal = Money(150);
        line.noOfTags = Money(1);
        orders::JobLine job;
        job.jobId = kind == Gone::Job ? 2 : 1;
        job.jobName = kind == Gone::Job ? QStringLiteral("Starch") : QStringLiteral("Wash");
        job.qty = Money(1);
        job.rate = job.value = job.taxable = job.netAmount = Money(150);
        line.jobs = {job};
        o.lines = {line};
        return o;
    }
    // Goes straight to the store with no window, standing for a save made at a counter. Returns
    // the voucher's key, not its printed number.
    qint64 saveOrderUsing(std::optional<Gone> kind, const QString &number)
    {
        return orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(),
                                 orderUsing(kind, number))
            .voucherId;
    }

    // Adds a new master of the kind (a new order), as its window does; returns its key.
    qint64 addNew(Gone kind)
    {
        // Run after the delete, so the returned key shows whether the freed one was given out
        // again. The names differ from those of the shop, so a refusal naming the new master would
        // not match the expected words.
        switch (kind) {
        case Gone::Customer: {
            masters::AccountRecord a;
            a.accountName = QStringLiteral("RAVI");
            return masters::addAccount(test::FullRights, a);
        }
        case Gone::Job: {
            masters::JobRecord j;
            j.jobName = QStringLiteral("Bleach");
            j.jobShortName = QStringLiteral("BL");
            return masters::addJob(j);
        }
        case Gone::Item:
            return masters::addItem(test::FullRights,
                                    {0, QStringLiteral("Saree"), QStringLiteral("SA"), 1}, {});
        case Gone::Category:
            return masters::addLookup(masters::categoryDefinition(), QStringLiteral("SILVER"), 2);
        case Gone::DeliveryMode:
            return masters::addLookup(masters::deliveryModeDefinition(), QStringLiteral("PICKUP"));
        case Gone::Series:
            return admin::addSeries(QStringLiteral("C"));
        case Gone::Order:
            // Number 22 keeps clear of order 21, which the order forms' entries use; all its
            // masters are those of key 1.
            return saveOrderUsing(std::nullopt, QStringLiteral("22"));
        }
        // No stored row has this key, so a kind that fell through would fail the test's check that
        // the new key is greater than the deleted one.
        return 0;
    }

    // Every row of the tables a save of these windows writes, by count and row ids.
    QString fileState()
    {
        // Each table gives its row count and the sum of its row ids: series 1 and 2 read
        // "Series=2/3.0". The sum catches a row deleted and another added, which the count alone
        // would miss. total() gives 0.0 on an empty table where sum() would give NULL and blank
        // the whole text. Names are quoted because Transaction is an SQL keyword.
        QStringList state;
        for (const char *table :
             {"Voucher", "Transaction", "Details", "Tran", "Ref", "BillPieces", "VAT", "Account",
              "Items", "JobRate", "Job", "Category", "DeliveryMode", "Series"})
            state << QString::fromLatin1(table) + QLatin1Char('=') +
                         scalar(QStringLiteral("SELECT count(*) || '/' || total(rowid) FROM %1")
                                    .arg(db::quoteName(QString::fromLatin1(table))))
                             .toString();
        return state.join(QLatin1Char(' '));
    }
};

class GoneMasters : public GoneMastersShop, public ::testing::WithParamInterface<GoneCase>
{
protected:
    // The window open on a document that names the master of the kind (or on order 21);
    // returns the button that saves it.
    QPushButton *openEntry(Gone kind, const QString &window, qint64 order)
    {
        // The prefix covers all three order forms. The windows after it are told apart by full
        // name, and any name not matched ends at frmDelivery.
        if (window.startsWith(QLatin1String("frmOrderForm")))
            return enterOrder(kind, window, order);
        if (window == QLatin1String("frmQuickPayment")) {
            auto *w = openActive<frmQuickPayment>("frmQuickPayment");
            w->dtpDate->setDate(day);
            // Chosen by key, not by text: MEENA is account 2. If she were not listed, findData
            // would give -1 and the box would be left with no choice.
            w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(2));
            w->txtVchNo->setText(QStringLiteral("5"));
            w->txtPaymentAmount->setText(QStringLiteral("40"));
            return w->cmdSave;
        }
        if (window == QLatin1String("frmCombinedReceipt")) {
            auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
            w->dtpDate->setDate(day);
            w->txtReceiptNo->setFocus();
            w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(2));
            w->txtReceiptAmount->setText(QStringLiteral("30"));
            w->cmdAddItemDr->click();
            // The amount must have become a row before Save is tried, or the refusal could be
            // about an empty receipt. EXPECT is used because GoogleTest's ASSERT macros need a
            // function that returns void.
            EXPECT_EQ(w->LVDr->topLevelItemCount(), 1);
            return w->cmdSave;
        }
        if (window == QLatin1String("frmAccounts")) {
            auto *w = openActive<frmAccounts>("frmAccounts");
            // The same button begins a new customer and then adds it: this call does the first,
            // and the click the test makes on the returned button does the second.
            w->cmdAdd_Click();
            w->txtAccountName->setText(QStringLiteral("SUNIL"));
            QComboBox *box = kind == Gone::Category ? w->cboCategoryName : w->cboDeliveryModeName;
            box->setCurrentIndex(box->findText(kind == Gone::Category ? QStringLiteral("GOLD")
                                                                      : QStringLiteral("HOME")));
            // Rules out both -1, the text not found, and 0, the first entry, so the customer
            // surely names the master about to be deleted.
            EXPECT_GT(box->currentIndex(), 0);
            return w->cmdAdd;
        }
        if (window == QLatin1String("frmItems")) {
            auto *w = openActive<frmItems>("frmItems");
            w->cmdAdd_Click();
            w->txtItemName->setText(QStringLiteral("Kurta"));
            // Starch goes on the new item's rate list, which at this point exists only in the
            // window, so the job can still be deleted under it.
            w->cboJobName->setCurrentIndex(w->cboJobName->findText(QStringLiteral("Starch")));
            w->txtRate->setText(QStringLiteral("20"));
            w->cmdAddItem_Click();
            EXPECT_EQ(w->LV2->topLevelItemCount(), 1);
            return w->cmdAdd;
        }
        if (window == QLatin1String("frmDeliveryGST")) {
            auto *w = openActive<frmDeliveryGST>("frmDeliveryGST");
            w->dtpDate->setDate(day);
            w->chkSelectAll->setChecked(true);
            // The list is filled by then, so order 21 can be looked up; it must be the current row
            // before the update button is pressed, which opens the delivery panel for it.
            w->LV1->list()->setCurrentItem(listed(w->LV1->list(), 2));
            w->cmdUpdate->click();
            EXPECT_TRUE(w->fraDelivery->isVisible());
            return w->cmdDone;
        }
        auto *w = openActive<frmDelivery>("frmDelivery");
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(listed(w->LV1->list(), 2));
        w->cmdUpdate_Click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        w->dtpDate->setDate(day);
        return w->cmdDone;
    }

    // Order 21 in a list of orders, by its number in `column`.
    static QTreeWidgetItem *listed(QTreeWidget *list, int column)
    {
        // Walks the top-level rows and compares text, since the row's place depends on what else
        // is listed. A missing order is reported as a failure and returned as null, so the caller
        // goes on with no current row.
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(column) == QLatin1String("21"))
                return list->topLevelItem(r);
        ADD_FAILURE() << "order 21 is not listed";
        return nullptr;
    }

    QPushButton *enterOrder(Gone kind, const QString &window, qint64 order)
    {
        if (kind == Gone::Order) {
            // Opened again as the dispatcher hands a saved order over.
            data::ModifyMode = 1;
            // The whole voucher row is put in the global before the form is created, because the
            // form takes it up as it opens; set afterwards, the form would open for a new order.
            data::ModifyVoucher =
                db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {order});
        }
        auto *form = openActive<OrderFormWindow>(window.toLatin1().constData());
        // Cleared as soon as the form is open, so that windows opened later do not take themselves
        // for a reopened order.
        data::ModifyMode = 0;
        if (kind == Gone::Order) {
            // Shows that the form holds the saved order and not a blank one. Nothing is typed:
            // saving it unchanged is enough to meet the deleted voucher.
            EXPECT_EQ(form->voucherId(), order);
            return form->cmdNew;
        }
        // The first click begins the order; the button is returned at the end for the second
        // click, which saves it.
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        if (kind == Gone::Series)
            form->cboSeriesName->setCurrentIndex(
                form->cboSeriesName->findText(QStringLiteral("B")));
        form->txtVchNo->setText(QStringLiteral("21"));
        type(form->txtAccountName,
             kind == Gone::Customer ? QStringLiteral("MEENA") : QStringLiteral("ASHA RAO"));
        // Typing alone leaves just text in the box; Enter is what takes the name as the order's
        // customer.
        enter(form->txtAccountName);
        if (kind == Gone::DeliveryMode) {
            form->cboDeliveryModeName->setCurrentIndex(
                form->cboDeliveryModeName->findText(QStringLiteral("HOME")));
            EXPECT_EQ(form->cboDeliveryModeName->currentText(), QStringLiteral("HOME"));
        }
        // Quantity, item and jobs, as typed. An empty job list leaves the item's default job: "TR"
        // comes out as a trouser for Wash, while the Job case enters a shirt for "ST", so just one
        // doomed master is on the line.
        addGarment(form, {QStringLiteral("1"),
                          kind == Gone::Item ? QStringLiteral("TR") : QStringLiteral("SH"),
                          kind == Gone::Job ? QStringList{QStringLiteral("ST")} : QStringList{}});
        EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
        return form->cmdNew;
    }
};

// The key of the master of each kind that the walk deletes.
qint64 goneKey(Gone kind, qint64 order)
{
    // Category and delivery mode have a single row, key 1. The default covers customer, job, item
    // and series, where key 2 is deleted so that key 1 remains for the order addNew saves and for
    // the rest of the entry.
    switch (kind) {
    case Gone::Category:
    case Gone::DeliveryMode:
        return 1;
    case Gone::Order:
        return order;
    default:
        return 2;
    }
}

} // namespace

// Another counter's masters and order forms, as a program of its own: "delete <kind> <key>"
// runs the delete of that kind and says how it went.
TEST(GoneMastersCounter, Run)
{
    // In an ordinary run of the suite no company is handed over and the test skips itself; it
    // works only when started by a test that passes the company in its environment.
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the GoneMasters walk";
    // One command is answered by one "result" line, which keeps the sender's waits in step. An
    // empty line ends the loop.
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        test::SelfProcess::say(QStringLiteral("result"), deleteGone(Gone(words.value(1).toInt()),
                                                                    words.value(2).toLongLong()));
    }
    data::CloseAllDatabases();
}

TEST_P(GoneMasters, TheSaveIsRefusedNamingWhatIsGone)
{
    const GoneCase c = GetParam();
    const QString window = QString::fromLatin1(c.window);
    // Started before the window opens, so the other process already has the company open when the
    // master is deleted. Left empty for a delete made here.
    std::optional<test::SelfProcess> counter;
    if (c.where == Where::Elsewhere)
        counter.emplace(QStringLiteral("GoneMastersCounter.Run"),
                        test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    // Order 21, which the windows of orders open.
    const qint64 order =
        c.kind == Gone::Order ? saveOrderUsing(std::nullopt, QStringLiteral("21")) : 0;
    // The window must be filled before the delete: opened afterwards, its lists would no longer
    // offer the master and there would be nothing to refuse.
    QPushButton *save = openEntry(c.kind, window, order);
    ASSERT_NE(save, nullptr);

    const qint64 gone = goneKey(c.kind, order);
    if (counter) {
        counter->send(QStringLiteral("delete %1 %2").arg(int(c.kind)).arg(gone));
        EXPECT_EQ(counter->waitFor(QStringLiteral("result")), QStringLiteral("deleted"));
    } else {
        EXPECT_EQ(deleteGone(c.kind, gone), QStringLiteral("deleted"));
    }
    const qint64 added = addNew(c.kind);
    // The deleted row had the highest key of its table, and SQLite may hand such a key out again.
    // If the new customer got key 2 after MEENA, the open window would quietly save on RAVI, so a
    // higher key is required.
    EXPECT_GT(added, gone);
    // Taken after the delete and the addition, so any difference later comes from the save alone.
    const QString before = fileState();

    test::DialogScript dialogs;
    dialogs.defaultAnswer = ui::Answer::No;
    QTest::mouseClick(save, Qt::LeftButton);
    // Compares the whole list: one box with exactly these words. A second box, or a success
    // message after the refusal, fails it too.
    EXPECT_EQ(dialogs.texts(), QStringList{goneText(c.kind)});
    EXPECT_EQ(fileState(), before);
    if (counter) {
        EXPECT_TRUE(counter->finish());
    }
}

INSTANTIATE_TEST_SUITE_P(Walk, GoneMasters, ::testing::ValuesIn(goneCases()),
                         [](const ::testing::TestParamInfo<GoneCase> &info) {
                             // Builds names such as Job_frmItems_Here. They must be unique, which
                             // holds because each kind and window pair is listed once for each
                             // place.
                             return std::string(goneName(info.param.kind)) + "_" +
                                    info.param.window + "_" +
                                    (info.param.where == Where::Here ? "Here" : "Elsewhere");
                         });

using MastersInUse = GoneMastersShop;

// Each master asked free by its window, then used by an order or a customer saved at a
// counter: its delete, here and at the other counter, finds the use inside its own transaction
// and deletes nothing.
TEST_F(MastersInUse, AreRefusedByTheCheckInsideTheDelete)
{
    // One process serves all the cases, so its connection was opened before any of the documents
    // below were saved and must see them as they come.
    test::SelfProcess counter(QStringLiteral("GoneMastersCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    // Order is absent since no other document is saved on one here. The table and key columns
    // serve the last check, that the row is still stored.
    const struct
    {
        Gone kind;
        const char *table;
        const char *key;
        const char *refused;
    } cases[] = {
        {Gone::Customer, "Account", "AccountID",
         "This master has been used in transaction and can not be deleted"},
        {Gone::Job, "Job", "JobID", "This Job has been used in entries and can not be deleted"},
        {Gone::Item, "Items", "ItemID",
         "This master has been used in transaction and can not be deleted"},
        {Gone::Category, "Category", "CategoryID",
         "This Category has been used in Customers and can not be deleted"},
        {Gone::DeliveryMode, "DeliveryMode", "DeliveryModeID",
         "This DeliveryMode has been used in Transaction and can not be deleted"},
        {Gone::Series, "Series", "SeriesID",
         "This Series has been used in Transaction and can not be deleted"},
    };
    // Raised before each use, so the five orders are numbered 31 to 35; the Category case saves a
    // customer and takes no number.
    int number = 30;
    // The cases share one company and their documents pile up. Each document names just its own
    // doomed master and otherwise key 1 of series, customer, item and job, so a later master is
    // still free when its turn comes.
    for (const auto &c : cases) {
        SCOPED_TRACE(goneName(c.kind));
        const qint64 key = goneKey(c.kind, 0);
        // What the master's window asks before its question: free.
        switch (c.kind) {
        // Two manners of answer are met here: the account, item and series checks throw when the
        // master is in use, while the job and lookup ones return the message, empty when free.
        case Gone::Customer:
            EXPECT_NO_THROW(masters::checkAccountMayBeDeleted(key));
            break;
        case Gone::Job:
            EXPECT_EQ(masters::jobUseMessage(key), QString());
            break;
        case Gone::Item:
            EXPECT_NO_THROW(masters::checkItemMayBeDeleted(key));
            break;
        case Gone::Category:
            EXPECT_EQ(masters::lookupUseMessage(masters::categoryDefinition(), key), QString());
            break;
        case Gone::DeliveryMode:
            EXPECT_EQ(masters::lookupUseMessage(masters::deliveryModeDefinition(), key), QString());
            break;
        default:
            EXPECT_NO_THROW(admin::checkSeriesMayBeDeleted(key));
            break;
        }
        // Then a counter saves a document on it.
        if (c.kind == Gone::Category) {
            // An order record built here carries no category, so the use has to come from a
            // customer.
            masters::AccountRecord a;
            a.accountName = QStringLiteral("SUNIL");
            a.categoryId = 1;
            a.categoryName = QStringLiteral("GOLD");
            masters::addAccount(test::FullRights, a);
        } else {
            saveOrderUsing(c.kind, QString::number(++number));
        }
        // Refused here first, which leaves the row in place for the other counter to try the same
        // key and get the same words.
        EXPECT_EQ(deleteGone(c.kind, key), QString::fromLatin1(c.refused));
        counter.send(QStringLiteral("delete %1 %2").arg(int(c.kind)).arg(key));
        EXPECT_EQ(counter.waitFor(QStringLiteral("result")), QString::fromLatin1(c.refused));
        EXPECT_EQ(count(QString::fromLatin1(c.table),
                        QString::fromLatin1(c.key) + QStringLiteral(" = ?"), {key}),
                  1);
    }
    EXPECT_TRUE(counter.finish());
}
