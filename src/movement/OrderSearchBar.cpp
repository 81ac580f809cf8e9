/*
 * Builds the widgets that head two order windows and arranges them, in two separate steps.
 * makeOrderSearchBar creates them as children of the window and hands back plain pointers;
 * layOutOrderSearch then nests them in layouts together with the line list, check box and button
 * that the window made for itself. No signal is connected here and the prompt label starts without
 * text, so both are left to the window.
 */
#include "movement/OrderSearchBar.h"

#include "data/EntryWidgets.h"
#include "movement/OrderList.h"
#include "platform/ui/Controls.h"
#include "platform/widgets/PagedList.h"

#include <QBoxLayout>
#include <QCheckBox>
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
    bar.search = ui::dropDownList(window, "cboSearch", data::orderSearchFields());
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
    // Widths pair with orderListHeadings() by position, so a column added there needs one here
    // too; the 0 belongs to the hidden VoucherID.
    bar.orders->setColumns(orderListHeadings(),
                           {0, 80, 70, 170, 80, 80, 80, 80, 80, 150, 100, 100, 170, 100, 100});
    data::StripeListView(bar.orders->list(), colour);
    return bar;
}

QVBoxLayout *layOutOrderSearch(QWidget *window, const OrderSearchBar &bar, QTreeWidget *lines,
                               QCheckBox *selectAll, QPushButton *action)
{
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addWidget(new QLabel(QStringLiteral("Search"), window));
    searchColumn->addWidget(bar.search);
    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(bar.prompt);
    textColumn->addWidget(bar.text);
    auto *top = new QHBoxLayout;
    top->addWidget(bar.header);
    top->addStretch(1);
    top->addLayout(searchColumn);
    top->addLayout(textColumn);
    top->addWidget(bar.close, 0, Qt::AlignTop);
    auto *side = new QVBoxLayout;
    side->addWidget(selectAll);
    side->addWidget(action);
    side->addStretch(1);
    auto *lineRow = new QHBoxLayout;
    lineRow->addWidget(lines, 1);
    lineRow->addLayout(side);
    // Built on the window, this becomes its layout, so the window must not have one already.
    auto *main = new QVBoxLayout(window);
    main->addLayout(top);
    // Spare height is shared 3 to 2 between the orders and the lines below: of 500 pixels, about
    // 300 and 200.
    main->addWidget(bar.orders, 3);
    main->addLayout(lineRow, 2);
    return main;
}

} // namespace movement
