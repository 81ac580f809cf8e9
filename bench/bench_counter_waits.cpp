// The counter's waits among years of history: the quick receipt, the combined receipt and the
// GST delivery window, each wait in companies of 10,000 and 1,000,000 orders (see
// support/HistoryCompany.h: quick receipts settling most orders, a combined receipt a day split
// by the repair, whole-line deliveries with their receipts), beside its floor in the same
// iterations, warm and cold:
//
//   quick receipt: open            the customers' list and the remarks read bare (the window
//                                  shows them)
//   quick receipt: number          one voucher read by its key
//   quick receipt: bills           the customer's bills and the money paid on each, read bare
//   quick receipt: stored opened   the receipt's rows by its key and its day's receipts, bare
//   quick receipt: Save            a bare transaction rewriting the saved receipt's row
//   quick receipt: customers       a stored receipt opened after another counter changed 1, 20,
//   changed                        40 or 200 customers (warm): the whole list read bare
//   combined receipt: open         the customers' list, the remarks and the long narrations
//                                  read bare
//   combined receipt: numbers      one voucher read by its key (the voucher number, the first
//                                  receipt number and the check of a typed one)
//   combined receipt: Enter        the same: Enter in the number box on the number proposed,
//                                  the customers' list dropping down
//   combined receipt: Save         a bare transaction rewriting the saved receipt's row
//   quick receipt: saved again     a stored receipt of the last day opened and saved again as it
//                                  was, through the store; the floor its rows read bare and a
//                                  bare transaction rewriting its row
//   combined receipt: saved again  the same of a combined receipt of three lines saved since the
//                                  start (warm only: a start splits it)
//   GST delivery: open             the first page's orders read by their keys
//   combined receipt: |<< >>|      on a new receipt, with none stored (as after every start)
//                                  or six saved since the start: the receipts it decides among
//                                  read bare from their index, and the one shown by its key
//   combined receipt: moves        each button from the third of six shown; the floor the same
//   GST delivery: search           by Order No.: the order found, read by its key
//   GST delivery: search by field  by a customer's field: the orders found read bare by one
//                                  statement through the indexes the search reads, unsorted,
//                                  then the first page's orders by their keys
//   GST delivery: search, emptied  the first page's orders read by their keys
//   GST delivery: Done             a bare transaction rewriting the delivered order's row, and
//                                  the page then shown read by its keys; the order chosen from
//                                  the list, or found by its number first
//   remarks, 20,000 of them        both receipt windows opening on a copy whose receipts carry
//                                  20,000 remarks and long narrations typed apart; the floor as
//                                  for open
//   the year's registers           the bill-wise and day-wise sale registers, all classes, of
//                                  April 2024 to March 2025 (Ombrel); the floor one bare read
//                                  of the year's sale tax lines and one of its bills
//
// A floor reads its rows bare: each row stepped and each of its values read, nothing more.
// Warm: the wait and its floor once untimed, then timed in turn. Cold ("cold" in the name):
// before each wait and each floor the program starts again on its company (the file closed,
// dropped from the system's cache as support/ColdFile.h does, opened and checked for an upgrade
// as the program opens it), then does untimed what the clerk does before the wait (opens the
// window, finds the order), then the wait is timed; its floor likewise, on its own start. So a
// cold wait and its floor read what they read from the disk.
//
// Reported: the wait's time, "floor ms", "x floor" and "x first" (against the same wait in the
// smallest company of the run). What writes runs on one copy of the company per size, made for
// the first such benchmark and kept for the others (the remarks last). Choose sizes and
// caches with --benchmark_filter, e.g. "orders:10000/" or "cold:1/"; the machine's load is
// printed at the start.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/OrderSearch.h"
#include "delivery/DeliveryStore.h"
#include "delivery/PendingOrders.h"
#include "delivery/frmDeliveryGST.h"
#include "gstreturns/Registers.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/PagedList.h"
#include "receipts/frmQuickPayment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "support/CounterWaits.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace counter_waits;

// ---- the quick receipt

void BM_QuickReceiptOpen(benchmark::State &state)
{
    readCompany(state);
    std::unique_ptr<frmQuickPayment> w;
    timeWait(
        state, "quick open",
        [&] {
            w = std::make_unique<frmQuickPayment>();
            w->show();
        },
        [&] { readReceiptLists(data::CompanyDb()); }, [&] { w.reset(); });
    state.counters["remarks"] = w ? w->cboShortNarration->count() : 0;
}

void BM_QuickReceiptNumber(benchmark::State &state)
{
    readCompany(state);
    std::unique_ptr<frmQuickPayment> w;
    const qint64 last = lastVoucher(data::CompanyDb());
    timeWait(
        state, "quick number", [&] { w->NextReceiptNo(); },
        [&] { readOneVoucher(data::CompanyDb(), last); },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmQuickPayment>();
                w->show();
            }
        });
    state.counters["number"] = w->txtVchNo->text().toDouble();
}

void BM_QuickReceiptBills(benchmark::State &state)
{
    readCompany(state);
    std::unique_ptr<frmQuickPayment> w;
    const qint64 customer = customerWithBills(data::CompanyDb());
    timeWait(
        state, "quick bills", [&] { w->LoadOutstandingBills(); },
        [&] {
            // The customer's bills and what was paid on each, read bare: the rows an open
            // bill's balance is summed from.
            db::Database &d = data::CompanyDb();
            const QVector<qint64> bills = d.queryIds(
                QStringLiteral("SELECT RefID FROM Ref WHERE AccountID = ? AND Method = 'New Ref'"),
                {customer});
            for (const qint64 bill : bills) {
                readBare(d, 2, QStringLiteral("SELECT RefAmount, DC FROM Ref WHERE RefID = ?"),
                         {bill});
                readBare(d, 1, QStringLiteral("SELECT Amount FROM Tran WHERE ON2 = ?"), {bill});
            }
        },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmQuickPayment>();
                w->show();
                w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(customer));
                w->txtPaymentAmount->setText(QStringLiteral("10"));
            }
        });
}

// A quick receipt of the last day with a customer: the one the clerk opens again.
qint64 lastDaysStoredReceipt()
{
    return data::CompanyDb()
        .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = "
                               "'Receipt' AND Date = ? AND AccountName IS NOT NULL ORDER BY "
                               "VoucherID LIMIT 1 OFFSET 20"),
                {HistoryCompany::LastDay})
        .toLongLong();
}

// The quick receipt window open on the last day, as the clerk opened it before the receipt:
// made again for a cold wait, its entry emptied.
void openQuickReceiptsDay(benchmark::State &state, std::unique_ptr<frmQuickPayment> &w)
{
    if (!w || cacheOf(state) == Cache::Cold) {
        w = std::make_unique<frmQuickPayment>();
        w->show();
        w->dtpDate->setDate(HistoryCompany::LastDay);
        w->FillDayList();
    }
    w->ClearEntryFields();
}

// A quick receipt of the last day, opened from the day list as the clerk opens it.
void BM_QuickReceiptStoredOpened(benchmark::State &state)
{
    readCompany(state);
    const qint64 receipt = lastDaysStoredReceipt();
    std::unique_ptr<frmQuickPayment> w;
    timeWait(
        state, "quick stored opened", [&] { w->ModifyFields(receipt); },
        [&] {
            db::Database &d = data::CompanyDb();
            for (const char *table : {"Voucher", "Tran", "Ref"})
                readBare(d, int(d.columns(QLatin1String(table)).size()),
                         QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ?")
                             .arg(QLatin1String(table)),
                         {receipt});
            readBare(d, 5,
                     QStringLiteral("SELECT v.VoucherID, v.PurchaseBillNo, v.AccountName, a.City, "
                                    "v.TotalAmount FROM Voucher v LEFT JOIN Account a ON "
                                    "a.AccountID = v.AccountID WHERE v.Date >= ? AND v.Date < ? "
                                    "AND v.TransactionType = 'Receipt'"),
                     {HistoryCompany::LastDay, HistoryCompany::LastDay.addDays(1)});
        },
        [&] { openQuickReceiptsDay(state, w); });
    if (w && w->voucherId != receipt)
        state.SkipWithError("the receipt did not open");
}

// The same receipt opened after another counter changed one customer (its mobile number): the
// window reads the customers again. Written on a connection of its own, as another counter's.
void BM_QuickReceiptStoredAfterCustomerChanged(benchmark::State &state)
{
    ownCompany(state);
    const qint64 receipt = lastDaysStoredReceipt();
    std::unique_ptr<frmQuickPayment> w;
    int changes = 0;
    timeWait(
        state, "quick stored opened, a customer changed", [&] { w->ModifyFields(receipt); },
        [&] {
            // Warm, the window's kept customers need the changed one and its place in the
            // list's order; after a start, every customer.
            if (cacheOf(state) == Cache::Cold)
                readCustomers(data::CompanyDb());
            else
                readBare(data::CompanyDb(), 5,
                         QStringLiteral(
                             "SELECT a.AccountID, a.AccountName, a.City, a.Mobile1, (SELECT "
                             "count(*) FROM Account b WHERE b.AccountName IS NOT NULL AND "
                             "(b.AccountName, b.AccountID) < (a.AccountName, a.AccountID)) FROM "
                             "Account a WHERE a.AccountID = 7"));
            readOneVoucher(data::CompanyDb(), receipt);
        },
        [&] {
            openQuickReceiptsDay(state, w);
            const std::shared_ptr<db::Database> counter = data::CompanyDb().openAnother();
            db::Transaction tx(*counter);
            counter->execute(QStringLiteral("UPDATE Account SET Mobile1 = ? WHERE AccountID = 7"),
                             {QStringLiteral("98%1").arg(++changes, 8, 10, QLatin1Char('0'))});
            tx.commit();
        });
    if (w && w->voucherId != receipt)
        state.SkipWithError("the receipt did not open");
}

// The same receipt opened after another counter changed `changed` customers in one go (renamed,
// each moving elsewhere in the list, and a new mobile number): the window brings its kept
// customers up to date. The floor is the whole list read bare, as the window read it at its
// opening, and the receipt's number.
void BM_QuickReceiptStoredAfterCustomersChanged(benchmark::State &state)
{
    ownCompany(state);
    const int changed = int(state.range(2));
    const qint64 receipt = lastDaysStoredReceipt();
    const QVector<qint64> listed = data::CompanyDb().queryIds(
        QStringLiteral("SELECT AccountID FROM Account WHERE AccountName IS NOT NULL ORDER BY "
                       "AccountID"));
    if (listed.size() < changed) {
        state.SkipWithError("too few customers");
        return;
    }
    std::unique_ptr<frmQuickPayment> w;
    int round = 0;
    timeWait(
        state, "quick stored opened, customers changed", [&] { w->ModifyFields(receipt); },
        [&] {
            readCustomers(data::CompanyDb());
            readOneVoucher(data::CompanyDb(), receipt);
        },
        [&] {
            openQuickReceiptsDay(state, w);
            const std::shared_ptr<db::Database> counter = data::CompanyDb().openAnother();
            db::Transaction tx(*counter);
            ++round;
            for (int i = 0; i < changed; ++i) {
                const qint64 customer = listed[qsizetype(i) * listed.size() / changed];
                counter->execute(
                    QStringLiteral("UPDATE Account SET AccountName = ?, Mobile1 = ? WHERE "
                                   "AccountID = ?"),
                    {QStringLiteral("%1 CUSTOMER %2")
                         .arg(QChar(u'A' + (round * 7 + i) % 26))
                         .arg(customer),
                     QStringLiteral("97%1").arg(round * 1000 + i, 8, 10, QLatin1Char('0')),
                     customer});
            }
            tx.commit();
        });
    if (w && w->voucherId != receipt)
        state.SkipWithError("the receipt did not open");
    state.counters["customers"] = double(listed.size());
}

void BM_QuickReceiptSave(benchmark::State &state)
{
    ownCompany(state);
    answerAtTheCounter();
    std::unique_ptr<frmQuickPayment> w;
    const qint64 customer = customerWithBills(data::CompanyDb());
    const auto storedToday = [] {
        return data::CompanyDb()
            .scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = "
                                   "'Receipt' AND Date = ?"),
                    {HistoryCompany::LastDay})
            .toInt();
    };
    const int before = storedToday();
    int saves = 0;
    timeWait(
        state, "quick Save",
        [&] {
            w->cmdSave_Click();
            ++saves;
        },
        [&] { rewriteVoucher(data::CompanyDb(), lastVoucher(data::CompanyDb())); },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmQuickPayment>();
                w->show();
                w->dtpDate->setDate(HistoryCompany::LastDay);
            }
            w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(customer));
            w->EnableSave();
            w->NextReceiptNo();
            w->txtPaymentAmount->setText(QStringLiteral("1"));
            w->cboShortNarration->setEditText(QStringLiteral("Cash"));
        });
    if (storedToday() - before < saves)
        state.SkipWithError("a receipt was not saved");
    ui::setResponder({});
}

// A stored quick receipt of the last day opened and saved again as it was, as the window hands
// it to the store: its rows read, then rewritten in one transaction.
void BM_QuickReceiptSavedAgain(benchmark::State &state)
{
    ownCompany(state);
    const qint64 receipt = lastDaysStoredReceipt();
    timeWait(
        state, "quick opened, saved again",
        [&] {
            db::Database &d = data::CompanyDb();
            receipts::saveQuickReceipt(d, data::CurrentUserPosition,
                                       receipts::loadQuickReceipt(d, receipt));
        },
        [&] {
            db::Database &d = data::CompanyDb();
            for (const char *table : {"Voucher", "Tran", "Ref"})
                readBare(d, int(d.columns(QLatin1String(table)).size()),
                         QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ?")
                             .arg(QLatin1String(table)),
                         {receipt});
            rewriteVoucher(d, receipt);
        });
    if (receipts::loadQuickReceipt(data::CompanyDb(), receipt).voucherId != receipt)
        state.SkipWithError("the receipt was not saved again");
}

// ---- the GST delivery window

// The orders of the list's first page, as the window shows them.
QVector<qint64> firstPendingPage(db::Database &d)
{
    return delivery::pendingOrderIds(d, false, QStringLiteral("Order No."), {})
        .mid(0, widgets::PagedList().pageSize());
}

void BM_DeliveryOpen(benchmark::State &state)
{
    readCompany(state);
    const QVector<qint64> page = firstPendingPage(data::CompanyDb());
    std::unique_ptr<frmDeliveryGST> w;
    timeWait(
        state, "delivery open",
        [&] {
            w = std::make_unique<frmDeliveryGST>();
            w->show();
        },
        [&] { delivery::DeliveryStore(data::CompanyDb()).orderSummaries(page); },
        [&] { w.reset(); });
    state.counters["pending"] = w ? w->LV1->recordCount() : 0;
}

void BM_DeliverySearch(benchmark::State &state)
{
    readCompany(state);
    const QVector<qint64> page = firstPendingPage(data::CompanyDb());
    const QString number = data::CompanyDb()
                               .scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE "
                                                      "VoucherID = ?"),
                                       {page.value(0)})
                               .toString();
    std::unique_ptr<frmDeliveryGST> w;
    timeWait(
        state, "delivery search", [&] { w->txtSearch->setText(number); },
        [&] { delivery::DeliveryStore(data::CompanyDb()).orderSummaries(page.mid(0, 1)); },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmDeliveryGST>();
                w->show();
            }
            w->txtSearch->clear();
        });
    if (w->LV1->recordCount() != 1)
        state.SkipWithError("the search did not find the order");
}

// The delivery window's search by a customer's field, each key the clerk types running it (the
// search box's text change): one key, a whole word of a common value, a rare value and a
// leading "*" (state.range(2): the field's place in the search list, 1 to 6; range(3): the
// kind of text). The floor: the found orders' keys read by their keys, then the first page's
// rows.
const QString &deliverySearchText(int field, int kind)
{
    // The orders left at the shop are those of the customers numbered 9, 19, 29...: the texts
    // are of such customers (4329 one of them).
    static const QString texts[7][4] = {
        {},
        {QStringLiteral("S"), QStringLiteral("SUNITA"), history::historyCustomerName(4329),
         QStringLiteral("*SHARMA")},
        {QStringLiteral("D"), QStringLiteral("Deccan"), QStringLiteral("Sus Gaon"),
         QStringLiteral("*can")},
        {QStringLiteral("P"), QStringLiteral("Pune"), QStringLiteral("Margao"),
         QStringLiteral("*gao")},
        {QStringLiteral("1"), QStringLiteral("110"), history::historyHouse(4329),
         QStringLiteral("*Tilak Road")},
        {QStringLiteral("W"), QStringLiteral("Ward 1"), QStringLiteral("Ward 70"),
         QStringLiteral("*0")},
        {QStringLiteral("9"), QStringLiteral("98"),
         QStringLiteral("98%1").arg(4329 * 7919 % 100000000, 8, 10, QLatin1Char('0')),
         QStringLiteral("*1234")}};
    return texts[field][kind];
}

void BM_DeliverySearchField(benchmark::State &state)
{
    readCompany(state);
    const int field = int(state.range(2));
    const QString text = deliverySearchText(field, int(state.range(3)));
    const QString fieldName = data::orderSearchFields().at(field);
    const QVector<qint64> found =
        delivery::pendingOrderIds(data::CompanyDb(), false, fieldName, text);
    const QVector<qint64> page = found.mid(0, widgets::PagedList().pageSize());
    std::unique_ptr<frmDeliveryGST> w;
    timeWait(
        state, QStringLiteral("delivery search %1 %2").arg(field).arg(state.range(3)).toStdString(),
        [&] { w->txtSearch->setText(text); },
        [&] {
            // The found orders read bare by one statement through the indexes the search reads
            // (a leading "*" the field's index whole), unsorted, then the page's rows.
            db::Database &d = data::CompanyDb();
            const data::SearchClause search = data::orderSearchClause(fieldName, text);
            readBare(d, 1,
                     QStringLiteral("SELECT VoucherID FROM OpenOrders INDEXED BY %1 WHERE "
                                    "TransactionType = ? %2")
                         .arg(field == 1 ? QStringLiteral("ix_OpenOrders_Name")
                                         : QStringLiteral("ix_OpenOrders_Account"),
                              search.sql),
                     db::Params{delivery::orderTypeOf(false)} + search.params);
            delivery::DeliveryStore(d).orderSummaries(page);
        },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmDeliveryGST>();
                w->show();
                w->cboSearch->setCurrentIndex(field);
            }
            const QSignalBlocker quiet(w->txtSearch);
            w->txtSearch->clear();
        });
    state.counters["found"] = double(found.size());
    if (w && w->LV1->recordCount() != found.size())
        state.SkipWithError("the window did not list what the search finds");
}

void BM_DeliverySearchEmptied(benchmark::State &state)
{
    readCompany(state);
    const QVector<qint64> page = firstPendingPage(data::CompanyDb());
    std::unique_ptr<frmDeliveryGST> w;
    timeWait(
        state, "delivery search emptied", [&] { w->txtSearch->clear(); },
        [&] { delivery::DeliveryStore(data::CompanyDb()).orderSummaries(page); },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmDeliveryGST>();
                w->show();
            }
            w->txtSearch->setText(QStringLiteral("1"));
        });
}

// Done on the first order listed, its lines ticked and the frame opened, untimed; found first
// by its number in the search box (`byNumber`), as a clerk with the customer's slip does, or
// chosen from the list. After it the window shows the whole list again, the order gone.
void timeDeliveryDone(benchmark::State &state, bool byNumber)
{
    ownCompany(state);
    answerAtTheCounter();
    std::unique_ptr<frmDeliveryGST> w;
    qint64 order = 0;
    int listed = 0;
    bool listedAfter = true;
    // The page the window shows after it, its orders read by their keys in the floor.
    const QVector<qint64> page = firstPendingPage(data::CompanyDb());
    timeWait(
        state, byNumber ? "delivery Done after a search" : "delivery Done",
        [&] {
            w->cmdDone->click();
            listedAfter = listedAfter && w->txtSearch->text().isEmpty() &&
                          w->LV1->recordCount() == listed - 1;
        },
        [&] {
            rewriteVoucher(data::CompanyDb(), order);
            delivery::DeliveryStore(data::CompanyDb()).orderSummaries(page);
        },
        [&] {
            if (!w || cacheOf(state) == Cache::Cold) {
                w = std::make_unique<frmDeliveryGST>();
                w->show();
            }
            listed = w->LV1->recordCount();
            QTreeWidget *rows = w->LV1->list();
            if (rows->topLevelItemCount() == 0) {
                state.SkipWithError("no order is pending");
                return;
            }
            if (byNumber) {
                // The last order of the first page: not the one the list shows first.
                const QString number = rows->topLevelItem(rows->topLevelItemCount() - 1)->text(2);
                w->txtSearch->setText(number);
            }
            rows->setCurrentItem(rows->topLevelItem(0));
            order = w->LV1->selectedKey().toLongLong();
            for (int i = 0; i < w->LV2->topLevelItemCount(); ++i)
                w->LV2->topLevelItem(i)->setCheckState(0, Qt::Checked);
            w->cmdUpdate->click();
        });
    if (!listedAfter)
        state.SkipWithError("after Done the window did not show the whole list less the order");
    ui::setResponder({});
}

void BM_DeliveryDone(benchmark::State &state)
{
    timeDeliveryDone(state, false);
}

void BM_DeliveryDoneAfterSearch(benchmark::State &state)
{
    timeDeliveryDone(state, true);
}

// ---- the year's registers (Ombrel)

const gstreturns::Period CounterYear{QDate(2024, 4, 1), QDate(2025, 3, 31)};

// The year's sale tax lines and its GST sale bills, each read once, bare, with the columns
// the registers show.
void readYearLinesAndBills(db::Database &d)
{
    const db::Params year{CounterYear.from, CounterYear.to.addDays(1)};
    readBare(d, 11,
             QStringLiteral("SELECT VoucherID, GSTIN, IGSTPercentage, CGSTPercentage, "
                            "SGSTPercentage, AdditionalTaxPercentage, TaxableAmt, IGSTAmount, "
                            "CGSTAmount, SGSTAmount, AdditionalTaxAmount FROM VAT WHERE EntryDate "
                            ">= ? AND EntryDate < ? AND TransactionType = 'Sale'"),
             year);
    readBare(d, 8,
             QStringLiteral("SELECT VoucherID, PurchaseBillNo, EntryDate, PartyName, GSTIN, "
                            "PartyID, ON2, VchNo FROM Voucher WHERE EntryDate >= ? AND EntryDate "
                            "< ? AND TransactionType = 'Sale' AND TaxSystem = 'GST'"),
             year);
}

void BM_YearBillWiseRegister(benchmark::State &state)
{
    readCompany(state);
    int rows = 0;
    timeWait(
        state, "year's bill-wise register",
        [&] {
            rows = int(gstreturns::billWiseRegister(data::CompanyDb(), CounterYear,
                                                    gstreturns::ClassBoxes{})
                           .rows.size());
        },
        [&] { readYearLinesAndBills(data::CompanyDb()); });
    state.counters["bills"] = rows;
}

void BM_YearDayWiseRegister(benchmark::State &state)
{
    readCompany(state);
    int rows = 0;
    timeWait(
        state, "year's day-wise register",
        [&] {
            rows = int(gstreturns::dayWiseRegister(data::CompanyDb(), CounterYear,
                                                   gstreturns::ClassBoxes{})
                           .rows.size());
        },
        [&] { readYearLinesAndBills(data::CompanyDb()); });
    state.counters["days"] = rows;
}

// One wait in the company of `orders`, warm and cold: `args` after the size and the cache, named
// `names`.
void registerWait(int orders, const char *name, void (*run)(benchmark::State &), int coldIterations,
                  int warmIterations, std::vector<std::string> names = {},
                  std::vector<int64_t> args = {})
{
    names.insert(names.begin(), {"orders", "cold"});
    for (const int cold : {0, 1}) {
        if (cold && coldIterations == 0)
            continue; // timed warm only
        std::vector<int64_t> all{orders, cold};
        all.insert(all.end(), args.begin(), args.end());
        auto *b = benchmark::RegisterBenchmark(name, run)
                      ->ArgNames(names)
                      ->Args(all)
                      ->UseManualTime()
                      ->Unit(benchmark::kMillisecond);
        if (cold)
            b->Iterations(coldIterations);
        else if (warmIterations > 0)
            b->Iterations(warmIterations);
    }
}

void registerCounterWaits()
{
    struct Wait
    {
        const char *name;
        void (*run)(benchmark::State &);
        int coldIterations; // 0: not timed cold
        int warmIterations; // 0: as the library decides
    };
    // What writes comes after what reads, on one copy per size, the remarks last.
    const Wait reads[] = {{"BM_QuickReceiptOpen", BM_QuickReceiptOpen, 5, 0},
                          {"BM_QuickReceiptNumber", BM_QuickReceiptNumber, 5, 0},
                          {"BM_QuickReceiptBills", BM_QuickReceiptBills, 5, 0},
                          {"BM_QuickReceiptStoredOpened", BM_QuickReceiptStoredOpened, 5, 0},
                          {"BM_CombinedReceiptOpen", BM_CombinedReceiptOpen, 5, 0},
                          {"BM_CombinedReceiptNumbers", BM_CombinedReceiptNumbers, 5, 0},
                          {"BM_CombinedReceiptEnter", BM_CombinedReceiptEnter, 5, 0},
                          {"BM_DeliveryOpen", BM_DeliveryOpen, 5, 0},
                          {"BM_DeliverySearch", BM_DeliverySearch, 5, 0},
                          {"BM_DeliverySearchEmptied", BM_DeliverySearchEmptied, 5, 0},
                          {"BM_YearBillWiseRegister", BM_YearBillWiseRegister, 3, 10},
                          {"BM_YearDayWiseRegister", BM_YearDayWiseRegister, 3, 10},
                          {"BM_QuickReceiptSave", BM_QuickReceiptSave, 5, 40},
                          {"BM_CombinedReceiptSave", BM_CombinedReceiptSave, 5, 40},
                          {"BM_QuickReceiptSavedAgain", BM_QuickReceiptSavedAgain, 5, 40},
                          {"BM_CombinedReceiptSavedAgain", BM_CombinedReceiptSavedAgain, 0, 40},
                          {"BM_DeliveryDone", BM_DeliveryDone, 5, 40},
                          {"BM_DeliveryDoneAfterSearch", BM_DeliveryDoneAfterSearch, 5, 40},
                          {"BM_QuickReceiptStoredAfterCustomerChanged",
                           BM_QuickReceiptStoredAfterCustomerChanged, 5, 40}};
    for (const int orders : {10000, 1000000}) {
        for (const int field : {1, 2, 3, 4, 5, 6})
            for (const int kind : {0, 1, 2, 3})
                registerWait(orders, "BM_DeliverySearchField", BM_DeliverySearchField, 3, 0,
                             {"field", "text"}, {field, kind});
        for (const Wait &w : reads)
            registerWait(orders, w.name, w.run, w.coldIterations, w.warmIterations);
        // The combined receipt's buttons, on a new receipt with none stored or six saved since
        // the start, and each from a shown one.
        for (const int stored : {0, 6})
            for (const int last : {0, 1})
                registerWait(orders, "BM_CombinedReceiptEnds", BM_CombinedReceiptEnds, 3, 20,
                             {"stored", "last"}, {stored, last});
        for (const int step : {0, 1, 2, 3})
            registerWait(orders, "BM_CombinedReceiptMove", BM_CombinedReceiptMove, 3, 20, {"step"},
                         {step});
        // Warm only: a start reads every customer again.
        for (const int changed : {1, 20, 40, 200})
            registerWait(orders, "BM_QuickReceiptStoredAfterCustomersChanged",
                         BM_QuickReceiptStoredAfterCustomersChanged, 0, 20, {"changed"}, {changed});
        registerWait(orders, "BM_QuickReceiptOpenRemarks", BM_QuickReceiptOpenRemarks, 5, 0);
        registerWait(orders, "BM_CombinedReceiptOpenRemarks", BM_CombinedReceiptOpenRemarks, 5, 0);
    }
}

// The machine's load as the run starts: the figures are read beside it.
void printLoad()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "load average: %s", load.readLine().constData());
}

} // namespace

int main(int argc, char **argv)
{
    registerCounterWaits();
    printLoad();
    return runWidgetBenchmarks(argc, argv);
}
