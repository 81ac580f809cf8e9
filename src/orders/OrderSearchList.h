#pragma once

#include <QObject>
#include <QRect>
#include <QVector>

#include <functional>

class QComboBox;
class QFrame;
class QWidget;
namespace widgets {
class PagedList;
}

// The search list the customer and the item boxes share: a page of matches under the box,
// the customer's search field, and "X" to close it. It keeps which box it serves and hands
// a picked row's id to that box's panel.
class OrderSearchList : public QObject
{
    Q_OBJECT
public:
    enum class Kind { None, Customer, Item };

    explicit OrderSearchList(QWidget *overlay);

    void showCustomers(const QVector<qint64> &ids);
    void showItems(const QVector<qint64> &ids);
    void hide();
    bool isVisible() const;
    Kind kind() const { return m_kind; }
    int rowCount() const;
    // The keyboard into the list, on its current row or else its first, so Enter picks.
    void focusList();
    // Where the list stands for a kind, asked each time it is shown (it must leave the box
    // being typed in in view); without one it keeps its place.
    void setPlacement(std::function<QRect(Kind)> place) { m_place = std::move(place); }

    QFrame *fraLV;
    QComboBox *cboSearch;
    widgets::PagedList *LV4;

signals:
    void picked(OrderSearchList::Kind kind, const QString &id);

private:
    void show(Kind kind, const QVector<qint64> &ids);

    Kind m_kind = Kind::None;
    std::function<QRect(Kind)> m_place;
};
