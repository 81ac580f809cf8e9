/*
 * Opens the account or item window on an existing record, passing the mode and key through
 * globals. An ID without a row opens nothing and shows no message.
 */
#include "masters/Openers.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"

namespace masters {

namespace {

// The statement takes the ID as its single bound value.
bool exists(const char *sql, qint64 id)
{
    return !data::OpenCompanyRecordset(QString::fromLatin1(sql), {id}).isEmpty();
}

} // namespace

void openAccountForModify(qint64 accountId)
{
    try {
        if (!exists("SELECT 1 FROM Account WHERE AccountID = ?", accountId))
            return;
        // The globals are set before the window is created, so they are in place while it is
        // built.
        data::ModifyMode = 1;
        data::ModifyAccountID = accountId;
        ui::showWindow(ui::createWindow(QStringLiteral("frmAccounts")));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void openItemForModify(qint64 itemId)
{
    try {
        if (!exists("SELECT 1 FROM Items WHERE ItemID = ?", itemId))
            return;
        data::ModifyMode = 1;
        data::ModifyItemID = itemId;
        ui::showWindow(ui::createWindow(QStringLiteral("frmItems")));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

} // namespace masters
