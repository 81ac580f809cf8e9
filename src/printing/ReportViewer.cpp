#include "printing/ReportViewer.h"

#include "platform/ui/WindowRegistry.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "printing/frmReport.h"

namespace printing {

namespace {
void ensureRegistered(const QString &name)
{
    if (!ui::isWindowRegistered(name))
        registerPrintingWindows();
}
} // namespace

void ShowReportViewer(const QString &, const QString &)
{
    const QString name = QStringLiteral("frmCRViewer");
    ensureRegistered(name);
    if (auto *open = qobject_cast<frmCRViewer *>(ui::openSingleWindow(name))) {
        open->Form_Load();
        ui::showWindow(open);
        return;
    }
    QWidget *viewer = ui::createWindow(name); // loads; an error leaves no window
    viewer->setWindowState(viewer->windowState() | Qt::WindowMaximized);
    ui::showWindow(viewer);
}

void ShowTagReport()
{
    const QString name = QStringLiteral("frmReport");
    ensureRegistered(name);
    if (auto *open = qobject_cast<frmReport *>(ui::openSingleWindow(name))) {
        open->Form_Load();
        open->setWindowState(open->windowState() | Qt::WindowMaximized);
        ui::showWindow(open);
        return;
    }
    QWidget *tags = ui::createWindow(name);
    tags->setWindowState(tags->windowState() | Qt::WindowMaximized);
    ui::showWindow(tags);
}

} // namespace printing
