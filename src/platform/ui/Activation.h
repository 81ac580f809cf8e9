#pragma once

#include "platform/ui/WindowsOnly.h"

#include <functional>

class QWidget;

namespace ui {

enum class Activation {
    // Each time the window becomes active: as a window of its own when it gains the
    // activation, inside the main window when its frame becomes the active child.
    Every,
    // Inside the main window only: the first time, then only when another of its children
    // was active in between (the window's own message boxes do not count).
    AfterAnotherWindow,
};

// Runs `action` when `window` becomes active (a window's Form_Activate). The frame of a
// window shown inside the main window is found when the window is first shown.
void onActivated(QWidget *window, std::function<void()> action,
                 Activation when = Activation::Every);

} // namespace ui
