/*
 * Shows a result of records either a page at a time, with numbered page links, or as one whole
 * list. A setResult call only stores how to get the rows; fillListPage or fillWholeList then puts
 * them on screen and emits filled. Pages and fetched whole lists become items of a tree widget,
 * while a whole list with a cell source goes through a model that asks for texts as they are
 * shown. Just one of the two views is on top of the stack, so code that reads the selection or
 * ticks first asks view() which. Long work is cut into slices run by zero-interval timers on the
 * window's thread.
 */
#include "platform/widgets/PagedList.h"

#include "platform/ui/EntryWidgets.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace widgets {

namespace {

// A whole list goes in by slices of about this many milliseconds of the window's thread, the
// clock read after each run of rows.
constexpr qint64 PagedListSliceMs = 30;
// Also the size up to which clearList deletes a list's items at once instead of by slices.
constexpr qsizetype PagedListSliceRun = 256;

const QColor LinkColour(0x00, 0x00, 0xFF);
// Colour alone tells the link of the page shown from the others.
const QColor CurrentLinkColour(0xFF, 0x00, 0x00);

QFont linkFont()
{
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    return f;
}

// Each column's width, and whether it is hidden, as `from` has them; a last column stretched to
// the list's edge stays stretched to the edge of `to`.
void copyColumns(const QTreeView *from, QTreeView *to)
{
    // Needs the columns of `to` to be in place already, as only the sections both headers have are
    // copied.
    const QHeaderView *header = from->header();
    const int columns = std::min(header->count(), to->header()->count());
    for (int c = 0; c < columns; ++c)
        to->setColumnHidden(c, from->isColumnHidden(c));
    // The stretched column is the last one in visual order that is not hidden, so the search goes
    // by visual index. With three unmoved columns and the third hidden, it is the second. Its
    // present width comes from the window's size, so it is not copied as a width of its own.
    int stretched = -1;
    if (header->stretchLastSection() && to->header()->stretchLastSection())
        for (int v = header->count() - 1; v >= 0 && stretched < 0; --v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                stretched = header->logicalIndex(v);
    for (int c = 0; c < columns; ++c)
        if (!from->isColumnHidden(c) && c != stretched)
            to->setColumnWidth(c, from->columnWidth(c));
}

} // namespace

// The rows of a whole list from a source of cells, made as the view asks for them: the columns
// and their headings are those of the list of items, a row's cells stand as the source's
// alignments say, and a checkable list's rows each have a tick box in the first column.
class PagedListModel : public QAbstractTableModel
{
public:
    using Source = std::shared_ptr<const PagedList::CellSource>;
    // The column count is a copy, renewed only inside the reset in show(), so a view never finds
    // the columns changed without having been told.
    PagedListModel(const QTreeWidget *columns, QObject *parent)
        : QAbstractTableModel(parent), m_columns(columns), m_columnCount(columns->columnCount())
    {}

    // Shows `count` rows of `source` (none without one), ticked ones left unticked.
    void show(Source source, qsizetype count, bool checkable)
    {
        // Everything the view can ask about changes between the begin and the end of the reset.
        // The tick list gets one entry per row for a checkable list and stays empty for any other.
        beginResetModel();
        m_source = std::move(source);
        m_count = m_source ? count : 0;
        m_columnCount = m_columns->columnCount();
        m_checkable = checkable;
        m_ticked.assign(checkable ? size_t(m_count) : 0, false);
        endResetModel();
    }
    void headingsChanged()
    {
        // Headings are read from the list's header item, which does not tell this model of
        // changes, so whoever changes them must call this. With no columns the last section would
        // be -1, hence the test.
        if (m_columnCount > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
    }
    // The checkable test comes first because the tick list is empty when the rows have no boxes.
    bool ticked(qsizetype row) const { return m_checkable && m_ticked.at(size_t(row)); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_count);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_columnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !m_source)
            return {};
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return m_source->text(index.row(), column);
        case Qt::TextAlignmentRole:
            // A column past the end of the alignments keeps the view's default. The vertical
            // centring is added because this role replaces the default alignment whole, and a
            // horizontal flag alone would put the text at the top of the row.
            if (column < m_source->alignments.size())
                return int(m_source->alignments.at(column) | Qt::AlignVCenter);
            return {};
        case Qt::CheckStateRole:
            if (m_checkable && column == 0)
                return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The tick is the only thing that can be changed, and only in the first column; false
        // tells the view that nothing was.
        if (!index.isValid() || role != Qt::CheckStateRole || !m_checkable || index.column() != 0)
            return false;
        m_ticked.at(size_t(index.row())) = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // The rows are flat, and saying so spares the tree view from asking each one for children.
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        if (m_checkable && index.column() == 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount)
            return {};
        // Passing every role on gives the view the list's heading texts and alignments without a
        // second copy to keep in step.
        return m_columns->headerItem()->data(section, role);
    }

private:
    const QTreeWidget *m_columns;
    int m_columnCount;
    Source m_source;
    qsizetype m_count = 0;
    bool m_checkable = false;
    std::vector<bool> m_ticked;
};

// Pages are counted from 0 in `page` and in the links, but from 1 in the captions. The links come
// in groups of five, with an arrow on either side where there are more pages. For 230 records, 20
// to a page and page 7, there are 12 pages and the links are <<-, 6 to 10 with 8 current, and ->>.
QVector<PageLink> pageLinks(int recordCount, int pageSize, int page)
{
    QVector<PageLink> links;
    if (pageSize <= 0 || recordCount <= 0)
        return links;
    // Rounds up, so a part-filled last page counts: 45 records at 20 to a page give 64 / 20 = 3.
    const int pages = (recordCount + pageSize - 1) / pageSize;
    const int start = (page / 5) * 5 + 1; // first page number of the group shown
    // Leads to the last page of the group before: from the group starting at 6 it is page 4,
    // captioned 5.
    if (start > 1)
        links.append({QStringLiteral("<<-"), start - 2, false});
    for (int n = start; n <= pages && n <= start + 4; ++n)
        links.append({QString::number(n), n - 1, n == page + 1});
    // Leads to the first page of the next group: from the group starting at 6 it is page 10,
    // captioned 11.
    if (pages > start + 4)
        links.append({QStringLiteral("->>"), start + 4, false});
    return links;
}

// Builds the bar of counts and links above a stack of the two views, which are set up alike so
// that changing from one to the other does not show.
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
    // The links have a row of their own, so rebuildLinks can replace them without disturbing the
    // captions.
    m_linkRow = new QHBoxLayout;
    m_linkRow->setSpacing(6);
    bar->addLayout(m_linkRow);
    bar->addStretch(1);

    m_lists = new QStackedWidget(this);
    m_list = new QTreeWidget(m_lists);
    m_list->setObjectName(QStringLiteral("lv1"));
    m_wholeView = new QTreeView(m_lists);
    // The model reads its columns and headings from the list, so the list is made first.
    m_wholeModel = new PagedListModel(m_list, this);
    m_wholeView->setModel(m_wholeModel);
    for (QTreeView *view : {static_cast<QTreeView *>(m_list), m_wholeView}) {
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setAllColumnsShowFocus(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The filter sees Return and Enter before the view does, which lets eventFilter open the
        // row with them.
        view->installEventFilter(this);
        m_lists->addWidget(view);
    }
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    connect(m_wholeView, &QTreeView::doubleClicked, this, [this] { openSelected(); });
    // The view's headings behave as the list's.
    {
        const QHeaderView *from = m_list->header();
        QHeaderView *to = m_wholeView->header();
        to->setSectionsClickable(from->sectionsClickable());
        to->setSectionsMovable(from->sectionsMovable());
        to->setHighlightSections(from->highlightSections());
        to->setStretchLastSection(from->stretchLastSection());
        to->setDefaultAlignment(from->defaultAlignment());
    }
    m_lists->setCurrentWidget(m_list);
    // A single shot of no delay runs when control is back in the event loop, so painting and input
    // get their turn between slices. Each slice starts the timer again while work is left.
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
    layout->addWidget(m_lists, 1);
}

PagedList::~PagedList()
{
    // Items taken out of the list have no owner but this one; those still in the list go with it.
    qDeleteAll(m_doomed);
}

QTreeView *PagedList::view() const
{
    return m_lists->currentWidget() == m_wholeView ? m_wholeView : m_list;
}

void PagedList::setColumns(const QStringList &headings, const QList<int> &widths)
{
    m_list->setColumnCount(int(headings.size()));
    m_list->setHeaderLabels(headings);
    // A width of zero or less hides the column. Widths beyond the headings are ignored, and a
    // column without one keeps the width it has.
    for (int c = 0; c < widths.size() && c < headings.size(); ++c) {
        if (widths.at(c) <= 0)
            m_list->setColumnHidden(c, true);
        else
            m_list->setColumnWidth(c, widths.at(c));
    }
    // The view takes the new columns as the list has them.
    m_wholeModel->show(m_wholeSource, m_wholeCount, m_checkable);
    copyColumns(m_list, m_wholeView);
}

void PagedList::setColumnAlignments(const QList<Qt::Alignment> &alignments)
{
    // Applies to the headings at once but to rows only as they are next filled; rows already shown
    // keep the alignments they were made with.
    m_alignments = alignments;
    for (int c = 0; c < alignments.size(); ++c)
        m_list->headerItem()->setTextAlignment(c, alignments.at(c) | Qt::AlignVCenter);
    m_wholeModel->headingsChanged();
}

void PagedList::setPageCaption(const QString &caption)
{
    m_pageCaption->setText(caption);
}

void PagedList::setResult(int recordCount, RowFetcher fetch)
{
    // Nothing on screen changes until a fill is asked for. A whole list already shown goes on
    // working, as it holds its own rows or source. Any earlier cell source is dropped here, so
    // fillWholeList will use the fetcher.
    m_count = std::max(0, recordCount);
    m_fetch = std::move(fetch);
    m_source.reset();
    m_readOn = false;
}

void PagedList::setResult(qsizetype recordCount, CellText text, CellLength length)
{
    // The source serves both ways of showing: fillWholeList hands it to the model, and the fetcher
    // made here builds pages from it. The fetcher shares ownership and fixes the column count now,
    // so the columns must be set before the result.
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
    // Set after the call above, which clears it.
    m_source = std::move(source);
}

void PagedList::setReadOnResult(int recordCount, RowFetcher fetch)
{
    setResult(recordCount, std::move(fetch));
    // Set after the call, as setResult turns reading on off.
    m_readOn = true;
}

void PagedList::addRows(const QVector<QStringList> &rows, qsizetype first, qsizetype count)
{
    // A negative count means all rows from `first` on; otherwise the end is held to the rows there
    // are.
    const qsizetype end = count < 0 ? rows.size() : std::min(rows.size(), first + count);
    QList<QTreeWidgetItem *> items;
    items.reserve(std::max<qsizetype>(0, end - first));
    for (qsizetype r = first; r < end; ++r) {
        const QStringList &row = rows.at(r);
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < m_alignments.size(); ++c)
            item->setTextAlignment(c, m_alignments.at(c) | Qt::AlignVCenter);
        // Setting a state, even unticked, is what gives an item its tick box.
        if (m_checkable)
            item->setCheckState(0, Qt::Unchecked);
        items.append(item);
    }
    // Added in one call, so the view is told once rather than for every row.
    m_list->addTopLevelItems(items);
}

void PagedList::clearList()
{
    // The pending slice is stopped before its rows go, or it would carry on with a list that is no
    // longer there.
    m_wholeSlices->stop();
    m_whole.clear();
    m_wholeSource.reset();
    m_wholeCount = 0;
    m_wholeDone = 0;
    if (m_wholeModel->rowCount() > 0)
        m_wholeModel->show(nullptr, 0, false);
    // A long list's items leave the list at once and are deleted by slices after.
    if (m_wholeInSlices && m_list->topLevelItemCount() > PagedListSliceRun) {
        // Taken out first, the items no longer belong to the tree, so deleting them later does not
        // touch what it shows by then.
        m_doomed += m_list->invisibleRootItem()->takeChildren();
        m_deleteSlices->start();
    }
    m_list->clear();
}

void PagedList::deleteDoomedSlice()
{
    QElapsedTimer slice;
    slice.start();
    // Works from the end, so shortening the list moves no other items. The clock is read between
    // runs only, so a slice may overrun by up to one run.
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
    showList(m_list);
    page = std::max(0, page);
    if (m_count > 0 && m_fetch) {
        const int first = m_pageSize * page;
        // An ordinary result is asked for just the records left: with 45 records at 20 to a page,
        // page 2 starts at 40 and asks for 5. One read on is asked for a full page whatever the
        // count says.
        if (first < m_count)
            addRows(m_fetch(first, m_readOn ? m_pageSize : std::min(m_pageSize, m_count - first)));
        // A list read on may have turned out shorter than this page: its last page shows.
        if (m_readOn && page > 0 && m_count <= first) {
            // With 45 records at 20 to a page, page 3 would start at 60, so 44 / 20 = page 2 is
            // filled instead. The return leaves the captions, links and signal to that inner call,
            // so filled is emitted once.
            fillListPage((m_count - 1) / m_pageSize);
            return;
        }
    }
    ui::widenColumnsToCells(m_list);
    // Set before rebuildLinks, which marks the current link by it.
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
    if (m_source) {
        // Every row is in the view at once, which makes the source's texts as it shows them; the
        // rows are only measured for the columns' widths, by slices where they go in by slices.
        auto source = std::make_shared<CellSource>(*m_source);
        // The alignments go into a copy, since the model takes a source that no longer changes.
        source->alignments = m_alignments;
        m_wholeSource = std::move(source);
        m_wholeCount = m_count;
        // The model gets its rows and columns before its view is shown, because showList copies
        // widths to the columns it finds there.
        m_wholeModel->show(m_wholeSource, m_wholeCount, m_checkable);
        showList(m_wholeView);
        if (m_wholeInSlices) {
            addWholeSlice();
            return;
        }
        noteLongestTexts(0, m_wholeCount);
        widenToLongestTexts();
        m_wholeDone = m_wholeCount;
        emit filled();
        return;
    }
    showList(m_list);
    if (!m_wholeInSlices) {
        if (m_count > 0 && m_fetch)
            addRows(m_fetch(0, m_count));
        ui::widenColumnsToCells(m_list);
        emit filled();
        return;
    }
    if (m_count > 0 && m_fetch) {
        // The records are all fetched at once and kept; only making the items and measuring them
        // is sliced.
        m_whole = m_fetch(0, m_count);
        m_wholeCount = m_whole.size();
    }
    addWholeSlice();
}

void PagedList::addWholeSlice()
{
    QElapsedTimer slice;
    slice.start();
    // Read before the loop moves the count of rows done.
    const bool first = m_wholeDone == 0;
    // The body runs once even for an empty list, so that case too reaches the signal at the end.
    // For 600 rows the runs are 256, 256 and 88, in one slice or several as time allows.
    do {
        const qsizetype run = std::min(PagedListSliceRun, m_wholeCount - m_wholeDone);
        // A source's rows are in the view already: they are only measured.
        if (!m_wholeSource)
            addRows(m_whole, m_wholeDone, run);
        // Measured after the rows are added, because widening later asks the view for these very
        // rows.
        noteLongestTexts(m_wholeDone, m_wholeDone + run);
        m_wholeDone += run;
    } while (filling() && slice.elapsed() < PagedListSliceMs);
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

// Keeps for each column the rows with the most characters, longest first. Several are kept because
// in a proportional font the text with the most characters need not be the widest. The notes build
// up from slice to slice and start afresh at row 0.
void PagedList::noteLongestTexts(qsizetype from, qsizetype to)
{
    const QTreeView *shown = view();
    const int columns = m_list->columnCount();
    m_longest.resize(columns, {});
    // A hidden column is never widened.
    QVarLengthArray<int, 32> measured;
    for (int c = 0; c < columns; ++c) {
        // A row of -1 marks a place not yet taken, and a length of -1 lets even an empty text take
        // it.
        if (from == 0)
            m_longest[c].fill({-1, -1});
        if (!shown->isColumnHidden(c))
            measured.append(c);
    }
    // Row by row, each record's cells read together while they are at hand.
    for (qsizetype r = from; r < to; ++r)
        for (const int c : measured) {
            auto &longest = m_longest[c];
            const qsizetype length = wholeLength(r, c);
            // The last place holds the shortest length kept, so one comparison rules out most rows
            // of a long list. If the lengths end in 12, 9 and 7, an 8 replaces the 7, while
            // another 7 is passed over.
            if (length <= longest.back().first)
                continue;
            longest.back() = {length, r};
            std::sort(longest.begin(), longest.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
        }
}

void PagedList::widenToLongestTexts()
{
    // Only the cells of the longest texts are measured, as ui::widenColumnsToCells does.
    QTreeView *shown = view();
    const QHeaderView *header = shown->header();
    for (int c = 0; c < m_list->columnCount() && c < int(m_longest.size()); ++c) {
        if (shown->isColumnHidden(c) || header->isSectionHidden(c))
            continue;
        // Starts from the present width, so a column can grow but not shrink: at 80, with cells
        // needing 95 and 70, it becomes 95.
        int widest = shown->columnWidth(c);
        for (const auto &[length, r] : m_longest.at(c))
            if (r >= 0)
                widest = std::max(
                    widest, shown->sizeHintForIndex(shown->model()->index(int(r), c)).width());
        if (widest > shown->columnWidth(c))
            shown->setColumnWidth(c, widest);
    }
}

void PagedList::showList(QTreeView *shown)
{
    QTreeView *before = view();
    if (shown == before)
        return;
    // Copied from the view being left, so widths changed by the user carry over in both
    // directions.
    copyColumns(before, shown);
    if (shown == m_wholeView) {
        // The view looks as the list was made to look (its name, stripes and font).
        m_wholeView->setObjectName(m_list->objectName());
        m_wholeView->setAlternatingRowColors(m_list->alternatingRowColors());
        // Palette and font are copied only if set on the list itself; otherwise the view goes on
        // inheriting its own.
        if (m_list->testAttribute(Qt::WA_SetPalette))
            m_wholeView->setPalette(m_list->palette());
        if (m_list->testAttribute(Qt::WA_SetFont))
            m_wholeView->setFont(m_list->font());
    }
    // The keyboard focus goes with the list on screen.
    m_lists->setCurrentWidget(shown);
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
    // Links and labels are kept in the same order, so a label's place in its list is also the
    // index of its link.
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
    // Copied out first, since filling the page replaces the links.
    const int page = m_links.at(index).page;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Painting is held back so the emptied list does not flash before the new rows are in.
    setUpdatesEnabled(false);
    fillListPage(page);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

QString PagedList::wholeText(qsizetype row, int column) const
{
    if (m_wholeSource)
        return m_wholeSource->text(row, column);
    // The row must be below the whole list's count. A record with fewer cells than there are
    // columns reads as empty in the rest.
    const QStringList &cells = m_whole.at(row);
    return column < cells.size() ? cells.at(column) : QString();
}

qsizetype PagedList::wholeLength(qsizetype row, int column) const
{
    // The length function spares making the text just to count its characters. It must agree with
    // the text, or the wrong rows are measured for the column widths.
    if (m_wholeSource && m_wholeSource->length)
        return m_wholeSource->length(row, column);
    if (m_wholeSource)
        return m_wholeSource->text(row, column).size();
    const QStringList &cells = m_whole.at(row);
    return column < cells.size() ? cells.at(column).size() : 0;
}

int PagedList::rowCount() const
{
    // While a list goes in by slices it has fewer items than records: with 256 of 1000 in, this
    // gives 1000. For a page the whole count is 0 and the items decide.
    return std::max(m_list->topLevelItemCount(), int(m_wholeCount));
}

QString PagedList::selectedKey() const
{
    const QTreeView *shown = view();
    const QModelIndexList selected = shown->selectionModel()->selectedIndexes();
    // Falls back to the current row when none is selected, and gives an empty key when there is
    // neither.
    const QModelIndex index = selected.isEmpty() ? shown->currentIndex() : selected.first();
    if (!index.isValid())
        return QString();
    if (shown == m_wholeView)
        return wholeText(index.row(), 0);
    return index.siblingAtColumn(0).data().toString();
}

QStringList PagedList::rowTexts(int row) const
{
    // A whole list's records as they are, those not yet in the list as well.
    QStringList texts;
    // The first column holds the key, which selectedKey gives, so the texts start at the second.
    // For a page, the row counts from the top of that page, and one out of range gives no texts.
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
    // In this view the ticks are held by the model, not by items. Either way the keys come in row
    // order.
    if (view() == m_wholeView) {
        for (qsizetype r = 0; r < m_wholeCount; ++r)
            if (m_wholeModel->ticked(r))
                keys.append(wholeText(r, 0));
        return keys;
    }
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
    // A row whose first cell is empty has no key and is not opened.
    if (!key.isEmpty())
        emit rowOpened(key);
}

bool PagedList::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_list || watched == m_wholeView) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Enter is the one on the number pad. Returning true keeps the view from handling the
        // key as well, while other keys go on to it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (m_spaceOpens && key->key() == Qt::Key_Space)) {
            openSelected();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Anything that is not a label casts to null, which is not among the links, so the index
        // is then -1.
        const int index = int(m_linkLabels.indexOf(qobject_cast<QLabel *>(watched)));
        if (index >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            clickPageLink(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
