// A long register's export and print, in the process's CPU time (what a busy machine does not
// stretch): written in one go (the report formatted whole, then the document exported or
// printed) against the preview's work in slices (formatted a slice at a time while the window
// answers, then each page laid out again from where it starts and written), at 10,000 and
// 100,000 rows: a register of our own, and the order register's built-in design over rows of its
// staging columns. Reported:
//
//   one go cpu ms   Report::format() and Document::exportPdf()
//   slices cpu ms   ViewerWidget::setReport() and exportInSlices(), the events run to its end
//   ratio           slices over one go
//   format cpu ms   Report::format() alone, of the one go
//   preview formats cpu ms, then exports cpu ms
//                   the slices' work in two parts: the preview formatted to its end, then the
//                   export
//   print one go cpu ms   Report::format() and printDocument() on a PDF printer (Print to File)
//   print slices cpu ms   the preview's Print to File as it runs once the clerk has chosen it:
//                   the report formatted a slice at a time (PagedReport), then its pages written
//                   through ChosenPrint a slice at a time (SlicedWork), the events run between
//   print ratio     print slices over print one go
//   pages
//
// And the tax report at 10,000 and 100,000 orders of history (support/HistoryCompany.h): from
// its Search pressed to its first page painted in the preview (the clerk presses Print once the
// year's list is in), in wall and CPU time, its search and its print apart; "read" is the search
// until its rows are read, before they go into the list.
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/PagesWork.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerWidget.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"
#include "printing/Reports.h"
#include "printing/Windows.h"
#include "reports/Windows.h"
#include "reports/frmTaxReport.h"
#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QPrinter>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const char *SlicesRegisterLayout = R"({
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
     "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 40, "h": 5},
               {"type": "field", "field": "T3", "x": 45, "y": 0, "w": 40, "h": 5},
               {"type": "field", "field": "D1", "format": "dd-MM-yyyy", "x": 90, "y": 0,
                "w": 25, "h": 5},
               {"type": "field", "field": "N1", "format": "#,##0.00", "x": 120, "y": 0,
                "w": 30, "h": 5, "align": "right"},
               {"type": "field", "field": "N2", "format": "0.00", "x": 150, "y": 0,
                "w": 30, "h": 5, "align": "right"}]},
    {"name": "GF", "kind": "groupFooter", "group": "T2", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "x": 120, "y": 0, "w": 30, "h": 5, "align": "right"}]},
    {"name": "RF", "kind": "reportFooter", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "x": 120, "y": 0, "w": 30, "h": 5, "align": "right"}]},
    {"name": "PF", "kind": "pageFooter", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "prefix": "Register total ", "x": 60, "y": 0, "w": 90, "h": 5,
                "align": "right"}]}
  ]
})";

db::Recordset slicesRegisterRows(int n)
{
    QVector<QVector<QVariant>> rows;
    rows.reserve(n);
    const QStringList items{QStringLiteral("Shirt"), QStringLiteral("Saree"),
                            QStringLiteral("Suit 2 Pc"), QStringLiteral("Blanket Double")};
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("Order %1").arg(i), QStringLiteral("Customer %1").arg(i / 6),
                     items.at(i % items.size()),
                     QStringLiteral("2024-%1-%2")
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     150.0 + i % 700 * 0.25, double(i % 3)});
    return db::Recordset({"T1", "T2", "T3", "D1", "N1", "N2"}, rows);
}

// Rows of every column the order register's design names: its texts, dates and numbers as
// a year's register stages them, a customer's lines together.
db::Recordset registerDesignRows(const report::Layout &layout, int n)
{
    QStringList columns = layout.columnsUsed();
    columns.removeDuplicates();
    QVector<QVector<QVariant>> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        QVector<QVariant> row;
        for (const QString &c : std::as_const(columns)) {
            if (c.startsWith(u'N'))
                row << 150.0 + i % 700 * 0.25;
            else if (c == QLatin1String("T1") || c == QLatin1String("T5"))
                row << QStringLiteral("%1-%2-2024")
                           .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                           .arg(1 + i % 12, 2, 10, QLatin1Char('0'));
            else if (c == QLatin1String("T16"))
                row << QStringLiteral("ORDER REGISTER FROM 01-04-2024 TO 31-03-2025");
            else
                row << QStringLiteral("%1 %2").arg(c).arg(i / 3);
        }
        rows << row;
    }
    return db::Recordset(columns, rows);
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The preview's Print to File of a long report: formatted a slice at a time, then its pages
// written through the print the chooser chose, a slice at a time, the events run between.
bool printInSlices(const report::Report &r, const QString &file)
{
    QWidget window;
    report::PagedReport paged(r);
    paged.setTitle(QStringLiteral("Register"));
    while (!paged.formatUntil(QDeadlineTimer(report::SlicedWork::SliceMs)))
        QCoreApplication::processEvents();
    report::PrintChoice choice;
    choice.file = file;
    auto print = std::make_shared<report::ChosenPrint>(choice, paged.pageLayout(), paged.title(),
                                                       paged.pageCount());
    if (!print->open())
        return false;
    int next = print->firstPage();
    bool printed = false, ended = false;
    report::SlicedWork work(
        &window,
        [&](const QDeadlineTimer &deadline) {
            while (next <= print->lastPage()) {
                if (next > print->firstPage() && deadline.hasExpired())
                    return false;
                print->writePage(paged.page(next++ - 1));
            }
            return true;
        },
        [&]() -> report::SlicedWork::Stand {
            return {QStringLiteral("Writing page %1").arg(next), next, print->lastPage()};
        });
    QObject::connect(&work, &report::SlicedWork::finished, [&](bool done) {
        if (done)
            print->finish(&window, {QStringLiteral("register")}, &window, {},
                          [&printed](report::PrintOutcome o) {
                              printed = o == report::PrintOutcome::Printed;
                          });
        ended = true;
    });
    work.start();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return printed;
}

void BM_LongExport(benchmark::State &state)
{
    const bool design = state.range(1) == 1;
    report::Report r(
        design ? printing::LayoutOfReport(601)
               : report::Layout::fromJson(SlicesRegisterLayout, QStringLiteral("Register.rpt")));
    r.setDataSource(design ? registerDesignRows(printing::LayoutOfReport(601), int(state.range(0)))
                           : slicesRegisterRows(int(state.range(0))));
    const QString oneGo = QDir::temp().filePath(QStringLiteral("lorvane-bench-one-go.pdf"));
    const QString sliced = QDir::temp().filePath(QStringLiteral("lorvane-bench-slices.pdf"));
    double whole = 0, slices = 0, format = 0, formatted = 0, written = 0;
    double printWhole = 0, printSlices = 0;
    int pages = 0;
    for (auto _ : state) {
        double start = processCpuMs();
        const report::Document doc = r.format();
        format = processCpuMs() - start;
        if (!doc.exportPdf(oneGo)) {
            state.SkipWithError("the one-go export failed");
            return;
        }
        whole = processCpuMs() - start;
        pages = doc.pageCount();

        report::ViewerWidget viewer;
        viewer.resize(900, 700);
        start = processCpuMs();
        viewer.setReport(r, QStringLiteral("Register"));
        viewer.exportInSlices(sliced);
        while (viewer.work() || viewer.isFormatting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        slices = processCpuMs() - start;
        if (!QFile::exists(sliced))
            state.SkipWithError("the export in slices wrote nothing");

        // The same in two parts: the preview formatted to its end, then the export.
        report::ViewerWidget apart;
        apart.resize(900, 700);
        start = processCpuMs();
        apart.setReport(r, QStringLiteral("Register"));
        while (apart.isFormatting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        formatted = processCpuMs() - start;
        start = processCpuMs();
        apart.exportInSlices(sliced);
        while (apart.work())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        written = processCpuMs() - start;

        // Print to File in one go, as a short document prints.
        start = processCpuMs();
        {
            const report::Document printed = r.format();
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(oneGo);
            if (report::printDocument(printed, {QStringLiteral("register")}, printer) !=
                report::PrintOutcome::Printed)
                state.SkipWithError("the one-go print failed");
        }
        printWhole = processCpuMs() - start;
        start = processCpuMs();
        if (!printInSlices(r, sliced))
            state.SkipWithError("the print in slices wrote nothing");
        printSlices = processCpuMs() - start;
    }
    QFile::remove(oneGo);
    QFile::remove(sliced);
    state.counters["one go cpu ms"] = whole;
    state.counters["slices cpu ms"] = slices;
    state.counters["ratio"] = whole > 0 ? slices / whole : 0;
    state.counters["format cpu ms"] = format;
    state.counters["preview formats cpu ms"] = formatted;
    state.counters["then exports cpu ms"] = written;
    state.counters["pages"] = pages;
    state.counters["print one go cpu ms"] = printWhole;
    state.counters["print slices cpu ms"] = printSlices;
    state.counters["print ratio"] = printWhole > 0 ? printSlices / printWhole : 0;
}
BENCHMARK(BM_LongExport)
    ->ArgNames({"rows", "register design"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A year's order list put whole into a report window's list, as its search shows it: the
// window's own thread, in CPU time.
void BM_WholeListFill(benchmark::State &state)
{
    const int n = int(state.range(0));
    QVector<QStringList> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        QStringList cells{QString::number(i),
                          QStringLiteral("01-04-2024"),
                          QString::number(i),
                          QStringLiteral("Customer %1").arg(i / 6),
                          QStringLiteral("Area"),
                          QStringLiteral("City"),
                          QStringLiteral("98450%1").arg(i)};
        while (cells.size() < 20)
            cells << QStringLiteral("%1.00").arg(i % 997);
        rows << cells;
    }
    widgets::PagedList list;
    QStringList headings;
    for (int c = 0; c < 20; ++c)
        headings << QStringLiteral("Column %1").arg(c);
    list.setColumns(headings);
    QList<Qt::Alignment> alignments;
    for (int c = 0; c < 20; ++c)
        alignments << (c > 7 ? Qt::AlignRight : Qt::AlignLeft);
    list.setColumnAlignments(alignments);
    list.resize(900, 600);
    list.show();
    double cpu = 0, items = 0;
    for (auto _ : state) {
        // The rows' items alone, made as the list makes them.
        double start = processCpuMs();
        {
            QList<QTreeWidgetItem *> made;
            made.reserve(n);
            for (const QStringList &row : std::as_const(rows)) {
                auto *item = new QTreeWidgetItem(row);
                for (int c = 0; c < alignments.size(); ++c)
                    item->setTextAlignment(c, alignments.at(c) | Qt::AlignVCenter);
                made << item;
            }
            qDeleteAll(made);
        }
        items = processCpuMs() - start;
        start = processCpuMs();
        list.setResult(n, [&rows](int first, int count) { return rows.mid(first, count); });
        list.fillWholeList();
        QCoreApplication::processEvents();
        cpu = processCpuMs() - start;
    }
    state.counters["fill cpu ms"] = cpu;
    state.counters["items cpu ms"] = items;
}
BENCHMARK(BM_WholeListFill)
    ->ArgName("rows")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The tax report of the year: Search pressed, the year's list in, Print pressed, its first page
// painted in the preview.
void BM_TaxReportFirstPage(benchmark::State &state)
{
    HistoryCompany company(int(state.range(0)));
    data::OpenCompanyListDatabase();
    data::CurrentUserPosition = QStringLiteral("Clerk");
    registerPrintingWindows();
    registerReportsWindows();
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    double search = 0, searchCpu = 0, read = 0, readCpu = 0, print = 0, printCpu = 0, pages = 0;
    for (auto _ : state) {
        frmTaxReport w;
        w.dtpFromDate->setDate(QDate(2024, 4, 1));
        w.dtpToDate->setDate(QDate(2025, 3, 31));
        QElapsedTimer clock;
        clock.start();
        double cpu = processCpuMs();
        w.cmdOK_Click();
        read = double(clock.elapsed());
        readCpu = processCpuMs() - cpu;
        while (w.pagedList->filling())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        search = double(clock.elapsed());
        searchCpu = processCpuMs() - cpu;
        clock.restart();
        cpu = processCpuMs();
        w.cmdPrint_Click();
        QWidget *window = ui::openSingleWindow(QStringLiteral("frmCRViewer"));
        auto *viewer = window ? window->findChild<report::ViewerWidget *>() : nullptr;
        if (!viewer) {
            state.SkipWithError("no preview");
            break;
        }
        viewer->preview()->view()->viewport()->repaint();
        print = double(clock.elapsed());
        printCpu = processCpuMs() - cpu;
        pages = viewer->pageCount();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    ui::setResponder({});
    state.counters["first page ms"] = search + print;
    state.counters["first page cpu ms"] = searchCpu + printCpu;
    state.counters["search ms"] = search;
    state.counters["search cpu ms"] = searchCpu;
    state.counters["read ms"] = read;
    state.counters["read cpu ms"] = readCpu;
    state.counters["print ms"] = print;
    state.counters["print cpu ms"] = printCpu;
    state.counters["pages at first"] = pages;
}
BENCHMARK(BM_TaxReportFirstPage)
    ->ArgName("orders")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
