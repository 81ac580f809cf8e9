#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace db {
class Database;
}

class QAbstractButton;
class QCheckBox;
class QLabel;
class QWidget;

// What the returns program's windows share: the error box and the trap around every
// handler, so a failure is reported and the window stays open.
namespace gstreturns {

class PeriodReportForm;

// The returns program's error box: "Info No. : " and the number, an empty line and the
// description, with the information icon.
void ReportDatabaseError(double number, const QString &description);

// Runs a handler's work; a refusal shows its box, a database, file or workbook failure the
// error box, and the window stays as it was.
void runTrapped(const std::function<void()> &work);

// The classification a search runs first (ClassifyDueVatRows). When many documents are due,
// it runs beside the windows with its bar shown (see ui::runLongWork).
void classifyBeforeSearch(db::Database &company);

// Twips of the window layouts in pixels.
int px(int twips);

// The class and type boxes of a header band: columns of up to two boxes (top and bottom
// row) from `left` (pixels), each column as wide as its widest caption. Returns the right
// edge of the last column.
int layOutBoxColumns(const QVector<QVector<QAbstractButton *>> &columns, int left);
// Makes a header label's font smaller, down to 7 points, until it ends left of `right`.
void fitLabelLeftOf(QLabel *label, int right);
// A class or type box of a header band: ticked, with a white bold caption.
QCheckBox *headerBox(QWidget *header, const char *name, const char *caption);
// The HSN and documents-issued windows place the dates and buttons further right than the
// frame does; only the Excel button's place and width differ between them (twips).
void placeDatesFurtherRight(PeriodReportForm *w, int excelX, int excelWidth);

} // namespace gstreturns
