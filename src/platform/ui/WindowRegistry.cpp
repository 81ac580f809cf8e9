#include "platform/ui/WindowRegistry.h"

#include "platform/ui/Dialogs.h"

#include <QHash>
#include <QPointer>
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
    if (host())
        host()(window);
    else
        window->show();
    window->raise();
    window->activateWindow();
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
