#pragma once

#include <QtGlobal>

// Opening a stored customer or item in its shared master window for change: when the row
// exists, the hand-over (ModifyMode 1 with ModifyAccountID or ModifyItemID) is set and the
// shared window is shown; one already open only comes to the front. Without a row nothing
// happens; a database failure shows the standard error box.
namespace masters {

void openAccountForModify(qint64 accountId);
void openItemForModify(qint64 itemId);

} // namespace masters
