#pragma once

#include "data/Money.h"
#include "platform/xlsx/ExportMessages.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace xlsx {
class Sheet;
}

// The return templates in the application's "gst returns" folder and the export that
// fills a new copy of one in "Temp". The templates are our own files: the comma-separated
// ones hold the heading line of the government's offline tool, the workbooks its title,
// summary and heading rows; data rows begin at row 2 and row 5. A copy is written with the
// heading line and sheet name the tool reads today, whatever an older template holds.
namespace gstreturns {

// How a summary value of a workbook template is worked out from the written rows.
struct SummaryItem
{
    enum Kind { DistinctCount, DistinctSum, Sum };
    QString label;
    int column = 0; // the template column, from 0, the label stands over
    Kind kind = Sum;
    // The columns whose texts together name one document as the tool keys it (b2b and cdnr:
    // the recipient and the number; the other sections: the number). DistinctCount counts
    // the keys (its own column when none is given), DistinctSum takes one value per key.
    QVector<int> key = {};
};

struct TemplateLayout
{
    QString csvName;  // "b2b.csv"
    QString xlsxName; // "b2b.xlsx"
    QString sheet;    // the sheet's name, as the tool looks for it: "b2b", "exemp"
    QString title;    // "Summary For B2B(4)"
    QStringList headings;
    QVector<int> amountColumns; // written into workbooks as numbers shown "0.00"
    QVector<int> numberColumns; // as numbers shown as they are (rates, counts)
    QVector<SummaryItem> summary;
};

// Every layout we ship, and the one whose .csv or .xlsx file name is `fileName`.
const QVector<TemplateLayout> &templateLayouts();
const TemplateLayout *templateLayout(const QString &fileName);

// Writes every template into `folder` (the build lays out the application folder with it).
// Returns false and says why in `error` when a file cannot be written.
bool writeTemplates(const QString &folder, QString *error = nullptr);

// Fills a new copy of the template `fileName` ("cdnr.csv", "export.xlsx") with `rows`, one
// template row per entry, from the first data row down. The copy goes to "Temp" under the
// template's name, the date and time "ddMMyyyyhhmmss" and its extension, never over an
// earlier copy. `message` is the text to show when nothing was written (a failed write names
// the file and the reason), `note` what to add to the message of a finished one.
struct ExportResult
{
    bool written = false;
    bool writeFailed = false; // the copy could not be written: a system error, not a rule
    QString path;
    QString message;
    QString note;
};
ExportResult exportTemplate(const QString &fileName, const QVector<QStringList> &rows);

// What a finished export says (where the file went, then its note) and what a failed write
// says (the file and the reason the system gave): as Lorvane's exports say it.
using xlsx::exportFailedMessage;
using xlsx::exportWrittenMessage;

// The message for a template that is not in the "gst returns" folder.
QString missingTemplateMessage(const QString &fileName);

// The application's "gst returns" folder.
QString templatesFolder();
// A new path in `folder` for a copy of `fileName`: its base name, the date and time
// "ddMMyyyyhhmmss" and its extension, with -2, -3 ... when that name is taken.
QString freshCopyName(const QString &folder, const QString &fileName);
// The summary values of a layout's rows, as its workbook sheet writes them over its headings:
// a count of distinct texts, a sum of amounts (once for each distinct key where the item says
// so: an invoice's value once, whatever its rates).
QVector<data::Money> templateSummary(const TemplateLayout &layout,
                                     const QVector<QStringList> &rows);
// Writes a layout's title, summary and heading rows (rows 1 to 4) and `rows` from row 5 into
// a sheet; the summary values are worked out from the rows (none without rows).
void writeTemplateSheet(xlsx::Sheet &sheet, const TemplateLayout &layout,
                        const QVector<QStringList> *rows);

} // namespace gstreturns
