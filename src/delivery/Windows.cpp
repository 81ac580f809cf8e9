/*
 * Keeps one shared hook for each way of sending from the delivery window, and registers the three
 * windows as factories by name.
 */
#include "delivery/Windows.h"

#include "delivery/DeliveryHooks.h"
#include "delivery/frmDeliveryGST.h"
#include "delivery/frmDeliveryList.h"
#include "delivery/frmPending.h"
#include "platform/ui/WindowRegistry.h"

namespace delivery {

DeliverySms &deliverySmsHook()
{
    // Built empty on the first call and returned by reference, so assigning to the result installs
    // the sender for later callers.
    static DeliverySms hook;
    return hook;
}

BillSender &emailBillHook()
{
    static BillSender hook;
    return hook;
}

BillSender &whatsAppBillHook()
{
    static BillSender hook;
    return hook;
}

} // namespace delivery

void registerDeliveryWindows()
{
    ui::registerWindow(QStringLiteral("frmDeliveryGST"), [] { return new frmDeliveryGST; });
    ui::registerWindow(QStringLiteral("frmDeliveryList"), [] { return new frmDeliveryList; });
    ui::registerWindow(QStringLiteral("frmPending"), [] { return new frmPending; });
}
