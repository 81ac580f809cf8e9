#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// The entry habits of the administration windows, in one place: Enter moves to the next
// field, a text box selects its whole text and turns white when it gets the focus and
// takes the field colour again when it loses it, and the buttons carry the captions that
// tell the staff which state the entry is in.
namespace admin {

namespace caption {
inline const QString New = QStringLiteral("&New");
inline const QString Save = QStringLiteral("&Save");
inline const QString Update = QStringLiteral("&Update");
inline const QString Search = QStringLiteral("&Search");
inline const QString Delete = QStringLiteral("&Delete");
inline const QString Close = QStringLiteral("&Close");
inline const QString Cancel = QStringLiteral("&Cancel");
} // namespace caption

inline const QColor FocusedFieldColour = QColor(0xFF, 0xFF, 0xFF);
inline const QColor UnfocusedFieldColour = QColor(0xED, 0xF3, 0xF3);

// Installs the habits on every control the window holds now. Enter in a button presses
// it; in any other control it moves the focus on as Tab does. A window that gives Enter
// another meaning in one control (a list that opens the chosen row) installs its own
// event filter on that control afterwards and takes the key there.
void installEntryConventions(QWidget *window);

// Esc anywhere in the window presses `button` (the window's Close or Cancel button).
void setCancelButton(QWidget *window, QAbstractButton *button);

// Gives every text box of the window the field colour (the focused one keeps white).
void resetFieldColours(QWidget *window);

// The bold heading over a window's fields.
QLabel *headingLabel(const QString &text, int pointSize = 16);

// "Do you want to Cancel Transaction?" with Yes and No; true on Yes.
bool askCancelTransaction(const QString &title = QString());

} // namespace admin
