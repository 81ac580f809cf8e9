#pragma once

#include "platform/report/Printing.h"
#include "platform/report/Report.h"

#include <QString>

class QPrinter;

// The program's report layouts: the built-in designs chosen by report number (embedded in
// the program) and the report files of the application folder ("Order.rpt"...).
namespace printing {

// The report number that stands for any report file of the application folder.
constexpr int ReportFileNumber = 1001;

// The built-in design of a report number ("crtLedger" for 10), or an empty text.
QString DesignNameOf(int reportNumber);
// What the clerk calls a built-in report ("Customer Statement" for 610): the name of its print
// job and of the PDF it is exported to. Empty when there is no such report.
QString ReportTitleOf(int reportNumber);
// The built-in design's layout. Throws ReportError 3024 when the program has no such design.
report::Layout LoadDesign(const QString &designName);
// A report file, relative to the application folder. Throws ReportError (3024 missing).
report::Layout LoadReportLayout(const QString &fileName);

// The layout of a report: the built-in design of `reportNumber`, or for ReportFileNumber the
// report file `fileName`; an empty one for another number. Throws ReportError as LoadDesign
// and LoadReportLayout do.
report::Layout LayoutOfReport(int reportNumber, const QString &fileName = QString());

// The barcode picture of report files: when the section "RHa" carries the field object
// "{dao.C15}", each formatting of that section shows the picture "Bar\<C15>" of the
// application folder in the picture object "picCake"; an empty C15 or a missing file
// leaves the layout's own picture. Returns whether the section is watched.
bool ServeBarcodePicture(report::Report &report, const QString &sectionName = QStringLiteral("RHa"),
                         const QString &pictureField = QStringLiteral("{dao.C15}"));

// A report file over the rows a fill of its staging table read back (FillStagingTable), with
// its barcode picture served: what the preview shows for 1001, and what a window prints or
// exports without the preview. Throws DbError / ReportError.
report::Report OpenReportFile(const QString &fileName, const db::Recordset &rows,
                              const QString &sectionName = QStringLiteral("RHa"),
                              const QString &pictureField = QStringLiteral("{dao.C15}"));

// Prints a whole report on the default printer, `copies` times in one job, through the one
// printing function (report::printDocument), which tells the clerk what stopped it. Returns
// whether the printer's queue took it (a stopped printer's too).
bool PrintReport(const report::Report &report, const report::PrintNotice &notice, int copies = 1);
// The same on a given printer (tests give a PDF printer).
bool PrintReport(const report::Report &report, const report::PrintNotice &notice,
                 QPrinter &printer);

} // namespace printing
