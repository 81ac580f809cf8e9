#pragma once

#include <QStringList>

class QTreeWidget;
class QWidget;

namespace test {

// What of a window a clerk would see cut: a caption, button text or tick box text wider than
// its widget, a list heading wider than its column, a child lying past the window's edge;
// and captions, button texts and tick box texts drawn over one another where both are in
// view (a pop-up shown over them hides them, it does not overlap them). One line per fault,
// naming the widgets and the texts.
QStringList cutTexts(const QWidget *window);

// The cells of a filled list whose text is wider than the room its column leaves it (the
// style's margins and a tick box taken off), as "row r column "Heading" "text" needs n px,
// has m": what the list shows elided.
QStringList cutCells(const QTreeWidget *list);

} // namespace test
