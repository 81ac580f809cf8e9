#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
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

} // namespace movement
