/*
 * Holds the two SMS hooks and registers the two receipt windows. Each hook is a function's static
 * handed out by reference, so assigning through the call installs it for later callers.
 */
#include "receipts/Windows.h"

#include "platform/ui/WindowRegistry.h"
#include "receipts/ReceiptHooks.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"

namespace receipts {

QuickReceiptSms &quickReceiptSmsHook()
{
    static QuickReceiptSms hook;
    return hook;
}

CombinedReceiptSms &combinedReceiptSmsHook()
{
    static CombinedReceiptSms hook;
    return hook;
}

} // namespace receipts

void registerReceiptsWindows()
{
    ui::registerWindow(QStringLiteral("frmQuickPayment"), [] { return new frmQuickPayment; });
    ui::registerWindow(QStringLiteral("frmCombinedReceipt"), [] { return new frmCombinedReceipt; });
}
