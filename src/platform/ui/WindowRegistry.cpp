#include "platform/ui/WindowRegistry.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusKeeping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace ui {

namespace {

struct Entry
{
    WindowFactory create;
    bool single = false;
    QPointer<QWidget> instance;
};

QHash<QString, Entry> &registry()
{
    static QHash<QString, Entry> r;
    return r;
}

std::function<void(QWidget *)> &host()
{
    static std::function<void(QWidget *)> h;
    return h;
}

// Enter presses the button that has the focus, in every window as in a box: a clerk who
// reaches "OK" or "Add Item" along the fields presses it with the key that brought him there.
// A dialog's own buttons already take Enter (they are its default buttons).
class EnterPressesButtons : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || button->autoDefault() || button->isDefault() || button->isCheckable() ||
            !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

// F4 opens the drop-down list that has the focus, as Alt+Down does, whatever the keyboard
// adds to the key: with AltGr held (or a layout that keeps it on) the key comes marked with
// the group switch, which the list's own handling of F4 takes for a modifier, and then does
// nothing. Within the open list F4 closes it again, as the list does itself.
class F4OpensLists : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F4 ||
            (key->modifiers() &
             (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // An editable list's box has the focus first.
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo && qobject_cast<QWidget *>(watched))
            combo = qobject_cast<QComboBox *>(static_cast<QWidget *>(watched)->parentWidget());
        if (!combo || !combo->isEnabled() || combo->view()->isVisible())
            return false;
        combo->showPopup();
        return true;
    }
};

template <class Filter> void installOnce(QPointer<QObject> &filter)
{
    if (filter || !qApp)
        return;
    filter = new Filter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// The keys every window answers alike.
void installWindowKeys()
{
    static QPointer<QObject> enter, f4;
    installOnce<EnterPressesButtons>(enter);
    installOnce<F4OpensLists>(f4);
}

} // namespace

void registerWindow(const QString &name, WindowFactory create, bool single)
{
    Entry e;
    e.create = std::move(create);
    e.single = single;
    registry().insert(name, e);
}

bool isWindowRegistered(const QString &name)
{
    return registry().contains(name);
}

QStringList registeredWindows()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget *openSingleWindow(const QString &name)
{
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : it->instance.data();
}

QWidget *createWindow(const QString &name)
{
    auto it = registry().find(name);
    if (it == registry().end()) {
        // A command or document whose window this program does not have says so, instead
        // of doing nothing.
        message(QStringLiteral("The window \"%1\" is not available in this program.").arg(name),
                Buttons::Ok, Icon::Exclamation);
        return nullptr;
    }
    if (it->single && it->instance)
        return it->instance.data();
    QWidget *w = it->create();
    if (w && it->single)
        it->instance = w;
    return w;
}

void showWindow(QWidget *window)
{
    if (!window)
        return;
    installWindowKeys();
    // The control the window focused while it loaded (a saved document's first box to change).
    QPointer<QWidget> chosen = window->focusWidget();
    if (host())
        host()(window);
    else
        window->show();
    window->raise();
    window->activateWindow();
    keepFocusIn(window);
    focusOpened(window, chosen);
}

QWidget *openWindow(const QString &name)
{
    QWidget *w = createWindow(name);
    showWindow(w);
    return w;
}

void setWindowHost(std::function<void(QWidget *)> h)
{
    host() = std::move(h);
}

void clearWindowRegistry()
{
    registry().clear();
    host() = nullptr;
}

} // namespace ui
