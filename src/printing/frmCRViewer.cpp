/*
 * Shows one report in a viewer that fills the window. Form_Load turns the report number into a
 * layout, either a built-in design kept in a cache or a report file, binds the handed-over rows to
 * it and passes it to the viewer. It can run again on an open window.
 */
#include "printing/frmCRViewer.h"

#include "data/Globals.h"
#include "platform/ui/WindowShape.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "printing/WindowHelpers.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

frmCRViewer::frmCRViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCRViewer"));
    ui::setWindowShape(this, {ui::Placement::Maximised, ui::Frame::Titled, true, true});
    setWindowTitle(QStringLiteral("Report"));
    setAttribute(Qt::WA_DeleteOnClose);

    CRViewer1 = new report::ViewerWidget(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // The Close button lies under the viewer: Escape presses it.
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &frmCRViewer::cmdClose_Click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);
    resize(900, 700);
}

frmCRViewer::~frmCRViewer() = default;

void frmCRViewer::Form_Load()
{
    // Both are emptied before the steps that can throw, so a failed load does not leave the
    // previous report on show.
    CRViewer1->clear();
    m_report.reset();
    const printing::WaitCursor wait;

    // The rows its opener staged and read back, never the staging table as it stands now.
    const db::Recordset &rows = printing::rowsHandedOver();
    const int number = data::ReportNumber;
    const QString design = printing::DesignNameOf(number);
    if (!design.isEmpty()) {
        auto it = m_designs.find(design);
        // LoadDesign runs before the insert, so a design that throws is not cached and is read
        // again next time.
        if (it == m_designs.end())
            it = m_designs.insert(design, printing::LoadDesign(design));
        m_report.emplace(*it);
        m_report->setDataSource(rows);
    } else if (number == printing::ReportFileNumber) {
        m_report.emplace(printing::OpenReportFile(data::ReportFileName, rows));
    } else {
        // Reached when the number has neither a design name nor the value that stands for a report
        // file.
        throw report::ReportError(db::err::InvalidArgument,
                                  QStringLiteral("There is no report numbered %1.").arg(number));
    }
    // Formatted a slice at a time: a long report's first page shows at once.
    CRViewer1->setReport(*m_report, printing::ReportTitleOf(number));
    CRViewer1->setZoomPercent(115);
}

void frmCRViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() works on a hidden button while it is enabled, so Escape takes the same path as
        // the button's signal.
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCRViewer::cmdClose_Click()
{
    ui::closeWindow(this);
}
