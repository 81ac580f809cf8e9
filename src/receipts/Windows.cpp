#include "receipts/Windows.h"

#include "platform/ui/WindowRegistry.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"

void registerReceiptsWindows()
{
    ui::registerWindow(QStringLiteral("frmQuickPayment"), [] { return new frmQuickPayment; });
    ui::registerWindow(QStringLiteral("frmCombinedReceipt"), [] { return new frmCombinedReceipt; });
}
