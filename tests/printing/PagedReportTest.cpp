// A report formatted a slice at a time: every page shown while it formats, laid out again from
// the record it starts from, is the page the whole document formatted in one go holds.
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Two group levels (a region starting each on a new page, customers within it), a line of
// two bands of which one grows, a picture a hook sets, totals, and page numbers.
const char *PagedRegisterLayout = R"({
  "page": {"width": 120, "height": 90, "margins": 5},
  "sections": [
    {"name": "RH", "kind": "reportHeader", "height": 12,
     "items": [{"type": "text", "text": "Register of {dao.T3}", "x": 0, "y": 0, "w": 110, "h": 8}]},
    {"name": "PH", "kind": "pageHeader", "height": 6,
     "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 60, "y": 0, "w": 50, "h": 5},
               {"type": "field", "field": "T2", "x": 0, "y": 0, "w": 50, "h": 5}]},
    {"name": "GH0", "kind": "groupHeader", "group": "T3", "height": 7,
     "items": [{"type": "text", "text": "Region {dao.T3}", "x": 0, "y": 0, "w": 110, "h": 6}]},
    {"name": "GH1", "kind": "groupHeader", "group": "T2", "height": 6,
     "items": [{"type": "text", "text": "Customer {dao.T2}", "x": 5, "y": 0, "w": 100, "h": 5},
               {"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                "x": 80, "y": 0, "w": 30, "h": 5}]},
    {"name": "Row", "kind": "detail", "height": 5,
     "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 30, "h": 5},
               {"type": "field", "field": "M1", "x": 35, "y": 0, "w": 40, "h": 5,
                "canGrow": true},
               {"type": "field", "field": "N1", "format": "#,##0.00", "x": 80, "y": 0,
                "w": 25, "h": 5, "align": "right"}]},
    {"name": "Mark", "kind": "detail", "height": 3,
     "items": [{"type": "picture", "name": "picMark", "x": 100, "y": 0, "w": 3, "h": 3}]},
    {"name": "GF1", "kind": "groupFooter", "group": "T2", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                "prefix": "Customer total ", "x": 20, "y": 0, "w": 85, "h": 5}]},
    {"name": "GF0", "kind": "groupFooter", "group": "T3", "height": 6, "newPageAfter": true,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                "prefix": "Region total ", "x": 20, "y": 0, "w": 85, "h": 5},
               {"type": "field", "field": "T1", "aggregate": "count", "prefix": "Lines ",
                "x": 0, "y": 0, "w": 20, "h": 5}]},
    {"name": "RF", "kind": "reportFooter", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "prefix": "Grand total ", "x": 20, "y": 0, "w": 85, "h": 5}]},
    {"name": "PF", "kind": "pageFooter", "height": 5,
     "items": [{"type": "field", "field": "T1", "aggregate": "count", "prefix": "Of ",
                "x": 0, "y": 0, "w": 40, "h": 4},
               {"type": "field", "field": "T1", "x": 50, "y": 0, "w": 40, "h": 4}]}
  ]
})";

QVector<QVector<QVariant>> pagedRegisterValues(int rows)
{
    QVector<QVector<QVariant>> values;
    for (int i = 1; i <= rows; ++i) {
        // Now and then a note long enough to take three lines.
        const QString note = i % 7 == 0 ? QStringLiteral("Silk saree, zari border, dry clean "
                                                         "only, no steam on the border")
                                        : QStringLiteral("Shirt");
        values << QVector<QVariant>{QStringLiteral("Order %1").arg(i),
                                    QStringLiteral("C%1").arg((i - 1) / 9 + 1),
                                    QStringLiteral("R%1").arg((i - 1) / 60 + 1), note, 10.25 * i};
    }
    return values;
}

Report pagedRegister(const db::Recordset &rows, const QByteArray &layout = PagedRegisterLayout)
{
    Report r(Layout::fromJson(layout, QStringLiteral("Paged.rpt")));
    r.setDataSource(rows);
    // The picture each row shows is set by its hook, which runs again on a page laid out again.
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    r.setFormatHandler(QStringLiteral("Mark"), [red](SectionFormat &f) {
        if (f.row() % 3 == 0)
            f.setFormattedPicture(QStringLiteral("picMark"), red);
    });
    return r;
}

Report pagedRegister(int rows)
{
    return pagedRegister(db::Recordset({"T1", "T2", "T3", "M1", "N1"}, pagedRegisterValues(rows)));
}

// The register's layout without its sums and counts: its pages need no row before they come.
QByteArray layoutWithoutTotals()
{
    QJsonObject layout = QJsonDocument::fromJson(PagedRegisterLayout).object();
    QJsonArray sections;
    for (const QJsonValue &value : layout.value(QStringLiteral("sections")).toArray()) {
        QJsonObject section = value.toObject();
        QJsonArray items;
        for (const QJsonValue &item : section.value(QStringLiteral("items")).toArray())
            if (!item.toObject().contains(QStringLiteral("aggregate")))
                items.append(item);
        section.insert(QStringLiteral("items"), items);
        sections.append(section);
    }
    layout.insert(QStringLiteral("sections"), sections);
    return QJsonDocument(layout).toJson();
}

// Rows that come in runs, as a long fill's do: each take hands over the next run, but only
// every third take, the others finding nothing come yet.
class RunsFeed : public db::RowFeed
{
public:
    explicit RunsFeed(QVector<db::PooledColumns> runs) : m_runs(std::move(runs)) {}
    bool take(QVector<db::PooledColumns> &runs, const QDeadlineTimer &) override
    {
        if (++m_takes % 3 != 0)
            return false;
        if (!m_runs.isEmpty())
            runs << m_runs.takeFirst();
        return m_runs.isEmpty();
    }

private:
    QVector<db::PooledColumns> m_runs;
    int m_takes = 0;
};

// The rows as a fed result in runs of `runRows`, its first run at hand.
db::Recordset fedRows(const QVector<QVector<QVariant>> &values, int runRows)
{
    QVector<db::PooledColumns> runs;
    for (int first = 0; first < values.size(); first += runRows) {
        db::PooledColumns run(5);
        for (int c = 0; c < 5; ++c) {
            run[c].values << QVariant();
            for (int r = first; r < std::min(int(values.size()), first + runRows); ++r) {
                run[c].cells << quint32(run[c].values.size());
                run[c].values << values[r][c];
            }
        }
        runs << run;
    }
    const db::PooledColumns first = runs.isEmpty() ? db::PooledColumns() : runs.takeFirst();
    return db::Recordset::pooled({"T1", "T2", "T3", "M1", "N1"}, first, runRows,
                                 std::make_shared<RunsFeed>(runs));
}

// A page as shown, against the page the whole document holds: every item alike, the count of
// pages read as `count` on the page shown.
void expectSamePage(const Page &shown, const Page &whole, const QString &count, int index)
{
    ASSERT_EQ(shown.items.size(), whole.items.size()) << "page " << index + 1;
    for (qsizetype i = 0; i < shown.items.size(); ++i) {
        const PlacedItem &a = shown.items[i];
        const PlacedItem &b = whole.items[i];
        QString text = a.text;
        if (text.startsWith(QLatin1String("Page ")))
            text.replace(QStringLiteral(" of ") + count, QStringLiteral(" of {count}"));
        QString expected = b.text;
        if (expected.startsWith(QLatin1String("Page ")))
            expected.replace(QRegularExpression(QStringLiteral(" of \\d+$")),
                             QStringLiteral(" of {count}"));
        EXPECT_EQ(text, expected) << "page " << index + 1 << " item " << i;
        EXPECT_EQ(a.name, b.name) << "page " << index + 1 << " item " << i;
        EXPECT_EQ(a.rect, b.rect) << "page " << index + 1 << " item " << i;
        EXPECT_EQ(a.line, b.line) << "page " << index + 1 << " item " << i;
        EXPECT_EQ(a.picture, b.picture) << "page " << index + 1 << " item " << i;
    }
}

} // namespace

TEST(PagedReport, EveryPageShownWhileItFormatsIsThePageOfTheWholeDocument)
{
    for (const int rows : {0, 1, 130, 400}) {
        SCOPED_TRACE(rows);
        const Report report = pagedRegister(rows);
        const Document whole = report.format();
        ASSERT_GE(whole.pageCount(), 1);
        if (rows >= 400) {
            ASSERT_GT(whole.pageCount(), 30);
        }

        PagedReport paged(report);
        QRandomGenerator pick(rows);
        int slices = 0;
        // Formatted a band at a time; after each slice, pages already whole are asked for in no
        // particular order, as a clerk pages about while the rest formats.
        while (!paged.formatUntil(QDeadlineTimer(0))) {
            ++slices;
            const int count = paged.pageCount();
            ASSERT_LE(count, whole.pageCount());
            if (count == 0 || slices % 5 != 0)
                continue;
            const int index = int(pick.bounded(count));
            expectSamePage(paged.page(index), whole.pages[index],
                           QString::number(count) + QStringLiteral(" ..."), index);
            if (HasFailure())
                return;
        }
        ASSERT_EQ(paged.pageCount(), whole.pageCount());
        for (int p = whole.pageCount() - 1; p >= 0; --p)
            expectSamePage(paged.page(p), whole.pages[p], QString::number(whole.pageCount()), p);
        const Document again = paged.document();
        EXPECT_EQ(again.text(), whole.text());
        EXPECT_EQ(again.title, whole.title);
    }
}

TEST(PagedReport, PagesNotYetWholeAreNotShownAndALayoutItsRowsLackIsRefused)
{
    PagedReport paged(pagedRegister(400));
    EXPECT_EQ(paged.pageCount(), 0); // nothing formatted yet
    EXPECT_TRUE(paged.page(0).items.isEmpty());
    EXPECT_FALSE(paged.formatPages(3, QDeadlineTimer(QDeadlineTimer::Forever)));
    EXPECT_EQ(paged.pageCount(), 3);
    EXPECT_TRUE(paged.page(3).items.isEmpty());
    EXPECT_TRUE(paged.page(2).text().contains(QLatin1String("Page 3 of 3 ...")));

    Report missing(Layout::fromJson(PagedRegisterLayout, QStringLiteral("Paged.rpt")));
    missing.setDataSource(db::Recordset({"T1"}, {}));
    try {
        PagedReport refused(missing);
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.number(), err::UnknownColumn);
    }
}

// Rows still coming from a long fill: the pages shown while they come, and the whole document,
// are those of the rows formatted in one go; a layout with totals waits for every row first.
TEST(PagedReport, RowsComingInRunsGiveTheDocumentOfAllTheRows)
{
    for (const bool totals : {false, true}) {
        for (const int rows : {0, 1, 130, 400}) {
            SCOPED_TRACE(::testing::Message() << "totals " << totals << ", rows " << rows);
            const QByteArray layout =
                totals ? QByteArray(PagedRegisterLayout) : layoutWithoutTotals();
            const QVector<QVector<QVariant>> values = pagedRegisterValues(rows);
            const Document whole =
                pagedRegister(db::Recordset({"T1", "T2", "T3", "M1", "N1"}, values), layout)
                    .format();

            PagedReport paged(pagedRegister(fedRows(values, 16), layout));
            int slices = 0;
            while (!paged.formatUntil(QDeadlineTimer(0))) {
                ASSERT_LT(++slices, 100000);
                const int count = paged.pageCount();
                ASSERT_LE(count, whole.pageCount());
                if (count > 0 && slices % 7 == 0)
                    expectSamePage(paged.page(count - 1), whole.pages[count - 1],
                                   QString::number(count) + QStringLiteral(" ..."), count - 1);
                if (HasFailure())
                    return;
            }
            ASSERT_EQ(paged.pageCount(), whole.pageCount());
            for (int p = 0; p < whole.pageCount(); ++p)
                expectSamePage(paged.page(p), whole.pages[p], QString::number(whole.pageCount()),
                               p);

            // In one go, and as a whole document, the rows are waited for.
            EXPECT_EQ(pagedRegister(fedRows(values, 16), layout).format().text(), whole.text());
            PagedReport atOnce(pagedRegister(fedRows(values, 7), layout));
            EXPECT_EQ(atOnce.document().text(), whole.text());
        }
    }
}
