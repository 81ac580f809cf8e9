/*
 * Shows the matches of a customer or item search a page at a time and reports the row picked. The
 * caller passes all the matching ids; show() keeps the kind in m_kind, and the rows themselves are
 * read from the database page by page as LV4 asks for them. An opened row goes out through picked,
 * with m_kind telling which box it is for.
 */
#include "orders/OrderSearchList.h"

#include "data/Databases.h"
#include "orders/OrderLookups.h"
#include "orders/OrderPopups.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/PagedList.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QTreeWidget>

using namespace orders;

OrderSearchList::OrderSearchList(QWidget *overlay) : QObject(overlay)
{
    fraLV = orderPopup(QColor(192, 192, 255), overlay, "fraLV");
    cboSearch = new QComboBox(fraLV);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems(customerSearchFields());
    LV4 = new widgets::PagedList(fraLV);
    LV4->setObjectName(QStringLiteral("LV4"));
    LV4->setPageSize(15);
    LV4->setPageCaption(QStringLiteral("Watch Window No. :"));
    auto *close5 = new QPushButton(QStringLiteral("X"), fraLV);
    close5->setObjectName(QStringLiteral("Label5"));
    connect(close5, &QPushButton::clicked, this, &OrderSearchList::hide);
    auto *lv = new QGridLayout(fraLV);
    lv->addWidget(cboSearch, 0, 0);
    lv->addWidget(close5, 0, 1);
    lv->addWidget(LV4, 1, 0, 1, 2);
    lv->setColumnStretch(0, 1);
    fraLV->setGeometry(304, 72, 545, 417);
    connect(LV4, &widgets::PagedList::rowOpened, this, [this](const QString &key) {
        if (!key.isEmpty())
            emit picked(m_kind, key);
    });
}

void OrderSearchList::showCustomers(const QVector<qint64> &ids)
{
    cboSearch->show();
    // The phone numbers' columns hold ten digits whole.
    LV4->setColumns(
        {"ID", "Customer", "Address", "Mobile", "Area", "City", "Remarks", "Phone", "Mobile2"},
        {0, 267, 133, 100, 67, 67, 67, 100, 100});
    show(Kind::Customer, ids);
}

void OrderSearchList::showItems(const QVector<qint64> &ids)
{
    cboSearch->hide();
    LV4->setColumns({"ID", "Item", "Short Name", "Tags"}, {0, 267, 133, 67});
    show(Kind::Item, ids);
}

void OrderSearchList::show(Kind kind, const QVector<qint64> &ids)
{
    m_kind = kind;
    // The kind and ids are captured by value, as later pages are read after this call has
    // returned. With 32 matches and pages of 15, the page from 30 gets the last two ids, since
    // mid() stops at the end.
    LV4->setResult(int(ids.size()), [kind, ids](int first, int count) {
        const QVector<qint64> page = ids.mid(first, count);
        QVector<QStringList> rows;
        try {
            rows = kind == Kind::Customer ? customerRows(data::CompanyDb(), page)
                                          : itemRows(data::CompanyDb(), page);
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
        return rows;
    });
    if (m_place)
        fraLV->setGeometry(m_place(kind));
    showPopupInside(fraLV);
    LV4->fillListPage(0);
}

// m_kind is kept, so kind() still names the last list shown; isVisible() tells whether it is open.
void OrderSearchList::hide()
{
    fraLV->hide();
}

bool OrderSearchList::isVisible() const
{
    return fraLV->isVisible();
}

void OrderSearchList::focusList()
{
    QTreeWidget *list = LV4->list();
    list->setFocus();
    if (!list->currentItem() && list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    // A row can be current without being selected, so it is selected here as well; an empty list
    // has none and just takes the focus.
    if (QTreeWidgetItem *current = list->currentItem())
        current->setSelected(true);
}

int OrderSearchList::rowCount() const
{
    return LV4->rowCount();
}
