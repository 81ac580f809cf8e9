#pragma once

#include "platform/ui/WindowsOnly.h"

// Registers the administration windows by name: frmOptions, frmUsers, frmPosition and
// frmVoucherNumbering keep one instance, every opening of frmSeries makes a new one.
void registerAdminWindows();
