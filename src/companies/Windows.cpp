/*
 * Ties the name of each window of this module to a function that creates it and a flag for how it
 * is shared. No window is built during registration: each lambda makes a new one, without a
 * parent, when it is called.
 */
#include "companies/Windows.h"

#include "companies/frmBackup.h"
#include "companies/frmChangeDatabasePath.h"
#include "companies/frmCompany.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmCreateCompany.h"
#include "companies/frmRepair.h"
#include "companies/frmRestore.h"
#include "platform/ui/WindowRegistry.h"

#include <QMdiSubWindow>

namespace companies {

void registerCompaniesWindows()
{
    // The last argument is true for a window kept to one instance and false where several may be
    // open, as with frmBackup below.
    ui::registerWindow(
        QStringLiteral("frmCompanyMaster"), [] { return new frmCompanyMaster; }, true);
    ui::registerWindow(
        QStringLiteral("frmChangeDatabasePath"), [] { return new frmChangeDatabasePath; }, true);
    // Creation is one window; "My Info" makes its own instances (showCompanyDetails).
    ui::registerWindow(
        QStringLiteral("frmCreateCompany"), [] { return new frmCreateCompany; }, true);
    // The start screen opens a backup window per company.
    ui::registerWindow(
        QStringLiteral("frmBackup"), [] { return new frmBackup; }, false);
    ui::registerWindow(
        QStringLiteral("frmRestore"), [] { return new frmRestore; }, true);
    ui::registerWindow(
        QStringLiteral("frmCompany"), [] { return new frmCompany; }, false);
    ui::registerWindow(
        QStringLiteral("frmRepair"), [] { return new frmRepair; }, true);
}

} // namespace companies
