/*
 * Builds the order form's framed pop-ups and single-choice lists, and fits a pop-up into its
 * parent's area before it is shown on top of its siblings.
 */
#include "orders/OrderPopups.h"

#include <QFrame>
#include <QPalette>
#include <QStringList>
#include <QTreeWidget>

namespace orders {

QFrame *orderPopup(const QColor &colour, QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Box);
    // Without this Qt would not paint the frame's background, and the colour set in the palette
    // below would not show.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    f->hide();
    return f;
}

QTreeWidget *orderListView(const QStringList &headings, QWidget *parent, const char *name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void keepInside(QWidget *popup)
{
    const QWidget *parent = popup->parentWidget();
    if (!parent)
        return;
    const QRect room = parent->rect();
    QRect r = popup->geometry();
    // Size comes before position, so that the moves below have room to succeed. In a parent 800
    // wide, a pop-up at x 304 with width 545 ends at 848, past 799, and is moved to start at 255.
    if (r.width() > room.width())
        r.setWidth(room.width());
    if (r.height() > room.height())
        r.setHeight(room.height());
    if (r.right() > room.right())
        r.moveRight(room.right());
    if (r.bottom() > room.bottom())
        r.moveBottom(room.bottom());
    if (r.left() < 0)
        r.moveLeft(0);
    if (r.top() < 0)
        r.moveTop(0);
    if (r != popup->geometry())
        popup->setGeometry(r);
}

void showPopupInside(QWidget *popup)
{
    keepInside(popup);
    popup->show();
    popup->raise();
}

} // namespace orders
