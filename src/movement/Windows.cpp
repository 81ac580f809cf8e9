/*
 * Keeps the movement windows' two SMS hooks and ties each window's name to a lambda that makes it.
 * A hook is a function-local static returned by reference, so assigning through the reference sets
 * what later callers get. frmDelivery tests its hook before calling it, since it may be unset.
 */
#include "movement/Windows.h"

#include "movement/MovementHooks.h"
#include "movement/frmDelivery.h"
#include "movement/frmSendToShop.h"
#include "movement/frmSendToStore.h"
#include "movement/frmShop.h"
#include "movement/frmStockChecking.h"
#include "movement/frmStore.h"
#include "platform/ui/WindowRegistry.h"

namespace movement {

TransferSms &transferSmsHook()
{
    static TransferSms hook;
    return hook;
}

DeliverySms &deliverySmsHook()
{
    static DeliverySms hook;
    return hook;
}

} // namespace movement

void registerMovementWindows()
{
    ui::registerWindow(QStringLiteral("frmStore"), [] { return new frmStore; });
    ui::registerWindow(QStringLiteral("frmShop"), [] { return new frmShop; });
    ui::registerWindow(QStringLiteral("frmStockChecking"), [] { return new frmStockChecking; });
    ui::registerWindow(QStringLiteral("frmDelivery"), [] { return new frmDelivery; });
    ui::registerWindow(QStringLiteral("frmSendToStore"), [] { return new frmSendToStore; });
    ui::registerWindow(QStringLiteral("frmSendToShop"), [] { return new frmSendToShop; });
}
