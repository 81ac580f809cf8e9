/*
 * Ties each administration window's name to a function that makes it, so no window is built at
 * this point; the last argument is true for the windows that keep one instance and false for
 * frmSeries.
 */
#include "admin/Windows.h"

#include "admin/frmOptions.h"
#include "admin/frmPosition.h"
#include "admin/frmSeries.h"
#include "admin/frmUsers.h"
#include "admin/frmVoucherNumbering.h"
#include "platform/ui/WindowRegistry.h"

void registerAdminWindows()
{
    ui::registerWindow(
        QStringLiteral("frmOptions"), [] { return new frmOptions; }, true);
    ui::registerWindow(
        QStringLiteral("frmUsers"), [] { return new frmUsers; }, true);
    ui::registerWindow(
        QStringLiteral("frmPosition"), [] { return new frmPosition; }, true);
    ui::registerWindow(
        QStringLiteral("frmVoucherNumbering"), [] { return new frmVoucherNumbering; }, true);
    ui::registerWindow(
        QStringLiteral("frmSeries"), [] { return new frmSeries; }, false);
}
