#pragma once

class QColor;
class QFrame;
class QTreeWidget;
#include <QStringList>
class QWidget;

// The order form's pop-up frames and lists.
namespace orders {

// A boxed frame of its own colour over `parent`, hidden until shown.
QFrame *orderPopup(const QColor &colour, QWidget *parent, const char *name);
// A list of rows with the headings, one row chosen at a time.
QTreeWidget *orderListView(const QStringList &headings, QWidget *parent, const char *name);
// Shows the pop-up moved and narrowed as needed so that it lies wholly inside its parent:
// nothing of it (its "X", a list's last column) is cut at the parent's edge.
void showPopupInside(QWidget *popup);
void keepInside(QWidget *popup);

} // namespace orders
