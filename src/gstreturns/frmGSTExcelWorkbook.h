#pragma once

#include "gstreturns/PeriodReportForm.h"

namespace gstreturns {

// Writes the complete GSTR-1 of a period into one workbook and opens it. The period frame
// without grid, footer or section exports; a link names where the templates can be had.
class frmGSTExcelWorkbook : public PeriodReportForm
{
    Q_OBJECT
public:
    explicit frmGSTExcelWorkbook(QWidget *parent = nullptr);

    // Where the return templates can be downloaded: fixed, never read from a database.
    static QString downloadAddress();
    void lblLink_Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblLink = nullptr;
    QFrame *Shape1 = nullptr;

    // The workbook written by the last run (empty when none was written).
    QString lastWorkbookPath() const { return m_lastWorkbook; }

protected:
    bool preparesReturn() const override { return true; }
    void okClicked() override;
    QString templateName(TemplateKind) const override { return QString(); }
    QVector<QStringList> templateCells(TemplateKind) const override { return {}; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_lastWorkbook;
};

} // namespace gstreturns
