#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace widgets {
class PagedList;
}

namespace movement {

// The header, the search row and the paged list of open orders that the whole-line delivery
// and the piece transfer windows share, made on `window` in the window's colour.
struct OrderSearchBar
{
    QLabel *header;
    QComboBox *search;
    QLabel *prompt;
    QLineEdit *text;
    QPushButton *close;
    widgets::PagedList *orders;
};
OrderSearchBar makeOrderSearchBar(QWidget *window, const QString &header, const QColor &colour);

// Lays the bar out on `window`: the header and search row on top, the open orders, then the
// chosen order's lines with "Select All" and the window's action button beside them. Returns
// the window's main layout so a window can add what lies below.
QVBoxLayout *layOutOrderSearch(QWidget *window, const OrderSearchBar &bar, QTreeWidget *lines,
                               QCheckBox *selectAll, QPushButton *action);

} // namespace movement
