/*
 * Creates named input controls and buttons with their common settings; the parent passed in owns
 * them.
 */
#include "platform/ui/Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Zero or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *dropDownList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    if (!items.isEmpty()) {
        c->addItems(items);
        // Adding items to an empty combo box selects the first; this leaves nothing chosen until
        // the user picks.
        c->setCurrentIndex(-1);
    }
    return c;
}

QComboBox *suggestionCombo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Text typed and entered is not added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace ui
