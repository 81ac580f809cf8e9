// The counter's paged order lists (the GST delivery window, the store, the shop and the whole-line
// delivery) paged through while another program writes to the file: ahead of the pages shown,
// on them and beyond them. Each page read on from the last order shown is what the file holds
// after it; no order shows twice, none open throughout is missed, and the count is the rows the
// list can show.

#include "CounterFixture.h"
#include "data/Globals.h"

#include "data/OrderSearch.h"
#include "movement/frmShop.h"
#include "movement/frmStore.h"
#include "OtherProgramWrites.h"
#include "support/SelfProcess.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace {

// One order of a list with where it stands in the list's order.
struct ListedOrder
{
    qint64 id = 0;
    QVariant date;
    QVariant vchNo;
};

// Whether `a` comes after `b` in the lists' order: date, number as text, key, a Null before
// every value (as the engine sorts them).
int comparedPlaceValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    return a.toString().compare(b.toString());
}
bool comesAfter(const ListedOrder &a, const ListedOrder &b)
{
    if (const int d = comparedPlaceValues(a.date, b.date))
        return d > 0;
    if (const int n = comparedPlaceValues(a.vchNo, b.vchNo))
        return n > 0;
    return a.id > b.id;
}

class PagedListsWalk : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
    }
    void TearDown() override
    {
        other.finish();
        CounterFixture::TearDown();
    }

    // Another program on the same file: a process of its own, started at its first write.
    void elsewhere(const QString &sql, const db::Params &params = {})
    {
        other.write(app.folder(), data::DataPath, sql, params);
    }

    // An order of one line of two shirts, one in the store: in every list of the counter. A
    // null date or number is stored as Null. Written by this program, or by the other one.
    void book(qint64 id, const QVariant &date, const QVariant &vchNo, bool byOther = false)
    {
        const auto write = [&](const QString &sql, const db::Params &params) {
            if (byOther)
                elsewhere(sql, params);
            else
                exec(sql, params);
        };
        write(QStringLiteral("INSERT INTO [Transaction] (TransactionID, VoucherID, "
                             "TransactionType, Date, VchNo, AccountID, AccountName, Itemid, "
                             "ItemName, Qty, ON15, ON16, ON17, Status) VALUES (?, ?, 'Order "
                             "Form', ?, ?, 1, 'ASHA RAO', 1, 'Shirt', 2, 0, 1, 0, 'Due')"),
              {id, id, date, vchNo});
        write(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, VchNo, "
                             "AccountID, AccountName, SeriesID, SeriesName, OT1, NetAmount, "
                             "Advance, TotalAmount) VALUES (?, 'Order Form', ?, ?, 1, 'ASHA RAO', "
                             "1, 'A', 'Order', 300, 0, 300)"),
              {id, date, vchNo});
    }
    // Every list loses the order: its pieces handed over, the store's brought back.
    void deliverElsewhere(qint64 id)
    {
        elsewhere(QStringLiteral("UPDATE [Transaction] SET ON15 = Qty, ON17 = ON16, Status = "
                                 "'Delivered' WHERE VoucherID = ?"),
                  {id});
    }
    // The bill undone: the order back in every list.
    void undoElsewhere(qint64 id)
    {
        elsewhere(QStringLiteral("UPDATE [Transaction] SET ON15 = 0, ON17 = 0, Status = 'Due' "
                                 "WHERE VoucherID = ?"),
                  {id});
    }

    // A list of more than three pages, some orders without a date or a number, and two orders
    // delivered before the window opens (one dated early, one late) whose bills are undone
    // while it pages.
    void bookTheList()
    {
        book(1, QVariant(), QStringLiteral("1"));
        book(2, QVariant(), QVariant());
        for (qint64 id = 3; id <= 76; ++id) {
            const QDate date = QDate(2024, 6, 1).addDays(int(id / 4));
            // The orders about the first page's end and the second's have no number.
            const bool numbered = !(id >= 17 && id <= 24) && id != 41;
            book(id, date, numbered ? QVariant(QString::number(1000 - id)) : QVariant());
        }
        book(90, QDate(2024, 5, 2), QStringLiteral("5"));
        book(91, QDate(2024, 7, 2), QStringLiteral("5"));
        exec(QStringLiteral("UPDATE [Transaction] SET ON15 = Qty, ON17 = ON16, Status = "
                            "'Delivered' WHERE VoucherID IN (90, 91)"));
    }

    // The window's list paged through from its first page to its last; before each page after
    // the first, the other program writes the step's batch (given the orders shown so far and
    // the list as the file holds it after the last of them). `fresh` is the list the file holds
    // now, in its order.
    using Step = std::function<void(const QVector<qint64> &shown,
                                    const QVector<ListedOrder> &beyond, QSet<qint64> &moved)>;
    void walk(widgets::PagedList *list, const std::function<QVector<ListedOrder>()> &fresh,
              const QVector<Step> &steps)
    {
        const QVector<ListedOrder> atOpening = fresh();
        ASSERT_GT(atOpening.size(), 3 * list->pageSize());
        ASSERT_EQ(list->recordCount(), atOpening.size());
        QVector<qint64> shown;
        QSet<qint64> moved; // closed, deleted or moved by the other program
        std::optional<ListedOrder> last;
        const auto after = [&](const QVector<ListedOrder> &orders) {
            QVector<ListedOrder> out;
            for (const ListedOrder &o : orders)
                if ((!last || comesAfter(o, *last)) && !shown.contains(o.id))
                    out << o;
            return out;
        };
        for (int page = 0; page * list->pageSize() < list->recordCount(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            if (page > 0) {
                if (page - 1 < steps.size())
                    steps.at(page - 1)(shown, after(fresh()), moved);
                list->fillListPage(page);
            }
            // What the file holds after the last order shown, as the page shows it.
            const QVector<ListedOrder> expected = after(fresh()).mid(0, list->pageSize());
            QVector<qint64> rows, wanted;
            for (int r = 0; r < list->rowCount(); ++r)
                rows << list->list()->topLevelItem(r)->text(0).toLongLong();
            for (const ListedOrder &o : expected)
                wanted << o.id;
            EXPECT_EQ(rows, wanted);
            shown += rows;
            if (!expected.isEmpty())
                last = expected.last();
            if (rows.isEmpty())
                break;
        }
        EXPECT_EQ(QSet<qint64>(shown.begin(), shown.end()).size(), shown.size()) << "twice";
        for (const ListedOrder &o : atOpening)
            if (!moved.contains(o.id)) {
                EXPECT_TRUE(shown.contains(o.id)) << "order " << o.id << " missed";
            }
        EXPECT_EQ(list->recordCount(), shown.size());
        EXPECT_GT(shown.size(), 3 * list->pageSize());
    }

    // The writes of the walk, a batch before each page after the first.
    QVector<Step> writes()
    {
        return {
            // Delivered on a page shown and beyond; booked earlier than the list and beyond it.
            [this](const QVector<qint64> &shown, const QVector<ListedOrder> &beyond,
                   QSet<qint64> &moved) {
                deliverElsewhere(shown.at(3));
                deliverElsewhere(beyond.at(4).id);
                moved << shown.at(3) << beyond.at(4).id;
                book(200, QDate(2024, 5, 1), QStringLiteral("1"), true);
                book(201, QDate(2024, 8, 1), QStringLiteral("1"), true);
            },
            // Bills undone (an order dated ahead, one dated beyond), deleted on a page shown
            // and beyond.
            [this](const QVector<qint64> &shown, const QVector<ListedOrder> &beyond,
                   QSet<qint64> &moved) {
                undoElsewhere(90);
                undoElsewhere(91);
                const qint64 gone = beyond.at(2).id;
                for (const qint64 id : {shown.at(5), gone}) {
                    elsewhere(QStringLiteral("DELETE FROM [Transaction] WHERE VoucherID = ?"),
                              {id});
                    elsewhere(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {id});
                    moved << id;
                }
            },
            // Re-dated: one shown moved beyond (it is not shown again), one beyond moved on and
            // one beyond moved ahead (it shows at the next search). Renumbered beyond, one to
            // no number.
            [this](const QVector<qint64> &shown, const QVector<ListedOrder> &beyond,
                   QSet<qint64> &moved) {
                const auto redate = [&](qint64 id, const QDate &date) {
                    elsewhere(QStringLiteral("UPDATE Voucher SET Date = ? WHERE VoucherID = ?"),
                              {date, id});
                };
                redate(shown.at(1), QDate(2024, 7, 30));
                redate(beyond.at(1).id, QDate(2024, 7, 31));
                redate(beyond.at(3).id, QDate(2024, 5, 3));
                moved << beyond.at(3).id;
                elsewhere(QStringLiteral("UPDATE Voucher SET VchNo = '1' WHERE VoucherID = ?"),
                          {beyond.at(5).id});
                elsewhere(QStringLiteral("UPDATE Voucher SET VchNo = NULL WHERE VoucherID = ?"),
                          {beyond.at(6).id});
            },
        };
    }

    test::OtherProgramWrites other;
};

QVector<ListedOrder> listedOf(const db::Recordset &rs)
{
    QVector<ListedOrder> out;
    for (int i = 0; i < rs.recordCount(); ++i)
        out << ListedOrder{rs.row(i).value(0).toLongLong(), rs.row(i).value(1), rs.row(i).value(2)};
    return out;
}

// The orders of the first book whose lines meet `lineCondition`, from the documents.
QVector<ListedOrder> ordersWithLines(db::Database &d, const QString &lineCondition,
                                     const QString &orderCondition = {})
{
    return listedOf(d.query(
        QStringLiteral("SELECT VoucherID, Date, VchNo FROM Voucher WHERE TransactionType = "
                       "'Order Form' %2 AND VoucherID IN (SELECT VoucherID FROM [Transaction] "
                       "WHERE %1) ORDER BY Date, VchNo, VoucherID")
            .arg(lineCondition, orderCondition)));
}

} // namespace

TEST_F(PagedListsWalk, TheDeliveryWindowReadsEachPageAfterTheLastOrderShown)
{
    bookTheList();
    frmDeliveryGST w;
    w.show();
    walk(
        w.LV1,
        [this] {
            return ordersWithLines(db(), QStringLiteral("ON15 < (Qty - ON16 + ON17) AND "
                                                        "IFNULL(Status, '') <> 'Delivered'"));
        },
        writes());
}

TEST_F(PagedListsWalk, TheStoreShopAndWholeLineListsReadEachPageAfterTheLastOrderShown)
{
    const struct
    {
        const char *window;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<widgets::PagedList *(QWidget *)> list;
        QString lines;
        QString orders;
    } windows[] = {
        {"store", [] { return std::make_unique<frmStore>(); },
         [](QWidget *w) { return static_cast<frmStore *>(w)->LV1; },
         QStringLiteral("ON16 < Qty - ON15"), QString()},
        {"shop", [] { return std::make_unique<frmShop>(); },
         [](QWidget *w) { return static_cast<frmStore *>(w)->LV1; }, QStringLiteral("ON16 > ON17"),
         QString()},
        {"whole-line delivery", [] { return std::make_unique<frmDelivery>(); },
         [](QWidget *w) { return static_cast<frmDelivery *>(w)->LV1; },
         QStringLiteral("Status = 'Due' AND IFNULL(ON15, 0) <= 0"),
         QStringLiteral("AND OT1 <> 'Store'")},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.window);
        other.finish();
        exec(QStringLiteral("DELETE FROM [Transaction]"));
        exec(QStringLiteral("DELETE FROM Voucher"));
        bookTheList();
        const std::unique_ptr<QWidget> w = c.open();
        w->show();
        walk(
            c.list(w.get()), [&] { return ordersWithLines(db(), c.lines, c.orders); }, writes());
    }
}
