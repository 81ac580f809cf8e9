#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QWidget;

// Small pieces every master window shares: its two boxes and its change rights.
namespace masters {

// The Update and Delete buttons of a record opened for change, as the user's rights on
// `entry` stand now: each shows unless its right ("Modify", "Delete") is "N".
void showChangeButtons(const QString &entry, QWidget *update, QWidget *remove);
// Back from the master window that F3 opened over a list of keyed rows: `fill` reads the
// list again, since the master may have changed meanwhile; the row chosen stays chosen while
// it is still listed, and the list takes the focus back when `focusAgain` is set (which is
// then cleared).
void refillAfterF3(QComboBox *list, const std::function<void()> &fill, bool &focusAgain);

} // namespace masters
