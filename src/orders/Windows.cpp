#include "orders/Windows.h"

#include "orders/frmOrderForm.h"
#include "orders/frmOrderFormGST.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"

void registerOrdersWindows()
{
    // Each order command opens a new form: several orders can be under way at once.
    ui::registerWindow(QStringLiteral("frmOrderFormGST1"), [] { return new frmOrderFormGST1; });
    ui::registerWindow(QStringLiteral("frmOrderFormGST"), [] { return new frmOrderFormGST; });
    ui::registerWindow(QStringLiteral("frmOrderForm"), [] { return new frmOrderForm; });
}
