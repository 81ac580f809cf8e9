#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Windows are opened by name ("frmAccounts"), so that the ribbon, the voucher dispatcher
// and the menu commands need not know the libraries that build them. Each library
// registers its windows once at start-up; the main window installs the host that shows a
// window as its MDI child.
namespace ui {

using WindowFactory = std::function<QWidget *()>;

// `single`: the program keeps one instance; opening it again brings it to the front
// without loading it again.
void registerWindow(const QString &name, WindowFactory create, bool single = false);
bool isWindowRegistered(const QString &name);
// Every registered name, sorted.
QStringList registeredWindows();

// Creates a new instance (or returns the open single instance) without showing it, so the
// opener can set it up first. For an unknown name it says so in a box and returns nullptr.
QWidget *createWindow(const QString &name);
// The open instance of a single window, or nullptr.
QWidget *openSingleWindow(const QString &name);
// Shows a window through the host (as an MDI child of the main window), or on its own
// when no host is installed; a shown window is raised, activated and takes the focus, and
// keeps it from then on (platform/ui/FocusKeeping.h).
void showWindow(QWidget *window);
// createWindow + showWindow.
QWidget *openWindow(const QString &name);

void setWindowHost(std::function<void(QWidget *)> host);
// Forgets every registration and host (tests).
void clearWindowRegistry();

} // namespace ui
