// Filling a report grid: 10,000 rows of 10 columns added with redraw off, then shown.
#include "platform/widgets/Grid.h"

#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// Both the texts and the grid's columns are built from this count, so each row has one cell per
// column.
constexpr int Columns = 10;

// Joins each row's cells with tabs; row 2, for example, has "Party 2" first and 2 * 1.25 + 3 =
// "5.50" in column 3.
QStringList rowTexts(int rows)
{
    QStringList texts;
    texts.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells{QStringLiteral("Party %1").arg(r)};
        for (int c = 1; c < Columns; ++c)
            cells << QString::number(r * 1.25 + c, 'f', 2);
        texts << cells.join(QLatin1Char('\t'));
    }
    return texts;
}

void BM_FillGrid(benchmark::State &state)
{
    // Made once before the loop, so formatting the numbers stays out of the measured time.
    const QStringList texts = rowTexts(int(state.range(0)));
    widgets::Grid grid;
    grid.resize(1000, 600);
    grid.setTotalsLineShown(true);
    grid.show();
    for (auto _ : state) {
        grid.setRedraw(false);
        // Clearing the rows of the pass before is timed too, from the second iteration on.
        grid.clearAll();
        grid.addColumn(QStringLiteral("Party"), 200);
        for (int c = 1; c < Columns; ++c)
            grid.addColumn(QStringLiteral("Amount %1").arg(c), 90,
                           Qt::AlignRight | Qt::AlignVCenter, widgets::ColumnType::Number,
                           QStringLiteral("0.00"), true, true);
        for (int r = 0; r < texts.size(); ++r)
            grid.addItem(texts[r], r + 1);
        grid.fitColumns();
        grid.setRedraw(true);
        grid.repaint(); // the first paint formats the rows in view and the totals
        benchmark::DoNotOptimize(grid.columnTotal(1));
    }
    // Counts rows, not cells, so the reported rate is rows per second.
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_FillGrid)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
