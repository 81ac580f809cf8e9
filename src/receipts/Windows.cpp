#include "receipts/Windows.h"

#include "platform/ui/WindowRegistry.h"
#include "receipts/frmQuickPayment.h"

void registerReceiptsWindows()
{
    ui::registerWindow(QStringLiteral("frmQuickPayment"), [] { return new frmQuickPayment; });
}
