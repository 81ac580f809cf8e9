#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// The frame of the GSTR-1 invoice sections: the grid laid out at opening with 27 empty
// rows, and OK running the three public steps SetGrid, DoSearch and loadLV1, after which the
// footer's boxes hold the section's totals.
class InvoiceReportForm : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit InvoiceReportForm(const QString &title, QWidget *parent = nullptr);

    // The columns, no rows.
    Q_INVOKABLE void SetGrid();
    // Reads the section's lines of the pickers' period; the grid is not touched.
    Q_INVOKABLE void DoSearch() override;
    // The rows of the last DoSearch, the filler rows up to 27 and the totals boxes.
    Q_INVOKABLE void loadLV1();

    QLabel *Label1 = nullptr; // the section's title under lblHeader

protected:
    bool preparesReturn() const override { return true; }
    QStringList ratedLineTypes() const override { return {QStringLiteral("Sale")}; }
    void okClicked() override;
    // Called from the derived constructor, once the section's columns can be asked for.
    void open();
    virtual QVector<GridColumn> columns() const = 0;
    virtual QStringList totalCaptions() const = 0;
    virtual SectionResult query() const = 0;

    SectionResult m_result;
};

} // namespace gstreturns
