#include "receipts/ReceiptAccountList.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace receipts {

namespace {

// The customers as the list shows them, a row each: the entry's text and the mobile number,
// the AccountID as the entry's data. Held as plain rows and handed to the box whole: a shop
// has thousands of customers and the windows fill the list at every opening.
class ReceiptAccountModel : public QAbstractTableModel
{
public:
    struct Row
    {
        qint64 accountId;
        QString text;
        QString mobile;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Row &row = m_rows[index.row()];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return index.column() == 0 ? row.text : row.mobile;
        if (role == Qt::UserRole && index.column() == 0)
            return row.accountId;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // The rows whose text of the column is longest in characters, `most` of them at the most:
    // the widest on screen is among them but for a name of unusually wide or narrow letters.
    QVector<int> longestRows(int column, int most) const
    {
        QVector<QPair<qsizetype, int>> lengths;
        lengths.reserve(m_rows.size());
        for (int r = 0; r < m_rows.size(); ++r)
            lengths.append({(column == 0 ? m_rows[r].text : m_rows[r].mobile).size(), r});
        const auto end = lengths.begin() + std::min<qsizetype>(most, lengths.size());
        std::nth_element(lengths.begin(), end == lengths.begin() ? end : end - 1, lengths.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        QVector<int> rows;
        for (auto it = lengths.begin(); it != end; ++it)
            rows.append(it->second);
        return rows;
    }

    void setRows(QVector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

private:
    QVector<Row> m_rows;
};

// The customers' list drops down under its box, as tall as the rows it shows. Shown the other
// way, over the box (what some styles choose), it would first measure every customer's name for
// its width and add up every row for its height: most of the wait at each focus of the box.
class ReceiptAccountListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// One for every list, the application's: a widget does not own the style it is given.
QStyle *receiptAccountListStyle()
{
    static QPointer<ReceiptAccountListStyle> style;
    if (!style) {
        style = new ReceiptAccountListStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void makeAccountList(QComboBox *combo)
{
    combo->setStyle(receiptAccountListStyle());
    combo->setModel(new ReceiptAccountModel(combo));
    auto *view = new QTreeView(combo);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    combo->setView(view);
    // The box is as wide as its window lays it out, not as its longest name: measuring every
    // customer's name for the box's own size would be most of a receipt window's opening.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void fillAccountList(QComboBox *combo, const QVector<ReceiptAccount> &accounts, bool withCity)
{
    auto *model = dynamic_cast<ReceiptAccountModel *>(combo->model());
    if (!model)
        return;
    QVector<ReceiptAccountModel::Row> rows;
    rows.reserve(accounts.size());
    for (const ReceiptAccount &a : accounts) {
        if (!a.named)
            continue;
        rows.append(
            {a.accountId, withCity ? a.name + QStringLiteral(" : ") + a.city : a.name, a.mobile});
    }
    model->setRows(std::move(rows));
    combo->setCurrentIndex(-1);
    // The list is as wide as its two columns: the mobile number is never cut off.
    // Each column is measured on its longest texts only: measuring thousands of names would be
    // most of the window's opening.
    if (auto *view = qobject_cast<QTreeView *>(combo->view())) {
        for (int column : {0, 1}) {
            int width = 0;
            for (int row : model->longestRows(column, 64))
                width = std::max(width, view->sizeHintForIndex(model->index(row, column)).width());
            view->setColumnWidth(column, width);
        }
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
