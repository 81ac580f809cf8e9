#include "platform/widgets/PagedList.h"

#include <QLabel>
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

// A whole list from a source of cells: its rows make their texts as the list shows them (and as
// rowTexts() is asked), stand as the columns say, open by their key, take a text set on them,
// and the columns are widened by the cells the source's lengths find longest.
TEST(PagedListWidget, AWholeListFromACellSourceMakesItsTextsWhenShown)
{
    const QString longest = QStringLiteral("KORAMANGALA 8TH BLOCK, THIRUVANANTHAPURAM");
    const auto text = [&](qsizetype r, int c) {
        if (c == 0)
            return QString::number(r + 1);
        if (c == 1)
            return r == 700 ? longest : QStringLiteral("Town %1").arg(r + 1);
        return QStringLiteral("%1.00").arg(r);
    };
    for (const bool slices : {false, true}) {
        SCOPED_TRACE(slices ? "in slices" : "at once");
        PagedList list;
        list.setColumns({"ID", "Town", "Amount"}, {0, 60, 60});
        list.setColumnAlignments({Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight});
        list.setWholeListInSlices(slices);
        list.show();
        qsizetype measured = 0;
        list.setResult(1000, text, [&](qsizetype r, int c) {
            ++measured;
            return text(r, c).size();
        });
        list.fillWholeList();
        while (list.filling())
            QCoreApplication::processEvents();
        QTreeWidget *tree = list.list();
        ASSERT_EQ(list.rowCount(), 1000);
        ASSERT_EQ(tree->topLevelItemCount(), 1000);
        EXPECT_EQ(tree->topLevelItem(999)->text(1), QStringLiteral("Town 1000"));
        EXPECT_EQ(tree->topLevelItem(999)->textAlignment(2) & Qt::AlignHorizontal_Mask,
                  int(Qt::AlignRight));
        EXPECT_EQ(list.rowTexts(5), QStringList({"Town 6", "5.00"}));
        if (slices) { // the slices' widths come from the lengths of the cells, hidden ones left
            EXPECT_EQ(measured, 2000);
            EXPECT_GE(tree->columnWidth(1), tree->fontMetrics().horizontalAdvance(longest));
        }

        QStringList opened;
        QObject::connect(&list, &PagedList::rowOpened, [&](const QString &key) { opened << key; });
        tree->setCurrentItem(tree->topLevelItem(3));
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_EQ(opened, QStringList({"4"}));

        tree->topLevelItem(0)->setText(1, QStringLiteral("set"));
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("set"));
        EXPECT_EQ(tree->topLevelItem(0)->text(2), QStringLiteral("0.00"));

        // A page of the same result is made whole.
        list.setPageSize(20);
        list.fillListPage(2);
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("Town 41"));
    }
}
