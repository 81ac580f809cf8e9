#pragma once

#include "gstreturns/SectionGrid.h"
#include "gstreturns/Templates.h"

#include <QStringList>

#include <functional>

namespace db {
class Database;
}

// The complete GSTR-1 of a period in one workbook: one sheet per return section, each with
// its title, summary and heading rows and the section's rows from row 5, taken from the same
// section builders and template cells as the sections' own exports.
namespace gstreturns {

// The template that must be in "gst returns" before a complete workbook is written.
inline constexpr const char *CompleteWorkbookTemplate = "Complete_GSTR1.xlsx";

struct WorkbookSheet
{
    QString name; // "b2b", "b2cl", ... "docs"
    TemplateLayout layout;
    QVector<QStringList> rows;
};

// The eleven sheets in their order: b2b, b2cl, b2cs, cdnr, cdnur, exp, at, atadj, exemp,
// hsn, docs. Without a company (`company` null) the sheets have no rows.
QVector<WorkbookSheet> completeGstr1Sheets(db::Database *company, const Period &period);
// The same sheets handed to `take` one by one in their order, each as soon as it is made;
// with `withoutHsnCode`, the number of the period's lines without an HSN code is put there,
// with `repeatedNumbers` the invoice numbers that repeat (repeatedInvoiceNumbers()), with
// `otherHsnLength` the number of its lines whose HSN code is not 4, 6 or 8 digits.
void completeGstr1Sheets(db::Database *company, const Period &period,
                         const std::function<void(WorkbookSheet &&)> &take,
                         qint64 *withoutHsnCode = nullptr, QStringList *repeatedNumbers = nullptr,
                         qint64 *otherHsnLength = nullptr);

// Writes the empty complete workbook (headings only) to `path`; throws xlsx::Error.
void writeCompleteTemplate(const QString &path);

// Writes the complete workbook of the period as a new file in "Temp", named after the
// template with the date and time, through a temporary file. Nothing is written when the
// template is missing from "gst returns" (`message` says so). A finished workbook's `note`
// says how many lines of the period have no HSN code or one of another length, which invoice
// numbers repeat and which GSTINs of the b2b and cdnr rows the tool refuses.
ExportResult writeCompleteGstr1(db::Database &company, const Period &period);

} // namespace gstreturns
