#include "shell/Windows.h"

namespace shell {

void registerAllWindows()
{
    registerShellWindows();
}

} // namespace shell
