#pragma once

#include "data/Databases.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/frmDeliveryGST.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

// A garment line of a booked order, `delivered` of its 2 pieces gone, with one washing job
// at 100 and GST at 9 % + 9 %: the shape both delivery benchmarks fill.
inline void insertOrderLine(qint64 order, qint64 line, const QDate &date, qint64 customer,
                            double delivered)
{
    db::Database &d = data::CompanyDb();
    d.execute(QStringLiteral("INSERT INTO [Transaction] (VoucherID, TransactionID, Date, "
                             "TransactionType, AccountID, ItemName, Qty, ON15, Subtotal) "
                             "VALUES (?, ?, ?, 'Order Form', ?, 'Shirt', 2, ?, 118)"),
              {order, line, date, customer, delivered});
    d.execute(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID, JobName, OT3, "
                             "Amount, ON12, ON13, ON3, ON4, ON5, ON6, ON1, ON2) VALUES (?, ?, "
                             "'Wash', '9997', 100, 0, 100, 9, 9, 9, 9, 18, 118)"),
              {order, line});
}

// The name the delivery benchmarks give customer `customer` ("Customer 0002 ").
inline QString benchCustomerName(qint64 customer)
{
    return QStringLiteral("Customer %1 ").arg(customer, 4, 10, QLatin1Char('0'));
}

// A booked order of two garment lines (see insertOrderLine), before its lines.
inline void insertOrder(qint64 order, const QDate &date, qint64 customer)
{
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, "
                       "AccountName, NetAmount, TotalAmount, TotalQty) VALUES (?, 'Order Form', "
                       "?, ?, ?, ?, 236, 236, 4)"),
        {order, QString::number(order), date, customer, benchCustomerName(customer)});
}

// What timeDeliveryDone needs of the company, filled last: customer 2's open order `order`
// of 10 lines on `date` (its lines numbered after `lastLine`), bills with their tax lines,
// and the table of the bare transaction.
inline void insertOrderToDeliver(qint64 order, qint64 lastLine, const QDate &date)
{
    db::Database &d = data::CompanyDb();
    d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                             "AccountID, AccountName, TotalAmount) VALUES (?, 'Order Form', "
                             "?, ?, 2, ?, 1180)"),
              {order, QString::number(order), date, benchCustomerName(2)});
    for (int l = 0; l < 10; ++l)
        insertOrderLine(order, ++lastLine, date, 2, 0);
    d.execute(QStringLiteral("UPDATE Options SET ON8 = 1"));
    d.execute(QStringLiteral("CREATE TABLE BareRow (n INTEGER)"));
}

// The delivery window made ready for Done as the clerk makes it: the open order that
// `search` finds chosen in the list, Update, and `received` typed. False when the search
// does not list one order alone.
inline bool fillDeliveryFrame(frmDeliveryGST &w, const QString &search, const QString &received)
{
    w.txtSearch->setText(search);
    if (w.LV1->rowCount() != 1)
        return false;
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate_Click();
    w.txtAmountReceived->setText(received);
    return true;
}

// The delivery window's whole Done on one open order, as the clerk waits for it: the bill
// saved, shown as saved, staged for printing, the box answered and the list of pending
// orders filled again. "store ms" is the store's save of the same bill and "bare ms" one row
// inserted in a transaction committed to disk alike (into BareRow (n), which the company
// holds), both in the same iterations; "x bare" is the whole Done against the bare
// transaction. The frame is opened on the order and the delivery undone between runs,
// untimed.
inline void timeDeliveryDone(benchmark::State &state, qint64 order, const QDate &date)
{
    db::Database &d = data::CompanyDb();
    delivery::DeliveryStore store(d);
    ui::setResponder([](const ui::Dialog &) { return ui::Reply{}; });
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->setChecked(true);
    delivery::DeliveryInput in;
    in.orderId = order;
    in.details = {date, QStringLiteral("Customer"), QStringLiteral("98"),
                  {},   QStringLiteral("500"),      QStringLiteral("10"),
                  {}};
    for (const delivery::OrderLine &l : store.deliverableLines(order))
        in.lines << delivery::LineDelivery{l.transactionId, delivery::generalNumber(l.balance)};

    QElapsedTimer timer;
    double whole = 0, storeOnly = 0, bare = 0;
    for (auto _ : state) {
        if (!fillDeliveryFrame(w, QString::number(order), QStringLiteral("500"))) {
            state.SkipWithError("the order is not listed");
            break;
        }
        timer.start();
        w.cmdDone_Click();
        const double done = double(timer.nsecsElapsed()) / 1e9;
        if (!w.txtSearch->text().isEmpty() || w.LV1->rowCount() == 0) {
            state.SkipWithError("the delivery was not saved");
            break;
        }
        store.undo(QString(), order);

        timer.start();
        benchmark::DoNotOptimize(store.save(QString(), in));
        const double saved = double(timer.nsecsElapsed()) / 1e9;
        store.undo(QString(), order);

        timer.start();
        {
            db::Transaction tx(d);
            d.execute(QStringLiteral("INSERT INTO BareRow (n) VALUES (1)"));
            tx.commit();
        }
        const double b = double(timer.nsecsElapsed()) / 1e9;

        state.SetIterationTime(done);
        whole += done;
        storeOnly += saved;
        bare += b;
    }
    ui::setResponder({});
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["store ms"] = 1e3 * storeOnly / n;
    state.counters["bare ms"] = 1e3 * bare / n;
    state.counters["x bare"] = bare > 0 ? whole / bare : 0;
}
