#include "receipts/ReceiptAccountList.h"

#include "data/Databases.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStringListModel>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace receipts {

namespace {

// The customers as the list shows them, a row each: the entry's text ("name : city" with the
// city, else the name) and the mobile number, the AccountID as the entry's data. It holds the
// customers as they were read, shared by every list that shows them, and writes a row's texts
// when a row is asked for: a shop has thousands of customers and the windows fill the list at
// every opening, while a list shows a few rows at a time.
class ReceiptAccountModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_accounts ? 0 : int(m_accounts->rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !m_accounts || index.row() >= m_accounts->rows.size())
            return {};
        const ReceiptAccounts::Row &row = m_accounts->rows[index.row()];
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            if (index.column() == 1)
                return m_accounts->mobile(row);
            return m_withCity
                       ? m_accounts->name(row) + QStringLiteral(" : ") + m_accounts->city(row)
                       : m_accounts->name(row);
        }
        if (role == Qt::UserRole && index.column() == 0)
            return row.accountId;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // The rows whose text of the column is longest (in bytes, which is in characters but for
    // letters of other scripts), `most` of them at the most: the widest on screen is among them
    // but for a name of unusually wide or narrow letters.
    QVector<int> longestRows(int column, int most) const
    {
        const QVector<ReceiptAccounts::Row> &all = m_accounts->rows;
        QVector<QPair<int, int>> lengths;
        lengths.reserve(all.size());
        for (int r = 0; r < all.size(); ++r)
            lengths.append({column == 1  ? all[r].mobileLength
                            : m_withCity ? all[r].nameLength + 3 + all[r].cityLength
                                         : all[r].nameLength,
                            r});
        const auto end = lengths.begin() + std::min<qsizetype>(most, lengths.size());
        std::nth_element(lengths.begin(), end == lengths.begin() ? end : end - 1, lengths.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        QVector<int> rows;
        for (auto it = lengths.begin(); it != end; ++it)
            rows.append(it->second);
        return rows;
    }

    void setAccounts(std::shared_ptr<const ReceiptAccounts> accounts, bool withCity)
    {
        beginResetModel();
        m_accounts = std::move(accounts);
        m_withCity = withCity;
        endResetModel();
    }

private:
    std::shared_ptr<const ReceiptAccounts> m_accounts;
    bool m_withCity = false;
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

namespace {

// What the receipt windows last read of the company, kept while the company stays open and
// its count of changes stays: another window opening, or a stored receipt opened, shows it
// without reading thousands of rows again.
// A list of texts of each book of receipts, kept while the file's count of its changes stays.
struct KeptBookTexts
{
    qint64 changes = -1;
    QStringList texts[2]; // of each book
    bool read[2] = {false, false};
};

struct KeptReceiptLists
{
    quint64 opening = 0; // data::companyOpenings() as the lists were read
    qint64 accountsChanges = -1;
    std::shared_ptr<const ReceiptAccounts> accounts;
    // The columns' widths of each kind of list (without the city, with it), measured when a
    // window first shows it; 0 before.
    int widths[2][2] = {{0, 0}, {0, 0}};
    KeptBookTexts remarks;
    KeptBookTexts narrations;
};

KeptReceiptLists &keptReceiptLists()
{
    static KeptReceiptLists kept;
    if (kept.opening != data::companyOpenings()) {
        kept = KeptReceiptLists();
        kept.opening = data::companyOpenings();
    }
    return kept;
}

} // namespace

qint64 fillAccountList(QComboBox *combo, db::Database &company, bool withCity)
{
    auto *model = dynamic_cast<ReceiptAccountModel *>(combo->model());
    auto *view = qobject_cast<QTreeView *>(combo->view());
    if (!model || !view)
        return -1;
    KeptReceiptLists &kept = keptReceiptLists();
    // The count first: a change while the customers are read shows at the next look.
    qint64 changes = receiptAccountsChanges(company);
    if (changes != kept.accountsChanges || !kept.accounts) {
        // Only the customers changed since, where the file still tells them; else all.
        std::optional<ReceiptAccounts> since;
        if (kept.accounts)
            since = receiptAccountsSince(company, *kept.accounts, kept.accountsChanges, changes);
        kept.accounts = std::make_shared<const ReceiptAccounts>(since ? std::move(*since)
                                                                      : receiptAccounts(company));
        kept.accountsChanges = changes;
        for (auto &widths : kept.widths)
            widths[0] = widths[1] = 0;
    }
    model->setAccounts(kept.accounts, withCity);
    combo->setCurrentIndex(-1);
    // The list is as wide as its two columns: the mobile number is never cut off.
    // Each column is measured on its longest texts only: measuring thousands of names would be
    // most of the window's opening.
    int *widths = kept.widths[withCity ? 1 : 0];
    for (int column : {0, 1}) {
        if (widths[column] == 0)
            for (int row : model->longestRows(column, 64))
                widths[column] = std::max(
                    widths[column], view->sizeHintForIndex(model->index(row, column)).width());
        view->setColumnWidth(column, widths[column]);
    }
    view->setMinimumWidth(view->columnWidth(0) + view->columnWidth(1) +
                          view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth());
    return changes;
}

void makeRemarkList(QComboBox *combo)
{
    combo->setModel(new QStringListModel(combo));
    // As wide as its window lays it out: measuring thousands of remarks for the box's own size
    // would be most of the window's opening.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
}

// Gives the box the book's texts of `kept`, read again only when the file's count of their
// changes moved; the text typed in the box stays. The count it was given by.
static qint64 fillKeptReceiptTexts(QComboBox *combo, db::Database &company, Book book,
                                   KeptBookTexts &kept, qint64 (*changesOf)(db::Database &),
                                   QStringList (*textsOf)(db::Database &, Book))
{
    auto *model = qobject_cast<QStringListModel *>(combo->model());
    if (!model)
        return -1;
    const qint64 changes = changesOf(company);
    if (changes != kept.changes) {
        kept.read[0] = kept.read[1] = false;
        kept.changes = changes;
    }
    const int b = book == Book::Second ? 1 : 0;
    if (!kept.read[b]) {
        kept.texts[b] = textsOf(company, book);
        kept.read[b] = true;
    }
    const QString typed = combo->currentText();
    model->setStringList(kept.texts[b]);
    if (combo->isEditable())
        combo->setEditText(typed);
    return changes;
}

qint64 fillRemarkList(QComboBox *combo, db::Database &company, Book book)
{
    return fillKeptReceiptTexts(combo, company, book, keptReceiptLists().remarks,
                                &remarkListChanges, &remarkList);
}

qint64 fillNarrationList(QComboBox *combo, db::Database &company, Book book)
{
    return fillKeptReceiptTexts(combo, company, book, keptReceiptLists().narrations,
                                &longNarrationChanges, &longNarrationList);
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
