#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// One window for four GSTR-1 sections, chosen by the caption its opener sets on lblHeader1:
// "Detail of Debit Notes", "Detail of Credit Notes", "Detail of Advance Receipts" and
// "Invoices on which Tax Already Paid". OK builds the section's grid and footer; the two
// advance sections export into the at and atadj templates, the note sections export nothing and
// show no export buttons.
class frmGSTR1c : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR1c(QWidget *parent = nullptr);

    // The advance builders: a row per tax line, or a row per place of supply and rate.
    Q_INVOKABLE void SetGrid_AdvanceReceipt();
    Q_INVOKABLE void SetGrid_AdvanceTaxPaid();
    Q_INVOKABLE void SetGrid_AdvanceReceipt_StateWise();
    Q_INVOKABLE void SetGrid_AdvanceTaxPaid_StateWise();

    QLabel *Label2 = nullptr; // "Total Bills Amount"
    QLabel *Label3 = nullptr; // "Taxable Amount"

protected:
    bool preparesReturn() const override { return true; }
    void okClicked() override;
    // The note sections have no template: their export buttons are not shown.
    void showEvent(QShowEvent *event) override;
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;
    // The advance receipts' lines; the tax already paid files sales, named by their sections.
    QStringList ratedLineTypes() const override;

private:
    void SetGrid_DebitNotes();
    void SetGrid_CreditNotes();
    // The grid of a builder, with empty rows up to `padTo` rows.
    void showGrid(const SectionGrid &grid, int padTo);
    // txtV<box> shows the paise as "#,##0.00".
    void setBox(int box, qint64 paise);
};

} // namespace gstreturns
