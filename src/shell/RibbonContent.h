#pragma once

#include <QHash>
#include <QList>
#include <QString>

// What the main window offers a signed-in user: the ribbon's tabs, categories and buttons,
// and the enabled state of the hidden menus' items, both decided by the user's View rights.
// The plans are read before anything on the window changes, so a failing rights lookup
// leaves the window as it was.
namespace shell {

struct RibbonTab
{
    QString id, caption;
};

struct RibbonCategory
{
    QString id, tab, caption;
    bool dialogButton = false;
};

struct RibbonButton
{
    QString id, category, caption;
    int picture = 0;
    QString toolTip; // empty: added without a tooltip
};

struct RibbonPlan
{
    QList<RibbonTab> tabs;
    QList<RibbonCategory> categories;
    QList<RibbonButton> buttons;
};

// The ribbon for `position`, in the order it is built. A button whose window no library
// has registered is left out, and so is a category left without buttons. Reads the rights
// (throws DbError).
RibbonPlan ribbonPlan(const QString &position);

// Whether `position` may run the ribbon command `id` (the condition of its button; ids
// without a button carry none). Reads the rights afresh (throws DbError).
bool commandAllowed(const QString &id, const QString &position);

// The hidden menus' items in the company-open state: enabled flags by item name, and
// whether "User Profile" is visible. Reads the rights (throws DbError).
struct MenuStates
{
    QHash<QString, bool> enabled;
    bool userProfileVisible = false;
};
MenuStates openMenuStates(const QString &position);
// The items the no-company state sets.
QHash<QString, bool> closedMenuStates();

inline const QString SuperUser = QStringLiteral("SUPER USER");

} // namespace shell
