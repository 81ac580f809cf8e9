#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls every entry window builds, made one way: named as the window names them, so
// that tests and the entry conventions find them.
namespace ui {

// A one-line text box taking at most `maxLength` characters (0: no limit).
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength = 50);
// A list the user only chooses from; given its entries, it starts with none chosen.
QComboBox *dropDownList(QWidget *parent, const char *name, const QStringList &items = {});
// A box that takes typing and offers the list's entries; typing adds no entry.
QComboBox *suggestionCombo(QWidget *parent, const char *name);
QPushButton *button(QWidget *parent, const QString &caption, const char *name);

} // namespace ui
