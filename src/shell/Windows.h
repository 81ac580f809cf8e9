#pragma once

#include "platform/ui/WindowsOnly.h"

namespace shell {

// Registers the shell's own windows by name ("frmLogin").
void registerShellWindows();

// Registers the windows of every library of the program; called once at start-up.
void registerAllWindows();

} // namespace shell
