/*
 * Opens the preview and tag windows, or reloads them when already open, and passes them their rows
 * through one shared recordset. That recordset is filled just before the window loads and emptied
 * when the call ends, so loading must finish within the call.
 */
#include "printing/ReportViewer.h"

#include "platform/ui/WindowRegistry.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "printing/frmReport.h"

namespace printing {

namespace {
// Registers the printing windows on first need, so that the lookup by name can find them.
void ensureRegistered(const QString &name)
{
    if (!ui::isWindowRegistered(name))
        registerPrintingWindows();
}

db::Recordset &handedOver()
{
    static db::Recordset rows;
    return rows;
}

// The rows a window loads while it is being shown, and none after.
class HandOver
{
public:
    explicit HandOver(const db::Recordset &rows) { handedOver() = rows; }
    // Runs on an exception too, so a failed load leaves no rows behind.
    ~HandOver() { handedOver() = db::Recordset(); }
    HandOver(const HandOver &) = delete;
    HandOver &operator=(const HandOver &) = delete;
};
} // namespace

const db::Recordset &rowsHandedOver()
{
    return handedOver();
}

void ShowReportViewer(const db::Recordset &rows)
{
    const QString name = QStringLiteral("frmCRViewer");
    ensureRegistered(name);
    // Must come before the window is created or reloaded, because its loading reads these rows.
    const HandOver handOver(rows);
    if (auto *open = qobject_cast<frmCRViewer *>(ui::openSingleWindow(name))) {
        open->Form_Load();
        ui::showWindow(open);
        return;
    }
    QWidget *viewer = ui::createWindow(name); // loads; an error leaves no window
    viewer->setWindowState(viewer->windowState() | Qt::WindowMaximized);
    ui::showWindow(viewer);
}

void ShowTagReport(const db::Recordset &rows)
{
    const QString name = QStringLiteral("frmReport");
    ensureRegistered(name);
    const HandOver handOver(rows);
    if (auto *open = qobject_cast<frmReport *>(ui::openSingleWindow(name))) {
        open->Form_Load();
        open->setWindowState(open->windowState() | Qt::WindowMaximized);
        ui::showWindow(open);
        return;
    }
    QWidget *tags = ui::createWindow(name);
    // Adds the maximised flag and keeps the other state flags.
    tags->setWindowState(tags->windowState() | Qt::WindowMaximized);
    ui::showWindow(tags);
}

} // namespace printing
