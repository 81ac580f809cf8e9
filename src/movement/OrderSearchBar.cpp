#include "movement/OrderSearchBar.h"

#include "data/EntryWidgets.h"
#include "movement/OrderList.h"
#include "platform/ui/Controls.h"
#include "platform/widgets/PagedList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace movement {

OrderSearchBar makeOrderSearchBar(QWidget *window, const QString &header, const QColor &colour)
{
    OrderSearchBar bar{};
    bar.header = new QLabel(header, window);
    bar.header->setObjectName(QStringLiteral("lblHeader"));
    QFont headerFont = bar.header->font();
    headerFont.setPointSizeF(15.75);
    headerFont.setBold(true);
    bar.header->setFont(headerFont);
    bar.search = ui::dropDownList(window, "cboSearch", orderSearchFields());
    bar.prompt = new QLabel(window);
    bar.prompt->setObjectName(QStringLiteral("lblSearch"));
    bar.text = ui::textBox(window, "txtSearch", 0);
    bar.text->setMinimumWidth(220);
    bar.close = ui::button(window, QStringLiteral("X"), "cmdClose");
    bar.close->setFixedWidth(36);
    bar.close->setToolTip(QStringLiteral("Close"));

    bar.orders = new widgets::PagedList(window);
    bar.orders->setObjectName(QStringLiteral("LV1"));
    bar.orders->setPageCaption(QStringLiteral("Page No. "));
    bar.orders->setColumns(orderListHeadings(),
                           {0, 80, 70, 170, 80, 80, 80, 80, 80, 150, 100, 100, 170, 100, 100});
    data::StripeListView(bar.orders->list(), colour);
    return bar;
}

} // namespace movement
