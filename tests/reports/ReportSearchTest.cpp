// A report window's search reads apart from the window: the window's timers go on while it
// reads, a box with Cancel shows after a moment, and Cancel stops the reading at once, the rows
// of the search before staying on screen.
#include "ReportsFixture.h"

#include "orders/Windows.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/ui/LongWork.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "printing/Windows.h"
#include "reports/Windows.h"
#include "reports/frmOrderList.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmTaxReport.h"
#include "support/TickGaps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <optional>

namespace {

class ReportSearch : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        signIn(QStringLiteral("Clerk"));
        registerPrintingWindows();
        registerReportsWindows();
        registerOrdersWindows();
        fillMay();
    }
    void TearDown() override
    {
        ui::setStoppableWorkHook({});
        ReportsFixture::TearDown();
    }
};

// A window, what is chosen on it besides the period, and how many rows it shows.
struct SearchingWindow
{
    const char *name;
    std::function<void(widgets::ReportFrame *)> choose;
    std::function<int(widgets::ReportFrame *)> rows;
};

// Copies `id`, an order with its jobs, `copies` times the same day under new ids and numbers
// ("C00001" ...), straight into the company file: a long list at once.
void copyOrder(db::Database &database, qint64 id, int copies)
{
    for (const QString &table : {QStringLiteral("Voucher"), QStringLiteral("Details")}) {
        QStringList columns, values;
        database.forEachRow(QStringLiteral("PRAGMA table_info(%1)").arg(table), {},
                            [&](const db::RowView &row) {
                                const QString column = row.text(1);
                                columns << column;
                                if (column == QLatin1String("VoucherID"))
                                    values << QStringLiteral("1000000 + n.x");
                                else if (column == QLatin1String("VchNo"))
                                    values << QStringLiteral("printf('C%05d', n.x)");
                                else
                                    values << QStringLiteral("t.") + column;
                            });
        database.execute(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                           "FROM n WHERE x < ?) INSERT INTO %1 (%2) SELECT %3 FROM "
                           "%1 t, n WHERE t.VoucherID = ?")
                .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
            {copies, id});
    }
}

QDialog *searchBox()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("StoppableWorkBox") && top->isVisible())
            return qobject_cast<QDialog *>(top);
    return nullptr;
}

} // namespace

// Each search is held in a statement that would run for minutes, on the search's own
// connection: the window's timer ticks on (never 250 ms of the window's own work without a
// tick), the box shows with Cancel, and Cancel ends the statement and the search within 25
// ticks of a 10 ms timer (250 ms), the rows of May staying as they were. A search after it runs
// to its end.
TEST_F(ReportSearch, TheWindowAnswersWhileItSearchesAndCancelStopsIt)
{
    const SearchingWindow windows[] = {
        {"frmOrderRegister", [](widgets::ReportFrame *) {},
         [](widgets::ReportFrame *w) {
             return static_cast<frmOrderRegister *>(w)->Grid->rowCount();
         }},
        {"frmOrderList",
         [](widgets::ReportFrame *w) {
             // The whole list, read with its orders.
             auto *list = static_cast<frmOrderList *>(w);
             list->cboSearch->setCurrentText(QStringLiteral("City"));
             list->chkEnableFastSearch->setChecked(false);
         },
         [](widgets::ReportFrame *w) {
             return static_cast<frmOrderList *>(w)->pagedList->rowCount();
         }},
        {"frmTaxReport", [](widgets::ReportFrame *) {},
         [](widgets::ReportFrame *w) {
             return static_cast<frmTaxReport *>(w)->pagedList->rowCount();
         }},
    };
    for (const SearchingWindow &window : windows) {
        SCOPED_TRACE(window.name);
        auto *w = openWindow<widgets::ReportFrame>(QLatin1String(window.name));
        ASSERT_TRUE(w);
        window.choose(w);
        w->dtpFromDate->setDate(may(1));
        w->dtpToDate->setDate(may(31));
        w->cmdOK->click();
        const int ofMay = window.rows(w);
        ASSERT_GT(ofMay, 0);

        // June has no orders: a search that ran to its end would empty the list.
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
        std::atomic<bool> reading{false};
        bool interrupted = false;
        ui::setStoppableWorkHook([&reading, &interrupted](const char *, db::Database &on) {
            try {
                on.forEachRow(
                    QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                   "SELECT x + 1 FROM n LIMIT 2000000000) SELECT x FROM n"),
                    {}, [&reading](const db::RowView &) { reading = true; });
            } catch (const db::DbError &) {
                interrupted = true;
                throw;
            }
        });
        std::optional<test::TickGaps> gaps;
        int ticks = 0, ticksAtCancel = -1, ticksWhileBoxShown = 0;
        bool boxSeen = false;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            ++ticks;
            QDialog *box = searchBox();
            if (!box || ticksAtCancel >= 0)
                return;
            boxSeen = true;
            // The box stands a few ticks before the clerk cancels.
            if (++ticksWhileBoxShown < 5 || !reading)
                return;
            auto *cancel = box->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
            ASSERT_TRUE(cancel);
            ticksAtCancel = ticks;
            cancel->click();
        });
        driver.start();
        gaps.emplace();
        w->cmdOK->click();
        const qint64 longestCpu = gaps->longestCpuMs(), longestWall = gaps->longestWallMs();
        gaps.reset();
        driver.stop();
        ui::setStoppableWorkHook({});

        EXPECT_TRUE(boxSeen);
        ASSERT_GE(ticksAtCancel, 0) << "never cancelled";
        EXPECT_TRUE(interrupted) << "the statement under way was not stopped";
        EXPECT_LE(ticks - ticksAtCancel, 25) << "ticks from Cancel to the search's end";
        EXPECT_LE(longestCpu, 250) << longestWall << " ms in wall time";
        EXPECT_EQ(window.rows(w), ofMay);
        EXPECT_EQ(searchBox(), nullptr);

        // The next search runs to its end on a connection of its own again.
        w->cmdOK->click();
        EXPECT_EQ(window.rows(w), 0);
        w->dtpFromDate->setDate(may(1));
        w->dtpToDate->setDate(may(31));
        w->cmdOK->click();
        EXPECT_EQ(window.rows(w), ofMay);
        w->close();
    }
}

// A long whole list is in the list at once, and the window answers while its rows are measured
// for the columns' widths: from the click to the list painted with its last row measured, the
// window's thread never goes 250 ms of its own work without a tick. Every row is counted and
// exported from the start, and the rows the list shows are the rows read.
TEST_F(ReportSearch, ALongWholeListIsShownWhileTheWindowAnswers)
{
    constexpr int Copies = 40000;
    copyOrder(db(), order1, Copies);
    struct LongList
    {
        const char *name;
        std::function<void(widgets::ReportFrame *)> choose;
        std::function<widgets::PagedList *(widgets::ReportFrame *)> list;
        int vchNoColumn; // in rowTexts()
    };
    const LongList lists[] = {
        {"frmOrderList",
         [](widgets::ReportFrame *w) {
             auto *list = static_cast<frmOrderList *>(w);
             list->cboSearch->setCurrentText(QStringLiteral("City"));
             list->chkEnableFastSearch->setChecked(false);
         },
         [](widgets::ReportFrame *w) { return static_cast<frmOrderList *>(w)->pagedList; }, 1},
        {"frmTaxReport", [](widgets::ReportFrame *) {},
         [](widgets::ReportFrame *w) { return static_cast<frmTaxReport *>(w)->pagedList; }, 1},
    };
    for (const LongList &l : lists) {
        SCOPED_TRACE(l.name);
        auto *w = openWindow<widgets::ReportFrame>(QLatin1String(l.name));
        ASSERT_TRUE(w);
        l.choose(w);
        widgets::PagedList *list = l.list(w);
        w->dtpFromDate->setDate(may(1));
        w->dtpToDate->setDate(may(1));
        int filledSignals = 0;
        QObject::connect(list, &widgets::PagedList::filled, w,
                         [&filledSignals] { ++filledSignals; });

        std::optional<test::TickGaps> gaps;
        gaps.emplace();
        w->cmdOK->click();
        ASSERT_EQ(list->rowCount(), Copies + 1);
        ASSERT_EQ(list->view()->model()->rowCount(), Copies + 1);
        list->view()->viewport()->repaint();
        while (list->filling())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 longestCpu = gaps->longestCpuMs(), longestWall = gaps->longestWallMs();
        const int ticks = gaps->ticks();
        gaps.reset();

        EXPECT_LE(longestCpu, 250) << longestWall << " ms in wall time";
        EXPECT_GT(ticks, 0);
        EXPECT_EQ(filledSignals, 1);
        EXPECT_EQ(list->rowTexts(Copies).value(l.vchNoColumn),
                  QStringLiteral("C%1").arg(Copies, 5, 10, QLatin1Char('0')));
        const QAbstractItemModel *shown = list->view()->model();
        ASSERT_EQ(shown->rowCount(), Copies + 1);
        for (const int row : {0, Copies / 2, Copies})
            for (int c = 1; c < shown->columnCount(); ++c)
                EXPECT_EQ(shown->index(row, c).data().toString(), list->rowTexts(row).value(c - 1))
                    << row << ", " << c;

        // A search that finds nothing, as soon as the long list is searched again (its rows may
        // still be measured): the list is empty, nothing of the fill before comes after.
        w->cmdOK->click();
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->dtpToDate->setDate(QDate(2024, 6, 30));
        w->cmdOK->click();
        EXPECT_FALSE(list->filling());
        const int filledBySearch = filledSignals;
        QCoreApplication::processEvents();
        EXPECT_EQ(list->rowCount(), 0);
        EXPECT_EQ(list->view()->model()->rowCount(), 0);
        EXPECT_GE(filledBySearch, 2);
        EXPECT_EQ(filledSignals, filledBySearch);
        w->close();
    }
}
