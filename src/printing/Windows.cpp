/*
 * Hands the window registry a name, a factory and a flag for each printing window. The two report
 * windows are loaded inside their factories, while the tools do their set-up in their
 * constructors.
 */
#include "printing/Windows.h"

#include "platform/ui/WindowRegistry.h"
#include "printing/frmCRViewer.h"
#include "printing/frmCalendar.h"
#include "printing/frmConversions.h"
#include "printing/frmRemoveNull.h"
#include "printing/frmReport.h"

#include <memory>

void registerPrintingWindows()
{
    // The preview loads as it is created; a failed load leaves no window and reaches the
    // opener.
    ui::registerWindow(
        QStringLiteral("frmCRViewer"),
        [] {
            // The unique_ptr owns the window until Form_Load has returned, so an exception deletes
            // it.
            auto viewer = std::make_unique<frmCRViewer>();
            viewer->Form_Load();
            return static_cast<QWidget *>(viewer.release());
        },
        true);
    ui::registerWindow(
        QStringLiteral("frmReport"),
        [] {
            auto *tags = new frmReport;
            // Catches db::DbError itself, so the window is returned even then.
            tags->Form_Load();
            return static_cast<QWidget *>(tags);
        },
        true);
    ui::registerWindow(
        QStringLiteral("frmCalendar"), [] { return new frmCalendar; }, true);
    ui::registerWindow(
        QStringLiteral("frmConversions"), [] { return new frmConversions; }, true);
    ui::registerWindow(
        QStringLiteral("frmRemoveNull"), [] { return new frmRemoveNull; }, true);
}
