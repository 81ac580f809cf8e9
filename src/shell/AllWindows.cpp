#include "shell/Windows.h"

#include "admin/Windows.h"
#include "masters/Windows.h"
#include "printing/Windows.h"

namespace shell {

void registerAllWindows()
{
    registerShellWindows();
    registerMastersWindows();
    registerAdminWindows();
    registerPrintingWindows();
}

} // namespace shell
