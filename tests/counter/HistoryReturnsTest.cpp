// A month's returns read that month's rows, however many months came before it: the same
// shop's last month searched in a company of five months and in one of ten, with the same
// bills in that month, costs the engine the same work statement for statement (the steps of
// its virtual machine, which grow with every row a statement reads or skips). A search that
// reads the whole history of a table shows here as a statement doing more in the longer
// company.

#include "data/Databases.h"
#include "data/Globals.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/Registers.h"
#include "gstreturns/Templates.h"
#include "platform/core/AppFolder.h"
#include "support/AppFixture.h"
#include "support/HistoryDays.h"

#include <QFile>

#include <sqlite3.h>

#include <map>

namespace {

const history::Shape FewOrders{10, 3};
const QDate LastDay(2025, 3, 31);
const gstreturns::Period March{QDate(2025, 3, 1), LastDay};
const gstreturns::ClassBoxes B2B{gstreturns::ReturnSide::Sale,
                                 {true, true, false, false, false, false}};

// The steps of each statement run, by its text (with the marks of its values).
using Steps = std::map<std::string, qint64>;

int addSteps(unsigned, void *context, void *statement, void *)
{
    auto *steps = static_cast<Steps *>(context);
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    (*steps)[sqlite3_sql(stmt)] += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
}

class HistoryReturns : public test::AppFixture
{
protected:
    HistoryReturns() : AppFixture(false) {}

    // A company of `days` days of the shop up to LastDay: the first booked through the
    // stores, the others copied.
    void makeCompany(int number, int days)
    {
        app.createCompany(number);
        history::setUpShop(FewOrders);
        db::Database &d = data::CompanyDb();
        const QDate firstDay = LastDay.addDays(1 - days);
        db::Transaction tx(d);
        history::bookDay(d, FewOrders, firstDay, 0);
        history::copyDays(d, FewOrders, firstDay, 1, days);
        tx.commit();
        data::OpenCompanyListDatabase();
        data::OpenReportDatabase();
        ASSERT_TRUE(gstreturns::writeTemplates(platform::appPath(QStringLiteral("gst returns"))));
    }

    // What March's searches cost, once its lines are classed: the classing again, documents
    // issued, the bill-wise and day-wise registers of B2B bills, and the whole GSTR-1 workbook.
    Steps marchSteps()
    {
        db::Database &d = data::CompanyDb();
        // Traced from the first classing on: a statement kept for another run counts its
        // steps since it was last traced.
        Steps steps;
        sqlite3_trace_v2(d.handle(), SQLITE_TRACE_PROFILE, addSteps, &steps);
        gstreturns::ClassifyDueVatRows(d);
        steps.clear();
        gstreturns::ClassifyDueVatRows(d);
        const gstreturns::SectionGrid docs = gstreturns::documentsIssued(d, March);
        const gstreturns::SectionGrid bills = gstreturns::billWiseRegister(d, March, B2B);
        gstreturns::dayWiseRegister(d, March, B2B);
        const gstreturns::ExportResult book = gstreturns::writeCompleteGstr1(d, March);
        sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
        EXPECT_FALSE(docs.rows.isEmpty());
        EXPECT_FALSE(bills.rows.isEmpty());
        EXPECT_TRUE(book.written) << book.message.toStdString();
        QFile::remove(book.path);
        return steps;
    }
};

TEST_F(HistoryReturns, AMonthsSearchesReadNoRowsOfTheMonthsBefore)
{
    makeCompany(1, 150);
    const Steps shorter = marchSteps();
    data::CloseAllDatabases();
    makeCompany(2, 300);
    const Steps longer = marchSteps();

    ASSERT_FALSE(shorter.empty());
    for (const auto &[sql, steps] : longer) {
        const auto before = shorter.find(sql);
        EXPECT_TRUE(before != shorter.end() && before->second == steps)
            << steps << " steps after 300 days, " << (before == shorter.end() ? 0 : before->second)
            << " after 150: " << sql;
    }
    EXPECT_EQ(longer.size(), shorter.size());
}

} // namespace
