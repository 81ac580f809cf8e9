#pragma once

#include "platform/report/Report.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace report {
class ViewerWidget;
}

namespace gstreturns {

// The returns program's report preview (the GSTR-3B print): the report file that
// data::ReportFileName names, over the rows its opener's fill of the staging table read back,
// zoomed to 115 per cent, with Print and Close. One instance: a further print while it is open
// loads its own rows and brings it to the front.
class frmCRViewer : public QWidget
{
    Q_OBJECT
public:
    explicit frmCRViewer(QWidget *parent = nullptr);
    ~frmCRViewer() override;

    // Loads the report named by the globals, over `rows`, into the viewer.
    void ViewReportFile(const db::Recordset &rows);
    // Opens `fileName` (relative to the application folder) over `rows`;
    // when the section `sectionName` holds the field `pictureField`, each of its rows shows
    // the picture file that field names in the section's picture "picCake".
    void LoadReportFile(const QString &fileName, const db::Recordset &rows,
                        const QString &sectionName, const QString &pictureField);

    report::ViewerWidget *CRViewer1 = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<report::Report> m_report;
};

} // namespace gstreturns
