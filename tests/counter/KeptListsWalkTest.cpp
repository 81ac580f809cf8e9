// The lists the file keeps beside the documents for the counter's windows: the open orders the
// delivery window lists (OpenOrders), the receipts' remarks (ReceiptRemarks) and the count of
// the customers' changes (ListChanges). Each write of the counter's stores, and of another
// program on the file, leaves each list as the documents' own query finds it.

#include "CounterFixture.h"
#include "data/Globals.h"

#include "data/ReceiptRepair.h"
#include "delivery/DeliveryStore.h"
#include "delivery/PendingOrders.h"
#include "masters/AccountStore.h"
#include "movement/PieceTransfer.h"
#include "movement/WholeLineDelivery.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "receipts/ReceiptAccountList.h"
#include "OtherProgramWrites.h"
#include "support/SelfProcess.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <optional>

using data::Money;

namespace {

class KeptListsWalk : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC, OT23) "
                            "VALUES (2, 'RAVI KUMAR', 'Pune', 0, 'D', '27')"));
    }

    // An order of `shirts` lines of one shirt each, in the book of `type`.
    qint64 book(int shirts, const QString &type = QStringLiteral("Order Form"))
    {
        orders::OrderRecord o = twoShirtsOrder(day, QString::number(++number),
                                               QStringLiteral("ASHA RAO"), QStringLiteral("Wash"));
        o.transactionType = type;
        o.lines.clear();
        for (int i = 0; i < shirts; ++i)
            o.lines << oneShirt();
        return orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(), o).voucherId;
    }
    static orders::GarmentLine oneShirt()
    {
        orders::GarmentLine shirt =
            twoShirtsOrder(QDate(), QString(), QString(), QStringLiteral("Wash")).lines.first();
        shirt.qty = Money(1);
        shirt.basicAmount = shirt.subtotal = Money(150);
        shirt.jobs.first().qty = Money(1);
        shirt.jobs.first().value = shirt.jobs.first().taxable = shirt.jobs.first().netAmount =
            Money(150);
        return shirt;
    }
    QVector<qint64> linesOf(qint64 order)
    {
        return db().queryIds(QStringLiteral("SELECT TransactionID FROM [Transaction] WHERE "
                                            "VoucherID = ? ORDER BY TransactionID"),
                             {order});
    }
    // Hands over `pieces` of each line given on one bill; returns the bill.
    qint64 deliver(qint64 order, const QVector<qint64> &lines, const QString &pieces)
    {
        delivery::DeliveryInput in;
        in.orderId = order;
        in.details.date = day;
        for (const qint64 line : lines)
            in.lines << delivery::LineDelivery{line, pieces};
        return delivery::DeliveryStore(db()).save(test::FullRights, in);
    }
    // The order saved again as the order form saves it after `change`.
    void saveAgain(qint64 order, const std::function<void(orders::OrderRecord &)> &change)
    {
        const auto loaded = orders::loadOrder(db(), orders::withoutGstPolicy(), order);
        ASSERT_TRUE(loaded.has_value());
        orders::OrderRecord o = loaded->record;
        change(o);
        orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(), o);
    }
    void TearDown() override
    {
        other.finish();
        CounterFixture::TearDown();
    }

    // Another program on the same file, writing as it pleases: a process of its own, started
    // at its first write and kept for the rest.
    void elsewhere(const QString &sql, const db::Params &params = {})
    {
        other.write(app.folder(), data::DataPath, sql, params);
    }

    int number = 0;
    test::OtherProgramWrites other;
};

} // namespace

// The other program of the walks: writes each statement it is sent, with its values, to the
// company file and says how it went.
TEST(KeptListsOtherProgram, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the kept lists' walks";
    for (QString line = test::SelfProcess::listen(); !line.isEmpty();
         line = test::SelfProcess::listen()) {
        const QJsonObject write = QJsonDocument::fromJson(line.toUtf8()).object();
        try {
            data::CompanyDb().execute(
                write.value(QStringLiteral("sql")).toString(),
                write.value(QStringLiteral("params")).toArray().toVariantList());
            test::SelfProcess::say(QStringLiteral("written"), QStringLiteral("ok"));
        } catch (const std::exception &e) {
            test::SelfProcess::say(QStringLiteral("written"), QString::fromUtf8(e.what()));
        }
    }
    data::CloseAllDatabases();
}

namespace {

// The open orders as the documents say: the orders with a line that still has pieces to hand
// over, not handed over whole, with their book, date, number and customer as stored.
QString openOrdersOfTheLines(db::Database &d)
{
    return d
        .scalar(QStringLiteral(
            "SELECT group_concat(VoucherID || '/' || TransactionType || '/' || Date || '/' || "
            "VchNo || '/' || IFNULL(AccountID, '-') || '/' || IFNULL(AccountName, '-'), ' ') "
            "FROM (SELECT v.VoucherID, v.TransactionType, v.Date, v.VchNo, v.AccountID, "
            "v.AccountName FROM Voucher v WHERE v.VoucherID IN (SELECT t.VoucherID FROM "
            "[Transaction] t WHERE t.ON15 "
            "< (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, '') <> 'Delivered') ORDER BY "
            "v.VoucherID)"))
        .toString();
}

QString openOrdersKept(db::Database &d)
{
    return d
        .scalar(QStringLiteral(
            "SELECT group_concat(VoucherID || '/' || TransactionType || '/' || Date || '/' || "
            "VchNo || '/' || IFNULL(AccountID, '-') || '/' || IFNULL(AccountName, '-'), ' ') "
            "FROM (SELECT VoucherID, TransactionType, Date, VchNo, AccountID, AccountName FROM "
            "OpenOrders ORDER BY VoucherID)"))
        .toString();
}

// The book's list as the delivery window read it before the orders were kept apart.
QVector<qint64> pendingOfTheLines(db::Database &d, const QString &type)
{
    return d.queryIds(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? AND "
                                     "VoucherID IN (SELECT t.VoucherID FROM [Transaction] t WHERE "
                                     "t.ON15 < (t.Qty - t.ON16 + t.ON17) AND IFNULL(t.Status, "
                                     "'') <> 'Delivered') ORDER BY Date, VchNo, VoucherID"),
                      {type});
}

// Every write that can open or close an order, or move it in the list, in turn: after each the
// orders kept apart are those the lines name, and both books' lists are the lines' lists, whole,
// counted and page by page.
TEST_F(KeptListsWalk, OpenOrdersFollowEveryWrite)
{
    qint64 a = 0, b = 0, c = 0, mine = 0, restBill = 0;
    const struct
    {
        const char *write;
        std::function<void()> run;
    } writes[] = {
        {"orders saved", [&] { a = book(2), b = book(1), c = book(3); }},
        {"an order of the second book saved", [&] { mine = book(1, delivery::orderTypeOf(true)); }},
        {"part delivery", [&] { deliver(a, linesOf(a).mid(0, 1), QStringLiteral("1")); }},
        {"full delivery", [&] { deliver(b, linesOf(b), QStringLiteral("1")); }},
        {"the rest delivered",
         [&] { restBill = deliver(a, linesOf(a).mid(1), QStringLiteral("1")); }},
        {"the latest bill undone",
         [&] { delivery::DeliveryStore(db()).undoBill(test::FullRights, restBill); }},
        {"whole-line delivery",
         [&] {
             movement::WholeLineDelivery w;
             w.orderId = c;
             w.details.date = day;
             for (const qint64 line : linesOf(c).mid(0, 2))
                 w.lines << movement::WholeLineTick{line, true};
             movement::WholeLineDeliveryStore(db()).deliver(test::FullRights, w);
         }},
        {"the last line whole",
         [&] {
             movement::WholeLineDelivery w;
             w.orderId = c;
             w.details.date = day;
             w.lines << movement::WholeLineTick{linesOf(c).last(), true};
             movement::WholeLineDeliveryStore(db()).deliver(test::FullRights, w);
         }},
        {"pieces to the store",
         [&] {
             movement::PieceTransferStore(db(), movement::Direction::ToStore)
                 .move(test::FullRights, {{mine, linesOf(mine).first(), Money(1)}});
         }},
        {"pieces back to the shop",
         [&] {
             movement::PieceTransferStore(db(), movement::Direction::ToShop)
                 .move(test::FullRights, {{mine, linesOf(mine).first(), Money(1)}});
         }},
        {"a delivered order reopened with a garment more",
         [&] { saveAgain(b, [](orders::OrderRecord &o) { o.lines << oneShirt(); }); }},
        {"re-dated",
         [&] { saveAgain(b, [](orders::OrderRecord &o) { o.date = o.date.addDays(-9); }); }},
        {"renumbered", [&] { saveAgain(mine, [](orders::OrderRecord &o) { o.vchNo = "900"; }); }},
        {"saved for another customer",
         [&] {
             saveAgain(mine, [](orders::OrderRecord &o) {
                 o.accountId = 2;
                 o.accountName = QStringLiteral("RAVI KUMAR");
             });
         }},
        {"another order saved", [&] { book(2); }},
        {"deleted", [&] { orders::deleteOrder(db(), test::FullRights, a); }},
        {"another program hands a line over",
         [&] {
             elsewhere(QStringLiteral("UPDATE [Transaction] SET ON15 = Qty WHERE TransactionID = "
                                      "?"),
                       {linesOf(b).last()});
         }},
        {"another program takes it back",
         [&] {
             elsewhere(QStringLiteral("UPDATE [Transaction] SET ON15 = 0 WHERE TransactionID = ?"),
                       {linesOf(b).last()});
         }},
        {"another program moves an order to the other book and re-dates it",
         [&] {
             elsewhere(QStringLiteral("UPDATE Voucher SET TransactionType = ?, Date = "
                                      "'2024-05-30' WHERE VoucherID = ?"),
                       {delivery::orderTypeOf(true), b});
         }},
        {"another program renames an order's customer",
         [&] {
             elsewhere(QStringLiteral("UPDATE Voucher SET AccountName = 'RAVI K.' WHERE "
                                      "VoucherID = ?"),
                       {b});
         }},
        {"another program moves a line to another order",
         [&] {
             elsewhere(QStringLiteral("UPDATE [Transaction] SET VoucherID = ? WHERE "
                                      "TransactionID = ?"),
                       {c, linesOf(b).last()});
         }},
        {"another program deletes the lines of an order",
         [&] { elsewhere(QStringLiteral("DELETE FROM [Transaction] WHERE VoucherID = ?"), {c}); }},
        {"another program writes an order's lines before the order",
         [&] {
             elsewhere(QStringLiteral("INSERT INTO [Transaction] (TransactionID, VoucherID, "
                                      "TransactionType, Qty, ON15, ON16, ON17) VALUES (900, 950, "
                                      "'Order Form', 2, 0, 0, 0)"));
             elsewhere(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                      "VchNo) VALUES (950, 'Order Form', '2024-06-01', '77')"));
         }},
        {"another program deletes an order and leaves its lines",
         [&] { elsewhere(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {mine}); }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.write);
        w.run();
        EXPECT_EQ(openOrdersKept(db()).toStdString(), openOrdersOfTheLines(db()).toStdString());
        for (const bool second : {false, true}) {
            const QVector<qint64> listed = pendingOfTheLines(db(), delivery::orderTypeOf(second));
            EXPECT_EQ(delivery::pendingOrderIds(db(), second, QStringLiteral("Order No."), {}),
                      listed);
            // Its length as the file counts it, and its pages of two, each read on from the last
            // order of the one before, with how many follow it.
            EXPECT_EQ(delivery::pendingOrderCount(db(), second), listed.size());
            QVector<qint64> paged;
            std::optional<data::OrderPlace> last;
            for (int page = 0; page <= listed.size() / 2; ++page) {
                const delivery::PendingPage read =
                    delivery::pendingOrdersAfter(db(), second, last, 2);
                paged += read.ids;
                EXPECT_EQ(read.following, listed.size() - paged.size());
                if (read.last)
                    last = read.last;
            }
            EXPECT_EQ(paged, listed);
        }
    }
    // The walk listed orders in both books, and took them out again.
    EXPECT_FALSE(openOrdersKept(db()).isEmpty());
}

// The book's remarks as the postings carry them, distinct and sorted, and how often one came or
// went.
QStringList remarksOfThePostings(db::Database &d, receipts::Book book)
{
    QStringList remarks;
    const db::Recordset rs =
        d.query(QStringLiteral("SELECT DISTINCT ShortNarration FROM Tran WHERE TranType = ? AND "
                               "ShortNarration > '' ORDER BY ShortNarration"),
                {receipts::receiptType(book)});
    for (int i = 0; i < rs.recordCount(); ++i)
        remarks << db::variantText(rs.row(i).value(0));
    return remarks;
}

// Every write of a receipt's remarks, by the counter's stores and by another program: after
// each both books' lists are their postings', and the count of the lists' changes moved whenever
// a list changed (a window keeps its list only while the count stays).
TEST_F(KeptListsWalk, ReceiptRemarksFollowEveryWrite)
{
    qint64 quick = 0;
    const auto quickReceipt = [&](const QString &remark, receipts::Book book) {
        receipts::QuickReceipt r;
        r.book = book;
        r.number = QString::number(++number);
        r.date = day;
        r.accountId = 1;
        r.accountText = QStringLiteral("ASHA RAO : Pune");
        r.amount = Money(10);
        r.remark = remark;
        return receipts::saveQuickReceipt(db(), test::FullRights, r);
    };
    const auto combinedReceipt = [&](const QStringList &remarks) {
        receipts::CombinedReceipt r;
        r.vchNo = QString::number(++number);
        r.date = day;
        r.longNarration = QStringLiteral("Evening collection");
        for (const QString &remark : remarks)
            r.lines.append(
                {QString::number(++number), 2, QStringLiteral("RAVI KUMAR"), Money(5), remark});
        return receipts::saveCombinedReceipt(db(), test::FullRights, r);
    };
    const struct
    {
        const char *write;
        std::function<void()> run;
    } writes[] = {
        {"a quick receipt with a remark",
         [&] { quick = quickReceipt(QStringLiteral("Cash"), receipts::Book::Standard); }},
        {"the same remark again",
         [&] { quickReceipt(QStringLiteral("Cash"), receipts::Book::Standard); }},
        {"a remark of the second book",
         [&] { quickReceipt(QStringLiteral("UPI"), receipts::Book::Second); }},
        {"a receipt without a remark", [&] { quickReceipt(QString(), receipts::Book::Standard); }},
        {"a combined receipt",
         [&] {
             combinedReceipt(
                 {QStringLiteral("Cheque"), QStringLiteral("Cash"), QStringLiteral("Cheque")});
         }},
        {"the repair splits it", [&] { data::RepairReceipts(db()); }},
        {"a quick receipt's remark changed",
         [&] {
             receipts::QuickReceipt r = receipts::loadQuickReceipt(db(), quick);
             r.remark = QStringLiteral("Paid by son");
             receipts::saveQuickReceipt(db(), test::FullRights, r);
         }},
        {"a quick receipt deleted",
         [&] { receipts::deleteReceipts(db(), test::FullRights, {quick}); }},
        {"another program changes a posting's remark",
         [&] {
             elsewhere(QStringLiteral("UPDATE Tran SET ShortNarration = 'Card' WHERE "
                                      "ShortNarration = 'UPI'"));
         }},
        {"another program moves a posting to the second book",
         [&] {
             elsewhere(QStringLiteral("UPDATE Tran SET TranType = 'My Receipt' WHERE rowid = "
                                      "(SELECT max(rowid) FROM Tran WHERE ShortNarration = "
                                      "'Cheque')"));
         }},
        {"another program empties a remark and writes one on a delivery's posting",
         [&] {
             elsewhere(QStringLiteral("UPDATE Tran SET ShortNarration = '' WHERE ShortNarration = "
                                      "'Card'"));
             elsewhere(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, ShortNarration, "
                                      "ON2) VALUES (0, 'Sale', 'Not a receipt', 5)"));
         }},
        {"another program deletes postings",
         [&] { elsewhere(QStringLiteral("DELETE FROM Tran WHERE ShortNarration = 'Cheque'")); }},
        {"another program changes a receipt's narration",
         [&] {
             elsewhere(QStringLiteral("UPDATE Voucher SET LongNarration = 'Morning collection' "
                                      "WHERE LongNarration = 'Evening collection'"));
         }},
        {"another program moves a receipt to the second book",
         [&] {
             elsewhere(QStringLiteral("UPDATE Voucher SET TransactionType = 'My Receipt' WHERE "
                                      "LongNarration = 'Morning collection'"));
         }},
        {"another program deletes a receipt with its narration",
         [&] {
             elsewhere(QStringLiteral("DELETE FROM Voucher WHERE LongNarration = 'Morning "
                                      "collection'"));
         }},
    };
    // The narrations as the receipts carry them, and how often one was written, changed or went.
    QStringList narrations[2];
    qint64 narrationChanges = receipts::longNarrationChanges(db());
    QStringList lists[2];
    qint64 changes = receipts::remarkListChanges(db());
    for (const auto &w : writes) {
        SCOPED_TRACE(w.write);
        w.run();
        bool changed = false;
        for (const receipts::Book book : {receipts::Book::Standard, receipts::Book::Second}) {
            QStringList &before = lists[book == receipts::Book::Second];
            const QStringList now = receipts::remarkList(db(), book);
            EXPECT_EQ(now, remarksOfThePostings(db(), book));
            changed = changed || now != before;
            before = now;
        }
        const qint64 counted = receipts::remarkListChanges(db());
        if (changed) {
            EXPECT_NE(counted, changes);
        }
        changes = counted;
        bool narrated = false;
        for (const receipts::Book book : {receipts::Book::Standard, receipts::Book::Second}) {
            QStringList &before = narrations[book == receipts::Book::Second];
            const QStringList now = receipts::longNarrationList(db(), book);
            narrated = narrated || now != before;
            before = now;
        }
        const qint64 narrationsCounted = receipts::longNarrationChanges(db());
        if (narrated) {
            EXPECT_NE(narrationsCounted, narrationChanges);
        }
        narrationChanges = narrationsCounted;
    }
    EXPECT_GT(changes, 0);
    EXPECT_GT(narrationChanges, 0);
}

// The customers' count of changes moves with every change of what the receipt windows list of
// a customer (a customer added or removed, a name, a city, a mobile number), by the customer
// master or another program, and with nothing else.
TEST_F(KeptListsWalk, CustomersChangesCountWhatTheReceiptListsShow)
{
    qint64 added = 0;
    const struct
    {
        const char *write;
        bool listed; // what the receipt windows list changed
        std::function<void()> run;
    } writes[] = {
        {"a customer added", true,
         [&] {
             masters::AccountRecord a;
             a.accountName = QStringLiteral("MEENA JOSHI");
             a.city = QStringLiteral("Pune");
             added = masters::addAccount(test::FullRights, a);
         }},
        {"renamed", true,
         [&] {
             elsewhere(QStringLiteral("UPDATE Account SET AccountName = 'MEENA J' WHERE "
                                      "AccountID = ?"),
                       {added});
         }},
        {"moved to another city", true,
         [&] {
             elsewhere(QStringLiteral("UPDATE Account SET City = 'Nashik' WHERE AccountID = ?"),
                       {added});
         }},
        {"a new mobile number", true,
         [&] {
             elsewhere(QStringLiteral("UPDATE Account SET Mobile1 = '98' WHERE AccountID = ?"),
                       {added});
         }},
        {"an address changed", false,
         [&] {
             elsewhere(QStringLiteral("UPDATE Account SET Address = 'MG Road' WHERE AccountID "
                                      "= ?"),
                       {added});
         }},
        {"saved again unchanged", false,
         [&] {
             elsewhere(QStringLiteral("UPDATE Account SET AccountName = AccountName, City = "
                                      "City"));
         }},
        {"an order booked", false, [&] { book(1); }},
        {"removed", true,
         [&] { elsewhere(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {added}); }},
    };
    qint64 changes = receipts::receiptAccountsChanges(db());
    for (const auto &w : writes) {
        SCOPED_TRACE(w.write);
        w.run();
        const qint64 counted = receipts::receiptAccountsChanges(db());
        EXPECT_EQ(counted != changes, w.listed);
        changes = counted;
    }
}

} // namespace

namespace {

// A list of customers as the receipt windows' list shows it: each entry's text, key and mobile.
QStringList receiptCustomersShown(QComboBox &combo)
{
    QStringList rows;
    const QAbstractItemModel *m = combo.model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + QLatin1Char('|') +
                    m->index(r, 0).data(Qt::UserRole).toString() + QLatin1Char('|') +
                    m->index(r, 1).data().toString();
    return rows;
}

// The same, read afresh from the file.
QStringList receiptCustomersRead(db::Database &d)
{
    const receipts::ReceiptAccounts a = receipts::receiptAccounts(d);
    QStringList rows;
    for (const receipts::ReceiptAccounts::Row &r : a.rows)
        rows << a.name(r) + QStringLiteral(" : ") + a.city(r) + QLatin1Char('|') +
                    QString::number(r.accountId) + QLatin1Char('|') + a.mobile(r);
    return rows;
}

} // namespace

// The customers the receipt windows keep follow every change another program makes to them:
// after each, the list filled again equals a new reading of the file, every customer in its
// place, whether the change was read alone, with others, or the list read whole again.
TEST_F(KeptListsWalk, ReceiptCustomersKeptEqualANewReadingAfterEveryWrite)
{
    exec(QStringLiteral(
        "INSERT INTO Account (AccountID, AccountName, City, Mobile1) VALUES (10, 'ASHA RAO', "
        "'Pune', '91'), (11, 'ASHA RAO', 'Thane', '92'), (12, 'asha', 'Pune', NULL), (13, 'ZED', "
        "NULL, '93'), (14, '123', 'Goa', '94')"));
    QComboBox combo;
    receipts::makeAccountList(&combo);
    receipts::fillAccountList(&combo, db(), true);
    ASSERT_EQ(receiptCustomersShown(combo), receiptCustomersRead(db()));
    const struct
    {
        const char *write;
        const char *sql;
        const char *then = nullptr; // written next, before the list is filled again
    } writes[] = {
        {"added between others", "INSERT INTO Account (AccountID, AccountName, City, Mobile1) "
                                 "VALUES (20, 'BALA', 'Pune', '95')"},
        {"added before the others of its name",
         "INSERT INTO Account (AccountID, AccountName, City, Mobile1) VALUES (9, 'ASHA RAO', "
         "'Wai', '96')"},
        {"renamed to the end", "UPDATE Account SET AccountName = 'ZZ' WHERE AccountID = 10"},
        {"renamed to the start", "UPDATE Account SET AccountName = '0 A' WHERE AccountID = 13"},
        {"moved to another city", "UPDATE Account SET City = 'Nashik' WHERE AccountID = 11"},
        {"a new mobile number", "UPDATE Account SET Mobile1 = '99' WHERE AccountID = 20"},
        {"given another key", "UPDATE Account SET AccountID = 30 WHERE AccountID = 12"},
        {"its name taken away", "UPDATE Account SET AccountName = NULL WHERE AccountID = 14"},
        {"its name given back", "UPDATE Account SET AccountName = '12' WHERE AccountID = 14"},
        {"a name stored as bytes", "UPDATE Account SET AccountName = X'5A41' WHERE AccountID = 9"},
        {"two swap their names", "UPDATE Account SET AccountName = CASE AccountID WHEN 20 THEN "
                                 "'0 A' ELSE 'BALA' END WHERE AccountID IN (13, 20)"},
        {"removed", "DELETE FROM Account WHERE AccountID = 11"},
        {"saved again unchanged", "UPDATE Account SET AccountName = AccountName"},
        {"many added at once",
         "INSERT INTO Account (AccountID, AccountName, City, Mobile1) WITH RECURSIVE n(i) AS "
         "(SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 160) SELECT i, 'C' || (i % 7), "
         "'Pune', i FROM n"},
        {"renamed beside them", "UPDATE Account SET AccountName = 'C3' WHERE AccountID = 30"},
        // A change the file no longer tells (as the oldest are let go): read whole again.
        {"renamed, the change let go",
         "UPDATE Account SET AccountName = 'MID' WHERE AccountID = 10",
         "DELETE FROM ListChangedAccounts WHERE Changes = (SELECT Changes FROM ListChanges "
         "WHERE List = 'Account')"},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.write);
        elsewhere(QString::fromUtf8(w.sql));
        if (w.then)
            elsewhere(QString::fromUtf8(w.then));
        EXPECT_EQ(receipts::fillAccountList(&combo, db(), true),
                  receipts::receiptAccountsChanges(db()));
        EXPECT_EQ(receiptCustomersShown(combo), receiptCustomersRead(db()));
    }
}
