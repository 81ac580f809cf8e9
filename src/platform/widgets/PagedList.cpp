#include "platform/widgets/PagedList.h"

#include "platform/ui/EntryWidgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace widgets {

namespace {

// A whole list goes in by slices of about this many milliseconds of the window's thread, the
// clock read after each run of rows.
constexpr qint64 PagedListSliceMs = 30;
constexpr qsizetype PagedListSliceRun = 256;

const QColor LinkColour(0x00, 0x00, 0xFF);
const QColor CurrentLinkColour(0xFF, 0x00, 0x00);

QFont linkFont()
{
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    return f;
}

} // namespace

// A row of a whole list whose texts its list's source makes when they are asked for; a text set
// on the row itself stands in place of the source's.
class PagedListSourceItem : public QTreeWidgetItem
{
public:
    using Source = std::shared_ptr<const PagedList::CellSource>;
    PagedListSourceItem(Source source, qsizetype row) : m_source(std::move(source)), m_row(row) {}

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            QVariant own = QTreeWidgetItem::data(column, role);
            return own.isValid() ? own : QVariant(m_source->text(m_row, column));
        }
        if (role == Qt::TextAlignmentRole) {
            QVariant own = QTreeWidgetItem::data(column, role);
            if (own.isValid() || column >= m_source->alignments.size())
                return own;
            return int(m_source->alignments.at(column) | Qt::AlignVCenter);
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    Source m_source;
    qsizetype m_row;
};

QVector<PageLink> pageLinks(int recordCount, int pageSize, int page)
{
    QVector<PageLink> links;
    if (pageSize <= 0 || recordCount <= 0)
        return links;
    const int pages = (recordCount + pageSize - 1) / pageSize;
    const int start = (page / 5) * 5 + 1; // first page number of the group shown
    if (start > 1)
        links.append({QStringLiteral("<<-"), start - 2, false});
    for (int n = start; n <= pages && n <= start + 4; ++n)
        links.append({QString::number(n), n - 1, n == page + 1});
    if (pages > start + 4)
        links.append({QStringLiteral("->>"), start + 4, false});
    return links;
}

PagedList::PagedList(QWidget *parent) : QWidget(parent)
{
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("fraWindow"));
    auto *bar = new QHBoxLayout(m_frame);
    bar->setContentsMargins(4, 2, 4, 2);
    m_results = new QLabel(QStringLiteral("0"), m_frame);
    m_results->setObjectName(QStringLiteral("T_Results"));
    m_showing = new QLabel(QStringLiteral("0"), m_frame);
    m_showing->setObjectName(QStringLiteral("T_Showing_Records"));
    m_pageCaption = new QLabel(QStringLiteral("Page No. :"), m_frame);
    // The bar is as tall with no links as with them, so the list never moves under the mouse.
    {
        QLabel link(QStringLiteral("1"));
        link.setFont(linkFont());
        m_pageCaption->setMinimumHeight(link.sizeHint().height());
    }
    bar->addWidget(new QLabel(QStringLiteral("Results :"), m_frame));
    bar->addWidget(m_results);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Showing :"), m_frame));
    bar->addWidget(m_showing);
    bar->addSpacing(20);
    bar->addWidget(m_pageCaption);
    m_linkRow = new QHBoxLayout;
    m_linkRow->setSpacing(6);
    bar->addLayout(m_linkRow);
    bar->addStretch(1);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lv1"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    m_wholeSlices = new QTimer(this);
    m_wholeSlices->setSingleShot(true);
    m_wholeSlices->setInterval(0);
    connect(m_wholeSlices, &QTimer::timeout, this, [this] { addWholeSlice(); });
    m_deleteSlices = new QTimer(this);
    m_deleteSlices->setSingleShot(true);
    m_deleteSlices->setInterval(0);
    connect(m_deleteSlices, &QTimer::timeout, this, [this] { deleteDoomedSlice(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    layout->addWidget(m_list, 1);
}

PagedList::~PagedList()
{
    qDeleteAll(m_doomed);
}

void PagedList::setColumns(const QStringList &headings, const QList<int> &widths)
{
    m_list->setColumnCount(int(headings.size()));
    m_list->setHeaderLabels(headings);
    for (int c = 0; c < widths.size() && c < headings.size(); ++c) {
        if (widths.at(c) <= 0)
            m_list->setColumnHidden(c, true);
        else
            m_list->setColumnWidth(c, widths.at(c));
    }
}

void PagedList::setColumnAlignments(const QList<Qt::Alignment> &alignments)
{
    m_alignments = alignments;
    for (int c = 0; c < alignments.size(); ++c)
        m_list->headerItem()->setTextAlignment(c, alignments.at(c) | Qt::AlignVCenter);
}

void PagedList::setPageCaption(const QString &caption)
{
    m_pageCaption->setText(caption);
}

void PagedList::setResult(int recordCount, RowFetcher fetch)
{
    m_count = std::max(0, recordCount);
    m_fetch = std::move(fetch);
    m_source.reset();
    m_readOn = false;
}

void PagedList::setResult(qsizetype recordCount, CellText text, CellLength length)
{
    auto source = std::make_shared<CellSource>();
    source->text = std::move(text);
    source->length = std::move(length);
    const int columns = m_list->columnCount();
    setResult(int(recordCount), [source, columns](int first, int count) {
        QVector<QStringList> rows;
        rows.reserve(count);
        for (int r = first; r < first + count; ++r) {
            QStringList cells;
            cells.reserve(columns);
            for (int c = 0; c < columns; ++c)
                cells << source->text(r, c);
            rows << cells;
        }
        return rows;
    });
    m_source = std::move(source);
}

void PagedList::setReadOnResult(int recordCount, RowFetcher fetch)
{
    setResult(recordCount, std::move(fetch));
    m_readOn = true;
}

void PagedList::addRows(const QVector<QStringList> &rows, qsizetype first, qsizetype count)
{
    const qsizetype end = count < 0 ? rows.size() : std::min(rows.size(), first + count);
    QList<QTreeWidgetItem *> items;
    items.reserve(std::max<qsizetype>(0, end - first));
    for (qsizetype r = first; r < end; ++r) {
        const QStringList &row = rows.at(r);
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < m_alignments.size(); ++c)
            item->setTextAlignment(c, m_alignments.at(c) | Qt::AlignVCenter);
        if (m_checkable)
            item->setCheckState(0, Qt::Unchecked);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
}

void PagedList::clearList()
{
    m_wholeSlices->stop();
    m_whole.clear();
    m_wholeSource.reset();
    m_wholeCount = 0;
    m_wholeAdded = 0;
    // A long list's items leave the list at once and are deleted by slices after.
    if (m_wholeInSlices && m_list->topLevelItemCount() > PagedListSliceRun) {
        m_doomed += m_list->invisibleRootItem()->takeChildren();
        m_deleteSlices->start();
    }
    m_list->clear();
}

void PagedList::deleteDoomedSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (!m_doomed.isEmpty() && slice.elapsed() < PagedListSliceMs) {
        const qsizetype run = std::min(PagedListSliceRun, m_doomed.size());
        for (qsizetype i = m_doomed.size() - run; i < m_doomed.size(); ++i)
            delete m_doomed.at(i);
        m_doomed.resize(m_doomed.size() - run);
    }
    if (!m_doomed.isEmpty())
        m_deleteSlices->start();
}

void PagedList::fillListPage(int page)
{
    clearList();
    page = std::max(0, page);
    if (m_count > 0 && m_fetch) {
        const int first = m_pageSize * page;
        if (first < m_count)
            addRows(m_fetch(first, m_readOn ? m_pageSize : std::min(m_pageSize, m_count - first)));
        // A list read on may have turned out shorter than this page: its last page shows.
        if (m_readOn && page > 0 && m_count <= first) {
            fillListPage((m_count - 1) / m_pageSize);
            return;
        }
    }
    ui::widenColumnsToCells(m_list);
    m_page = page;
    m_results->setText(QString::number(m_count));
    if (m_count == 0)
        m_showing->setText(QStringLiteral("0"));
    else
        m_showing->setText(QStringLiteral("%1 - %2")
                               .arg(m_pageSize * page + 1)
                               .arg(std::min(m_pageSize * (page + 1), m_count)));
    rebuildLinks();
    emit filled();
}

void PagedList::fillWholeList()
{
    clearList();
    if (!m_wholeInSlices) {
        if (m_count > 0 && m_fetch)
            addRows(m_fetch(0, m_count));
        ui::widenColumnsToCells(m_list);
        emit filled();
        return;
    }
    if (m_count > 0 && m_source) {
        // The source's texts are made as the list shows them.
        auto source = std::make_shared<CellSource>(*m_source);
        source->alignments = m_alignments;
        m_wholeSource = std::move(source);
        m_wholeCount = m_count;
    } else if (m_count > 0 && m_fetch) {
        m_whole = m_fetch(0, m_count);
        m_wholeCount = m_whole.size();
    }
    addWholeSlice();
}

void PagedList::addWholeSlice()
{
    QElapsedTimer slice;
    slice.start();
    const bool first = m_wholeAdded == 0;
    const qsizetype from = m_wholeAdded;
    do {
        const qsizetype run = std::min(PagedListSliceRun, m_wholeCount - m_wholeAdded);
        if (m_wholeSource)
            addSourceRows(m_wholeAdded, m_wholeAdded + run);
        else
            addRows(m_whole, m_wholeAdded, run);
        m_wholeAdded += run;
    } while (filling() && slice.elapsed() < PagedListSliceMs);
    noteLongestTexts(from, m_wholeAdded);
    // The columns are widened by the cells of the first slice as it shows, and by those of the
    // whole list once it is in.
    if (first || !filling())
        widenToLongestTexts();
    if (filling()) {
        m_wholeSlices->start();
        return;
    }
    emit filled();
}

void PagedList::noteLongestTexts(qsizetype from, qsizetype to)
{
    const int columns = m_list->columnCount();
    m_longest.resize(columns, {});
    for (int c = 0; c < columns; ++c) {
        auto &longest = m_longest[c];
        if (from == 0)
            longest.fill({-1, -1});
        // A hidden column is never widened.
        if (m_list->isColumnHidden(c))
            continue;
        for (qsizetype r = from; r < to; ++r) {
            const qsizetype length = wholeLength(r, c);
            if (length <= longest.back().first)
                continue;
            longest.back() = {length, r};
            std::sort(longest.begin(), longest.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
        }
    }
}

void PagedList::widenToLongestTexts()
{
    // Only the cells of the longest texts are measured, as ui::widenColumnsToCells does.
    QHeaderView *header = m_list->header();
    for (int c = 0; c < m_list->columnCount() && c < int(m_longest.size()); ++c) {
        if (m_list->isColumnHidden(c) || header->isSectionHidden(c))
            continue;
        int widest = m_list->columnWidth(c);
        for (const auto &[length, r] : m_longest.at(c))
            if (r >= 0)
                widest = std::max(
                    widest, m_list->sizeHintForIndex(m_list->model()->index(int(r), c)).width());
        if (widest > m_list->columnWidth(c))
            m_list->setColumnWidth(c, widest);
    }
}

void PagedList::rebuildLinks()
{
    // A link may be rebuilt from its own click, so the old ones go once that event is done.
    for (QLabel *label : std::as_const(m_linkLabels)) {
        m_linkRow->removeWidget(label);
        label->hide();
        label->removeEventFilter(this);
        label->deleteLater();
    }
    m_linkLabels.clear();
    m_links = pageLinks(m_count, m_pageSize, m_page);
    for (int i = 0; i < m_links.size(); ++i) {
        auto *label = new QLabel(m_links.at(i).caption, m_frame);
        label->setObjectName(QStringLiteral("T_Page"));
        label->setFont(linkFont());
        label->setCursor(Qt::PointingHandCursor);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, m_links.at(i).current ? CurrentLinkColour : LinkColour);
        label->setPalette(p);
        label->installEventFilter(this);
        m_linkRow->addWidget(label);
        m_linkLabels.append(label);
    }
}

void PagedList::clickPageLink(int index)
{
    if (index < 0 || index >= m_links.size())
        return;
    const int page = m_links.at(index).page;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    fillListPage(page);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void PagedList::addSourceRows(qsizetype first, qsizetype end)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(std::max<qsizetype>(0, end - first));
    for (qsizetype r = first; r < end; ++r) {
        auto *item = new PagedListSourceItem(m_wholeSource, r);
        if (m_checkable)
            item->setCheckState(0, Qt::Unchecked);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
}

QString PagedList::wholeText(qsizetype row, int column) const
{
    if (m_wholeSource)
        return m_wholeSource->text(row, column);
    const QStringList &cells = m_whole.at(row);
    return column < cells.size() ? cells.at(column) : QString();
}

qsizetype PagedList::wholeLength(qsizetype row, int column) const
{
    if (m_wholeSource && m_wholeSource->length)
        return m_wholeSource->length(row, column);
    if (m_wholeSource)
        return m_wholeSource->text(row, column).size();
    const QStringList &cells = m_whole.at(row);
    return column < cells.size() ? cells.at(column).size() : 0;
}

int PagedList::rowCount() const
{
    return std::max(m_list->topLevelItemCount(), int(m_wholeCount));
}

QString PagedList::selectedKey() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    const QTreeWidgetItem *item = selected.isEmpty() ? m_list->currentItem() : selected.first();
    return item ? item->text(0) : QString();
}

QStringList PagedList::rowTexts(int row) const
{
    // A whole list's records as they are, those not yet in the list as well.
    QStringList texts;
    if (row >= 0 && row < m_wholeCount) {
        for (int c = 1; c < m_list->columnCount(); ++c)
            texts.append(wholeText(row, c));
        return texts;
    }
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    for (int c = 1; item && c < m_list->columnCount(); ++c)
        texts.append(item->text(c));
    return texts;
}

QStringList PagedList::headings() const
{
    QStringList texts;
    for (int c = 1; c < m_list->columnCount(); ++c)
        texts.append(m_list->headerItem()->text(c));
    return texts;
}

QStringList PagedList::checkedKeys() const
{
    QStringList keys;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r)
        if (m_list->topLevelItem(r)->checkState(0) == Qt::Checked)
            keys.append(m_list->topLevelItem(r)->text(0));
    return keys;
}

void PagedList::openSelected()
{
    if (rowCount() == 0)
        return;
    const QString key = selectedKey();
    if (!key.isEmpty())
        emit rowOpened(key);
}

bool PagedList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (m_spaceOpens && key->key() == Qt::Key_Space)) {
            openSelected();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = int(m_linkLabels.indexOf(qobject_cast<QLabel *>(watched)));
        if (index >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            clickPageLink(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
