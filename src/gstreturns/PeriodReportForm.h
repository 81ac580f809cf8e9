#pragma once

#include "gstreturns/SectionGrid.h"
#include "gstreturns/Sections.h"

#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class Grid;
}

namespace gstreturns {

// The frame of every report window of the returns program: a header band with the
// section's titles, the From and To dates typed into boxes over their date pickers, OK, the
// two template exports ("CSV Format", "xlsx Format"), Close, the grid and a footer band with
// the section's totals boxes. The period is the pickers' dates; the boxes only feed them.
class PeriodReportForm : public QWidget
{
    Q_OBJECT
public:
    explicit PeriodReportForm(QWidget *parent = nullptr);

    // The period of the two pickers (never the boxes' texts).
    Period period() const;
    // The listed rows in the order the grid shows them (a sort by a heading counts).
    QVector<GridRow> gridRows() const;
    // The period of the last OK, whose rows the grid lists (no dates before the first OK).
    Period listedPeriod() const { return m_listedPeriod; }

    // Refills the grid for the period: OK runs it.
    Q_INVOKABLE virtual void DoSearch() {}

    QLabel *lblHeader = nullptr;
    QLabel *lblHeader1 = nullptr;
    QLineEdit *txtFromDate = nullptr;
    QDateEdit *dtpFromDate = nullptr;
    QLineEdit *txtDate = nullptr;
    QDateEdit *dtpToDate = nullptr;
    QDateEdit *dtpDate = nullptr; // hidden spare picker
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdExcel = nullptr;  // "CSV Format"
    QPushButton *cmdExport = nullptr; // "xlsx Format"
    QPushButton *cmdClose = nullptr;
    widgets::Grid *Grid = nullptr;
    QFrame *footer = nullptr;

    // The path of the last copy written by an export (empty when none was written).
    QString lastExportPath() const { return m_lastExport; }

protected:
    // What OK does; the sections with separate layout, query and load steps run them here.
    virtual void okClicked() { DoSearch(); }
    // The template of an export and the cells of the listed rows; a section without a
    // template (an empty name) exports nothing.
    virtual QString templateName(TemplateKind kind) const = 0;
    virtual QVector<QStringList> templateCells(TemplateKind kind) const = 0;
    // What a finished export adds to its message, from the cells just made (none by default).
    virtual QString exportNote() const { return QString(); }
    // Whether the window prepares a return to file (GSTR-1 and its sections, GSTR-3B, GSTR-3):
    // its search and exports are refused for a shop whose state is not known.
    virtual bool preparesReturn() const { return false; }
    // Whether an export may go on: a search has listed a period (else "No grid rows to
    // export." is said), and a return's shop has its state. Throws the refusal.
    bool readyToExport();
    // Whether the section files invoices by their numbers: its search and its exports then say
    // which invoice numbers of the period more than one bill carries.
    virtual bool checksInvoiceNumbers() const { return false; }
    // What the search and the exports say of the document numbers the tool will refuse
    // (repeated invoice numbers where checksInvoiceNumbers(); empty when none).
    virtual QString repeatedNumbersNote() const;
    // The transaction types of the tax lines the section files with a rate ("Sale", the notes,
    // "Advance Receipt"; none by default): its search and exports name the lines of the period
    // at a rate the offline tool refuses.
    virtual QStringList ratedLineTypes() const { return {}; }

    // The standard set-up and the section's columns and rows; the columns are fitted to
    // the grid and drawing comes back on at the end.
    void showSection(const SectionGrid &section, bool totalsLine);
    // The same into another grid of the window.
    static void showSection(widgets::Grid *grid, const SectionGrid &section, bool totalsLine);
    // Only the columns, no rows; `fit` scales them to the grid's width (the wide registers
    // keep their widths and scroll instead).
    void layOutColumns(const QVector<GridColumn> &columns, bool totalsLine, bool fit = true);
    // Appends empty rows (tag 0) until the grid holds 27.
    void PadGrid();
    // Makes "Excel" write the grid itself to the desktop as `name`.csv instead of filling a
    // template; the template export button is hidden and does nothing.
    void exportGridAs(const QString &name);
    // Moves the From and To boxes (with their pickers and captions) to these places, in
    // twips from the left, for windows whose titles need more room.
    void placePeriodBoxes(int fromX, int toX);
    // The footer's totals boxes, left to right, each under its caption.
    void setTotals(const QVector<TotalBox> &totals);
    // The footer's boxes under these captions, left empty, as a window shows them before OK.
    void showEmptyTotals(const QStringList &captions);
    // A second title line in the place of lblHeader1 (which is hidden), in its type.
    QLabel *addSubtitle(const QString &text, const QString &objectName);
    // Moves the period boxes right of a title that reaches them, as far as the buttons allow
    // (or, given, as far as the To box may end: pixels from the header's left).
    void keepPeriodBoxesClearOf(const QLabel *label, int endBefore = -1);
    QVector<QLineEdit *> totalBoxes() const { return m_boxes; }
    QVector<QLabel *> totalLabels() const { return m_captions; }
    void addRows(const QVector<GridRow> &rows);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The two export buttons: a new copy of the section's template; a finished one says where
    // it went and opens it, a failed one names the file and the reason.
    virtual void exportClicked(TemplateKind kind);

    // Takes the dates typed into the period boxes and not yet completed, as leaving them
    // would; false when one is refused (that box keeps the focus). Every search and export
    // runs this first.
    bool takeTypedDates();

private:
    // OK: lists the period the boxes show (false when the search is refused or fails, the grid
    // then emptied); with `tellRepeatedNumbers`, the repeated invoice numbers are told.
    bool searchPeriodShown(bool tellRepeatedNumbers);
    // CSV and xlsx: the typed dates taken, the period shown searched when it is not the one
    // listed, then the export.
    void exportPeriodShown(TemplateKind kind);
    // Completes what was typed into a period box as it loses the focus; false when no calendar
    // holds the date typed and the box keeps the focus.
    bool completeBox(QLineEdit *box, QDateEdit *picker, bool from, Qt::FocusReason reason);
    // What the search and the exports say of the lines at rates the tool refuses (empty when
    // none, or the section files no rates).
    QString refusedRatesNote() const;

    QVector<QLineEdit *> m_boxes;
    QVector<QLabel *> m_captions;
    QLabel *m_fromCaption = nullptr;
    QLabel *m_toCaption = nullptr;
    QString m_lastExport;
    QString m_gridExport;
    Period m_listedPeriod;
};

} // namespace gstreturns
