#include "platform/widgets/PagedList.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using widgets::PagedList;
using widgets::PageLink;

namespace {

QStringList captions(const QVector<PageLink> &links)
{
    QStringList c;
    for (const PageLink &l : links)
        c << (l.current ? QStringLiteral("[%1]").arg(l.caption) : l.caption);
    return c;
}

// A result of `count` numbered records; counts the rows it was asked for.
struct Numbers
{
    int asked = 0;
    PagedList::RowFetcher fetcher()
    {
        return [this](int first, int n) {
            asked += n;
            QVector<QStringList> rows;
            for (int i = first; i < first + n; ++i)
                rows << QStringList{QString::number(i + 1), QStringLiteral("Row %1").arg(i + 1)};
            return rows;
        };
    }
};

QStringList linkTexts(const PagedList &list)
{
    QStringList texts;
    for (QLabel *l : list.pageLinkLabels())
        texts << (l->palette().color(QPalette::WindowText) == QColor(Qt::red)
                      ? QStringLiteral("[%1]").arg(l->text())
                      : l->text());
    return texts;
}

} // namespace

TEST(PageLinks, ComeInFixedGroupsOfFive)
{
    struct Case
    {
        int count, size, page;
        QStringList links;
    } cases[] = {
        {0, 20, 0, {}},
        {45, 20, 0, {"[1]", "2", "3"}},
        {45, 20, 2, {"1", "2", "[3]"}},
        {100, 20, 0, {"[1]", "2", "3", "4", "5"}}, // exactly five pages: no "->>"
        {130, 20, 0, {"[1]", "2", "3", "4", "5", "->>"}},
        {130, 20, 5, {"<<-", "[6]", "7"}},
        {130, 20, 4, {"1", "2", "3", "4", "[5]", "->>"}},
        {260, 26, 7, {"<<-", "6", "7", "[8]", "9", "10"}},
        {261, 26, 7, {"<<-", "6", "7", "[8]", "9", "10", "->>"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(captions(widgets::pageLinks(c.count, c.size, c.page)), c.links)
            << c.count << " records, page " << c.page + 1;

    // "->>" shows the page after the group, "<<-" the page before it.
    const QVector<PageLink> first = widgets::pageLinks(130, 20, 0);
    EXPECT_EQ(first.last().page, 5);
    EXPECT_EQ(widgets::pageLinks(130, 20, 5).first().page, 4);
}

TEST(PagedListWidget, FillsAPageWithItsCountersAndPagesByTheLinks)
{
    PagedList list;
    list.setColumns({"ID", "Name"}, {0, 200});
    list.setPageSize(20);
    Numbers numbers;
    list.resize(400, 300);
    list.show();
    QCoreApplication::processEvents();
    const int listTop = list.list()->y(); // with no links yet
    list.setResult(45, numbers.fetcher());
    list.fillListPage(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.list()->y(), listTop) << "the links' bar keeps its height";

    EXPECT_EQ(list.rowCount(), 20);
    EXPECT_EQ(list.resultsLabel()->text(), "45");
    EXPECT_EQ(list.showingLabel()->text(), "1 - 20");
    EXPECT_EQ(linkTexts(list), QStringList({"[1]", "2", "3"}));

    // A click on "3" shows the last five rows, read from the stored result.
    QTest::mouseClick(list.pageLinkLabels().at(2), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.list()->topLevelItem(0)->text(1), "Row 41");
    EXPECT_EQ(list.showingLabel()->text(), "41 - 45");
    EXPECT_EQ(linkTexts(list), QStringList({"1", "2", "[3]"}));
    EXPECT_EQ(numbers.asked, 25); // only the rows shown were read

    // 41 records: the second page reads 21 - 40, the third 41 - 41.
    list.setResult(41, numbers.fetcher());
    list.fillListPage(1);
    EXPECT_EQ(list.showingLabel()->text(), "21 - 40");
    list.fillListPage(2);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.showingLabel()->text(), "41 - 41");

    // Nothing found: no rows, "0" and "0", no links.
    list.setResult(0, numbers.fetcher());
    list.fillListPage(0);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.resultsLabel()->text(), "0");
    EXPECT_EQ(list.showingLabel()->text(), "0");
    EXPECT_TRUE(list.pageLinkLabels().isEmpty());
}

TEST(PagedListWidget, WalksGroupsWithTheArrowLinks)
{
    PagedList list;
    list.setColumns({"ID", "Name"});
    Numbers numbers;
    list.setResult(130, numbers.fetcher());
    list.show();
    list.fillListPage(0);
    ASSERT_EQ(linkTexts(list), QStringList({"[1]", "2", "3", "4", "5", "->>"}));

    list.clickPageLink(5); // "->>"
    EXPECT_EQ(linkTexts(list), QStringList({"<<-", "[6]", "7"}));
    EXPECT_EQ(list.showingLabel()->text(), "101 - 120");

    QTest::mouseClick(list.pageLinkLabels().at(0), Qt::LeftButton); // "<<-"
    QCoreApplication::processEvents();
    EXPECT_EQ(linkTexts(list), QStringList({"1", "2", "3", "4", "[5]", "->>"}));
    EXPECT_EQ(list.list()->topLevelItem(0)->text(1), "Row 81");
}

TEST(PagedListWidget, TheWholeListLeavesTheCountersAndOpensRowsByKey)
{
    PagedList list;
    list.setColumns({"ID", "Name"});
    list.setCheckable(true);
    Numbers numbers;
    list.setResult(45, numbers.fetcher());
    list.show();
    list.fillListPage(1);
    list.setResult(30, numbers.fetcher());
    list.fillWholeList();
    EXPECT_EQ(list.rowCount(), 30);
    EXPECT_EQ(list.resultsLabel()->text(), "45");
    EXPECT_EQ(list.showingLabel()->text(), "21 - 40");
    EXPECT_EQ(list.list()->topLevelItem(0)->checkState(0), Qt::Unchecked);

    QStringList opened;
    QObject::connect(&list, &PagedList::rowOpened, [&](const QString &key) { opened << key; });
    list.list()->setCurrentItem(list.list()->topLevelItem(3));
    QTest::keyClick(list.list(), Qt::Key_Return);
    QTest::keyClick(list.list(), Qt::Key_Space); // Space opens only when asked to
    list.setSpaceOpens(true);
    QTest::keyClick(list.list(), Qt::Key_Space);
    EXPECT_EQ(opened, QStringList({"4", "4"}));
}

// Every fill, a page or the whole list, widens each column to its widest value, so a long
// town or name is shown whole.
TEST(PagedListWidget, EveryFillWidensTheColumnsToTheirWidestValue)
{
    const QString longest = QStringLiteral("KORAMANGALA 8TH BLOCK, THIRUVANANTHAPURAM");
    const PagedList::RowFetcher fetch = [&](int first, int n) {
        QVector<QStringList> rows;
        for (int i = first; i < first + n; ++i)
            rows << QStringList{QString::number(i + 1), i == 24 ? longest : QStringLiteral("A")};
        return rows;
    };
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole list" : "a page");
        PagedList list;
        list.setColumns({"ID", "Town"}, {40, 60});
        list.setPageSize(30);
        list.show();
        list.setResult(30, fetch);
        if (whole)
            list.fillWholeList();
        else
            list.fillListPage(0);
        const QTreeWidget *tree = list.list();
        EXPECT_GE(tree->columnWidth(1), tree->fontMetrics().horizontalAdvance(longest));
    }
}

// A whole list from a source of cells is shown by a view that makes a row's texts as it paints
// them (and rowTexts() as it is asked), no item made and every row in at once, even where a
// whole list goes in by slices (its slices only measure the rows). Its cells stand as the columns
// say, a row opens by its key, the keyboard goes with the list on screen, and the columns are
// widened by the cells the source's lengths find longest; a page of the same result is made in
// the list of items.
TEST(PagedListWidget, AWholeListFromACellSourceIsShownWithoutItems)
{
    const QString longest = QStringLiteral("KORAMANGALA 8TH BLOCK, THIRUVANANTHAPURAM");
    const auto text = [&](qsizetype r, int c) {
        if (c == 0)
            return QString::number(r + 1);
        if (c == 1)
            return r == 700 ? longest : QStringLiteral("Town %1").arg(r + 1);
        return QStringLiteral("%1.00").arg(r);
    };
    QWidget window;
    auto *list = new PagedList(&window);
    list->setColumns({"ID", "Town", "Amount"}, {0, 60, 60});
    list->setColumnAlignments({Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight});
    list->setWholeListInSlices(true);
    window.resize(600, 300);
    list->resize(600, 300);
    window.show();
    list->list()->setFocus();
    int filled = 0;
    QObject::connect(list, &PagedList::filled, [&] { ++filled; });
    qsizetype measured = 0;
    list->setResult(1000, text, [&](qsizetype r, int c) {
        ++measured;
        return text(r, c).size();
    });
    list->fillWholeList();
    QTreeView *view = list->view();
    ASSERT_NE(view, list->list());
    const QAbstractItemModel *model = view->model();
    ASSERT_EQ(model->rowCount(), 1000);
    while (list->filling())
        QCoreApplication::processEvents();
    EXPECT_EQ(filled, 1);

    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(window.focusWidget(), view);
    EXPECT_EQ(list->list()->topLevelItemCount(), 0);
    ASSERT_EQ(list->rowCount(), 1000);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Town"));
    EXPECT_EQ(model->index(999, 1).data().toString(), QStringLiteral("Town 1000"));
    EXPECT_EQ(model->index(999, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    EXPECT_EQ(list->rowTexts(5), QStringList({"Town 6", "5.00"}));
    // The widths come from the lengths of the cells, the hidden key column's left.
    EXPECT_TRUE(view->isColumnHidden(0));
    EXPECT_EQ(measured, 2000);
    EXPECT_GE(view->columnWidth(1), view->fontMetrics().horizontalAdvance(longest));
    // The last column is stretched to the list's edge and no further, past the scroll bar the
    // rows brought.
    QCoreApplication::processEvents();
    const QHeaderView *header = view->header();
    EXPECT_EQ(header->sectionViewportPosition(2) + header->sectionSize(2),
              view->viewport()->width());

    // Enter, Space where it opens, and a double click open the row on the cursor by its key.
    QStringList opened;
    QObject::connect(list, &PagedList::rowOpened, [&](const QString &key) { opened << key; });
    view->setCurrentIndex(model->index(3, 1));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Space); // Space opens only when asked to
    list->setSpaceOpens(true);
    view->setCurrentIndex(model->index(700, 1));
    QTest::keyClick(view, Qt::Key_Space);
    view->scrollToTop();
    const QPoint third = view->visualRect(model->index(2, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(opened, QStringList({"4", "701", "3"}));
    EXPECT_EQ(list->selectedKey(), QStringLiteral("3"));

    // A page of the same result is made in the list of items, which takes the keyboard and the
    // columns as they were widened.
    list->setPageSize(20);
    list->fillListPage(2);
    EXPECT_EQ(list->view(), list->list());
    EXPECT_EQ(window.focusWidget(), list->list());
    EXPECT_EQ(list->list()->topLevelItem(0)->text(1), QStringLiteral("Town 41"));
    EXPECT_TRUE(list->list()->isColumnHidden(0));
    EXPECT_GE(list->list()->columnWidth(1), list->list()->fontMetrics().horizontalAdvance(longest));
    EXPECT_EQ(model->rowCount(), 0);
}

// The ticked rows of a checkable whole list from a source of cells are its checked keys.
TEST(PagedListWidget, TheTickedRowsOfAWholeListFromACellSourceAreItsCheckedKeys)
{
    PagedList list;
    list.setColumns({"ID", "Name"}, {80, 100});
    list.setCheckable(true);
    list.show();
    list.setResult(qsizetype(50), [](qsizetype r, int c) {
        return c == 0 ? QString::number(r + 1) : QStringLiteral("Name %1").arg(r + 1);
    });
    list.fillWholeList();
    QTreeView *view = list.view();
    ASSERT_NE(view, list.list());
    QAbstractItemModel *model = view->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(model->index(0, 0).flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->index(0, 1).data(Qt::CheckStateRole).isValid());
    // A click on a row's tick box ticks it, as in the list of items.
    view->scrollTo(model->index(40, 0));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(model->index(40, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    model->setData(model->index(7, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(list.checkedKeys(), QStringList({"8", "41"}));
    model->setData(model->index(7, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(list.checkedKeys(), QStringList({"41"}));
    // A new fill ticks none.
    list.fillWholeList();
    EXPECT_EQ(list.checkedKeys(), QStringList());
}
