#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QColor>
#include <QIcon>

// The programs' own icon, drawn at the sizes a window's title bar, the task bar and the
// desktop ask for: a rounded tile in the program's colour with a coat hanger and its
// initial. Installed once as the application's icon, it is every window's icon.
namespace ui {

QIcon programIcon(QChar initial, const QColor &colour);
// Sets it as the application's window icon.
void installProgramIcon(QChar initial, const QColor &colour);

} // namespace ui
