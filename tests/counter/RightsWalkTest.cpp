// The rights of a position, as every store that writes, deletes or prints asks them inside its
// own work, and as the counter's windows show their buttons. Each entry and action of the
// rights table is denied in turn: before the work is asked for, and by another program after
// the window read its rights. Nothing is stored, deleted or printed, and the words say why.
#include "CounterFixture.h"

#include "admin/OptionsChecks.h"
#include "admin/Positions.h"
#include "admin/Users.h"
#include "admin/frmOptions.h"
#include "admin/frmPosition.h"
#include "admin/frmUsers.h"
#include "companies/CompanyCreation.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryStore.h"
#include "masters/AccountStore.h"
#include "masters/ItemStore.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsTemplates.h"
#include "movement/PieceTransfer.h"
#include "movement/WholeLineDelivery.h"
#include "movement/Windows.h"
#include "movement/frmDelivery.h"
#include "movement/frmStore.h"
#include "orders/OrderLookups.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"
#include "platform/core/Settings.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "receipts/ReceiptPrint.h"
#include "receipts/frmCombinedReceipt.h"
#include "support/SelfProcess.h"

#include <functional>
#include <vector>

using data::Money;

namespace {

// A button of a window of the kind W.
using WindowButton = std::function<QPushButton *(QWidget *)>;
template <class W> WindowButton buttonOf(QPushButton *W::*button)
{
    return [button](QWidget *window) {
        auto *w = qobject_cast<W *>(window);
        return w ? w->*button : nullptr;
    };
}

const QString RightsClerk = QStringLiteral("Clerk");

// The last row of the list showing `text` in one of its columns, or none.
QTreeWidgetItem *rowShowing(QTreeWidget *list, const QString &text)
{
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int c = 0; c < list->columnCount(); ++c)
            if (list->topLevelItem(i)->text(c) == text)
                row = list->topLevelItem(i);
    return row;
}

// One row of the rights table: the position (RightsClerk unless named) denied `action` of `entry`,
// every other action of it granted.
void denyRightOn(db::Database &database, const QString &entry, const QString &action,
                 const QString &position = RightsClerk)
{
    database.execute(QStringLiteral("DELETE FROM UserProfile WHERE Position = ?"), {position});
    db::Params values{position, entry};
    for (const char *a : {"Add", "Modify", "Delete", "View", "Print"})
        values << (action == QLatin1String(a) ? QStringLiteral("N") : QStringLiteral("Y"));
    database.execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, [Add], Modify, "
                                    "[Delete], View, Print) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     values);
}

// Every row of every table but the rights, as text: what a refused action must leave as it was.
QString rowsOfEveryTable(db::Database &database)
{
    QString all;
    const db::Recordset tables = database.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                       "('UserProfile', 'FileToken') AND name NOT LIKE 'sqlite%' ORDER BY name"));
    for (int t = 0; t < tables.recordCount(); ++t) {
        const QString table = tables.at(t, QStringLiteral("name")).toString();
        // Some tables have no rowid: their rows are compared in the order of their text.
        const db::Recordset rows =
            database.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)));
        QStringList texts;
        for (int r = 0; r < rows.recordCount(); ++r) {
            QString text;
            for (const QVariant &v : rows.row(r))
                text += v.toString() + QLatin1Char('|');
            texts << text;
        }
        texts.sort();
        all += table + QLatin1Char('\n') + texts.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return all;
}

// How the right is taken away: here before the work is asked for, or by another program after
// this one read the right as allowed (as a window does when it opens).
enum class RightsDenial { Before, ByAnotherProgram };

// One store's action in the stores' walk: the right it asks, the words of its refusal, and the
// store called with the position handed to it.
struct RightsStoreStep
{
    const char *entry, *action, *store;
    QString words;
    std::function<void(const QString &position)> run;
};

// What the super user at the other counter does to the clerk signed in here while he works.
enum class ClerkChange { UserDeleted, PositionDeleted, Moved };

// The clerk signed in on a position, the step's right denied to it or not, and changed under him.
struct ClerkStanding
{
    const char *what;
    QString signedInOn;
    ClerkChange change;
    QString movedTo = QString();
    bool deniedBefore = false; // the step's right, to the position he signed in on
    bool deniedAfter = false;  // and to the one he is moved to
};

const QString Manager = QStringLiteral("MANAGER");
const QString Clerk2 = QStringLiteral("CLERK2");
const QString SuperUser = QStringLiteral("SUPER USER");

// One window's button in the windows' walk: the document opened as `open` leaves it (typed,
// ready), the button and the words of its refusal, and what the work asks after the button.
struct RightsWindowStep
{
    const char *entry, *action, *window;
    std::function<QWidget *()> open;
    WindowButton button;
    QString words;
    std::function<void(QWidget *)> then = nullptr;
};

class RightsWalk : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        registerMovementWindows();
        signIn(RightsClerk);
        exec(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, ?)"),
             {RightsClerk});
        addShirtWashedFor150();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) "
                            "VALUES (2, 'RAVI', 'Nashik', 0, 'D')"));
        data::openCompanyList();
    }

    // What a refused action must leave as it was: the company and its print tables.
    QString everything()
    {
        return rowsOfEveryTable(db()) + rowsOfEveryTable(data::CompanyListDb());
    }

    void deny(const QString &entry, const QString &action) { denyRightOn(db(), entry, action); }

    // The other program that takes rights away while this one works.
    std::unique_ptr<test::SelfProcess> other;
    void startOther()
    {
        other = std::make_unique<test::SelfProcess>(
            QStringLiteral("RightsCounter.Run"),
            test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    }
    void denyElsewhere(const QString &entry, const QString &action)
    {
        other->send(QStringLiteral("deny\t") + entry + QLatin1Char('\t') + action);
        EXPECT_EQ(other->waitFor(QStringLiteral("denied")), entry + QLatin1Char(' ') + action);
    }
    void takeAway(RightsDenial how, const QString &entry, const QString &action)
    {
        if (how == RightsDenial::Before)
            deny(entry, action);
        else
            denyElsewhere(entry, action);
    }

    // An order of two shirts washed, stored.
    orders::OrderRecord newOrder(const QString &number)
    {
        return twoShirtsOrder(day, number, QStringLiteral("ASHA RAO"), QStringLiteral("Wash"));
    }
    qint64 storeOrder(const QString &number)
    {
        return orders::saveOrder(db(), test::FullRights, orders::discountBeforeTaxPolicy(),
                                 newOrder(number))
            .voucherId;
    }
    orders::OrderRecord storedOrder(qint64 id)
    {
        return orders::loadOrder(db(), orders::discountBeforeTaxPolicy(), id)->record;
    }
    // The stored order given a further line of shirts it did not hold.
    orders::OrderRecord storedOrderWithALineMore(qint64 id)
    {
        orders::OrderRecord r = storedOrder(id);
        orders::GarmentLine more = r.lines.first();
        more.transactionId = 0;
        r.lines << more;
        return r;
    }
    // An order of two lines of shirts, the first handed over whole.
    qint64 storeTwoLinesFirstHandedOver(const QString &number)
    {
        orders::OrderRecord r = newOrder(number);
        r.lines << r.lines.first();
        const qint64 id =
            orders::saveOrder(db(), test::FullRights, orders::discountBeforeTaxPolicy(), r)
                .voucherId;
        movement::WholeLineDeliveryStore(db()).deliver(test::FullRights, wholeLines(id, false));
        return id;
    }
    // The delivery of the order's first line shown again, its second line ticked as well.
    movement::WholeLineDelivery shownAgainWithALineMore(qint64 orderId)
    {
        movement::WholeLineDelivery d = wholeLines(orderId, true);
        d.lines << movement::WholeLineTick{firstLine(orderId, true), true, false, false};
        return d;
    }
    delivery::DeliveryInput billOf(qint64 orderId, qint64 billId = 0)
    {
        delivery::DeliveryInput in;
        in.orderId = orderId;
        in.billId = billId;
        in.details = {day,      QStringLiteral("Self"), QString(), QString(), QString(), QString(),
                      QString()};
        for (const delivery::OrderLine &l : delivery::DeliveryStore(db()).allLines(orderId))
            in.lines << delivery::LineDelivery{l.transactionId, QStringLiteral("2")};
        return in;
    }
    // The order's first or last garment line.
    qint64 firstLine(qint64 orderId, bool last = false)
    {
        return scalar(QStringLiteral("SELECT %1(TransactionID) FROM [Transaction] WHERE "
                                     "VoucherID = ?")
                          .arg(last ? QStringLiteral("max") : QStringLiteral("min")),
                      {orderId})
            .toLongLong();
    }
    receipts::QuickReceipt quickReceipt(qint64 voucherId = 0)
    {
        receipts::QuickReceipt r;
        r.voucherId = voucherId;
        r.date = day;
        r.accountId = 2;
        r.accountText = QStringLiteral("RAVI : Nashik");
        r.amount = Money(40);
        return r;
    }
    receipts::CombinedReceipt combinedReceipt(qint64 voucherId = 0)
    {
        receipts::CombinedReceipt r;
        r.voucherId = voucherId;
        r.date = day;
        r.lines = {{QString(), 2, QStringLiteral("RAVI"), Money(30), QString()}};
        // A stored voucher's line numbered as it shows again (its number drawn at its save).
        if (voucherId != 0)
            r.lines.first().receiptNo =
                receipts::loadCombinedReceipt(db(), voucherId).lines.first().receiptNo;
        return r;
    }
    // The stored combined receipt given a line of 25.00 for another customer.
    receipts::CombinedReceipt combinedReceiptWithALineMore(qint64 voucherId)
    {
        receipts::CombinedReceipt r = combinedReceipt(voucherId);
        r.lines << receipts::CombinedLine{QString(), 1, QStringLiteral("ASHA RAO"), Money(25),
                                          QString()};
        return r;
    }
    companies::CompanyFields companyInfo()
    {
        companies::CompanyFields f;
        f.CompanyName = QStringLiteral("Sparkle");
        const companies::YearBounds year = companies::financialYearHolding(day);
        f.StartDate = year.start;
        f.EndDate = year.end;
        return f;
    }
    // Each step with its right denied before the document is shown, then by another program
    // after: its button's work is refused in the right's words (denied before, the button is
    // not there to press at all where `hiddenWhenDeniedBefore`), nothing stored, deleted or
    // printed.
    void walkTheWindows(const std::vector<RightsWindowStep> &walk, bool hiddenWhenDeniedBefore)
    {
        startOther();
        for (const RightsDenial how : {RightsDenial::Before, RightsDenial::ByAnotherProgram})
            for (const RightsWindowStep &step : walk) {
                const std::string what =
                    step.window + std::string(how == RightsDenial::Before ? ", denied before"
                                                                          : ", denied elsewhere");
                exec(QStringLiteral("DELETE FROM UserProfile"));
                data::ModifyMode = 0;
                if (how == RightsDenial::Before)
                    deny(QLatin1String(step.entry), QLatin1String(step.action));
                QWidget *w = nullptr;
                {
                    test::DialogScript opening;
                    opening.defaultAnswer = ui::Answer::No;
                    w = step.open();
                    ASSERT_NE(w, nullptr) << what;
                }
                QPushButton *button = step.button(w);
                ASSERT_NE(button, nullptr) << what;
                const QString before = everything();
                if (how == RightsDenial::Before && hiddenWhenDeniedBefore) {
                    // Denied before the document was shown: its button is not there to press.
                    EXPECT_FALSE(button->isVisibleTo(w)) << what;
                } else {
                    ASSERT_TRUE(button->isVisibleTo(w)) << what;
                    if (how == RightsDenial::ByAnotherProgram)
                        denyElsewhere(QLatin1String(step.entry), QLatin1String(step.action));
                    test::DialogScript dialogs;
                    dialogs.defaultAnswer = ui::Answer::Yes; // "Are you sure ...?"
                    button->click();
                    if (step.then)
                        step.then(w);
                    EXPECT_TRUE(dialogs.texts().contains(step.words))
                        << what << ": "
                        << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
                    for (const QString &text : dialogs.texts())
                        EXPECT_FALSE(text.contains(QStringLiteral("Saved")) ||
                                     text.contains(QStringLiteral("Deleted")) ||
                                     text.contains(QStringLiteral("Successfully")))
                            << what << ": " << text.toStdString();
                }
                EXPECT_EQ(everything(), before) << what;
                closeWindows();
                settle();
            }
        EXPECT_TRUE(other->finish());
    }

    // The documents every store step works on, stored with every right.
    struct
    {
        qint64 order = 0, billed = 0, bill = 0, handed = 0, receipt = 0, combined = 0,
               handedInPart = 0, user = 0;
        masters::ItemRecord coat;
        masters::AccountRecord asha;
    } docs;
    // Every store that writes, deletes or prints, with every action the rights table gives it,
    // and the documents it works on stored: each step run with the position handed to it.
    std::vector<RightsStoreStep> storeEveryDocument()
    {
        docs.order = storeOrder(QStringLiteral("1"));
        docs.billed = storeOrder(QStringLiteral("2"));
        docs.bill = delivery::DeliveryStore(db()).save(test::FullRights, billOf(docs.billed));
        docs.handed = storeOrder(QStringLiteral("3"));
        movement::WholeLineDeliveryStore(db()).deliver(test::FullRights,
                                                       wholeLines(docs.handed, false));
        docs.receipt = receipts::saveQuickReceipt(db(), test::FullRights, quickReceipt());
        docs.combined = receipts::saveCombinedReceipt(db(), test::FullRights, combinedReceipt());
        docs.handedInPart = storeTwoLinesFirstHandedOver(QStringLiteral("4"));
        docs.user = admin::addUser(test::FullRights, QStringLiteral("ravi"), RightsClerk,
                                   QStringLiteral("pw"));
        docs.coat = {0, QStringLiteral("Coat"), QStringLiteral("CO"), 1};
        docs.coat.itemId = masters::addItem(test::FullRights, docs.coat, {});
        docs.asha = *masters::loadAccount(1);
        // A customer with nothing booked, whom a delete allowed takes.
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) "
                            "VALUES (3, 'GEETA', 'Pune', 0, 'D')"));

        const QString add = QStringLiteral("You are not allowed to add %1.");
        const QString modify = QStringLiteral("You are not allowed to modify %1.");
        const QString remove = QStringLiteral("You are not allowed to delete %1.");
        const QString print = QStringLiteral("You are not allowed to print %1.");
        const QString noRights = QStringLiteral("No Rights");
        const QString moving =
            QStringLiteral("You are not allowed to move garments between the shop and the store.");
        const QString receipts = QStringLiteral("receipts");
        const QString delivering = QStringLiteral("You are not allowed to deliver orders.");
        return {
            {"Purchase", "Add", "a new order", noRights,
             [this](const QString &p) {
                 orders::saveOrder(db(), p, orders::discountBeforeTaxPolicy(), newOrder("9"));
             }},
            {"Purchase", "Modify", "an order saved again", noRights,
             [this](const QString &p) {
                 orders::saveOrder(db(), p, orders::discountBeforeTaxPolicy(),
                                   storedOrder(docs.order));
             }},
            {"Purchase", "Add", "an order saved again with a line more", noRights,
             [this](const QString &p) {
                 orders::saveOrder(db(), p, orders::discountBeforeTaxPolicy(),
                                   storedOrderWithALineMore(docs.order));
             }},
            {"Purchase", "Delete", "an order deleted", noRights,
             [this](const QString &p) { orders::deleteOrder(db(), p, docs.order); }},
            {"Sales", "Add", "a new bill", noRights,
             [this](const QString &p) {
                 delivery::DeliveryStore(db()).save(p, billOf(docs.order));
             }},
            {"Inventory Reports", "View", "a new bill", delivering,
             [this](const QString &p) {
                 delivery::DeliveryStore(db()).save(p, billOf(docs.order));
             }},
            {"Sales", "Modify", "a bill saved again", noRights,
             [this](const QString &p) {
                 delivery::DeliveryInput in = billOf(docs.billed, docs.bill);
                 in.details.remarks = QStringLiteral("ironed"); // a change to store
                 delivery::DeliveryStore(db()).save(p, in);
             }},
            {"Sales", "Delete", "a bill undone", noRights,
             [this](const QString &p) { delivery::DeliveryStore(db()).undoBill(p, docs.bill); }},
            {"Sales", "Delete", "an order's bills undone", noRights,
             [this](const QString &p) { delivery::DeliveryStore(db()).undo(p, docs.billed); }},
            {"Sales", "Add", "lines handed over", noRights,
             [this](const QString &p) {
                 movement::WholeLineDeliveryStore(db()).deliver(p, wholeLines(docs.order, false));
             }},
            {"Inventory Reports", "View", "lines handed over", delivering,
             [this](const QString &p) {
                 movement::WholeLineDeliveryStore(db()).deliver(p, wholeLines(docs.order, false));
             }},
            {"Sales", "Add", "a delivery shown again handing over a line more", noRights,
             [this](const QString &p) {
                 movement::WholeLineDeliveryStore(db()).deliver(
                     p, shownAgainWithALineMore(docs.handedInPart));
             }},
            {"Inventory Reports", "View", "a delivery shown again handing over a line more",
             delivering,
             [this](const QString &p) {
                 movement::WholeLineDeliveryStore(db()).deliver(
                     p, shownAgainWithALineMore(docs.handedInPart));
             }},
            {"Sales", "Modify", "lines handed over again", noRights,
             [this](const QString &p) {
                 movement::WholeLineDeliveryStore(db()).deliver(p, wholeLines(docs.handed, true));
             }},
            {"Sales", "Delete", "lines handed over undone", noRights,
             [this](const QString &p) {
                 movement::WholeLineDeliveryStore(db()).undo(p, docs.handed,
                                                             {firstLine(docs.handed)});
             }},
            {"Sales", "Print", "a delivery receipt staged", noRights,
             [this](const QString &p) {
                 movement::fillDeliveryReceiptPrint(db(), data::CompanyListDb(), p, docs.receipt);
             }},
            {"Account Vouchers", "Add", "a new quick receipt", add.arg(receipts),
             [this](const QString &p) { receipts::saveQuickReceipt(db(), p, quickReceipt()); }},
            {"Account Vouchers", "Modify", "a quick receipt saved again", modify.arg(receipts),
             [this](const QString &p) {
                 receipts::saveQuickReceipt(db(), p, quickReceipt(docs.receipt));
             }},
            {"Account Vouchers", "Delete", "a quick receipt deleted", remove.arg(receipts),
             [this](const QString &p) { receipts::deleteReceipts(db(), p, {docs.receipt}); }},
            {"Account Vouchers", "Print", "receipts staged", print.arg(receipts),
             [this](const QString &p) {
                 receipts::fillReceiptPrintTable(db(), data::CompanyListDb(), p, {docs.receipt},
                                                 day, [](const QString &) { return QString(); });
             }},
            {"Account Vouchers", "Add", "a new combined receipt", add.arg(receipts),
             [this](const QString &p) {
                 receipts::saveCombinedReceipt(db(), p, combinedReceipt());
             }},
            {"Account Vouchers", "Modify", "a combined receipt saved again", modify.arg(receipts),
             [this](const QString &p) {
                 receipts::saveCombinedReceipt(db(), p, combinedReceipt(docs.combined));
             }},
            {"Account Vouchers", "Add", "a combined receipt saved again with a line more",
             add.arg(receipts),
             [this](const QString &p) {
                 receipts::saveCombinedReceipt(db(), p,
                                               combinedReceiptWithALineMore(docs.combined));
             }},
            {"Account Vouchers", "Delete", "a combined receipt deleted", remove.arg(receipts),
             [this](const QString &p) { receipts::deleteCombinedReceipt(db(), p, docs.combined); }},
            {"Inventory Reports", "View", "pieces sent to the store", moving,
             [this](const QString &p) {
                 movement::PieceTransferStore(db(), movement::Direction::ToStore)
                     .move(p, {{docs.order, firstLine(docs.order), Money(1)}});
             }},
            {"Customer", "Add", "a customer added", add.arg(QStringLiteral("customers")),
             [this](const QString &p) {
                 masters::AccountRecord a;
                 a.accountName = QStringLiteral("MEERA");
                 masters::addAccount(p, a);
             }},
            {"Customer", "Modify", "a customer changed", modify.arg(QStringLiteral("customers")),
             [this](const QString &p) { masters::updateAccount(p, docs.asha); }},
            {"Customer", "Delete", "a customer deleted", remove.arg(QStringLiteral("customers")),
             [this](const QString &p) { masters::deleteAccount(p, 3); }},
            {"Customer", "Add", "a customer added at the counter",
             add.arg(QStringLiteral("customers")),
             [this](const QString &p) {
                 orders::createQuickCustomer(db(), p, QStringLiteral("MEERA"),
                                             QStringLiteral("98765"));
             }},
            {"Customer", "Modify", "a mobile changed at the counter",
             modify.arg(QStringLiteral("customers")),
             [this](const QString &p) {
                 orders::updateCustomerMobile(db(), p, 2, QStringLiteral("98765"));
             }},
            {"Items", "Add", "an item added", add.arg(QStringLiteral("items")),
             [this](const QString &p) {
                 masters::addItem(p, {0, QStringLiteral("Saree"), QStringLiteral("SA"), 1}, {});
             }},
            {"Items", "Modify", "an item changed", modify.arg(QStringLiteral("items")),
             [this](const QString &p) { masters::updateItem(p, docs.coat, {}); }},
            {"Items", "Delete", "an item deleted", remove.arg(QStringLiteral("items")),
             [this](const QString &p) { masters::deleteItem(p, docs.coat.itemId); }},
            {"User", "Add", "a user added", noRights,
             [this](const QString &p) {
                 admin::addUser(p, QStringLiteral("meera"), RightsClerk, QStringLiteral("pw"));
             }},
            {"User", "Modify", "a user changed", noRights,
             [this](const QString &p) {
                 admin::updateUser(p, docs.user, QStringLiteral("ravi"), QStringLiteral("ravi"),
                                   RightsClerk, QStringLiteral("new"));
             }},
            {"User", "Delete", "a user deleted", noRights,
             [this](const QString &p) { admin::deleteUser(p, docs.user); }},
            {"Options", "View", "the options stored", noRights,
             [this](const QString &p) {
                 admin::storeOptions(db(), p, data::loadShopOptions(db()));
             }},
            {"My Info", "View", "Company Info saved",
             QStringLiteral("You are not allowed to change Company Info."),
             [this](const QString &p) { companies::saveCompanyInfo(db(), p, companyInfo()); }},
        };
    }

    // Every store step, for each standing: the clerk signed in, the step's right set as the
    // standing says, changed by the other program, then the store called with his position as he
    // signed in. Refused in the words of his user or position gone, or of the right where the
    // position he holds now denies it, nothing written; otherwise stored (and taken back after,
    // for the next step).
    void walkTheStoresAs(const std::vector<ClerkStanding> &standings)
    {
        const std::vector<RightsStoreStep> walk = storeEveryDocument();
        startOther();
        for (const ClerkStanding &c : standings)
            for (const RightsStoreStep &step : walk) {
                const std::string what = step.store + std::string(", ") + c.what;
                standAs(c, QLatin1String(step.entry), QLatin1String(step.action));
                changeElsewhere(c);
                QString refusal = refusalOf(c, step.words);
                // A clerk not on SUPER USER changes only the users of the position he holds now
                // (the user changed here is stored on the clerks' position).
                if (refusal.isEmpty() && c.change == ClerkChange::Moved &&
                    QLatin1String(step.entry) == QLatin1String("User") &&
                    QLatin1String(step.action) != QLatin1String("Add") && c.movedTo != SuperUser &&
                    c.movedTo != RightsClerk)
                    refusal = QStringLiteral("No Rights");
                const QString before = everything();
                db::Transaction takenBack(db());
                try {
                    step.run(data::CurrentUserPosition);
                    EXPECT_TRUE(refusal.isEmpty()) << what << ": stored";
                } catch (const platform::Refusal &r) {
                    EXPECT_EQ(r.text, refusal) << what;
                } catch (const std::exception &e) {
                    ADD_FAILURE() << what << ": " << e.what();
                }
                if (!refusal.isEmpty()) {
                    EXPECT_EQ(everything(), before) << what;
                }
                takenBack.rollback();
            }
        EXPECT_TRUE(other->finish());
    }

    // --- the clerk signed in as the sign-in leaves him -------------------------------------
    static constexpr qint64 ClerkUserId = 20;
    const QString ClerkName = QStringLiteral("COUNTER2");
    // COUNTER2 signed in on `position`: his row stored on it, by his id; the positions MANAGER and
    // CLERK2 there, without rights rows; the super user beside him, so that he is not the last.
    void signInStored(const QString &position)
    {
        exec(QStringLiteral("DELETE FROM Users WHERE UserID IN (10, ?)"), {ClerkUserId});
        exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition) "
                            "VALUES (10, 'ADMIN', 'ADMIN', 'SUPER USER'), (?, ?, ?, ?)"),
             {ClerkUserId, ClerkName, ClerkName, position});
        exec(QStringLiteral("DELETE FROM Position WHERE PositionName IN (?, ?)"),
             {Manager, Clerk2});
        exec(
            QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (2, ?), (3, ?)"),
            {Manager, Clerk2});
        exec(QStringLiteral("DELETE FROM UserProfile"));
        data::CurrentUserID = ClerkUserId;
        data::CurrentUserPosition = position;
        data::CurrentUserName = ClerkName;
    }
    // The clerk signed in as `c` has him, the right of `entry` and `action` denied as it says.
    void standAs(const ClerkStanding &c, const QString &entry, const QString &action)
    {
        signInStored(c.signedInOn);
        if (c.deniedBefore)
            denyRightOn(db(), entry, action, c.signedInOn);
        if (c.deniedAfter)
            denyRightOn(db(), entry, action, c.movedTo);
    }
    // The other program changes him as `c` says.
    void changeElsewhere(const ClerkStanding &c)
    {
        const QString id = QString::number(ClerkUserId);
        switch (c.change) {
        case ClerkChange::UserDeleted:
            other->send(QStringLiteral("delete-user\t") + id);
            break;
        case ClerkChange::PositionDeleted:
            other->send(QStringLiteral("delete-position\t") + id);
            break;
        case ClerkChange::Moved:
            other->send(QStringLiteral("move\t") + id + QLatin1Char('\t') + c.movedTo);
            break;
        }
        EXPECT_FALSE(other->waitFor(QStringLiteral("done")).isEmpty()) << c.what;
    }
    // The words that refuse the clerk changed as `c` says a step refused in `words`, or none
    // where the position he holds now allows it.
    static QString refusalOf(const ClerkStanding &c, const QString &words)
    {
        switch (c.change) {
        case ClerkChange::UserDeleted:
            return QStringLiteral("Your user COUNTER2 no longer exists: ask the super user.");
        case ClerkChange::PositionDeleted:
            return QStringLiteral("Your position %1 no longer exists: ask the super user.")
                .arg(c.signedInOn);
        case ClerkChange::Moved:
            break;
        }
        return c.deniedAfter ? words : QString();
    }

    movement::WholeLineDelivery wholeLines(qint64 orderId, bool again)
    {
        movement::WholeLineDelivery d;
        d.orderId = orderId;
        d.details = {day,      QStringLiteral("Self"), QString(), QString(), QString(), QString(),
                     QString()};
        d.lines = {{firstLine(orderId), true, again, again}};
        return d;
    }
};

// The other program, the super user's counter: takes the clerk's rights away, deletes his user
// or his position, or moves him to another position, as it is told, and says so.
TEST(RightsCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by RightsWalk";
    db::Database &company = data::CompanyDb();
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList parts = command.split(QLatin1Char('\t'));
        const QString &verb = parts.value(0);
        if (verb == QLatin1String("try-deny")) {
            // A write that may be refused: what became of it.
            try {
                denyRightOn(data::CompanyDb(), parts.value(1), parts.value(2));
                test::SelfProcess::say(QStringLiteral("tried"), QStringLiteral("denied"));
            } catch (const db::DbError &e) {
                test::SelfProcess::say(QStringLiteral("tried"), e.description());
            }
            continue;
        }
        if (verb == QLatin1String("reopen")) {
            // The company opened anew, as the start screen opens it.
            data::releaseMovedCompany();
            data::openCompany();
            test::SelfProcess::say(QStringLiteral("reopened"));
            continue;
        }
        if (verb == QLatin1String("deny")) {
            denyRightOn(company, parts.value(1), parts.value(2));
            test::SelfProcess::say(QStringLiteral("denied"),
                                   parts.value(1) + QLatin1Char(' ') + parts.value(2));
            continue;
        }
        const qint64 userId = parts.value(1).toLongLong();
        if (verb == QLatin1String("delete-user")) {
            admin::deleteUser(admin::SuperUserPosition, userId);
        } else if (verb == QLatin1String("delete-position")) {
            // The positions store keeps a position a stored user holds: his position goes, rows
            // and rights, as a file mended by hand or an older copy of the program leaves it.
            const QString position = admin::findUser(userId)->position;
            db::Transaction t(company);
            company.execute(QStringLiteral("DELETE FROM Position WHERE PositionName = ?"),
                            {position});
            company.execute(QStringLiteral("DELETE FROM UserProfile WHERE Position = ?"),
                            {position});
            t.commit();
        } else if (verb == QLatin1String("move")) {
            const QString name = admin::findUser(userId)->name;
            admin::updateUser(admin::SuperUserPosition, userId, name, name, parts.value(2),
                              QString());
        }
        test::SelfProcess::say(QStringLiteral("done"), verb);
    }
    data::CloseAllDatabases();
}

// Every store that writes, deletes or prints, with every action the rights table gives it: the
// clerk denied it, here before or by another program after the right was read as allowed, is
// refused in the words of the right, and the company is as it was.
TEST_F(RightsWalk, EveryStoreRefusesTheActionItsRightDenies)
{
    const std::vector<RightsStoreStep> walk = storeEveryDocument();
    startOther();
    for (const RightsDenial how : {RightsDenial::Before, RightsDenial::ByAnotherProgram})
        for (const auto &step : walk) {
            const QString entry = QLatin1String(step.entry);
            const QString action = QLatin1String(step.action);
            const std::string what =
                step.store +
                std::string(how == RightsDenial::Before ? ", denied before" : ", denied elsewhere");
            exec(QStringLiteral("DELETE FROM UserProfile"));
            ASSERT_TRUE(data::isAllowed(RightsClerk, entry, action)) << what;
            const QString before = everything();
            takeAway(how, entry, action);
            try {
                step.run(RightsClerk);
                ADD_FAILURE() << what << ": stored";
            } catch (const platform::Refusal &refusal) {
                EXPECT_EQ(refusal.text, step.words) << what;
            }
            EXPECT_EQ(everything(), before) << what;
        }
    EXPECT_TRUE(other->finish());
}

// How the company file goes from under the open windows, and comes back.
enum class FileGone { FolderMoved, FileRenamed, ReplacedByAnotherCompany };

// The company file moved away with its folder, renamed, or replaced by another company's file,
// while this program and a second one have it open: every store refuses in the words that name
// the file and say nothing was saved, the second program's writes too; a window's opener says the
// same once and opens nothing at the path. Put back, the stores refuse until the company is
// opened anew, which opens it whole, as it was before it went.
TEST_F(RightsWalk, EveryStoreRefusesAndKeepsNothingOnceTheCompanyFileIsGoneFromItsPath)
{
    std::vector<RightsStoreStep> walk = storeEveryDocument();
    walk.push_back(
        {"SMS Templates", "View", "an SMS template stored", QString(), [](const QString &p) {
             messaging::saveSmsTemplate(p, 0, messaging::smsProcesses().constFirst(),
                                        QStringLiteral("Dear customer"), false);
         }});
    startOther();
    const QString file = data::companyDatabaseFile();
    const QString folder = data::DataPath;
    const QString away = folder + QStringLiteral("-away");
    const QString aside = file + QStringLiteral(".aside");
    // Another company's file, put at the path in place of this one.
    const QString otherCompany = app.folder() + QStringLiteral("/Other.mdb");
    db().copyPagesTo(otherCompany);
    db::Database::open(otherCompany, platform::Settings::companyPassword())
        ->execute(QStringLiteral("UPDATE Company SET CompanyName = 'OTHER SHOP'"));
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray otherBytes = bytesOf(otherCompany);
    ASSERT_FALSE(otherBytes.isEmpty());
    const QString words = db::FileMoved(file).description();
    EXPECT_TRUE(words.contains(QDir::toNativeSeparators(file)) &&
                words.contains(QStringLiteral("Nothing was saved.")))
        << words.toStdString();

    for (const FileGone gone :
         {FileGone::FolderMoved, FileGone::FileRenamed, FileGone::ReplacedByAnotherCompany}) {
        const std::string how = gone == FileGone::FolderMoved   ? "folder moved"
                                : gone == FileGone::FileRenamed ? "file renamed"
                                                                : "file replaced";
        // The second program writes beside this one before the file goes.
        other->send(QStringLiteral("try-deny\tCustomer\tAdd"));
        EXPECT_EQ(other->waitFor(QStringLiteral("tried")), QStringLiteral("denied")) << how;
        const QString before = everything();
        const int rightsBefore = count(QStringLiteral("UserProfile"));
        const quint64 openings = data::companyOpenings();
        switch (gone) {
        case FileGone::FolderMoved:
            ASSERT_TRUE(QDir().rename(folder, away)) << how;
            break;
        case FileGone::FileRenamed:
            ASSERT_TRUE(QFile::rename(file, aside)) << how;
            break;
        case FileGone::ReplacedByAnotherCompany:
            ASSERT_TRUE(QFile::rename(file, aside)) << how;
            ASSERT_TRUE(QFile::rename(otherCompany, file)) << how;
            break;
        }

        for (const RightsStoreStep &step : walk) {
            try {
                step.run(test::FullRights);
                ADD_FAILURE() << step.store << ", " << how << ": stored";
            } catch (const db::FileMoved &e) {
                EXPECT_EQ(e.description(), words) << step.store << ", " << how;
            } catch (const std::exception &e) {
                ADD_FAILURE() << step.store << ", " << how << ": " << e.what();
            }
        }
        other->send(QStringLiteral("try-deny\tItems\tAdd"));
        EXPECT_EQ(other->waitFor(QStringLiteral("tried")), words) << how;
        {
            test::DialogScript boxes;
            EXPECT_FALSE(data::OpenCompanyDatabase()) << how;
            ASSERT_EQ(boxes.count(), 1) << how;
            EXPECT_TRUE(boxes.lastText().contains(words)) << how;
        }
        EXPECT_EQ(data::companyOpenings(), openings) << how;

        switch (gone) {
        case FileGone::FolderMoved:
            ASSERT_TRUE(QDir().rename(away, folder)) << how;
            break;
        case FileGone::FileRenamed:
            ASSERT_TRUE(QFile::rename(aside, file)) << how;
            break;
        case FileGone::ReplacedByAnotherCompany:
            ASSERT_TRUE(QFile::rename(file, otherCompany)) << how;
            ASSERT_TRUE(QFile::rename(aside, file)) << how;
            // Nothing of either program reached the other company's file.
            EXPECT_EQ(bytesOf(otherCompany), otherBytes) << how;
            break;
        }
        // Back in place, the windows open on it still refuse until it is opened anew.
        EXPECT_THROW(walk.front().run(test::FullRights), db::FileMoved) << how;
        data::releaseMovedCompany();
        data::openCompany();
        EXPECT_EQ(data::companyOpenings(), openings + 1) << how;
        EXPECT_EQ(db().integrityCheck(), QStringLiteral("ok")) << how;
        EXPECT_EQ(everything(), before) << how;
        EXPECT_EQ(count(QStringLiteral("UserProfile")), rightsBefore) << how;
        other->send(QStringLiteral("reopen"));
        EXPECT_TRUE(other->waitFor(QStringLiteral("reopened")).isEmpty()) << how;
        exec(QStringLiteral("DELETE FROM UserProfile"));
    }
    EXPECT_TRUE(other->finish());
}

// A document opened and saved again with nothing added to it asks "Modify" alone: neither "Add"
// nor the right to deliver is asked of a bill saved again, a delivery shown again, a combined
// receipt whose line changed or an order saved again.
TEST_F(RightsWalk, ADocumentSavedAgainWithNothingAddedAsksModifyAlone)
{
    const qint64 order = storeOrder(QStringLiteral("1"));
    const qint64 billed = storeOrder(QStringLiteral("2"));
    const qint64 bill = delivery::DeliveryStore(db()).save(test::FullRights, billOf(billed));
    const qint64 handed = storeOrder(QStringLiteral("3"));
    movement::WholeLineDeliveryStore(db()).deliver(test::FullRights, wholeLines(handed, false));
    const qint64 combined =
        receipts::saveCombinedReceipt(db(), test::FullRights, combinedReceipt());

    using Store = std::function<void(const QString &position)>;
    // The delivery of order 3 shown again and saved with other remarks.
    const auto shownAgain = [&](const char *remarks) -> Store {
        return [&, remarks](const QString &p) {
            movement::WholeLineDelivery d = wholeLines(handed, true);
            d.details.remarks = QLatin1String(remarks);
            movement::WholeLineDeliveryStore(db()).deliver(p, d);
        };
    };
    const struct
    {
        const char *entry, *action, *store;
        Store run;
    } walk[] = {
        {"Inventory Reports", "View", "a bill saved again",
         [&](const QString &p) {
             delivery::DeliveryInput in = billOf(billed, bill);
             in.details.remarks = QStringLiteral("ironed");
             delivery::DeliveryStore(db()).save(p, in);
         }},
        {"Inventory Reports", "View", "a delivery shown again", shownAgain("folded")},
        {"Sales", "Add", "a delivery shown again", shownAgain("pressed")},
        {"Account Vouchers", "Add", "a combined receipt whose line changed",
         [&](const QString &p) {
             receipts::CombinedReceipt r = combinedReceipt(combined);
             r.lines.first().amount = Money(35);
             receipts::saveCombinedReceipt(db(), p, r);
         }},
        {"Purchase", "Add", "an order saved again",
         [&](const QString &p) {
             orders::OrderRecord r = storedOrder(order);
             r.narration = QStringLiteral("starch");
             orders::saveOrder(db(), p, orders::discountBeforeTaxPolicy(), r);
         }},
    };
    for (const auto &step : walk) {
        deny(QLatin1String(step.entry), QLatin1String(step.action));
        const QString before = everything();
        try {
            step.run(RightsClerk);
        } catch (const platform::Refusal &refusal) {
            ADD_FAILURE() << step.store << ": " << refusal.text.toStdString();
        }
        EXPECT_NE(everything(), before) << step.store;
    }
}

// The counter's windows with each right of their buttons denied: before the document is shown,
// the button is not there; taken away by another program while the window is open on it, the
// button's work is refused in the right's words. Nothing is stored, deleted or printed.
TEST_F(RightsWalk, EveryCounterWindowRefusesTheActionItsRightDenies)
{
    const qint64 order = storeOrder(QStringLiteral("1"));
    const qint64 billed = storeOrder(QStringLiteral("2"));
    const qint64 bill = delivery::DeliveryStore(db()).save(test::FullRights, billOf(billed));
    storeOrder(QStringLiteral("3"));
    const qint64 receipt = receipts::saveQuickReceipt(db(), test::FullRights, quickReceipt());
    receipts::saveCombinedReceipt(db(), test::FullRights, combinedReceipt());

    const auto opened = [](qint64 voucher) -> QWidget * {
        data::OpenVoucherForModify(voucher);
        QWidget *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() &&
                (qobject_cast<OrderFormWindow *>(top) || qobject_cast<frmDeliveryGST *>(top) ||
                 qobject_cast<frmQuickPayment *>(top)))
                w = top;
        return w;
    };
    // A new order typed in the window, ready to save.
    const auto typedOrder = [&]() -> QWidget * {
        auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
        if (!form->cmdNew->isVisibleTo(form))
            return form; // no order may be begun
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(QStringLiteral("7"));
        type(form->txtAccountName, QStringLiteral("ASHA RAO"));
        enter(form->txtAccountName);
        addGarment(form, {QStringLiteral("1"), QStringLiteral("SH"), {}});
        return form;
    };
    const auto typedReceipt = [&]() -> QWidget * {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        w->dtpDate->setDate(day);
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(qint64(2)));
        w->txtVchNo->setText(QStringLiteral("8"));
        w->txtPaymentAmount->setText(QStringLiteral("40"));
        return w;
    };
    const auto typedCombined = [&]() -> QWidget * {
        auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
        w->dtpDate->setDate(day);
        w->txtReceiptNo->setFocus();
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(qint64(2)));
        w->txtReceiptAmount->setText(QStringLiteral("30"));
        w->cmdAddItemDr->click();
        return w;
    };
    const auto storedCombined = [&]() -> QWidget * {
        auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
        w->cmdFirst->click();
        return w;
    };
    // A new bill of order 3 with its lines ticked, the frame opened by its button or by Enter on
    // the order in the list.
    const auto newBillFrame = [&](bool byEnter) -> QWidget * {
        auto *w = openActive<frmDeliveryGST>("frmDeliveryGST");
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        QTreeWidget *orders = w->LV1->list();
        orders->setCurrentItem(rowShowing(orders, QStringLiteral("3")));
        if (byEnter) {
            orders->setFocus();
            QTest::keyClick(orders, Qt::Key_Return);
        } else {
            w->cmdUpdate->click();
        }
        return w;
    };
    const auto newBill = [&] { return newBillFrame(false); };
    // Order 3's lines to hand over whole, the panel opened by its button or a double click.
    const auto wholeLinesPanel = [&](bool byDoubleClick) -> QWidget * {
        auto *w = openActive<frmDelivery>("frmDelivery");
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        QTreeWidget *orders = w->LV1->list();
        QTreeWidgetItem *row = rowShowing(orders, QStringLiteral("3"));
        if (!row)
            return nullptr;
        orders->setCurrentItem(row);
        if (byDoubleClick)
            emit orders->itemDoubleClicked(row, 0);
        else
            w->cmdUpdate->click();
        return w;
    };
    const auto storeWindow = [&]() -> QWidget * {
        auto *w = openActive<frmStore>("frmStore");
        QTreeWidget *orders = w->LV1->list();
        orders->setCurrentItem(rowShowing(orders, QStringLiteral("1")));
        return w;
    };
    // The quick receipt's Print opens its print frame, whose Preview prints.
    const auto previewed = [](QWidget *w) {
        qobject_cast<frmQuickPayment *>(w)->cmdPreview->click();
    };

    const QString noRights = QStringLiteral("No Rights");
    const QString delivering = QStringLiteral("You are not allowed to deliver orders.");
    walkTheWindows(
        {
            {"Purchase", "Add", "a new order's Save", typedOrder,
             buttonOf(&OrderFormWindow::cmdNew), noRights},
            {"Purchase", "Modify", "an order's Update", [&] { return opened(order); },
             buttonOf(&OrderFormWindow::cmdNew), noRights},
            {"Purchase", "Delete", "an order's Delete", [&] { return opened(order); },
             buttonOf(&OrderFormWindow::cmdDelete), noRights},
            {"Purchase", "Print", "an order's Print", [&] { return opened(order); },
             buttonOf(&OrderFormWindow::cmdPrint), noRights},
            {"Sales", "Add", "a new bill's Done", newBill, buttonOf(&frmDeliveryGST::cmdDone),
             noRights},
            {"Inventory Reports", "View", "a new bill's Done", newBill,
             buttonOf(&frmDeliveryGST::cmdDone), delivering},
            {"Inventory Reports", "View", "a new bill's Done, its frame opened by Enter",
             [&] { return newBillFrame(true); }, buttonOf(&frmDeliveryGST::cmdDone), delivering},
            {"Inventory Reports", "View", "lines handed over whole: Done",
             [&] { return wholeLinesPanel(false); }, buttonOf(&frmDelivery::cmdDone), delivering},
            {"Inventory Reports", "View", "lines handed over whole: Done, opened by a double click",
             [&] { return wholeLinesPanel(true); }, buttonOf(&frmDelivery::cmdDone), delivering},
            {"Sales", "Add", "lines handed over whole: Done, opened by a double click",
             [&] { return wholeLinesPanel(true); }, buttonOf(&frmDelivery::cmdDone), noRights},
            {"Sales", "Modify", "a bill's Done", [&] { return opened(bill); },
             buttonOf(&frmDeliveryGST::cmdDone), noRights},
            {"Sales", "Delete", "a bill's Delete", [&] { return opened(bill); },
             buttonOf(&frmDeliveryGST::cmdDelete), noRights},
            {"Sales", "Print", "a bill's Print", [&] { return opened(bill); },
             buttonOf(&frmDeliveryGST::cmdPrint), noRights},
            {"Account Vouchers", "Add", "a new quick receipt's Save", typedReceipt,
             buttonOf(&frmQuickPayment::cmdSave),
             QStringLiteral("You are not allowed to add receipts.")},
            {"Account Vouchers", "Modify", "a quick receipt's Update",
             [&] { return opened(receipt); }, buttonOf(&frmQuickPayment::cmdSave),
             QStringLiteral("You are not allowed to modify receipts.")},
            {"Account Vouchers", "Delete", "a quick receipt's Delete",
             [&] { return opened(receipt); }, buttonOf(&frmQuickPayment::cmdDelete),
             QStringLiteral("You are not allowed to delete receipts.")},
            {"Account Vouchers", "Print", "a quick receipt's Preview",
             [&] { return opened(receipt); }, buttonOf(&frmQuickPayment::cmdPrint),
             QStringLiteral("You are not allowed to print receipts."), previewed},
            {"Account Vouchers", "Add", "a new combined receipt's Save", typedCombined,
             buttonOf(&frmCombinedReceipt::cmdSave),
             QStringLiteral("You are not allowed to add receipts.")},
            {"Account Vouchers", "Modify", "a combined receipt's Update", storedCombined,
             buttonOf(&frmCombinedReceipt::cmdSave),
             QStringLiteral("You are not allowed to modify receipts.")},
            {"Account Vouchers", "Delete", "a combined receipt's Delete", storedCombined,
             buttonOf(&frmCombinedReceipt::cmdDelete),
             QStringLiteral("You are not allowed to delete receipts.")},
            {"Inventory Reports", "View", "the store window's Update", storeWindow,
             buttonOf(&frmStore::cmdUpdate),
             QStringLiteral(
                 "You are not allowed to move garments between the shop and the store.")},
        },
        true);
}

// A document opened and given what it did not hold (a garment line on an order, a receipt on a
// combined receipt, a line handed over on a delivery shown again) asks "Add" beside "Modify",
// and a line handed over the right to deliver: denied before the document was opened or by
// another program after, the Save of the window is refused in the right's words, nothing
// stored.
TEST_F(RightsWalk, AnOpenedDocumentGivenWhatItDidNotHoldAsksAdd)
{
    const qint64 order = storeOrder(QStringLiteral("1"));
    receipts::saveCombinedReceipt(db(), test::FullRights, combinedReceipt());
    const qint64 handedInPart = storeTwoLinesFirstHandedOver(QStringLiteral("4"));

    const auto openedOrder = [&]() -> QWidget * {
        data::OpenVoucherForModify(order);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<OrderFormWindow *>(top); form && form->isVisible())
                return form;
        return nullptr;
    };
    const auto openedCombined = [&]() -> QWidget * {
        auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
        w->cmdFirst->click();
        return w;
    };
    const auto openedDelivery = [&]() -> QWidget * {
        auto *w = openActive<frmDelivery>("frmDelivery");
        w->ModifyFields(handedInPart);
        return w;
    };
    const auto garmentAdded = [&](QWidget *w) {
        addGarment(qobject_cast<OrderFormWindow *>(w),
                   {QStringLiteral("1"), QStringLiteral("SH"), {}});
    };
    const auto receiptAdded = [](QWidget *w) {
        auto *c = qobject_cast<frmCombinedReceipt *>(w);
        c->txtReceiptNo->setFocus();
        c->cboAccountName->setCurrentIndex(c->cboAccountName->findData(qint64(1)));
        c->txtReceiptAmount->setText(QStringLiteral("25"));
        c->cmdAddItemDr->click();
    };
    const auto lineTicked = [](QWidget *w) {
        QTreeWidget *lines = qobject_cast<frmDelivery *>(w)->LV2;
        for (int i = 0; i < lines->topLevelItemCount(); ++i)
            lines->topLevelItem(i)->setCheckState(frmDelivery::ColItem, Qt::Checked);
    };

    // The document opened, then given what it did not hold.
    using Opening = std::function<QWidget *()>;
    using Giving = std::function<void(QWidget *)>;
    const auto given = [](Opening open, Giving give) -> Opening {
        return [open, give]() -> QWidget * {
            QWidget *w = open();
            if (w)
                give(w);
            return w;
        };
    };
    const QString noRights = QStringLiteral("No Rights");
    walkTheWindows(
        {{"Purchase", "Add", "an order given a garment: Update", given(openedOrder, garmentAdded),
          buttonOf(&OrderFormWindow::cmdNew), noRights},
         {"Account Vouchers", "Add", "a combined receipt given a line: Update",
          given(openedCombined, receiptAdded), buttonOf(&frmCombinedReceipt::cmdSave),
          QStringLiteral("You are not allowed to add receipts.")},
         {"Sales", "Add", "a delivery shown again handing over a line more: Done",
          given(openedDelivery, lineTicked), buttonOf(&frmDelivery::cmdDone), noRights},
         {"Inventory Reports", "View", "a delivery shown again handing over a line more: Done",
          given(openedDelivery, lineTicked), buttonOf(&frmDelivery::cmdDone),
          QStringLiteral("You are not allowed to deliver orders.")}},
        false);
}

// A button shows unless its right is "N", set again at every new document and every document
// opened: a clerk who may change receipts but not add them sees Save for the receipt he opened
// and not for the next new one, and the next new order follows the rights as they stand then.
TEST_F(RightsWalk, AButtonShowsUnlessItsRightIsNAtEveryNewAndOpenedDocument)
{
    const qint64 receipt = receipts::saveQuickReceipt(db(), test::FullRights, quickReceipt());
    const qint64 order = storeOrder(QStringLiteral("1"));
    deny(QStringLiteral("Account Vouchers"), QStringLiteral("Add"));
    {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        EXPECT_FALSE(w->cmdSave->isVisibleTo(w));
        EXPECT_TRUE(w->cmdDelete->isVisibleTo(w));
        w->ModifyFields(receipt);
        EXPECT_TRUE(w->cmdSave->isVisibleTo(w)); // Modify is "Y"
        test::DialogScript dialogs;
        w->txtPaymentAmount->setText(QStringLiteral("45"));
        w->cmdSave->click();
        EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_FALSE(w->cmdSave->isVisibleTo(w)); // the next receipt is a new one
        // Nor does a click that reaches it store one.
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(qint64(2)));
        w->txtVchNo->setText(QStringLiteral("9"));
        w->txtPaymentAmount->setText(QStringLiteral("40"));
        const int receiptsBefore =
            count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Receipt'"));
        w->cmdSave_Click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("You are not allowed to add receipts."));
        EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Receipt'")),
                  receiptsBefore);
        closeWindows();
    }
    // Delete and Print denied: hidden on the receipt opened, shown again once granted.
    deny(QStringLiteral("Account Vouchers"), QStringLiteral("Delete"));
    {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        w->ModifyFields(receipt);
        EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
        EXPECT_TRUE(w->cmdSave->isVisibleTo(w));
        exec(QStringLiteral("DELETE FROM UserProfile"));
        w->ModifyFields(receipt);
        EXPECT_TRUE(w->cmdDelete->isVisibleTo(w));
        closeWindows();
    }
    // The order form: an order opened with Modify "N" hides Update; the next new order shows
    // New again, and hides it once Add is "N".
    deny(QStringLiteral("Purchase"), QStringLiteral("Modify"));
    {
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::Yes; // "Do you want to Cancel Transaction?"
        data::OpenVoucherForModify(order);
        OrderFormWindow *form = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<OrderFormWindow *>(top))
                form = f;
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->cmdNew->isVisibleTo(form));
        form->cmdClose->click(); // Cancel: back to a new order
        EXPECT_TRUE(form->cmdNew->isVisibleTo(form));
        deny(QStringLiteral("Purchase"), QStringLiteral("Add"));
        form->ModifyFields(order);
        EXPECT_TRUE(form->cmdNew->isVisibleTo(form));
        form->cmdClose->click();
        EXPECT_FALSE(form->cmdNew->isVisibleTo(form));
        closeWindows();
    }
}

// The clerk signed in, his user or his position deleted by the super user at another counter
// while he works: every store refuses him in their words, and writes nothing.
TEST_F(RightsWalk, EveryStoreRefusesTheSignedInClerkWhoseUserOrPositionIsGone)
{
    walkTheStoresAs({
        {"his user deleted", Manager, ClerkChange::UserDeleted},
        {"his position deleted", Manager, ClerkChange::PositionDeleted},
    });
}

// The clerk signed in, moved by the super user at another counter while he works: every store
// acts on the rights of the position he holds now, denied or allowed, whatever the one he signed
// in on said; a user moved to SUPER USER has every right, a super user moved has his new
// position's.
TEST_F(RightsWalk, EveryStoreActsOnThePositionTheSignedInClerkWasMovedTo)
{
    walkTheStoresAs({
        {"moved to a position denying what his own allowed", Manager, ClerkChange::Moved, Clerk2,
         false, true},
        {"moved to a position allowing what his own denied", Manager, ClerkChange::Moved, Clerk2,
         true, false},
        {"moved to SUPER USER from a position denying it", Manager, ClerkChange::Moved, SuperUser,
         true, false},
        {"a super user moved to a position denying it", SuperUser, ClerkChange::Moved, Clerk2,
         false, true},
    });
}

// The counter's windows, opened by the clerk signed in and typed into: his user deleted, his
// position deleted or he moved by the other program before he saves, the save is refused in
// their words or the right's, nothing written; moved to a position that allows it, it is stored.
TEST_F(RightsWalk, TheCounterWindowsActOnTheSignedInClerkAsHeIsStoredNow)
{
    storeOrder(QStringLiteral("3"));
    storeOrder(QStringLiteral("5"));

    const auto typedOrder = [&]() -> QWidget * {
        auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(QStringLiteral("7"));
        type(form->txtAccountName, QStringLiteral("ASHA RAO"));
        enter(form->txtAccountName);
        addGarment(form, {QStringLiteral("1"), QStringLiteral("SH"), {}});
        return form;
    };
    const auto newBill = [&]() -> QWidget * {
        auto *w = openActive<frmDeliveryGST>("frmDeliveryGST");
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(rowShowing(w->LV1->list(), QStringLiteral("3")));
        w->cmdUpdate->click();
        return w->fraDelivery->isVisible() ? w : nullptr;
    };
    const auto wholeLinesPanel = [&]() -> QWidget * {
        auto *w = openActive<frmDelivery>("frmDelivery");
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(rowShowing(w->LV1->list(), QStringLiteral("5")));
        w->cmdUpdate->click();
        return w->fraDelivery->isVisible() ? w : nullptr;
    };
    const auto typedReceipt = [&]() -> QWidget * {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        w->dtpDate->setDate(day);
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(qint64(2)));
        w->txtVchNo->setText(QStringLiteral("8"));
        w->txtPaymentAmount->setText(QStringLiteral("40"));
        return w;
    };
    const auto typedUser = [&]() -> QWidget * {
        auto *w = new frmUsers;
        showActive(w);
        w->cmdAdd->click();
        w->txtUserName->setText(QStringLiteral("MEERA"));
        w->txtPassword->setText(QStringLiteral("pw"));
        w->cboPosition->setCurrentIndex(w->cboPosition->findText(RightsClerk));
        return w;
    };
    const auto options = [&]() -> QWidget * {
        auto *w = new frmOptions;
        showActive(w);
        return w;
    };
    const QString noRights = QStringLiteral("No Rights");
    const struct
    {
        const char *entry, *action, *window;
        std::function<QWidget *()> open;
        WindowButton button;
        QString words, saved;
    } walk[] = {
        {"Purchase", "Add", "a new order's Save", typedOrder, buttonOf(&OrderFormWindow::cmdNew),
         noRights, QStringLiteral("Order Form Saved")},
        {"Inventory Reports", "View", "a new bill's Done", newBill,
         buttonOf(&frmDeliveryGST::cmdDone),
         QStringLiteral("You are not allowed to deliver orders."),
         QStringLiteral("Orders Delivered Successfully")},
        {"Sales", "Add", "lines handed over whole: Done", wholeLinesPanel,
         buttonOf(&frmDelivery::cmdDone), noRights,
         QStringLiteral("Orders Delivered Successfully")},
        {"Account Vouchers", "Add", "a new quick receipt's Save", typedReceipt,
         buttonOf(&frmQuickPayment::cmdSave),
         QStringLiteral("You are not allowed to add receipts."),
         QStringLiteral("Receipt Saved Successfully")},
        {"User", "Add", "a new user's Save", typedUser, buttonOf(&frmUsers::cmdAdd), noRights,
         QStringLiteral("New user has been added.")},
        {"Options", "View", "the options' Update", options, buttonOf(&frmOptions::cmdUpdate),
         noRights, QStringLiteral("Options updated")},
    };
    // The last one allows: each window stores its document once.
    const ClerkStanding standings[] = {
        {"his user deleted", Manager, ClerkChange::UserDeleted},
        {"his position deleted", Manager, ClerkChange::PositionDeleted},
        {"moved to a position denying it", Manager, ClerkChange::Moved, Clerk2, false, true},
        {"a super user moved to a position denying it", SuperUser, ClerkChange::Moved, Clerk2,
         false, true},
        {"moved to a position allowing it", Manager, ClerkChange::Moved, Clerk2},
    };
    startOther();
    for (const ClerkStanding &c : standings)
        for (const auto &step : walk) {
            const std::string what = step.window + std::string(", ") + c.what;
            standAs(c, QLatin1String(step.entry), QLatin1String(step.action));
            data::ModifyMode = 0;
            QWidget *w = nullptr;
            {
                test::DialogScript opening;
                opening.defaultAnswer = ui::Answer::No;
                w = step.open();
                ASSERT_NE(w, nullptr) << what;
            }
            QPushButton *button = step.button(w);
            ASSERT_TRUE(button && button->isVisibleTo(w)) << what;
            changeElsewhere(c);
            const QString refusal = refusalOf(c, step.words);
            const QString before = everything();
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::No; // nothing printed
            button->click();
            const QString told = dialogs.texts().join(QStringLiteral(" / "));
            if (refusal.isEmpty()) {
                EXPECT_TRUE(told.contains(step.saved)) << what << ": " << told.toStdString();
            } else {
                EXPECT_TRUE(dialogs.texts().contains(refusal))
                    << what << ": " << told.toStdString();
                EXPECT_FALSE(told.contains(step.saved)) << what;
                EXPECT_EQ(everything(), before) << what;
            }
            closeWindows();
            settle();
        }
    EXPECT_TRUE(other->finish());
}

// The super user's own work: the positions and their rights, and giving SUPER USER or taking it
// away. A super user signed in has the work typed into the positions or users window, or is about
// to call its store; the other program moves him to CLERK2 or deletes his user: refused in "No
// Rights" or the words of his user gone, nothing written. Saved on SUPER USER again, it is stored.
TEST_F(RightsWalk, OnlyAUserStoredOnSuperUserNowChangesPositionsOrGivesSuperUser)
{
    // Fresh for each step: IRONER to update, PRESSER to delete, RAVI on CLERK2 to make a super
    // user, ASHA a super user to make a clerk, and no MEERA nor FOLDER yet.
    const auto subjects = [&] {
        exec(QStringLiteral("DELETE FROM Position WHERE PositionID > 3"));
        exec(QStringLiteral("INSERT INTO Position (PositionID, PositionName) "
                            "VALUES (4, 'IRONER'), (5, 'PRESSER')"));
        exec(QStringLiteral("DELETE FROM Users WHERE UserID NOT IN (10, ?)"), {ClerkUserId});
        exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition) "
                            "VALUES (30, 'RAVI', 'RAVI', ?), (31, 'ASHA', 'ASHA', ?)"),
             {Clerk2, SuperUser});
    };
    const auto positionsWindow = [&](const QString &opened) {
        auto *w = new frmPosition;
        showActive(w);
        if (!opened.isEmpty()) {
            w->lv1->setCurrentItem(rowShowing(w->lv1, opened));
            w->lv1_DblClick();
        }
        return w;
    };
    // The users window with a user typed or searched for, given `position`; no button when the
    // list does not offer it.
    const auto usersWindow = [&](test::DialogScript &dialogs, const QString &searched,
                                 const QString &position) -> QPushButton * {
        auto *w = new frmUsers;
        showActive(w);
        if (searched.isEmpty()) {
            w->cmdAdd->click();
            w->txtUserName->setText(QStringLiteral("MEERA"));
            w->txtPassword->setText(QStringLiteral("pw"));
        } else {
            dialogs.answerText(searched);
            w->cmdUpdate->click();
        }
        w->cboPosition->setCurrentIndex(w->cboPosition->findText(position));
        if (w->cboPosition->currentText() != position)
            return nullptr;
        return searched.isEmpty() ? w->cmdAdd : w->cmdUpdate;
    };
    using Typed = std::function<QPushButton *(test::DialogScript &)>;
    using Store = std::function<void(const QString &position)>;
    const QString stored = QStringLiteral("stored");
    const struct
    {
        const char *work;
        Typed typed;  // a window's: typed, its button returned
        Store store;  // or a store's, called with the position he signed in on
        QString done; // what it says once it is stored
    } walk[] = {
        {"the positions window: a new position's Save",
         [&](test::DialogScript &) {
             frmPosition *w = positionsWindow(QString());
             w->cmdAdd->click();
             w->txtPositionName->setText(QStringLiteral("FOLDER"));
             return w->cmdAdd;
         },
         nullptr, QStringLiteral("New Position has been Added.")},
        {"the positions window: a position's Update",
         [&](test::DialogScript &) {
             frmPosition *w = positionsWindow(QStringLiteral("IRONER"));
             w->rightBox(QStringLiteral("Sales"), QStringLiteral("Add"))->setChecked(false);
             return w->cmdUpdate;
         },
         nullptr, QStringLiteral("Position Updated")},
        {"the positions window: a position's Delete",
         [&](test::DialogScript &) {
             return positionsWindow(QStringLiteral("PRESSER"))->cmdDelete;
         },
         nullptr, QStringLiteral("Position Deleted")},
        {"the users window: a new user on SUPER USER",
         [&](test::DialogScript &d) { return usersWindow(d, QString(), SuperUser); }, nullptr,
         QStringLiteral("New user has been added.")},
        {"the users window: a clerk given SUPER USER",
         [&](test::DialogScript &d) { return usersWindow(d, QStringLiteral("RAVI"), SuperUser); },
         nullptr, QStringLiteral("User updated")},
        {"the users window: a super user given CLERK2",
         [&](test::DialogScript &d) { return usersWindow(d, QStringLiteral("ASHA"), Clerk2); },
         nullptr, QStringLiteral("User updated")},
        {"the positions store: a position added", nullptr,
         [](const QString &p) { admin::addPosition(p, QStringLiteral("FOLDER"), {}); }, stored},
        {"the positions store: a position's rights updated", nullptr,
         [](const QString &p) { admin::updatePosition(p, 4, {}); }, stored},
        {"the positions store: a position deleted", nullptr,
         [](const QString &p) { admin::deletePosition(p, 5); }, stored},
        {"the users store: a new user on SUPER USER", nullptr,
         [](const QString &p) {
             admin::addUser(p, QStringLiteral("MEERA"), SuperUser, QStringLiteral("pw"));
         },
         stored},
        {"the users store: a clerk given SUPER USER", nullptr,
         [](const QString &p) {
             admin::updateUser(p, 30, QStringLiteral("RAVI"), QStringLiteral("RAVI"), SuperUser,
                               QString());
         },
         stored},
        {"the users store: a super user given CLERK2", nullptr,
         [](const QString &p) {
             admin::updateUser(p, 31, QStringLiteral("ASHA"), QStringLiteral("ASHA"), Clerk2,
                               QString());
         },
         stored},
    };
    // The last one allows: each step stores its work once.
    const struct
    {
        ClerkStanding standing;
        QString words; // none: stored
    } standings[] = {
        {{"a super user moved to CLERK2", SuperUser, ClerkChange::Moved, Clerk2},
         QStringLiteral("No Rights")},
        {{"a super user whose user was deleted", SuperUser, ClerkChange::UserDeleted},
         QStringLiteral("Your user COUNTER2 no longer exists: ask the super user.")},
        {{"a super user saved on SUPER USER again", SuperUser, ClerkChange::Moved, SuperUser},
         QString()},
    };
    startOther();
    for (const auto &c : standings)
        for (const auto &step : walk) {
            const std::string what = step.work + std::string(", ") + c.standing.what;
            signInStored(c.standing.signedInOn);
            subjects();
            QPushButton *button = nullptr;
            if (step.typed) {
                test::DialogScript opening;
                button = step.typed(opening);
                ASSERT_TRUE(button && button->isVisible()) << what;
            }
            changeElsewhere(c.standing);
            const QString before = everything();
            QStringList told;
            if (button) {
                test::DialogScript dialogs;
                dialogs.defaultAnswer = ui::Answer::Yes; // "Are you sure ...?"
                button->click();
                told = dialogs.texts();
            } else {
                try {
                    step.store(data::CurrentUserPosition);
                    told << step.done;
                } catch (const platform::Refusal &r) {
                    told << r.text;
                }
            }
            const std::string shown = told.join(QStringLiteral(" / ")).toStdString();
            if (c.words.isEmpty()) {
                EXPECT_TRUE(told.contains(step.done)) << what << ": " << shown;
            } else {
                EXPECT_TRUE(told.contains(c.words)) << what << ": " << shown;
                EXPECT_FALSE(told.contains(step.done)) << what;
                EXPECT_EQ(everything(), before) << what;
            }
            closeWindows();
            settle();
        }
    EXPECT_TRUE(other->finish());
}

// A clerk signed in on MANAGER, which may not book orders, is refused one; moved to CLERK2 by the
// super user at another counter and MANAGER deleted, the next order form he opens offers New and
// stores his order: the rights are those of the position he holds now.
TEST_F(RightsWalk, AClerkMovedBooksWithTheRightsOfThePositionHeHoldsNow)
{
    signInStored(Manager);
    denyRightOn(db(), QStringLiteral("Purchase"), QStringLiteral("Add"), Manager);
    denyRightOn(db(), QStringLiteral("Purchase"), QStringLiteral("Print"), Clerk2);
    {
        auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
        EXPECT_FALSE(form->cmdNew->isVisibleTo(form));
        test::DialogScript dialogs;
        form->cmdNew->click(); // hidden, and refused when reached all the same
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
        closeWindows();
    }
    startOther();
    changeElsewhere({"moved", Manager, ClerkChange::Moved, Clerk2});
    admin::deletePosition(SuperUser, 2); // MANAGER, which nobody holds now
    EXPECT_GT(bookOrder(QStringLiteral("7"), QStringLiteral("ASHA RAO"),
                        {{QStringLiteral("1"), QStringLiteral("SH"), {}}}),
              0);
    // Signed in on MANAGER still: the sign-in's position is what the windows hand the stores.
    EXPECT_EQ(data::CurrentUserPosition, Manager);
    EXPECT_TRUE(data::isAllowed(Manager, QStringLiteral("Purchase"), QStringLiteral("Add")));
    EXPECT_FALSE(data::isAllowed(Manager, QStringLiteral("Purchase"), QStringLiteral("Print")));
    EXPECT_TRUE(other->finish());
}

// A new delivery, however its frame is reached (the bill window's Update, Enter on the order and
// the quick barcode; the whole-line window's Update, a double click and the quick barcode; the
// order form's "Delivery" button; either window opened on the order), is refused before its frame
// opens: without the right to deliver, in its words; for a clerk whose user is gone, in those.
TEST_F(RightsWalk, ANewDeliveryIsRefusedBeforeItsFrameOpensOnEveryPath)
{
    const qint64 order = storeOrder(QStringLiteral("3"));
    exec(QStringLiteral("UPDATE Options SET ON7 = 1")); // the quick barcode delivery
    // The delivery window's list showing order 3, the order chosen; or order 3 typed into its
    // search as a scanner types it, the list showing it alone.
    const auto listed = [&]<class W>(const char *name) -> QWidget * {
        auto *w = openActive<W>(name);
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(rowShowing(w->LV1->list(), QStringLiteral("3")));
        return w;
    };
    const auto scanned = [&]<class W>(const char *name) -> QWidget * {
        auto *w = openActive<W>(name);
        w->cboSearch->setCurrentIndex(w->cboSearch->findText(QStringLiteral("Order No.")));
        type(w->txtSearch, QStringLiteral("3"));
        EXPECT_EQ(w->LV1->rowCount(), 1);
        return w;
    };
    const auto orderForm = [&]() -> QWidget * {
        data::OpenVoucherForModify(order);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<OrderFormWindow *>(top))
                return form;
        return nullptr;
    };
    using Open = std::function<QWidget *()>;
    using Reach = std::function<void(QWidget *)>;
    const auto updateClicked = [](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("cmdUpdate"))->click();
    };
    const auto scannedEnter = [&](QWidget *w) {
        enter(w->findChild<QLineEdit *>(QStringLiteral("txtSearch")));
    };
    const struct
    {
        const char *path;
        Open open; // the window the clerk works in
        Reach reach;
    } paths[] = {
        {"the bill window's Update",
         [&] { return listed.operator()<frmDeliveryGST>("frmDeliveryGST"); }, updateClicked},
        {"the bill window's Enter on the order",
         [&] { return listed.operator()<frmDeliveryGST>("frmDeliveryGST"); },
         [](QWidget *w) {
             QTreeWidget *orders = qobject_cast<frmDeliveryGST *>(w)->LV1->list();
             orders->setFocus();
             QTest::keyClick(orders, Qt::Key_Return);
         }},
        {"the bill window's quick barcode",
         [&] { return scanned.operator()<frmDeliveryGST>("frmDeliveryGST"); }, scannedEnter},
        {"the whole-line window's Update",
         [&] { return listed.operator()<frmDelivery>("frmDelivery"); }, updateClicked},
        {"the whole-line window's double click",
         [&] { return listed.operator()<frmDelivery>("frmDelivery"); },
         [](QWidget *w) {
             QTreeWidget *orders = qobject_cast<frmDelivery *>(w)->LV1->list();
             emit orders->itemDoubleClicked(orders->currentItem(), 0);
         }},
        {"the whole-line window's quick barcode",
         [&] { return scanned.operator()<frmDelivery>("frmDelivery"); }, scannedEnter},
        {"the order form's Delivery button", orderForm,
         [](QWidget *w) { qobject_cast<OrderFormWindow *>(w)->cmdEditDelivery->click(); }},
        {"the bill window opened on the order",
         [&]() -> QWidget * { return openActive<frmDeliveryGST>("frmDeliveryGST"); },
         [&](QWidget *w) { EXPECT_FALSE(qobject_cast<frmDeliveryGST *>(w)->ModifyFields(order)); }},
        {"the whole-line window opened on the order",
         [&]() -> QWidget * { return openActive<frmDelivery>("frmDelivery"); },
         [&](QWidget *w) { EXPECT_FALSE(qobject_cast<frmDelivery *>(w)->ModifyFields(order)); }},
    };
    const struct
    {
        const char *standing;
        std::function<void()> stand;
        QString words;
    } standings[] = {
        {"without the right to deliver",
         [&] {
             denyRightOn(db(), QStringLiteral("Inventory Reports"), QStringLiteral("View"),
                         Manager);
         },
         QStringLiteral("You are not allowed to deliver orders.")},
        {"his user deleted",
         [&] { exec(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {ClerkUserId}); },
         QStringLiteral("Your user COUNTER2 no longer exists: ask the super user.")},
    };
    for (const auto &s : standings)
        for (const auto &p : paths) {
            const std::string what = p.path + std::string(", ") + s.standing;
            signInStored(Manager);
            QWidget *w = p.open();
            ASSERT_NE(w, nullptr) << what;
            s.stand();
            test::DialogScript dialogs;
            p.reach(w);
            EXPECT_EQ(dialogs.texts(), QStringList{s.words}) << what;
            bool deliveryWindowOpened = false;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *w = qobject_cast<frmDeliveryGST *>(top)) {
                    deliveryWindowOpened = true;
                    EXPECT_FALSE(w->fraDelivery->isVisible()) << what;
                }
                if (auto *w = qobject_cast<frmDelivery *>(top)) {
                    deliveryWindowOpened = true;
                    EXPECT_FALSE(w->fraDelivery->isVisible()) << what;
                }
            }
            // The order form's button opens no delivery window at all.
            EXPECT_EQ(deliveryWindowOpened, QByteArray(p.path).contains("window")) << what;
            closeWindows();
            settle();
        }
}

} // namespace
