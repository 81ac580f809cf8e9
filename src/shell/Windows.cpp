/*
 * Registers the sign-in window by name with a function that creates it.
 */
#include "shell/Windows.h"

#include "platform/ui/WindowRegistry.h"
#include "shell/frmLogin.h"

namespace shell {

void registerShellWindows()
{
    ui::registerWindow(
        QStringLiteral("frmLogin"), [] { return new frmLogin; }, true);
}

} // namespace shell
