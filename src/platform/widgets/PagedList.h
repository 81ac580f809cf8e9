#pragma once

#include "platform/ui/WindowsOnly.h"
#include "platform/xlsx/Workbook.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTimer;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {

class PagedListModel;

// One link of a paged list's page bar: its caption ("3", "<<-", "->>"), the page index
// (from 0) it shows, and whether it is the page on screen.
struct PageLink
{
    QString caption;
    int page = 0;
    bool current = false;
    bool operator==(const PageLink &) const = default;
};

// The page links for page `page` (from 0) of `recordCount` records, `pageSize` a page:
// page numbers in fixed groups of five (1-5, 6-10 ...), "<<-" before a group that is not
// the first, "->>" after it when more pages follow.
QVector<PageLink> pageLinks(int recordCount, int pageSize, int page);

// A report list shown a page at a time: the counters "Results :" and "Showing :", a row
// of page links and the list itself. The list's rows come from a fetcher over the stored
// result of the last search, so paging runs no search again.
//
// The list is a tree of items (list()) for pages and for whole lists of made texts; a whole list
// from a source of cells is shown by a view over that source instead, which makes no item for a
// row: view() is whichever of the two is on screen. The two keep the same columns, widths and
// look, and the list's own calls (rowCount(), rowTexts(), selectedKey(), checkedKeys() and
// rowOpened) answer for the one on screen.
class PagedList : public QWidget
{
    Q_OBJECT
public:
    // Rows `first` to `first + count - 1` of the stored result; a row's first text is its
    // key, the others its columns. It may return fewer rows (the end, or a failure it has
    // reported itself).
    using RowFetcher = std::function<QVector<QStringList>(int first, int count)>;

    explicit PagedList(QWidget *parent = nullptr);
    ~PagedList() override;

    // The list of items: a page's rows, or a whole list's from a fetcher.
    QTreeWidget *list() const { return m_list; }
    // The list on screen: list(), or the view of a whole list from a source of cells. Keyboard
    // focus, the current row and the selection are this one's.
    QTreeView *view() const;
    // The frame with the counters and the page links.
    QFrame *counterFrame() const { return m_frame; }
    QLabel *resultsLabel() const { return m_results; }
    QLabel *showingLabel() const { return m_showing; }

    // Column headings; column 0 holds the key. A width of 0 hides the column.
    void setColumns(const QStringList &headings, const QList<int> &widths = {});
    // How each column's texts stand (left where none is given); the headings follow.
    void setColumnAlignments(const QList<Qt::Alignment> &alignments);
    // What each column holds, from column 1 on as headings() and rowTexts() give them (text
    // where none is given): an export writes each cell as its column's kind.
    void setColumnKinds(const QList<xlsx::ColumnKind> &kinds) { m_kinds = kinds; }
    QList<xlsx::ColumnKind> columnKinds() const { return m_kinds; }
    void setCheckable(bool checkable) { m_checkable = checkable; }
    // The caption before the page links ("Page No. :").
    void setPageCaption(const QString &caption);
    void setPageSize(int rows) { m_pageSize = rows > 0 ? rows : 1; }
    int pageSize() const { return m_pageSize; }
    // Space opens a row as Enter does.
    void setSpaceOpens(bool opens) { m_spaceOpens = opens; }

    // A cell's text (column 0 the key) of a row of a result kept by the caller, and the length
    // of that text, told cheaply where the caller can (a number's digits).
    using CellText = std::function<QString(qsizetype row, int column)>;
    using CellLength = std::function<qsizetype(qsizetype row, int column)>;

    // Replaces the stored result; shows nothing until a fill runs.
    void setResult(int recordCount, RowFetcher fetch);
    // The same for a result whose texts are made only when asked for: a whole list is then
    // shown by view(), which makes a cell's text as it paints it (as rowTexts() does when it is
    // asked), every row in at once; its columns are widened by the cells `length` finds longest
    // (by the texts' own lengths where none is given). A page's rows are made whole.
    void setResult(qsizetype recordCount, CellText text, CellLength length = {});
    // The same for a list read on from its last row as its pages are shown: the fetcher is
    // asked for whole pages, returns the rows there are, and says how long it found the list
    // (setRecordCount) as it reads; the counters and links follow what it found.
    void setReadOnResult(int recordCount, RowFetcher fetch);
    // The list's length as its fetcher found it while reading a page.
    void setRecordCount(int recordCount) { m_count = std::max(0, recordCount); }
    int recordCount() const { return m_count; }
    // The page shown by the last paged fill (from 0).
    int currentPage() const { return m_page; }

    // Fills one page and rebuilds the counters and the links.
    void fillListPage(int page);
    // Puts every record into the list; the counters and links stay as they were.
    void fillWholeList();
    // A whole list then goes in by slices of about 30 ms of the window's thread, so the window
    // answers while a long one fills: the first slice before fillWholeList() returns, the others
    // as the event loop runs, filled() once the last is in. rowCount() and rowTexts() tell every
    // record from the start; the list's items are only those put in so far. (A whole list from a
    // source of cells is in its view at once: its slices only measure its rows for the columns'
    // widths, widened by the first slice's cells and again once every row is measured.)
    void setWholeListInSlices(bool slices) { m_wholeInSlices = slices; }
    // A whole list is still going in by slices.
    bool filling() const { return m_wholeCount > m_wholeDone; }

    // The links on screen, in order, and a click on one of them.
    QList<QLabel *> pageLinkLabels() const { return m_linkLabels; }
    QVector<PageLink> shownLinks() const { return m_links; }
    void clickPageLink(int index);

    // The rows of the list, those of a whole list still going in counted.
    int rowCount() const;
    // The key (first column) of the selected row, or of the current one; empty when none.
    QString selectedKey() const;
    // A row's texts as shown, from column 1 on; and the headings from column 1 on.
    QStringList rowTexts(int row) const;
    QStringList headings() const;
    // The keys of the ticked rows.
    QStringList checkedKeys() const;

signals:
    // A row was double-clicked or Enter (or Space) was pressed on it.
    void rowOpened(const QString &key);
    // A fill (of a page or of every record) has put its rows into the list.
    void filled();

protected:
    friend class PagedListModel;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRows(const QVector<QStringList> &rows, qsizetype first = 0, qsizetype count = -1);
    // A cell's text, and its length, of the whole list's row.
    QString wholeText(qsizetype row, int column) const;
    qsizetype wholeLength(qsizetype row, int column) const;
    // Puts the next slice of the whole list in; the next one is asked for while rows remain.
    void addWholeSlice();
    void clearList();
    // Puts `shown` on screen (list() or the view of a whole list), with the columns as they
    // stand on the one it replaces.
    void showList(QTreeView *shown);
    // Notes the longest texts of each column among the whole list's records `from` to `to`
    // (from 0: afresh); the columns are widened by the cells of those noted.
    void noteLongestTexts(qsizetype from, qsizetype to);
    void widenToLongestTexts();
    // Deletes the next slice of the items of a long list gone from the list.
    void deleteDoomedSlice();
    void rebuildLinks();
    void openSelected();

    QFrame *m_frame;
    QLabel *m_results;
    QLabel *m_showing;
    QLabel *m_pageCaption;
    QHBoxLayout *m_linkRow;
    QStackedWidget *m_lists;
    QTreeWidget *m_list;
    QTreeView *m_wholeView;
    PagedListModel *m_wholeModel;
    QList<QLabel *> m_linkLabels;
    QVector<PageLink> m_links;
    RowFetcher m_fetch;
    int m_count = 0;
    int m_page = 0;
    int m_pageSize = 20;
    bool m_checkable = false;
    QList<Qt::Alignment> m_alignments;
    QList<xlsx::ColumnKind> m_kinds;
    bool m_spaceOpens = false;
    bool m_readOn = false;
    // The records of the last whole fill (their texts, or the cells' source) and how many of
    // them are in the list (a source's: measured for the widths, all of them in its view).
    QVector<QStringList> m_whole;
    struct CellSource
    {
        CellText text;
        CellLength length;
        QList<Qt::Alignment> alignments;
    };
    std::shared_ptr<const CellSource> m_source;
    std::shared_ptr<const CellSource> m_wholeSource;
    qsizetype m_wholeCount = 0;
    qsizetype m_wholeDone = 0;
    bool m_wholeInSlices = false;
    QTimer *m_wholeSlices;
    // Each column's longest texts so far (length, row), longest first.
    std::vector<std::array<std::pair<qsizetype, qsizetype>, 8>> m_longest;
    QList<QTreeWidgetItem *> m_doomed;
    QTimer *m_deleteSlices;
};

} // namespace widgets
