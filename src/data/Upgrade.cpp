#include "data/Upgrade.h"

#include "data/Databases.h"
#include "data/ReceiptRepair.h"
#include "data/UpgradeParts.h"
#include "platform/core/Progress.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

namespace data {

using namespace upgrade;

namespace {

// One step of the upgrade in its fixed order: the steps of the bar it still has to take on
// the file, judged from the schema and an index without reading the documents, none exactly
// when the step would find nothing to do; and the step itself, which checks the file again
// for itself. A step of several parts tells each part done; a part that cannot tell how far it
// has come (one long statement, a commit) says so before it starts.
struct UpgradeStepTeller
{
    std::function<void()> partDone;
    std::function<void()> busy;
};

// Due while the file lacks a table of the schema, which the step adds.
struct NewTableDue
{
    const char *table;
    qint64 operator()(db::Database &d) const
    {
        return d.hasTable(QString::fromLatin1(table)) ? 0 : 1;
    }
};

NewTableDue newTableDue(const char *table)
{
    return NewTableDue{table};
}

struct UpgradeStep
{
    using Due = std::function<qint64(db::Database &)>;
    using Run = std::function<void(db::Database &, const UpgradeStepTeller &)>;
    UpgradeStep(Due d, Run r, QStringList adds = {})
        : due(std::move(d)), run(std::move(r)), addsTables(std::move(adds))
    {}
    // A step due while a table is missing adds that table: a file older than it lacks it.
    UpgradeStep(NewTableDue d, Run r)
        : due(d), run(std::move(r)), addsTables{QString::fromLatin1(d.table)}
    {}

    Due due;
    Run run;
    // Every table of the schema it creates on an older file: a copy taken before it lacks them.
    QStringList addsTables;
    // Whether its work finds for itself what is left to do (the indexes, each made if it does
    // not exist): it is not asked again inside its transaction, where the engine cannot plan
    // the statements it would try.
    bool checksItself = false;
};

std::function<qint64(db::Database &)> columnGroupDue(const Group &g)
{
    return [g](db::Database &d) { return probe(d, g) == Probe::Missing ? 1 : 0; };
}

// A step of one part, which cannot tell how far it has come.
std::function<void(db::Database &, const UpgradeStepTeller &)>
onePart(const std::function<void(db::Database &)> &step)
{
    return [step](db::Database &d, const UpgradeStepTeller &tell) {
        tell.busy();
        step(d);
    };
}

// The entry-date step leaves the failure of its probe in `failure`.
QVector<UpgradeStep> upgradeSteps(std::optional<db::DbError> &failure)
{
    return {
        {[](db::Database &d) { return textIndexesFolded(d) ? 0 : 1; }, onePart(FoldTextIndexes)},
        {newTableDue("KeyMarks"), onePart(AddKeyMarks)},
        {[](db::Database &d) { return receiptsToRepair(d) ? 1 : 0; },
         onePart([](db::Database &d) { RepairReceipts(d); })},
        {columnGroupDue(companyGroup()), onePart(AddCompanyColumns)},
        {columnGroupDue(companyNumberGroup()), onePart(AddCompanyNumberColumns)},
        {columnGroupDue(voucherPaymentGroup()), onePart(AddVoucherPaymentColumns)},
        {columnGroupDue(accountGroup()), onePart(AddAccountColumns)},
        {columnGroupDue(vatGroup()), onePart(AddVatGstColumns)},
        // A probe that fails for another reason is due too: the step returns its failure.
        {[](db::Database &d) { return probe(d, entryDateGroup()) == Probe::Present ? 0 : 1; },
         onePart([&failure](db::Database &d) { failure = AddEntryDateColumns(d); })},
        {newTableDue("BillPieces"), onePart(AddBillPieces)},
        {newTableDue("BillShares"), onePart(AddBillShares)},
        {[](db::Database &d) {
             return d.hasTable(QStringLiteral("LineTexts")) &&
                            d.scalar(QStringLiteral("SELECT count(*) FROM LineTexts WHERE "
                                                    "Kind = 2"))
                                    .toInt() > 0
                        ? 0
                        : 1;
         },
         onePart(AddLineTexts),
         {QStringLiteral("LineTexts")}},
        {newTableDue("VatClassDue"), onePart(AddVatClassDue)},
        {newTableDue("GstBillDays"), onePart(AddGstBillDays)},
        {newTableDue("GstBillYears"), onePart(AddGstBillYears)},
        {columnGroupDue(barcodeGroup()), onePart(AddBarcodeColumns)},
        {columnGroupDue(orderTaxRateGroup()), onePart(AddOrderTaxRates)},
        {columnGroupDue(lineNamesGroup()), onePart(AddLineNames)},
        {columnGroupDue(billsAsBilledGroup()),
         onePart(AddBillsAsBilled),
         {QStringLiteral("BillHeadings")}},
        {[](db::Database &d) { return upgradeStepTaken(d, ServiceTaxRatesStep) ? 0 : 1; },
         onePart(RecoverServiceTaxRates),
         {QStringLiteral("UpgradeSteps")}},
        {[](db::Database &d) { return upgradeStepTaken(d, JobTaxableValuesStep) ? 0 : 1; },
         onePart(FillJobTaxableValues),
         {QStringLiteral("UpgradeSteps")}},
        {[](db::Database &d) {
             return d.hasTable(QStringLiteral("OpenOrders")) &&
                            d.hasTable(QStringLiteral("OpenOrderCounts"))
                        ? 0
                        : 1;
         },
         onePart(AddOpenOrders),
         {QStringLiteral("OpenOrders"), QStringLiteral("OpenOrderCounts")}},
        {[](db::Database &d) { return openOrderCustomersDue(d) ? 1 : 0; },
         onePart(AddOpenOrderCustomers)},
        {newTableDue("ReceiptRemarks"), onePart(AddReceiptRemarks)},
        {newTableDue("ListChanges"), onePart(AddListChanges)},
        {[](db::Database &d) { return narrationChangesDue(d) ? 1 : 0; },
         onePart(AddNarrationChanges)},
        {[](db::Database &d) { return changedAccountsDue(d) ? 1 : 0; },
         onePart(AddChangedAccounts),
         {QStringLiteral("ListChangedAccounts")}},
        {newTableDue("ReceiptNarrations"), onePart(AddReceiptNarrations)},
        {newTableDue("FileToken"), onePart(AddFileToken)},
        [] {
            UpgradeStep indexes(indexStepsDue, [](db::Database &d, const UpgradeStepTeller &tell) {
                ensureIndexes(d, tell.partDone, tell.busy);
            });
            indexes.checksItself = true;
            return indexes;
        }(),
        {[](db::Database &d) { return upgradeStepTaken(d, JobTaxableAsChargedStep) ? 0 : 1; },
         onePart(FillJobTaxableAsCharged),
         {QStringLiteral("UpgradeSteps")}},
        {[](db::Database &d) { return upgradeStepTaken(d, JobTaxableAsBilledStep) ? 0 : 1; },
         onePart(FillJobTaxableAsBilled),
         {QStringLiteral("UpgradeSteps")}},
    };
}

} // namespace

QStringList companyTablesOfEveryFile()
{
    QSet<QString> added;
    std::optional<db::DbError> unused;
    for (const UpgradeStep &step : upgradeSteps(unused))
        for (const QString &table : step.addsTables)
            added.insert(table.toLower());
    const QRegularExpression table(
        QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = table.globalMatch(companySchemaCode()); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!added.contains(name.toLower()) && !tables.contains(name, Qt::CaseInsensitive))
            tables << name;
    }
    return tables;
}

QVector<UpgradeStepTables> upgradeStepTables()
{
    // The entry-date step keeps its probe's failure where the runs below can reach it.
    const auto failure = std::make_shared<std::optional<db::DbError>>();
    QVector<UpgradeStepTables> steps;
    for (const UpgradeStep &step : upgradeSteps(*failure))
        steps.append({step.addsTables, [failure, run = step.run](db::Database &d) {
                          run(d, UpgradeStepTeller{[] {}, [] {}});
                      }});
    return steps;
}

bool upgradeIsDue(db::Database &database)
{
    std::optional<db::DbError> unused;
    for (const UpgradeStep &step : upgradeSteps(unused))
        if (step.due(database) > 0)
            return true;
    return false;
}

std::optional<db::DbError> upgradeCompanyDatabase()
{
    return upgradeCompanyDatabase(CompanyDb(), nullptr);
}

std::optional<db::DbError> upgradeCompanyDatabase(db::Database &database,
                                                  platform::Progress *progress)
{
    std::optional<db::DbError> failure;
    const QVector<UpgradeStep> steps = upgradeSteps(failure);
    QVector<qint64> due(steps.size(), 0);
    qint64 total = 0;
    for (qsizetype i = 0; i < steps.size(); ++i)
        total += due[i] = steps[i].due(database);
    // Each step would find its work done.
    if (total == 0)
        return std::nullopt;
    if (progress)
        progress->start(QStringLiteral("Upgrading the company file..."), total);
    qint64 done = 0;
    bool busy = false;
    const auto reach = [&](qint64 to) {
        if (to == done && !busy)
            return;
        done = to;
        busy = false;
        if (progress)
            progress->advance(done);
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const qint64 end = done + due[i];
        // The step's end tells its last part (the commit of a step of several), so a part
        // beyond the count made at the start waits for it; a step not due tells nothing.
        const UpgradeStepTeller tell{[&] { reach(std::max(done, std::min(done + 1, end - 1))); },
                                     [&] {
                                         if (end == done || busy)
                                             return;
                                         busy = true;
                                         if (progress)
                                             progress->busy();
                                     }};
        // Whether the step is due is decided again, and its work done, in one transaction that
        // holds the file: another program opening the file meanwhile waits for it, then finds
        // the step taken and leaves it.
        // (A step not due at the start may be by now: one before it dropped what it keeps.)
        // The wait for a file another program holds cannot tell how far it has come either.
        if (!steps[i].checksItself)
            tell.busy();
        db::Transaction tx(database);
        if (steps[i].checksItself || steps[i].due(database) > 0)
            steps[i].run(database, tell);
        tx.commit();
        reach(end);
    }
    return failure;
}

void upgradeCompanyListDatabase(db::Database &database)
{
    applyGroup(database, pathGroup());
}

} // namespace data
