/*
 * Registers a factory for each master and list window under its name, and keeps one shared
 * instance per name for calls from other masters. The registration has to run before
 * showSharedWindow can create a window by its name.
 */
#include "masters/Windows.h"

#include "masters/frmAccounts.h"
#include "masters/frmAddressBook.h"
#include "masters/frmCategory.h"
#include "masters/frmDeliveryMode.h"
#include "masters/frmItems.h"
#include "masters/frmItemsList.h"
#include "masters/frmJob.h"
#include "platform/ui/WindowRegistry.h"

#include <QHash>
#include <QPointer>

void registerMastersWindows()
{
    ui::registerWindow(
        QStringLiteral("frmAccounts"), [] { return new frmAccounts; }, true);
    ui::registerWindow(
        QStringLiteral("frmItems"), [] { return new frmItems; }, true);
    ui::registerWindow(QStringLiteral("frmCategory"), [] { return new frmCategory; });
    ui::registerWindow(QStringLiteral("frmDeliveryMode"), [] { return new frmDeliveryMode; });
    ui::registerWindow(QStringLiteral("frmJob"), [] { return new frmJob; });
    ui::registerWindow(QStringLiteral("frmAddressBook"), [] { return new frmAddressBook; });
    ui::registerWindow(QStringLiteral("frmItemsList"), [] { return new frmItemsList; });
}

namespace masters {

QWidget *showSharedWindow(const QString &name)
{
    // A QPointer turns null when its widget is destroyed, so a window deleted on close is created
    // again at the next call. A name not met before gets a null entry and takes the same branch.
    static QHash<QString, QPointer<QWidget>> shared;
    QPointer<QWidget> &window = shared[name];
    if (!window)
        window = ui::createWindow(name);
    ui::showWindow(window);
    return window;
}

} // namespace masters
