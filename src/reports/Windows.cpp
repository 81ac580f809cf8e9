/*
 * Ties the name of each report window to a lambda that constructs it, so that code elsewhere can
 * open a window by its name without including its header. A lambda builds its window only when it
 * is called.
 */
#include "reports/Windows.h"

#include "platform/ui/WindowRegistry.h"
#include "reports/frmCustomerStatement.h"
#include "reports/frmLedger.h"
#include "reports/frmOrderDetails.h"
#include "reports/frmOrderList.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmOutstandingRecievable.h"
#include "reports/frmOutstandingRecievableSummary.h"
#include "reports/frmReceiptRegister.h"
#include "reports/frmSummary.h"
#include "reports/frmTaxReport.h"

// Each lambda returns a raw pointer and nothing here keeps it, so the window belongs to whoever
// calls the lambda.
void registerReportsWindows()
{
    ui::registerWindow(QStringLiteral("frmOrderRegister"), [] { return new frmOrderRegister; });
    ui::registerWindow(QStringLiteral("frmOrderList"), [] { return new frmOrderList; });
    ui::registerWindow(QStringLiteral("frmOrderDetails"), [] { return new frmOrderDetails; });
    ui::registerWindow(QStringLiteral("frmTaxReport"), [] { return new frmTaxReport; });
    ui::registerWindow(QStringLiteral("frmSummary"), [] { return new frmSummary; });
    ui::registerWindow(QStringLiteral("frmCustomerStatement"),
                       [] { return new frmCustomerStatement; });
    ui::registerWindow(QStringLiteral("frmOutstandingRecievable"),
                       [] { return new frmOutstandingRecievable; });
    ui::registerWindow(QStringLiteral("frmOutstandingRecievableSummary"),
                       [] { return new frmOutstandingRecievableSummary; });
    ui::registerWindow(QStringLiteral("frmReceiptRegister"), [] { return new frmReceiptRegister; });
    // Only this call passes the third argument, which makes the ledger the single instance; the
    // other nine registrations leave it at its default.
    ui::registerWindow(
        QStringLiteral("frmLedger"), [] { return new frmLedger; }, true);
}
