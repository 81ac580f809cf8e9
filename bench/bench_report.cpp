// Laying out a register: every row a line, a total per customer and a page-footer total,
// at growing numbers of rows. The time per row should stay the same.
#include "platform/report/Report.h"
#include "support/BenchRun.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

const char *RegisterLayout = R"({
  "page": {"size": "A4", "margins": 10},
  "sections": [
    {"name": "RH", "kind": "reportHeader", "height": 10,
     "items": [{"type": "text", "text": "Order Register", "x": 0, "y": 0, "w": 100, "h": 8}]},
    {"name": "PH", "kind": "pageHeader", "height": 6,
     "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 100, "y": 0, "w": 80,
                "h": 5, "align": "right"}]},
    {"name": "GH", "kind": "groupHeader", "group": "T2", "height": 6,
     "items": [{"type": "text", "text": "{dao.T2}", "x": 0, "y": 0, "w": 100, "h": 5}]},
    {"name": "Row", "kind": "detail", "height": 5,
     "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 50, "h": 5},
               {"type": "field", "field": "D1", "format": "dd-MM-yyyy", "x": 60, "y": 0,
                "w": 30, "h": 5},
               {"type": "field", "field": "N1", "format": "#,##0.00", "x": 100, "y": 0,
                "w": 40, "h": 5, "align": "right"}]},
    {"name": "GF", "kind": "groupFooter", "group": "T2", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "x": 100, "y": 0, "w": 40, "h": 5, "align": "right"}]},
    {"name": "RF", "kind": "reportFooter", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "x": 100, "y": 0, "w": 40, "h": 5, "align": "right"}]},
    {"name": "PF", "kind": "pageFooter", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "prefix": "Register total ", "x": 60, "y": 0, "w": 80, "h": 5,
                "align": "right"},
               {"type": "field", "field": "T1", "aggregate": "count", "prefix": "Lines ",
                "x": 0, "y": 0, "w": 40, "h": 5}]}
  ]
})";

db::Recordset registerRows(int n)
{
    QVector<QVector<QVariant>> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("Order %1").arg(i), QStringLiteral("Customer %1").arg(i / 20),
                     QStringLiteral("2024-%1-%2")
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     150.0 + i % 700 * 0.25});
    return db::Recordset({"T1", "T2", "D1", "N1"}, rows);
}

void BM_RegisterLayout(benchmark::State &state)
{
    report::Report r(report::Layout::fromJson(RegisterLayout, QStringLiteral("Register.rpt")));
    r.setDataSource(registerRows(int(state.range(0))));
    int pages = 0;
    for (auto _ : state)
        pages = r.format().pageCount();
    state.SetComplexityN(state.range(0));
    state.counters["pages"] = pages;
    state.counters["rows/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
// Every size is timed warm and over several passes: a single pass at the largest size
// would also pay the first touch of the document's fresh memory, which the smaller sizes
// spread over many passes, and read as a fall in rows per second that the layout is not.
BENCHMARK(BM_RegisterLayout)
    ->MinWarmUpTime(1)
    ->MinTime(3)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(32000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // fonts are measured
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
