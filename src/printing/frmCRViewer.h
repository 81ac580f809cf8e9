#pragma once

#include "platform/report/Report.h"
#include "platform/report/ViewerWidget.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QPushButton;

// The report preview: one report at a time in the viewer, from which the user prints,
// exports, pages and zooms. It shows what the report hand-over values (ReportNumber,
// ReportFileName) name over the rows ShowReportViewer hands it; ShowReportViewer loads it
// again when it is already open, so it always shows the report asked for last.
class frmCRViewer : public QWidget
{
    Q_OBJECT
public:
    explicit frmCRViewer(QWidget *parent = nullptr);
    ~frmCRViewer() override;

    // Binds the report of the hand-over values to the rows handed over. Errors (a missing
    // report file, a layout the rows do not fit) reach the caller; the viewer is then empty.
    void Form_Load();

    const report::Document &document() const { return CRViewer1->document(); }

    report::ViewerWidget *CRViewer1 = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdClose_Click();

    // The built-in designs this window has shown, each read once (10 and 610 share one).
    QHash<QString, report::Layout> m_designs;
    std::optional<report::Report> m_report;
};
