#pragma once

#include "platform/ui/WindowsOnly.h"

class QWidget;

namespace companies {

// Registers the windows of companies and data files by their names: frmCompanyMaster,
// frmChangeDatabasePath, frmCreateCompany, frmBackup, frmRestore and frmCompany.
void registerCompaniesWindows();

// The "My Info" command: the open company's details in a new company window.
QWidget *showCompanyDetails();

} // namespace companies
