// A month's returns read that month's rows, however many months came before it: the same
// shop's last month searched in a company of five months and in one of ten, with the same
// bills in that month, costs the engine the same work statement for statement (the steps of
// its virtual machine, which grow with every row a statement reads or skips). A search that
// reads the whole history of a table shows here as a statement doing more in the longer
// company. The shop has customers in other states, registered there or not, as a town's shop
// has, and a few bills on booklets: a search that looks further for their bills' lines shows
// here too.

#include "data/Databases.h"
#include "data/Globals.h"
#include "gstreturns/Classification.h"
#include "gstreturns/GstSummary.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/Gstr2Sections.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/Registers.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "platform/core/AppFolder.h"
#include "support/AppFixture.h"
#include "support/HistoryDays.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>
#include <map>

namespace {

const history::Shape FewOrders{10, 3};
const QDate LastDay(2025, 3, 31);
const gstreturns::Period March{QDate(2025, 3, 1), LastDay};
const gstreturns::ClassBoxes B2B{gstreturns::ReturnSide::Sale,
                                 {true, true, false, false, false, false}};
const gstreturns::ClassBoxes AllSales{gstreturns::ReturnSide::Sale, {}};
const gstreturns::ClassBoxes AllPurchases{gstreturns::ReturnSide::Purchase, {}};

// The steps of each statement run, by the search that ran it and its text (with the marks of
// its values).
using Steps = std::map<std::string, qint64>;

struct Trace
{
    Steps steps;
    std::string search;
};

int addSteps(unsigned, void *context, void *statement, void *)
{
    auto *trace = static_cast<Trace *>(context);
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    trace->steps[trace->search + ": " + sqlite3_sql(stmt)] +=
        sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
}

// The month's searches, as Ombrel's windows and files run them.
struct Search
{
    const char *name;
    std::function<void(db::Database &)> run;
};

void writeWorkbook(db::Database &d, const gstreturns::Period &period)
{
    const gstreturns::ExportResult book = gstreturns::writeCompleteGstr1(d, period);
    EXPECT_TRUE(book.written) << book.message.toStdString();
    QFile::remove(book.path);
}

const std::vector<Search> &monthSearches()
{
    using namespace gstreturns;
    static const std::vector<Search> searches{
        {"b2b", [](db::Database &d) { EXPECT_FALSE(b2bInvoices(d, March).grid.rows.isEmpty()); }},
        {"b2cl", [](db::Database &d) { b2cLargeInvoices(d, March); }},
        {"b2cs",
         [](db::Database &d) {
             EXPECT_FALSE(b2cSmallSupplies(d, March).grid.rows.isEmpty());
             b2cSmallCells(d, March);
         }},
        {"cdnr", [](db::Database &d) { notesToRegistered(d, March, NoteTypes()); }},
        {"cdnur", [](db::Database &d) { notesToUnregistered(d, March, NoteTypes()); }},
        {"exp", [](db::Database &d) { exportInvoices(d, March); }},
        {"hsn",
         [](db::Database &d) {
             EXPECT_FALSE(hsnSummary(d, March).rows.isEmpty());
             hsnCells(d, March);
         }},
        {"docs", [](db::Database &d) { EXPECT_FALSE(documentsIssued(d, March).rows.isEmpty()); }},
        {"nil", [](db::Database &d) { nilRatedSupplies(d, March); }},
        {"notes",
         [](db::Database &d) {
             noteDetails(d, March, NoteSection::Debit);
             noteDetails(d, March, NoteSection::Credit);
         }},
        {"advances",
         [](db::Database &d) {
             advanceReceipts(d, March);
             EXPECT_FALSE(advanceTaxPaid(d, March).grid.rows.isEmpty());
             advanceReceiptsByState(d, March);
             EXPECT_FALSE(advanceTaxPaidByState(d, March).rows.isEmpty());
         }},
        {"GSTR-1 workbook", [](db::Database &d) { writeWorkbook(d, March); }},
        {"GSTR-3B",
         [](db::Database &d) {
             const Gstr3BReturn r = gstr3b(d, March);
             gstr3bStagingRows(d, r);
             gstr3bInterStateSupplies(d, March);
         }},
        {"GSTR-2",
         [](db::Database &d) {
             gstr2Invoices(d, March, PurchaseInvoiceClasses());
             gstr2Notes(d, March, PurchaseNoteTypes());
             gstr2Imports(d, March);
         }},
        {"GSTR-3",
         [](db::Database &d) {
             for (const char *caption :
                  {"Turnover Details", "Export Sales", "Total Tax Liability on Sale", "Imports",
                   "Total Input Tax Credit", "ITC Received During this month", "ITC Ledger",
                   "Central Services To Regd. Taxpayers", "Local Services To Consumers",
                   "Central Services To Consumers", "Local Services Received", gstr3::NilRated,
                   gstr3::ItemWise})
                 EXPECT_TRUE(gstr3Section(d, QString::fromUtf8(caption), March)) << caption;
         }},
        {"registers",
         [](db::Database &d) {
             EXPECT_FALSE(billWiseRegister(d, March, B2B).rows.isEmpty());
             dayWiseRegister(d, March, B2B);
             billWiseRegister(d, March, AllSales);
             dayWiseRegister(d, March, AllSales);
             billWiseRegister(d, March, AllPurchases);
             dayWiseRegister(d, March, AllPurchases);
             selfAuditList(d, March, AllSales);
             selfAuditList(d, March, AllPurchases);
         }},
        {"GST summary",
         [](db::Database &d) {
             buildGstSummary(d, March);
             buildLocalGstSummary(d, March);
         }},
    };
    return searches;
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
        // A job taken on in March under a code of its own, and a job line without a code: the
        // HSN summary describes each code by its first line.
        d.execute(QStringLiteral("UPDATE VAT SET HSNCode = CASE rowid WHEN (SELECT max(rowid) FROM "
                                 "VAT WHERE EntryDate < ?) THEN '998719' ELSE '' END WHERE rowid "
                                 "IN (SELECT rowid FROM VAT WHERE EntryDate < ? ORDER BY rowid "
                                 "DESC LIMIT 2)"),
                  {LastDay.addDays(1), LastDay.addDays(1)});
        tx.commit();
        data::OpenCompanyListDatabase();
        data::OpenReportDatabase();
        ASSERT_TRUE(gstreturns::writeTemplates(platform::appPath(QStringLiteral("gst returns"))));
    }

    // What March's searches cost, once its lines are classed: the classing again, then every
    // search of the month.
    Steps marchSteps()
    {
        db::Database &d = data::CompanyDb();
        // Traced from the first classing on: a statement kept for another run counts its
        // steps since it was last traced.
        Trace trace;
        sqlite3_trace_v2(d.handle(), SQLITE_TRACE_PROFILE, addSteps, &trace);
        gstreturns::ClassifyDueVatRows(d);
        trace.steps.clear();
        trace.search = "classing";
        gstreturns::ClassifyDueVatRows(d);
        for (const Search &s : monthSearches()) {
            trace.search = s.name;
            s.run(d);
        }
        sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
        return trace.steps;
    }
};

TEST_F(HistoryReturns, AMonthsSearchesReadNoRowsOfTheMonthsBefore)
{
    makeCompany(1, 150);
    // The shop bills customers of other states, registered and not.
    EXPECT_GT(data::CompanyDb()
                  .scalar(QStringLiteral("SELECT count(DISTINCT GSTIN = '') FROM VAT WHERE "
                                         "StateCode <> '27' AND EntryDate >= ?"),
                          {March.from})
                  .toInt(),
              1);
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
