/*
 * Gathers the window registration of the shell and of the feature libraries into one call, so that
 * windows can then be opened by name; a command whose windows are all unregistered counts as
 * unavailable.
 */
#include "shell/Windows.h"

#include "admin/Windows.h"
#include "companies/Windows.h"
#include "delivery/Windows.h"
#include "masters/Windows.h"
#include "messaging/Windows.h"
#include "movement/Windows.h"
#include "orders/Windows.h"
#include "printing/Windows.h"
#include "receipts/Windows.h"
#include "reports/Windows.h"

namespace shell {

void registerAllWindows()
{
    registerShellWindows();
    companies::registerCompaniesWindows();
    registerMastersWindows();
    registerOrdersWindows();
    registerAdminWindows();
    registerPrintingWindows();
    registerDeliveryWindows();
    registerReceiptsWindows();
    registerMovementWindows();
    registerMessagingWindows();
    registerReportsWindows();
}

} // namespace shell
