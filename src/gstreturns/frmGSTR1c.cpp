/*
 * Serves several return sections from one window, with the text of lblHeader1 as the shared state.
 * That caption decides which builder OK runs, whether the export buttons show, and which template,
 * cells and line types an export uses. It must therefore be set before the window is shown and
 * stay unchanged between a search and its export. The builders query the company database, fill
 * the grid and write totals into fixed footer boxes.
 */
#include "gstreturns/frmGSTR1c.h"

#include "data/Databases.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "platform/widgets/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gstreturns {

namespace {

// These captions act as keys: they are compared with the label's whole text, so a changed letter
// or space here or at the opener stops the section from being recognised.
const QString DebitNotes = QStringLiteral("Detail of Debit Notes");
const QString CreditNotes = QStringLiteral("Detail of Credit Notes");
const QString AdvanceReceipts = QStringLiteral("Detail of Advance Receipts");
const QString TaxAlreadyPaid = QStringLiteral("Invoices on which Tax Already Paid");

// The builders' grids are filled up to 29 rows with empty ones.
constexpr int FilledRows = 29;

} // namespace

frmGSTR1c::frmGSTR1c(QWidget *parent) : PeriodReportForm(parent)
{
    lblHeader->setText(QStringLiteral("GSTR-1"));
    lblHeader->move(px(75), px(60));
    lblHeader->adjustSize();
    lblHeader1->setText(QStringLiteral("B2B  Sale Invoices to Taxable Person"));
    lblHeader1->adjustSize();
    // The footer's seven boxes stay empty until a builder writes them.
    QVector<TotalBox> boxes;
    // The zero amounts just create the boxes; the loop below blanks them, so no 0.00 appears
    // before a search.
    for (const QString &caption : b2bTotalCaptions())
        boxes.append({caption, 0});
    setTotals(boxes);
    for (QLineEdit *box : totalBoxes())
        box->clear();
    // value() yields a null pointer when the label is absent, yet both are dereferenced below, so
    // the captions must give at least two labels.
    Label2 = totalLabels().value(0);
    Label3 = totalLabels().value(1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
}

// A caption that matches none of the four, such as the one set by the constructor, builds nothing.
void frmGSTR1c::okClicked()
{
    const QString section = lblHeader1->text();
    if (section == DebitNotes)
        SetGrid_DebitNotes();
    else if (section == CreditNotes)
        SetGrid_CreditNotes();
    else if (section == AdvanceReceipts)
        SetGrid_AdvanceReceipt_StateWise();
    else if (section == TaxAlreadyPaid)
        SetGrid_AdvanceTaxPaid_StateWise();
}

void frmGSTR1c::showGrid(const SectionGrid &grid, int padTo)
{
    showSection(grid, false);
    // Redrawing is held back while the empty rows are added, so the grid is not repainted for each
    // of them. A grid of 12 rows gets 17 more; one with 29 or more gets none.
    Grid->setRedraw(false);
    while (Grid->rowCount() < padTo)
        Grid->addItem(QString(), 0);
    Grid->setRedraw(true);
}

// Boxes count from 1 while the list counts from 0, so box must lie between 1 and the number of
// boxes. 123456 paise become 1234.56 and show as 1,234.56.
void frmGSTR1c::setBox(int box, qint64 paise)
{
    totalBoxes()[box - 1]->setText(FormatValue(double(paise) / 100, QStringLiteral("#,##0.00")));
}

void frmGSTR1c::SetGrid_DebitNotes()
{
    const SectionResult r = noteDetails(data::CompanyDb(), period(), NoteSection::Debit);
    showGrid(r.grid, FilledRows);
    // The totals fill the boxes from the first one on, in the order the query returns them.
    for (int i = 0; i < r.totals.size(); ++i)
        setBox(i + 1, r.totals[i].paise);
}

void frmGSTR1c::SetGrid_CreditNotes()
{
    const SectionResult r = noteDetails(data::CompanyDb(), period(), NoteSection::Credit);
    showGrid(r.grid, FilledRows);
    for (int i = 0; i < r.totals.size(); ++i)
        setBox(i + 1, r.totals[i].paise);
}

void frmGSTR1c::SetGrid_AdvanceReceipt()
{
    const SectionResult r = advanceReceipts(data::CompanyDb(), period());
    showGrid(r.grid, FilledRows);
    Label2->clear();
    // These totals start at the second box, because advances have no bill amount; the first box's
    // label is cleared for the same reason.
    for (int i = 0; i < r.totals.size(); ++i)
        setBox(i + 2, r.totals[i].paise);
}

void frmGSTR1c::SetGrid_AdvanceTaxPaid()
{
    const SectionResult r = advanceTaxPaid(data::CompanyDb(), period());
    showGrid(r.grid, FilledRows);
    Label2->clear();
    Label3->clear();
    // The first total goes to the third box, and the labels of the two boxes before it are
    // cleared.
    for (int i = 0; i < r.totals.size(); ++i)
        setBox(i + 3, r.totals[i].paise);
}

void frmGSTR1c::SetGrid_AdvanceReceipt_StateWise()
{
    const SectionResult r = advanceReceiptsByState(data::CompanyDb(), period());
    showGrid(r.grid, FilledRows);
    Label2->clear();
    // The place-of-supply rows have two totals, which belong in boxes 2 and 6. Both are read by
    // index, so the query must return at least two.
    setBox(2, r.totals[0].paise);
    setBox(6, r.totals[1].paise);
}

void frmGSTR1c::SetGrid_AdvanceTaxPaid_StateWise()
{
    // This builder returns a bare grid without totals, so the footer is not written, and padding
    // to 0 rows adds none.
    showGrid(advanceTaxPaidByState(data::CompanyDb(), period()), 0);
}

void frmGSTR1c::showEvent(QShowEvent *event)
{
    // Decided on showing rather than in the constructor, since the opener sets the caption after
    // construction.
    const QString section = lblHeader1->text();
    const bool notes = section == DebitNotes || section == CreditNotes;
    cmdExcel->setHidden(notes);
    cmdExport->setHidden(notes);
    PeriodReportForm::showEvent(event);
}

QString frmGSTR1c::templateName(TemplateKind kind) const
{
    const bool csv = kind == TemplateKind::Csv;
    const QString section = lblHeader1->text();
    if (section == AdvanceReceipts)
        return csv ? QStringLiteral("at.csv") : QStringLiteral("at.xlsx");
    if (section == TaxAlreadyPaid)
        return csv ? QStringLiteral("atadj.csv") : QStringLiteral("atadj.xlsx");
    // The note sections have no template and get an empty name.
    return QString();
}

QVector<QStringList> frmGSTR1c::templateCells(TemplateKind) const
{
    const QString section = lblHeader1->text();
    return advanceCells(data::CompanyDb(), listedPeriod(),
                        section == AdvanceReceipts ? AdvanceSection::Received
                                                   : AdvanceSection::TaxPaid);
}

QStringList frmGSTR1c::ratedLineTypes() const
{
    // The other sections return an empty list, so no line type is named for them.
    if (lblHeader1->text() == AdvanceReceipts)
        return {QStringLiteral("Advance Receipt")};
    return {};
}

} // namespace gstreturns
