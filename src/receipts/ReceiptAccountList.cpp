#include "receipts/ReceiptAccountList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

namespace receipts {

void makeAccountList(QComboBox *combo)
{
    auto *model = new QStandardItemModel(0, 2, combo);
    combo->setModel(model);
    auto *view = new QTreeView(combo);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    combo->setView(view);
}

void fillAccountList(QComboBox *combo, const db::Recordset &accounts, bool withCity)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (!model)
        return;
    combo->clear();
    model->setColumnCount(2);
    for (int r = 0; r < accounts.recordCount(); ++r) {
        const QVector<QVariant> &row = accounts.row(r);
        if (row.value(1).isNull())
            continue;
        QString text = db::variantText(row.value(1));
        if (withCity)
            text += QStringLiteral(" : ") + db::variantText(row.value(2));
        auto *name = new QStandardItem(text);
        name->setData(row.value(0).toLongLong(), Qt::UserRole);
        auto *mobile = new QStandardItem(db::variantText(row.value(3)));
        for (QStandardItem *cell : {name, mobile})
            cell->setEditable(false);
        model->appendRow({name, mobile});
    }
    combo->setCurrentIndex(-1);
    // The list is as wide as its two columns: the mobile number is never cut off.
    if (auto *view = qobject_cast<QTreeView *>(combo->view())) {
        view->resizeColumnToContents(0);
        view->resizeColumnToContents(1);
        view->setMinimumWidth(view->columnWidth(0) + view->columnWidth(1) +
                              view->verticalScrollBar()->sizeHint().width() +
                              2 * view->frameWidth());
    }
}

void addToSortedList(QComboBox *combo, const QStringList &texts)
{
    const QString typed = combo->currentText();
    for (const QString &text : texts) {
        const QByteArray key = text.toUtf8();
        int low = 0;
        int high = combo->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (combo->itemText(mid).toUtf8() < key)
                low = mid + 1;
            else
                high = mid;
        }
        if (low == combo->count() || combo->itemText(low) != text)
            combo->insertItem(low, text);
    }
    if (combo->isEditable())
        combo->setEditText(typed);
}

} // namespace receipts
