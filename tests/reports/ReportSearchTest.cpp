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
