// Keys never given twice: every table whose key the program takes, through every place that
// takes one.

#include "CounterFixture.h"

#include "admin/Positions.h"
#include "admin/Series.h"
#include "admin/Users.h"
#include "data/Keys.h"
#include "data/ReceiptRepair.h"
#include "delivery/DeliveryStore.h"
#include "masters/AccountStore.h"
#include "masters/ItemStore.h"
#include "masters/JobStore.h"
#include "masters/LookupStore.h"
#include "messaging/SmsTemplates.h"
#include "movement/WholeLineDelivery.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLookups.h"
#include "orders/OrderStore.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "shell/SignIn.h"

#include <functional>

using data::Money;

namespace {

// The shop of the counter's fixture (ASHA RAO, a shirt washed at 150), where each place that
// adds a row is asked for one more, numbered by `serial` so that names never repeat.
class Keys : public CounterFixture
{
public:
    // What the places' lambdas below use.
    using CounterFixture::day;
    using test::AppFixture::db;
    using test::AppFixture::exec;
    using test::AppFixture::scalar;

protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
    }

public:
    QString next(const char *what) { return QString::fromLatin1(what) + QString::number(++serial); }

    // A new order of a shirt, as the order form hands it to the store.
    orders::OrderRecord shirtOrder() { return shirtWashedFor150Order(day, next("")); }
    qint64 bookOrder()
    {
        return orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(), shirtOrder())
            .voucherId;
    }
    qint64 lineOf(qint64 order)
    {
        return scalar(QStringLiteral("SELECT TransactionID FROM [Transaction] WHERE VoucherID = ?"),
                      {order})
            .toLongLong();
    }
    receipts::QuickReceipt quickReceipt(const char *amount)
    {
        receipts::QuickReceipt r;
        r.number = next("");
        r.date = day;
        r.accountId = 1;
        r.accountText = QStringLiteral("ASHA RAO : Pune");
        r.amount = Money::fromText(QString::fromLatin1(amount));
        return r;
    }

    int serial = 0;
};

// A place that adds a row, and the key the row took.
struct KeyTaker
{
    const char *place;
    std::function<qint64(Keys &)> take;
};

struct KeyedCase
{
    const char *table;
    const char *key;
    QList<KeyTaker> takers;
};

QList<KeyedCase> keyedCases()
{
    using namespace masters;
    return {
        {"Account",
         "AccountID",
         {{"customer master",
           [](Keys &t) {
               AccountRecord a;
               a.accountName = t.next("RAVI ");
               return addAccount(test::FullRights, a);
           }},
          {"counter's quick add",
           [](Keys &t) {
               return orders::createQuickCustomer(t.db(), test::FullRights, t.next("MEENA "),
                                                  QString());
           }}}},
        {"Items",
         "ItemID",
         {{"item master",
           [](Keys &t) {
               return addItem(test::FullRights, {0, t.next("Saree "), t.next("SA"), 1}, {});
           }}}},
        {"Job",
         "JobID",
         {{"job master",
           [](Keys &t) {
               JobRecord j;
               j.jobName = t.next("Starch ");
               j.jobShortName = t.next("ST");
               return addJob(j);
           }}}},
        {"Category",
         "CategoryID",
         {{"category master",
           [](Keys &t) { return addLookup(categoryDefinition(), t.next("GOLD "), 5); }}}},
        {"DeliveryMode",
         "DeliveryModeID",
         {{"delivery mode master",
           [](Keys &t) { return addLookup(deliveryModeDefinition(), t.next("HOME ")); }}}},
        {"Series", "SeriesID", {{"series", [](Keys &t) { return admin::addSeries(t.next("S")); }}}},
        {"Users",
         "UserID",
         {{"users",
           [](Keys &t) {
               return admin::addUser(admin::SuperUserPosition, t.next("clerk"),
                                     admin::SuperUserPosition, QStringLiteral("pw"));
           }}}},
        {"Position",
         "PositionID",
         {{"positions",
           [](Keys &t) {
               return admin::addPosition(admin::SuperUserPosition, t.next("Counter "), {});
           }}}},
        {"Voucher",
         "VoucherID",
         {{"order", [](Keys &t) { return t.bookOrder(); }},
          {"GST delivery",
           [](Keys &t) {
               const qint64 order = t.bookOrder();
               delivery::DeliveryInput in;
               in.orderId = order;
               in.details.date = t.day;
               in.lines = {{t.lineOf(order), QStringLiteral("1")}};
               return delivery::DeliveryStore(t.db()).save(test::FullRights, in);
           }},
          {"whole-line delivery's receipt",
           [](Keys &t) {
               movement::WholeLineDelivery d;
               d.orderId = t.bookOrder();
               d.details.date = t.day;
               d.details.amountReceived = QStringLiteral("100");
               d.lines = {{t.lineOf(d.orderId), true}};
               return movement::WholeLineDeliveryStore(t.db())
                   .deliver(test::FullRights, d)
                   .receiptId;
           }},
          {"quick receipt",
           [](Keys &t) {
               return receipts::saveQuickReceipt(t.db(), test::FullRights, t.quickReceipt("40"));
           }},
          {"combined receipt",
           [](Keys &t) {
               receipts::CombinedReceipt r;
               r.vchNo = t.next("");
               r.date = t.day;
               r.lines = {{t.next(""), 1, QStringLiteral("ASHA RAO"), Money(30), QString()}};
               return receipts::saveCombinedReceipt(t.db(), test::FullRights, r);
           }},
          {"receipt repair",
           [](Keys &t) {
               // A receipt of one voucher for two customers, as older programs saved them: the
               // repair gives each line a voucher of its own.
               const qint64 old =
                   data::NextId(t.db(), QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
               t.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) "
                                     "VALUES (?, 'Receipt', ?)"),
                      {old, t.day});
               t.exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, "
                                     "AccountID, DC, AccountName, Amount) VALUES (?, ?, "
                                     "'Receipt', 1, 1, 'C', 'ASHA RAO', 10)"),
                      {old, t.day});
               data::RepairReceipts(t.db());
               return t.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
           }}}},
        {"Transaction",
         "TransactionID",
         {{"order's garment line", [](Keys &t) { return t.lineOf(t.bookOrder()); }},
          {"order form's new line", [](Keys &t) { return orders::nextTransactionId(t.db()); }}}},
        {"JobRate",
         "JobRateID",
         {{"item's rate card",
           [](Keys &t) {
               const qint64 item = addItem(test::FullRights, {0, t.next("Kurta "), t.next("KU"), 1},
                                           {{0, 1, "Wash", 90, "Y"}});
               return t
                   .scalar(QStringLiteral("SELECT JobRateID FROM JobRate WHERE ItemID = ?"), {item})
                   .toLongLong();
           }}}},
        {"Login",
         "LoginNo",
         {{"sign-in", [](Keys &) { return shell::recordLogin(1, QDateTime::currentDateTime()); }}}},
        {"ByProducts",
         "ProcessID",
         {{"SMS templates",
           [](Keys &t) {
               return messaging::saveSmsTemplate(test::FullRights, 0, QStringLiteral("Order"),
                                                 t.next("Text "), false);
           }}}},
    };
}

} // namespace

// Every keyed table, through every place that takes a key of it: the highest row deleted, the
// next key is above it, never the deleted one. A key the program takes is one of
// these tables'.
TEST_F(Keys, AKeyOnceGivenIsNeverGivenAgain)
{
    QStringList walked;
    for (const KeyedCase &c : keyedCases()) {
        const QString table = QString::fromLatin1(c.table);
        const QString key = QString::fromLatin1(c.key);
        walked << table;
        // The table's first place stores its rows; the highest of two is deleted.
        const KeyTaker &storing = c.takers.first();
        for (const KeyTaker &taker : c.takers) {
            SCOPED_TRACE(std::string(c.table) + " through the " + taker.place);
            const qint64 first = storing.take(*this);
            const qint64 highest = storing.take(*this);
            ASSERT_GT(highest, first);
            ASSERT_EQ(
                scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(key, db::quoteName(table)))
                    .toLongLong(),
                highest);
            exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(db::quoteName(table), key),
                 {highest});
            if (table == QLatin1String("Transaction"))
                exec(QStringLiteral("DELETE FROM Details WHERE TransactionID = ?"), {highest});
            EXPECT_GT(taker.take(*this), highest);
        }
    }
    QStringList keyed;
    for (const data::KeyedTable &k : data::keyedTables())
        keyed << k.table;
    EXPECT_EQ(walked, keyed);
    EXPECT_THROW(data::NextId(db(), QStringLiteral("Voucher"), QStringLiteral("VchNo")),
                 db::DbError);
}

// Saving a document or a rate card again deletes its rows and inserts them again under their
// keys: the marks stay as they were, so the save writes nothing there, the newest document's
// included. A delete writes nothing either; the key it freed stays marked.
TEST_F(Keys, SavingAgainLeavesTheMarksAsTheyWere)
{
    const auto marks = [&] {
        return scalar(QStringLiteral("SELECT group_concat(KeyTable || '=' || Highest, ' ') FROM "
                                     "KeyMarks"))
            .toString();
    };
    // An order deleted: the marks still hold its keys.
    const qint64 gone = bookOrder();
    orders::deleteOrder(db(), test::FullRights, gone);
    EXPECT_GT(data::NextId(db(), QStringLiteral("Voucher"), QStringLiteral("VoucherID")), gone);
    const qint64 order = bookOrder();
    const qint64 receipt = receipts::saveQuickReceipt(db(), test::FullRights, quickReceipt("40"));
    receipts::CombinedReceipt combined;
    combined.vchNo = next("");
    combined.date = day;
    combined.lines = {{next(""), 1, QStringLiteral("ASHA RAO"), Money(30), QString()}};
    combined.voucherId = receipts::saveCombinedReceipt(db(), test::FullRights, combined);
    const qint64 item =
        masters::addItem(test::FullRights, {0, QStringLiteral("Kurta"), QStringLiteral("KU"), 1},
                         {{0, 1, "Wash", 90, "Y"}});
    // Newer rows of each table, so that none of the above is the newest.
    bookOrder();
    receipts::saveQuickReceipt(db(), test::FullRights, quickReceipt("20"));
    masters::addItem(test::FullRights, {0, QStringLiteral("Saree"), QStringLiteral("SA"), 1},
                     {{0, 1, "Wash", 80, "Y"}});
    const QString before = marks();

    orders::OrderRecord stored = orders::loadOrder(db(), orders::withoutGstPolicy(), order)->record;
    stored.narration = QStringLiteral("again");
    orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(), stored);
    receipts::QuickReceipt again = receipts::loadQuickReceipt(db(), receipt);
    again.remark = QStringLiteral("again");
    receipts::saveQuickReceipt(db(), test::FullRights, again);
    combined = receipts::loadCombinedReceipt(db(), combined.voucherId);
    combined.longNarration = QStringLiteral("again");
    receipts::saveCombinedReceipt(db(), test::FullRights, combined);
    masters::RateRow kept{
        scalar(QStringLiteral("SELECT JobRateID FROM JobRate WHERE ItemID = ?"), {item})
            .toLongLong(),
        1, "Wash", 95, "Y"};
    masters::updateItem(test::FullRights, {item, QStringLiteral("Kurta"), QStringLiteral("KU"), 1},
                        {kept});
    EXPECT_EQ(marks(), before);
    // A customer that later ones outnumber.
    masters::AccountRecord a;
    a.accountName = QStringLiteral("RAVI");
    const qint64 ravi = masters::addAccount(test::FullRights, a);
    a.accountName = QStringLiteral("MEENA");
    masters::addAccount(test::FullRights, a);
    const QString afterAdding = marks();
    masters::deleteAccount(test::FullRights, ravi);
    EXPECT_EQ(marks(), afterAdding);

    // The newest order saved again: its rows go and come back under the keys it holds, so
    // neither the marks nor the next keys move.
    const auto nextKeys = [&] {
        return QStringLiteral("%1/%2").arg(
            data::NextId(db(), QStringLiteral("Voucher"), QStringLiteral("VoucherID")),
            data::NextId(db(), QStringLiteral("Transaction"), QStringLiteral("TransactionID")));
    };
    const qint64 newest = bookOrder();
    const QString keysBefore = nextKeys();
    const QString marksBefore = marks();
    stored = orders::loadOrder(db(), orders::withoutGstPolicy(), newest)->record;
    stored.narration = QStringLiteral("again");
    orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(), stored);
    EXPECT_EQ(nextKeys(), keysBefore);
    EXPECT_EQ(marks(), marksBefore);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT LongNarration FROM Voucher WHERE VoucherID = ?"), {order})
            .toString(),
        QStringLiteral("again"));
}
