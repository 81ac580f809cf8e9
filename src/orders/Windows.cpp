#include "orders/Windows.h"

#include "orders/OrderFormSaving.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"

void registerOrdersWindows()
{
    // Each order command opens a new form: several orders can be under way at once.
    ui::registerWindow(QStringLiteral("frmOrderFormGST1"), [] {
        auto *form = new frmOrderFormGST1;
        attachOrderSaving(form);
        return form;
    });
}
