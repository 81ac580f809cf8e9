#pragma once

#include "gstreturns/Gstr2Sections.h"
#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The frame of the GSTR-2 tables: the columns and 26 empty rows at opening, the footer's
// totals boxes, and OK running the grid set-up, DoSearch (the query) and the row filler;
// a period without rows shows the 26 empty rows again. "Excel" writes the grid to the
// desktop.
class Gstr2ReportForm : public PeriodReportForm
{
    Q_OBJECT
public:
    Gstr2ReportForm(const QString &title, const QString &subtitle, const char *subtitleName,
                    const QString &exportName, QWidget *parent = nullptr);

    // Reads the table's lines of the pickers' period; the grid is not touched.
    Q_INVOKABLE void DoSearch() override;

    QLabel *subtitle = nullptr; // Label1 (Label9 on the imports)

protected:
    // Called from the derived constructor, once the table's columns can be asked for.
    void open();
    void okClicked() override;
    // Lays the columns out anew, without rows.
    void setGrid();
    // The rows of the last DoSearch and the footer.
    void fill();
    // Appends 26 empty rows and fits the columns.
    void padGrid();

    virtual QVector<GridColumn> columns() const = 0;
    virtual QStringList totalCaptions() const = 0;
    virtual SectionResult query() = 0;

    QString templateName(TemplateKind) const override { return {}; }
    QVector<QStringList> templateCells(TemplateKind) const override { return {}; }

    SectionResult m_result;
};

} // namespace gstreturns
