#pragma once

// What the counter's waits share (bench_counter_waits.cpp and bench_counter_waits_combined.cpp):
// the companies, the program started again, a wait timed beside its floor, the clerk's answers
// and the floors' bare reads.
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "support/ColdFile.h"
#include "support/HistoryCompany.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace counter_waits {

enum class Cache { Warm, Cold };

// One company open at a time: read in place, or one copy of its own per size for what writes.
inline HistoryCompany &counterCompany(int orders, HistoryCompany::Opened opened)
{
    static std::unique_ptr<HistoryCompany> company;
    static std::pair<int, HistoryCompany::Opened> open{0, HistoryCompany::Opened::InPlace};
    if (!company || open != std::pair{orders, opened}) {
        company.reset();
        company = std::make_unique<HistoryCompany>(orders, opened);
        data::OpenCompanyListDatabase();
        data::OpenReportDatabase();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        open = {orders, opened};
    }
    return *company;
}

inline HistoryCompany &readCompany(benchmark::State &state)
{
    return counterCompany(int(state.range(0)), HistoryCompany::Opened::InPlace);
}

inline HistoryCompany &ownCompany(benchmark::State &state)
{
    return counterCompany(int(state.range(0)), HistoryCompany::Opened::OwnCopy);
}

inline Cache cacheOf(const benchmark::State &state)
{
    return state.range(1) ? Cache::Cold : Cache::Warm;
}

// The program started again on its company, as the morning's first start finds it: the file
// closed, dropped from the system's cache, opened and checked for an upgrade.
inline bool startAgain(benchmark::State &state)
{
    const QString file = data::companyDatabaseFile();
    data::CloseCompanyDatabase();
    dropFromSystemCache(file);
    if (!data::OpenCompanyDatabase()) {
        state.SkipWithError("the company did not open again");
        return false;
    }
    data::UpgradeCompanyDatabase();
    return true;
}

inline double counterSeconds(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

inline std::map<std::string, std::pair<int, double>> &counterFirstTimes()
{
    static std::map<std::string, std::pair<int, double>> times;
    return times;
}

// Warm: `before`, `wait` and `floor` once untimed, then in every iteration `before` untimed,
// `wait` timed, `floor` timed. Cold: in every iteration the program started again, `before`
// untimed and `wait` timed, then started again and `floor` timed.
inline void timeWait(benchmark::State &state, const std::string &name,
                     const std::function<void()> &wait, const std::function<void()> &floor,
                     const std::function<void()> &before = {})
{
    const Cache cache = cacheOf(state);
    const std::string shown = name + (cache == Cache::Cold ? " cold" : "");
    if (cache == Cache::Warm) {
        if (before)
            before();
        wait();
        floor();
    }
    QElapsedTimer timer;
    double total = 0, floors = 0;
    for (auto _ : state) {
        if (cache == Cache::Cold && !startAgain(state))
            return;
        if (before)
            before();
        timer.start();
        wait();
        const double t = counterSeconds(timer);
        if (cache == Cache::Cold && !startAgain(state))
            return;
        timer.start();
        floor();
        floors += counterSeconds(timer);
        state.SetIterationTime(t);
        total += t;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor ms"] = 1e3 * floors / n;
    state.counters["x floor"] = floors > 0 ? total / floors : 0;
    auto &first = counterFirstTimes()[shown];
    if (first.first == 0 || first.first == int(state.range(0)))
        first = {int(state.range(0)), total / n};
    state.counters["x first"] = first.second > 0 ? total / n / first.second : 0;
}

// Every box answered as the clerk at a busy counter does: OK, and no to printing. `shown`
// counts the boxes.
inline void answerAtTheCounter(int *shown = nullptr)
{
    ui::setResponder([shown](const ui::Dialog &d) {
        if (shown)
            ++*shown;
        ui::Reply r;
        r.answer = d.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
        return r;
    });
}

// A window as the clerk has it: shown, active, its events handled.
inline void bringForward(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    QApplication::processEvents();
}

// A floor's read: every row of `sql` stepped and each of its `columns` values read, nothing
// more.
inline void readBare(db::Database &d, int columns, const QString &sql,
                     const db::Params &params = {})
{
    db::Value value;
    d.forEachRow(sql, params, [&](const db::RowView &row) {
        for (int c = 0; c < columns; ++c)
            row.read(c, value);
    });
}

inline void readCustomers(db::Database &d)
{
    readBare(d, 4,
             QStringLiteral("SELECT AccountID, AccountName, City, Mobile1 FROM Account ORDER BY "
                            "AccountName, AccountID"));
}

inline void readRemarks(db::Database &d)
{
    readBare(d, 1, QStringLiteral("SELECT Remark FROM ReceiptRemarks WHERE TranType = 'Receipt'"));
}

// What a receipt window shows at its opening, read bare.
inline void readReceiptLists(db::Database &d)
{
    readCustomers(d);
    readRemarks(d);
}

inline qint64 lastVoucher(db::Database &d)
{
    return d.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
}

inline void readOneVoucher(db::Database &d, qint64 id)
{
    d.scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {id});
}

inline void rewriteVoucher(db::Database &d, qint64 id)
{
    db::Transaction tx(d);
    d.execute(QStringLiteral("UPDATE Voucher SET VoucherID = VoucherID WHERE VoucherID = ?"), {id});
    tx.commit();
}

// A customer of the last day with bills still open.
inline qint64 customerWithBills(db::Database &d)
{
    return d
        .scalar(QStringLiteral("SELECT AccountID FROM Voucher WHERE TransactionType = 'Order "
                               "Form' AND Date = ? ORDER BY VoucherID LIMIT 1 OFFSET 10"),
                {HistoryCompany::LastDay})
        .toLongLong();
}

// The waits of the combined receipt (bench_counter_waits_combined.cpp).
void BM_CombinedReceiptOpen(benchmark::State &state);
void BM_CombinedReceiptNumbers(benchmark::State &state);
void BM_CombinedReceiptEnter(benchmark::State &state);
void BM_CombinedReceiptSave(benchmark::State &state);
void BM_CombinedReceiptSavedAgain(benchmark::State &state);
void BM_CombinedReceiptEnds(benchmark::State &state);
void BM_CombinedReceiptMove(benchmark::State &state);
void BM_QuickReceiptOpenRemarks(benchmark::State &state);
void BM_CombinedReceiptOpenRemarks(benchmark::State &state);

} // namespace counter_waits
