// Writes what a clerk takes out of the year's reports on a company, as files to compare between
// two builds: the order register (its built-in design, then through a shop's
// "Order Register.rpt"), the order list, the receipt register and the tax report, each searched
// over the year, exported to its workbook and printed to PDF twice (the preview's Export in
// slices, and its Print on a PDF printer), through the real windows.
//
//   report_outputs COMPANY_FOLDER OUT_FOLDER [FROM TO]
//
// The company folder is copied into an application folder of the program's own first, so the
// company is left as it was. The period is FROM to TO (yyyy-MM-dd), else April 2024 to March
// 2025. Each report writes OUT_FOLDER/<name>.xlsx, <name>.pdf and <name>-print.pdf, and
// <name>.txt: its figures (search, export and print in the process's CPU time).
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/report/PagesWork.h"
#include "platform/report/ViewerWidget.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"
#include "printing/Windows.h"
#include "reports/Windows.h"
#include "reports/frmOrderList.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmReceiptRegister.h"
#include "reports/frmTaxReport.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPrinter>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// A shop's own register file: every column the register stages, two lines a row.
const char *OutputsRegisterFile = R"({
  "table": "dao",
  "page": {"size": "A4", "orientation": "landscape", "margins": 8},
  "font": {"size": 6},
  "sections": [
    {"name": "RH", "kind": "reportHeader", "height": 6,
     "items": [{"type": "field", "field": "T16", "x": 0, "y": 0, "w": 200, "h": 5}]},
    {"name": "PH", "kind": "pageHeader", "height": 5,
     "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 200, "y": 0, "w": 60,
                "h": 4, "align": "right"}]},
    {"name": "Row", "kind": "detail", "height": 8,
     "items": [
       {"type": "field", "field": "N1", "x": 0, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T1", "x": 14, "y": 0, "w": 16, "h": 4},
       {"type": "field", "field": "T2", "x": 30, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T3", "x": 44, "y": 0, "w": 40, "h": 4},
       {"type": "field", "field": "T4", "x": 84, "y": 0, "w": 30, "h": 4},
       {"type": "field", "field": "T5", "x": 114, "y": 0, "w": 16, "h": 4},
       {"type": "field", "field": "T6", "x": 130, "y": 0, "w": 40, "h": 4},
       {"type": "field", "field": "T7", "x": 170, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T8", "x": 184, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T9", "x": 198, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T10", "x": 212, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T11", "x": 226, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T17", "x": 240, "y": 0, "w": 14, "h": 4},
       {"type": "field", "field": "T31", "x": 0, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T32", "x": 20, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T33", "x": 40, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T34", "x": 60, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T35", "x": 80, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T12", "x": 100, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T13", "x": 120, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T14", "x": 140, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T21", "x": 160, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T22", "x": 180, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T23", "x": 200, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T24", "x": 220, "y": 4, "w": 20, "h": 4},
       {"type": "field", "field": "T25", "x": 240, "y": 4, "w": 20, "h": 4}]}
  ]
})";

// CPU time of the whole process, every thread included, so time spent blocked on the disk does not
// count while work done on other threads does. Only the difference between two readings means
// anything. A clock at 2 s and 500,000,000 ns gives 2500.0.
double outputsCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Tests the condition before handling events, so work that is already finished returns at once.
// Each pass gives the event loop at most 20 ms, then asks again. There is no time limit: the
// condition has to come true through the events handled here or through another thread. A pass
// with no events pending returns without sleeping, so waiting also uses CPU time and shows in the
// figures.
void outputsRunEventsUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window's lists filled to their end (a year's list goes in a slice at a time). Built against
// an older build whose lists fill at once, define LORVANE_OUTPUTS_LISTS_AT_ONCE.
void outputsWaitForLists(QWidget *window)
{
#ifndef LORVANE_OUTPUTS_LISTS_AT_ONCE
    // The lists are looked up afresh on every pass, and one that is still filling keeps the loop
    // going. A window without such a list passes at the first test.
    outputsRunEventsUntil([window] {
        for (const widgets::PagedList *list : window->findChildren<widgets::PagedList *>())
            if (list->filling())
                return false;
        return true;
    });
#else
    Q_UNUSED(window);
    QCoreApplication::processEvents();
#endif
}

struct OutputsFigures
{
    QStringList lines;
    void add(const QString &name, double value)
    {
        lines << QStringLiteral("%1 %2").arg(name).arg(value, 0, 'f', 1);
    }
};

// Search, export and print of one window; false when something did not come out.
bool writeOutputs(ReportWindow &window, const std::function<void()> &search,
                  const std::function<void()> &exportList, const std::function<void()> &print,
                  const QString &out, const QString &name)
{
    // The steps build on each other: the export and the print work on the lists the search has
    // filled, and the PDFs come from the preview that the print opens. A missing workbook or
    // preview returns early, before the text file is written.
    OutputsFigures figures;
    double start = outputsCpuMs();
    search();
    // Waiting inside the timed part makes the filling of the lists count as search, and the export
    // then starts from complete lists.
    outputsWaitForLists(&window);
    figures.add(QStringLiteral("search cpu ms"), outputsCpuMs() - start);

    start = outputsCpuMs();
    exportList();
    figures.add(QStringLiteral("workbook cpu ms"), outputsCpuMs() - start);
    const QString workbook = QDir(out).filePath(name + QStringLiteral(".xlsx"));
    // QFile::copy does not overwrite, so a workbook left by an earlier run has to go first. This
    // happens after the figure is taken, which keeps the copying out of the export's time.
    QFile::remove(workbook);
    if (window.lastExportPath().isEmpty() || !QFile::copy(window.lastExportPath(), workbook)) {
        std::fprintf(stderr, "%s: no workbook\n", qPrintable(name));
        return false;
    }

    start = outputsCpuMs();
    print();
    // The print callback returns nothing, so the preview it opened is fetched by its window name
    // and the viewer is searched for among its children.
    QWidget *preview = ui::openSingleWindow(QStringLiteral("frmCRViewer"));
    auto *viewer = preview ? preview->findChild<report::ViewerWidget *>() : nullptr;
    if (!viewer) {
        std::fprintf(stderr, "%s: no preview\n", qPrintable(name));
        return false;
    }
    figures.add(QStringLiteral("first page cpu ms"), outputsCpuMs() - start);
    outputsRunEventsUntil([viewer] { return !viewer->isFormatting(); });
    // The start is not reset after the first page, so this figure contains the previous one: with
    // 40 for the first page and 300 here, the remaining pages took 260. The page count is read
    // only once formatting has ended.
    figures.add(QStringLiteral("all pages cpu ms"), outputsCpuMs() - start);
    figures.add(QStringLiteral("pages"), viewer->pageCount());

    const QString pdf = QDir(out).filePath(name + QStringLiteral(".pdf"));
    QFile::remove(pdf);
    start = outputsCpuMs();
    viewer->exportInSlices(pdf);
    // The export goes on in the event loop after the call returns; it is over when the viewer no
    // longer holds any work.
    outputsRunEventsUntil([viewer] { return !viewer->work(); });
    figures.add(QStringLiteral("export pdf cpu ms"), outputsCpuMs() - start);

    const QString printed = QDir(out).filePath(name + QStringLiteral("-print.pdf"));
    QFile::remove(printed);
    start = outputsCpuMs();
    // The viewer gets this local printer by reference, so the wait for its work below must stay
    // within the printer's lifetime.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    viewer->printTo(printer);
    outputsRunEventsUntil([viewer] { return !viewer->work(); });
    figures.add(QStringLiteral("print pdf cpu ms"), outputsCpuMs() - start);
    preview->close();
    // Deletions put off with deleteLater are not carried out by a plain processEvents called
    // outside a running event loop, so they are sent explicitly. The next report looks its preview
    // up by the same name and must not meet this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    QFile text(QDir(out).filePath(name + QStringLiteral(".txt")));
    if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        text.write(figures.lines.join(u'\n').toUtf8() + '\n');
    std::printf("%s: %s\n", qPrintable(name), qPrintable(figures.lines.join(QStringLiteral(", "))));
    std::fflush(stdout);
    // Both files were removed before they were made, so their existence shows that this run wrote
    // them. The check comes last, so the figures are kept even when a PDF is missing.
    const bool written = QFile::exists(pdf) && QFile::exists(printed);
    if (!written)
        std::fprintf(stderr, "%s: a PDF is missing\n", qPrintable(name));
    return written;
}

// Works for any window class with the two date fields named here. The window comes back unsearched
// and belongs to the caller, which holds it in a unique_ptr.
template <class Window> Window *outputsOpen(const QDate &from, const QDate &to)
{
    auto *w = new Window;
    w->dtpFromDate->setDate(from);
    w->dtpToDate->setDate(to);
    // The whole list, not its first page.
    if (auto *fast = w->template findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch")))
        fast->setChecked(false);
    return w;
}

int runOutputs(const QString &companyFolder, const QString &out, const QDate &from, const QDate &to)
{
    test::TestApp app;
    const QString data = app.path(QStringLiteral("Data 1"));
    QDir().mkpath(data);
    // Only files directly in the folder are copied, not its subfolders. One failed copy ends the
    // run before any database is opened.
    for (const QString &f : QDir(companyFolder).entryList(QDir::Files))
        if (f != QLatin1String("complete") &&
            !QFile::copy(QDir(companyFolder).filePath(f), QDir(data).filePath(f))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(f));
            return 1;
        }
    // From here on the program works on the copy; this has to precede the opening, and the upgrade
    // below then changes the copy alone.
    data::DataPath = data;
    if (!data::OpenCompanyDatabase()) {
        std::fprintf(stderr, "cannot open the company\n");
        return 1;
    }
    data::UpgradeCompanyDatabase();
    data::OpenCompanyListDatabase();
    data::CurrentUserPosition = QStringLiteral("Clerk");
    // Answers every dialog with a default reply, so that no message box waits for a person during
    // the run.
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    QDir().mkpath(out);

    bool ok = true;
    const QString registerFile = platform::appPath(QStringLiteral("Order Register.rpt"));
    for (const bool withFile : {false, true}) {
        // Removed at the start of both rounds, so the first one surely runs on the built-in design
        // even if a file was there. The second writes the file before its window is created.
        QFile::remove(registerFile);
        if (withFile) {
            QFile file(registerFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(OutputsRegisterFile) < 0)
                return 1;
        }
        std::unique_ptr<frmOrderRegister> w(outputsOpen<frmOrderRegister>(from, to));
        // The call stands to the left of && so that it runs even after an earlier report failed;
        // with ok first, one failure would skip the reports that follow.
        ok = writeOutputs(
                 *w, [&w] { w->DoSearch(); }, [&w] { w->cmdExcel_Click(); },
                 [&w] { w->cmdPrint_Click(); }, out,
                 withFile ? QStringLiteral("register-file") : QStringLiteral("register-design")) &&
             ok;
    }
    // Taken away again so that the remaining reports run without the shop's file.
    QFile::remove(registerFile);
    {
        std::unique_ptr<frmOrderList> w(outputsOpen<frmOrderList>(from, to));
        ok = writeOutputs(
                 *w, [&w] { w->SearchOrders(); }, [&w] { w->cmdExcel_Click(); },
                 [&w] { w->cmdPrint_Click(); }, out, QStringLiteral("order-list")) &&
             ok;
    }
    {
        std::unique_ptr<frmReceiptRegister> w(outputsOpen<frmReceiptRegister>(from, to));
        ok = writeOutputs(
                 *w, [&w] { w->cmdOK_Click(); }, [&w] { w->cmdExcel_Click(); },
                 [&w] { w->cmdPrint_Click(); }, out, QStringLiteral("receipts")) &&
             ok;
    }
    {
        std::unique_ptr<frmTaxReport> w(outputsOpen<frmTaxReport>(from, to));
        ok = writeOutputs(
                 *w, [&w] { w->cmdOK_Click(); }, [&w] { w->cmdExcel_Click(); },
                 [&w] { w->cmdPrint_Click(); }, out, QStringLiteral("tax")) &&
             ok;
    }
    // By now each window has been destroyed at the end of its own block, so none is left when the
    // databases close.
    ui::setResponder({});
    data::CloseAllDatabases();
    return ok ? 0 : 1;
}

} // namespace

// Exit codes: 0 when every report came out, 1 when the run or one of its reports failed, 2 for a
// wrong number of arguments.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. A
    // value already set in the environment is kept, which allows a run with visible windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The count includes the program's own name: 3 means the two folders, 5 the folders and both
    // dates. A FROM without a TO makes 4 and is refused.
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "report_outputs COMPANY_FOLDER OUT_FOLDER [FROM TO]\n");
        return 2;
    }
    QDate from(2024, 4, 1), to(2025, 3, 31);
    if (argc == 5) {
        from = QDate::fromString(QString::fromLocal8Bit(argv[3]), Qt::ISODate);
        to = QDate::fromString(QString::fromLocal8Bit(argv[4]), Qt::ISODate);
    }
    registerPrintingWindows();
    registerReportsWindows();
    return runOutputs(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), from, to);
}
