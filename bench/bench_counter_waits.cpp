// The counter's waits among years of history: the quick receipt, the combined receipt and the
// GST delivery window, each wait in companies of 10,000, 100,000 and 1,000,000 orders (see
// support/HistoryCompany.h: quick receipts settling most orders, a combined receipt a day split
// by the repair, whole-line deliveries with their receipts), beside its floor in the same
// iterations:
//
//   quick receipt: open            the customers' list read bare (the window shows it)
//   quick receipt: number          one voucher read by its key
//   quick receipt: bills           the customer's orders read bare from their index
//   quick receipt: Save            a bare transaction rewriting the saved receipt's row
//   combined receipt: open         the customers' list read bare
//   combined receipt: numbers      one voucher read by its key (the voucher number, the first
//                                  receipt number and the check of a typed one, as the clerk
//                                  meets them)
//   combined receipt: Save         a bare transaction rewriting the saved receipt's row
//   GST delivery: open             the first page's orders read by their keys
//   GST delivery: search, emptied  the same
//   GST delivery: Done             a bare transaction rewriting the delivered order's row
//
// Reported: the wait's time, "floor ms", "x floor" and "x first" (against the same wait in
// the smallest company of the run). The saves run on a copy of the company of their own.
// Choose sizes with --benchmark_filter, e.g. "orders:100000$".
#include "data/Databases.h"
#include "data/Globals.h"
#include "delivery/DeliveryStore.h"
#include "delivery/PendingOrders.h"
#include "delivery/frmDeliveryGST.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/PagedList.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// One company open at a time: read in place, or a copy of its own for the saves.
HistoryCompany &counterCompany(int orders, HistoryCompany::Opened opened)
{
    static std::unique_ptr<HistoryCompany> company;
    static std::pair<int, HistoryCompany::Opened> open{0, HistoryCompany::Opened::InPlace};
    if (!company || open != std::pair{orders, opened} ||
        opened == HistoryCompany::Opened::OwnCopy) {
        company.reset();
        company = std::make_unique<HistoryCompany>(orders, opened);
        data::OpenCompanyListDatabase();
        data::OpenReportDatabase();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        open = {orders, opened};
    }
    return *company;
}

HistoryCompany &readCompany(benchmark::State &state)
{
    return counterCompany(int(state.range(0)), HistoryCompany::Opened::InPlace);
}

HistoryCompany &ownCompany(benchmark::State &state)
{
    return counterCompany(int(state.range(0)), HistoryCompany::Opened::OwnCopy);
}

double counterSeconds(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

std::map<std::string, std::pair<int, double>> &counterFirstTimes()
{
    static std::map<std::string, std::pair<int, double>> times;
    return times;
}

// `wait` and `floor` once untimed, then in every iteration `before` untimed, `wait` timed,
// `floor` timed.
void timeWait(benchmark::State &state, const std::string &name, const std::function<void()> &wait,
              const std::function<void()> &floor, const std::function<void()> &before = {})
{
    if (before)
        before();
    wait();
    floor();
    QElapsedTimer timer;
    double total = 0, floors = 0;
    for (auto _ : state) {
        if (before)
            before();
        timer.start();
        wait();
        const double t = counterSeconds(timer);
        timer.start();
        floor();
        floors += counterSeconds(timer);
        state.SetIterationTime(t);
        total += t;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor ms"] = 1e3 * floors / n;
    state.counters["x floor"] = floors > 0 ? total / floors : 0;
    auto &first = counterFirstTimes()[name];
    if (first.first == 0 || first.first == int(state.range(0)))
        first = {int(state.range(0)), total / n};
    state.counters["x first"] = first.second > 0 ? total / n / first.second : 0;
}

// Every box answered as the clerk at a busy counter does: OK, and no to printing.
void answerAtTheCounter()
{
    ui::setResponder([](const ui::Dialog &d) {
        ui::Reply r;
        r.answer = d.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
        return r;
    });
}

void readCustomers(db::Database &d)
{
    d.forEachRow(QStringLiteral("SELECT AccountID, AccountName, City, Mobile1 FROM Account ORDER "
                                "BY AccountName"),
                 {}, [](const db::RowView &) {});
}

qint64 lastVoucher(db::Database &d)
{
    return d.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
}

void readOneVoucher(db::Database &d, qint64 id)
{
    d.scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {id});
}

void rewriteVoucher(db::Database &d, qint64 id)
{
    db::Transaction tx(d);
    d.execute(QStringLiteral("UPDATE Voucher SET VoucherID = VoucherID WHERE VoucherID = ?"), {id});
    tx.commit();
}

// A customer of the last day with bills still open.
qint64 customerWithBills(db::Database &d)
{
    return d
        .scalar(QStringLiteral("SELECT AccountID FROM Voucher WHERE TransactionType = 'Order "
                               "Form' AND Date = ? ORDER BY VoucherID LIMIT 1 OFFSET 10"),
                {HistoryCompany::LastDay})
        .toLongLong();
}

// ---- the quick receipt

void BM_QuickReceiptOpen(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    std::unique_ptr<frmQuickPayment> w;
    timeWait(
        state, "quick open",
        [&] {
            w = std::make_unique<frmQuickPayment>();
            w->show();
        },
        [&] { readCustomers(d); });
    state.counters["remarks"] = w->cboShortNarration->count();
}

void BM_QuickReceiptNumber(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    frmQuickPayment w;
    w.show();
    const qint64 last = lastVoucher(d);
    timeWait(
        state, "quick number", [&] { w.NextReceiptNo(); }, [&] { readOneVoucher(d, last); });
    state.counters["number"] = w.txtVchNo->text().toDouble();
}

void BM_QuickReceiptBills(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    frmQuickPayment w;
    w.show();
    const qint64 customer = customerWithBills(d);
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(customer));
    w.txtPaymentAmount->setText(QStringLiteral("10"));
    timeWait(
        state, "quick bills", [&] { w.LoadOutstandingBills(); },
        [&] {
            d.forEachRow(QStringLiteral("SELECT VoucherID, TotalAmount FROM Voucher WHERE "
                                        "AccountID = ? AND TransactionType = 'Order Form'"),
                         {customer}, [](const db::RowView &) {});
        });
}

void BM_QuickReceiptSave(benchmark::State &state)
{
    ownCompany(state);
    db::Database &d = data::CompanyDb();
    answerAtTheCounter();
    frmQuickPayment w;
    w.show();
    w.dtpDate->setDate(HistoryCompany::LastDay);
    const qint64 customer = customerWithBills(d);
    int saves = 0;
    timeWait(
        state, "quick Save",
        [&] {
            w.cmdSave_Click();
            ++saves;
        },
        [&] { rewriteVoucher(d, lastVoucher(d)); },
        [&] {
            w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(customer));
            w.EnableSave();
            w.NextReceiptNo();
            w.txtPaymentAmount->setText(QStringLiteral("1"));
            w.cboShortNarration->setEditText(QStringLiteral("Cash"));
        });
    const int stored = d.scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE "
                                               "TransactionType = 'Receipt' AND Date = ?"),
                                {HistoryCompany::LastDay})
                           .toInt();
    if (stored < saves)
        state.SkipWithError("a receipt was not saved");
    ui::setResponder({});
}

// ---- the combined receipt

void BM_CombinedReceiptOpen(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    std::unique_ptr<frmCombinedReceipt> w;
    timeWait(
        state, "combined open",
        [&] {
            w = std::make_unique<frmCombinedReceipt>();
            w->show();
        },
        [&] { readCustomers(d); });
}

void BM_CombinedReceiptNumbers(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    const qint64 last = lastVoucher(d);
    timeWait(
        state, "combined numbers",
        [&] {
            receipts::nextCombinedVoucherNo(d, receipts::Book::Standard);
            const qint64 next = receipts::nextReceiptNo(d, receipts::Book::Standard);
            receipts::receiptNumberUse(d, QString::number(next), std::nullopt);
        },
        [&] { readOneVoucher(d, last); });
}

void BM_CombinedReceiptSave(benchmark::State &state)
{
    ownCompany(state);
    db::Database &d = data::CompanyDb();
    const qint64 customer = customerWithBills(d);
    const QString name =
        d.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {customer})
            .toString();
    qint64 saved = 0;
    timeWait(
        state, "combined Save",
        [&] {
            receipts::CombinedReceipt r;
            r.date = HistoryCompany::LastDay;
            r.vchNo = QString::number(receipts::nextCombinedVoucherNo(d, r.book));
            const qint64 next = receipts::nextReceiptNo(d, r.book);
            for (int i = 0; i < 3; ++i)
                r.lines.append({QString::number(next + i), customer, name, data::Money(5),
                                QStringLiteral("Cash")});
            saved = receipts::saveCombinedReceipt(d, data::CurrentUserPosition, r);
        },
        [&] { rewriteVoucher(d, saved); });
}

// ---- the GST delivery window

QVector<qint64> firstPendingPage(db::Database &d)
{
    return delivery::pendingOrderIds(d, false, QStringLiteral("Order No."), {}).mid(0, 25);
}

void BM_DeliveryOpen(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    const QVector<qint64> page = firstPendingPage(d);
    std::unique_ptr<frmDeliveryGST> w;
    timeWait(
        state, "delivery open",
        [&] {
            w = std::make_unique<frmDeliveryGST>();
            w->show();
        },
        [&] { delivery::DeliveryStore(d).orderSummaries(page); });
    state.counters["pending"] = w->LV1->recordCount();
}

void BM_DeliverySearch(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    const QVector<qint64> page = firstPendingPage(d);
    const QString number =
        d.scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {page.value(0)})
            .toString();
    frmDeliveryGST w;
    w.show();
    timeWait(
        state, "delivery search", [&] { w.txtSearch->setText(number); },
        [&] { delivery::DeliveryStore(d).orderSummaries(page.mid(0, 1)); },
        [&] { w.txtSearch->clear(); });
    if (w.LV1->recordCount() != 1)
        state.SkipWithError("the search did not find the order");
}

void BM_DeliverySearchEmptied(benchmark::State &state)
{
    readCompany(state);
    db::Database &d = data::CompanyDb();
    const QVector<qint64> page = firstPendingPage(d);
    frmDeliveryGST w;
    w.show();
    timeWait(
        state, "delivery search emptied", [&] { w.txtSearch->clear(); },
        [&] { delivery::DeliveryStore(d).orderSummaries(page); },
        [&] { w.txtSearch->setText(QStringLiteral("1")); });
}

void BM_DeliveryDone(benchmark::State &state)
{
    ownCompany(state);
    db::Database &d = data::CompanyDb();
    answerAtTheCounter();
    frmDeliveryGST w;
    w.show();
    qint64 order = 0;
    timeWait(
        state, "delivery Done", [&] { w.cmdDone->click(); }, [&] { rewriteVoucher(d, order); },
        [&] {
            // The first order listed, its lines ticked and the frame opened, untimed.
            QTreeWidget *rows = w.LV1->list();
            if (rows->topLevelItemCount() == 0) {
                state.SkipWithError("no order is pending");
                return;
            }
            rows->setCurrentItem(rows->topLevelItem(0));
            order = w.LV1->selectedKey().toLongLong();
            for (int i = 0; i < w.LV2->topLevelItemCount(); ++i)
                w.LV2->topLevelItem(i)->setCheckState(0, Qt::Checked);
            w.cmdUpdate->click();
        });
    ui::setResponder({});
}

void registerCounterWaits()
{
    struct Wait
    {
        const char *name;
        void (*run)(benchmark::State &);
    };
    const Wait waits[] = {{"BM_QuickReceiptOpen", BM_QuickReceiptOpen},
                          {"BM_QuickReceiptNumber", BM_QuickReceiptNumber},
                          {"BM_QuickReceiptBills", BM_QuickReceiptBills},
                          {"BM_CombinedReceiptOpen", BM_CombinedReceiptOpen},
                          {"BM_CombinedReceiptNumbers", BM_CombinedReceiptNumbers},
                          {"BM_DeliveryOpen", BM_DeliveryOpen},
                          {"BM_DeliverySearch", BM_DeliverySearch},
                          {"BM_DeliverySearchEmptied", BM_DeliverySearchEmptied},
                          {"BM_QuickReceiptSave", BM_QuickReceiptSave},
                          {"BM_CombinedReceiptSave", BM_CombinedReceiptSave},
                          {"BM_DeliveryDone", BM_DeliveryDone}};
    // The saves and deliveries a few dozen times: each Done takes an order from the list.
    const auto saving = [](const char *name) {
        return QByteArray(name).endsWith("Save") || QByteArray(name).endsWith("Done");
    };
    for (const int orders : {10000, 100000, 1000000})
        for (const Wait &w : waits) {
            auto *b = benchmark::RegisterBenchmark(w.name, w.run)
                          ->ArgName("orders")
                          ->Arg(orders)
                          ->UseManualTime()
                          ->Unit(benchmark::kMillisecond);
            if (saving(w.name))
                b->Iterations(40);
        }
}

} // namespace

int main(int argc, char **argv)
{
    registerCounterWaits();
    return runWidgetBenchmarks(argc, argv);
}
