#pragma once

#include <QString>

class QWidget;

namespace db {
class DbError;
}

// Small pieces every master window shares: its two boxes and its change rights.
namespace masters {

// The standard error box of a database error ("Error No. : ...").
void showError(const db::DbError &e);
// A message with the information icon and OK.
void information(const QString &text);
// The Update and Delete buttons of a record opened for change, as the user's rights on
// `entry` say: Modify "N" hides Update and "Y" shows it (any other value leaves it as it
// is); no Delete right hides Delete.
void showChangeButtons(const QString &entry, QWidget *update, QWidget *remove);

} // namespace masters
