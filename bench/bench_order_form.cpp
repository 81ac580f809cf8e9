// The order form at the counter: typing into the customer box of a company with 100,000
// customers, adding a garment line with five jobs, and opening the form on a rate card of
// 500 items and 40 jobs.
#include "data/Databases.h"
#include "data/Globals.h"
#include "orders/OrderLines.h"
#include "orders/OrderLookups.h"
#include "orders/OrderTotals.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/PagedList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>

#include "support/BenchCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Times three counter actions with Google Benchmark. The customer box and form opening benchmarks
// call company() ahead of their timed loops, so the rows are inserted once, on the first call, and
// that cost stays out of the figures. Both then build a real form over that shared data. The
// garment line benchmark never calls company(): it works on a job grid and an OrderLines list that
// it fills itself.
constexpr int Customers = 100000;
constexpr int Items = 500;
constexpr int Jobs = 40;

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        // Both tables need 12 entries to match random.bounded(12), which draws 0 to 11. With 1,000
        // numbers that gives 144,000 possible names, so some of the customers share one and only
        // AccountID tells them apart.
        static const char *first[] = {"RAJESH", "SUNITA", "AMIT",  "PRIYA", "MOHAN", "KAVITA",
                                      "SANJAY", "ANITA",  "VIJAY", "REKHA", "ARUN",  "MEERA"};
        static const char *last[] = {"SHARMA", "VERMA", "GUPTA", "PATEL", "SINGH", "KUMAR",
                                     "JOSHI",  "MEHTA", "NAIR",  "RAO",   "IYER",  "DAS"};
        // The fixed seed makes runs of the same build draw the same customers, so timings and
        // match counts can be compared.
        QRandomGenerator random(42);
        db::Database &db = data::CompanyDb();
        // One transaction spans all 120,540 inserts; without it each row would be committed on its
        // own and the set-up would take far longer.
        db::Transaction t(db);
        for (int i = 1; i <= Customers; ++i)
            db.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, Address, "
                               "Mobile1, DC, Tag) VALUES (?, ?, ?, ?, 'D', 'Y')"),
                {i,
                 QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(first[random.bounded(12)]),
                          QLatin1String(last[random.bounded(12)]))
                     .arg(random.bounded(1000)),
                 QStringLiteral("%1 MG ROAD").arg(random.bounded(500)),
                 QStringLiteral("98%1").arg(random.bounded(100000000), 8, 10, QLatin1Char('0'))});
        for (int j = 1; j <= Jobs; ++j)
            db.execute(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, "
                                      "ON4) VALUES (?, ?, ?, 9, 9, 0)"),
                       {j, QStringLiteral("JOB %1").arg(j), QStringLiteral("J%1").arg(j)});
        // Runs on across items to keep JobRateID unique: item 1 takes 1 to 40, item 2 starts at
        // 41, and the last is 20,000.
        qint64 rateId = 0;
        for (int i = 1; i <= Items; ++i) {
            db.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, "
                                      "NoOfTags) VALUES (?, ?, ?, 1)"),
                       {i, QStringLiteral("ITEM %1").arg(i), QStringLiteral("I%1").arg(i)});
            for (int j = 1; j <= Jobs; ++j)
                db.execute(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, "
                                          "JobName, Rate, DefaultJob) VALUES (?, ?, ?, ?, ?, ?)"),
                           {++rateId, i, j, QStringLiteral("JOB %1").arg(j), 10 + j,
                            j == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        }
        t.commit();
    }
};

Company &company()
{
    static Company c;
    return c;
}

// A key released in the customer box: the search and the first page of 15 matches.
void BM_CustomerBoxKey(benchmark::State &state)
{
    company();
    frmOrderFormGST1 form;
    form.fraItem->setEnabled(true);
    // Among the seeded names "S" begins SUNITA and SANJAY, about one customer in six, while
    // "SUNITA G" begins only SUNITA GUPTA, about one in 144.
    const QString typed = QString::fromLatin1(state.range(0) == 0 ? "S" : "SUNITA G");
    form.txtAccountName->setText(typed);
    for (auto _ : state) {
        // QLineEdit inserts text on a key press, not on a release, so the "a" is not added and the
        // box holds the same text on every pass.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(form.txtAccountName, &release);
        benchmark::DoNotOptimize(form.LV4->rowCount());
    }
    state.SetLabel(
        QStringLiteral("\"%1\": %2 found").arg(typed).arg(form.LV4->recordCount()).toStdString());
}
BENCHMARK(BM_CustomerBoxKey)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A garment line with five jobs: each row recomputed, the line added, the totals summed
// over an order that already holds twenty lines.
void BM_AddLineWithFiveJobs(benchmark::State &state)
{
    using namespace orders;
    QList<JobRow> grid;
    for (int j = 0; j < 5; ++j) {
        JobRow row = emptyJobRow();
        row[ColId] = QString::number(j + 1);
        row[ColQty] = QStringLiteral("2");
        // Gives 100.25 for the first job up to 104.25 for the fifth.
        row[ColRate] = QStringLiteral("%1.25").arg(100 + j);
        row[ColDiscountPercent] = QStringLiteral("10");
        row[ColSgstPercent] = row[ColCgstPercent] = QStringLiteral("9");
        grid << row;
    }
    for (auto _ : state) {
        // A fresh list each pass keeps the order from growing between passes. The reported time
        // therefore covers all 21 additions and 105 row computations, not one line alone.
        OrderLines lines;
        for (int i = 0; i < 21; ++i) {
            // Taken by reference, so that what is computed stays in the grid for jobGridTotal and
            // addLine below.
            for (JobRow &row : grid)
                computeKeyRecomputation(row, TaxMode::Inclusive);
            // The values are positional and must follow the field order of LineEntry. The last one
            // runs from "1" to "21".
            LineEntry e{QStringLiteral("2"),
                        QStringLiteral("1"),
                        QStringLiteral("Shirt"),
                        QString(),
                        QString(),
                        jobGridTotal(grid),
                        QString(),
                        QStringLiteral("0"),
                        jobGridTotal(grid),
                        QStringLiteral("1"),
                        QString::number(i + 1)};
            lines.addLine(e, grid);
        }
        // Summed once per pass, after the twenty-first line, not after each addition.
        const OrderFoot foot =
            orderTotals(lines.lines(), data::Money(5), data::Money(), data::Money(), data::Money());
        benchmark::DoNotOptimize(foot.netAmount);
    }
    state.SetLabel("21 lines, the last measured with the 20 before it");
}
BENCHMARK(BM_AddLineWithFiveJobs)->Unit(benchmark::kMicrosecond);

// Opening the form: built, wired and loaded.
void BM_OpenForm(benchmark::State &state)
{
    company();
    for (auto _ : state) {
        auto *form = new frmOrderFormGST1;
        benchmark::DoNotOptimize(form);
        // Deleting inside the loop keeps forms from piling up, and makes the form's destruction
        // part of the measured time.
        delete form;
    }
}
BENCHMARK(BM_OpenForm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The BENCHMARK lines above register their functions during static initialisation, so they are
    // already known when main starts.
    return runWidgetBenchmarks(argc, argv);
}
