#pragma once

#include <QStringList>

class QWidget;

namespace test {

// What of a window a clerk would see cut: a caption, button text or tick box text wider than
// its widget, a list heading wider than its column, a child lying past the window's edge.
// One line per fault, naming the widget and the text.
QStringList cutTexts(const QWidget *window);

} // namespace test
