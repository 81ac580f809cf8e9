#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The GSTR-3 window: one section of the return at a time, the one whose caption the opener
// set on lblHeader1. It also shows the GSTR-1 nil-rated section and the item-wise listing,
// after which its title reads "GSTR-1".
class frmGSTR3 : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTR3(QWidget *parent = nullptr);

    // Builds the section of the caption for the pickers' period; a caption no section has
    // leaves the grid as it is.
    Q_INVOKABLE void DoSearch() override;
    // The nil-rated section into the grid, whatever the caption; the captions stay.
    Q_INVOKABLE void SetGrid_NilRated();
    // "CSV Format": the nil-rated template, or the grid as "gstr3.csv" on the desktop.
    Q_INVOKABLE void cmdExcel_Click();
    // "xlsx Format": the nil-rated workbook template, or the grid as "gstr3.csv".
    Q_INVOKABLE void cmdExport_Click();
    // A new copy of the nil-rated template filled with the grid's rows and opened; nothing
    // before the first search.
    Q_INVOKABLE void Excel_NilRated();
    Q_INVOKABLE void Excel_NilRated1();

protected:
    bool preparesReturn() const override { return true; }
    void exportClicked(TemplateKind kind) override;
    QString templateName(TemplateKind kind) const override;
    QVector<QStringList> templateCells(TemplateKind kind) const override;

private:
    bool isNilRated() const;
    void setTitle(const QString &title);
    void exportNilRated(TemplateKind kind);
};

} // namespace gstreturns
