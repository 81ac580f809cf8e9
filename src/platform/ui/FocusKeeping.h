#pragma once

#include "platform/ui/WindowsOnly.h"

#include <functional>

class QWidget;

// Where the keyboard goes in a window, so that a clerk working by keys alone never finds it
// outside the window he works in:
// - a window takes the focus as it is shown, by key or by click, on the control it names
//   (setOpeningFocus), else on the control it gave the focus while it loaded, else on its first
//   control in tab order that takes the focus;
// - a window made active again whose focus lies nowhere in it (its last control was disabled
//   or hidden meanwhile) takes it the same way;
// - a control disabled or hidden while it holds the focus hands it to the next control of the
//   same window in tab order, never to another window or to nothing.
// The window registry's showWindow keeps every window it shows so.
namespace ui {

// The control `window` gives the focus as it opens.
void setOpeningFocus(QWidget *window, QWidget *control);

// Whether the focus may rest on `w` now: enabled, shown and taking the focus by Tab.
bool takesFocus(const QWidget *w);
// The first control after `after` in tab order that lies in `window` and takes the focus,
// coming round to the window's first; nullptr when the window has none.
QWidget *nextInWindow(QWidget *window, QWidget *after);

// Puts the focus in `window` where it opens, unless a control of the window already holds it:
// on the control that last held it, else the one the window names, else its first.
void focusWindow(QWidget *window);
// Puts the focus in `window` just shown: on `chosen` (what the window focused while it loaded),
// else on the control it names, else as focusWindow.
void focusOpened(QWidget *window, QWidget *chosen);
// Gives `control` the focus when it can take it, else the next control of its window after it.
void focusOrNext(QWidget *control);

// Keeps the focus in `window` from now on, as above (showWindow calls it).
void keepFocusIn(QWidget *window);

// Runs `open`, which opens a master from `box` (F3): the next time the box's window is made
// active again, the keyboard goes back to the box, wherever the window had it before. Nothing
// opened in front of the window, nothing is kept.
void openFrom(QWidget *box, const std::function<void()> &open);

// What closing `window` by a key (Ctrl+F4) asks first: false keeps it open. A window without
// a check closes at once.
void setCloseCheck(QWidget *window, std::function<bool()> mayClose);
bool mayCloseWindow(QWidget *window);

} // namespace ui
