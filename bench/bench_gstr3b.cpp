// GSTR-3B of a busy month: 10,000 sale bills with 3 tax lines each (registered buyers and
// consumers, in the state and across it, a few zero rated) and 2,000 purchases with 2 lines
// each (registered, unregistered, imports, tax free), beside a previous month of the same
// size that the period leaves out.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>

#include "support/BenchCompany.h"
#include "support/BenchGstin.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace gstreturns;

namespace {

// Times the GSTR-3B tables, their print rows and the turnover details against a bare sum over the
// same month. main() builds the shared Company once: it opens and upgrades a database and, in one
// transaction, adds purchase types, customers and two months of sales and purchases. sale() and
// purchase() work out a document from its running number, write its tax lines through line() and
// then its header through voucher(). The benchmarks only ask for results for June, so the May rows
// act as ballast that the date filter has to pass over.
constexpr int Bills = 10000;
constexpr int Purchases = 2000;
constexpr int Customers = 500;
const Period Month{QDate(2024, 6, 1), QDate(2024, 6, 30)};

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        // The four IDs are the values purchase() computes as its type, and types 2 and 4 are
        // Central here just as purchase() treats them as inter-state. Both places have to agree.
        d.execute(QStringLiteral(
            "INSERT INTO PurchaseType (PurchaseTypeID, Region, TaxationType, "
            "TypeOfCentralTransaction) VALUES (1, 'Local', 'Registered', ''), (2, 'Central', "
            "'Registered', 'Import'), (3, 'Local', 'Unregistered Dealer', ''), (4, 'Central', "
            "'Registered', '')"));
        // The remainders overlap on purpose of variety: customer 10 is a composite dealer without
        // a GSTIN, customer 20 a composite dealer with one. sale() relies on the same remainders,
        // 4 for registered and 3 for state 07.
        for (int c = 1; c <= Customers; ++c) {
            d.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, OT21, OT23, "
                               "PartyType) VALUES (?, ?, ?, ?, ?)"),
                {c, QStringLiteral("Customer %1").arg(c),
                 c % 4 == 0
                     ? benchGstin(QStringLiteral("27ABCDE%1F1Z").arg(c, 4, 10, QLatin1Char('0')))
                     : QString(),
                 c % 3 == 0 ? QStringLiteral("07") : QStringLiteral("27"),
                 c % 10 == 0 ? QStringLiteral("Composite Dealer")
                             : QStringLiteral("Within State Consumer")});
        }
        // Runs on across both months, so no voucher ID repeats: May takes 1 to 12,000 and June
        // 12,001 to 24,000, with the sales first in each.
        qint64 id = 0;
        for (const QDate &start : {QDate(2024, 5, 1), Month.from}) {
            // The offset runs from 0 to 27, so documents fall on the 1st to the 28th and May's
            // never spill into June.
            for (int b = 1; b <= Bills; ++b)
                sale(d, ++id, b, start.addDays(b * 28 / (Bills + 1)));
            for (int p = 1; p <= Purchases; ++p)
                purchase(d, ++id, p, start.addDays(p * 28 / (Purchases + 1)));
        }
        tx.commit();
    }

    static void line(db::Database &d, qint64 id, const char *type, const QDate &date, int party,
                     double taxable, double rate, bool inter, const QString &credit,
                     const QVariant &purchaseType, const QString &taxation, const QString &gstin)
    {
        const double tax = std::round(taxable * rate) / 100;
        // Within the state the tax is split into CGST and SGST. The second share is the remainder
        // and not another rounding, so the sum stays exact to two decimals: 121 at 5 is 6.05,
        // split into 3.03 and 3.02. Across states the whole tax goes to IGST and both shares are
        // 0.
        const double half = std::round(tax * 50) / 100;
        d.execute(QStringLiteral(
                      "INSERT INTO VAT (VoucherID, TransactionType, Date, EntryDate, PartyID, "
                      "TaxableAmt, TaxationType, Region, InputTaxCredit, TaxSystem, "
                      "IGSTPercentage, IGSTAmount, CGSTPercentage, CGSTAmount, SGSTPercentage, "
                      "SGSTAmount, AdditionalTaxAmount, StateCode, GSTIN, PurchaseTypeID, "
                      "TaxCategory) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'GST', ?, ?, ?, ?, ?, ?, "
                      "0, ?, ?, ?, ?)"),
                  {id, QString::fromLatin1(type), date, date, party, taxable, taxation,
                   inter ? QStringLiteral("Central") : QStringLiteral("Local"), credit,
                   inter ? rate : 0.0, inter ? tax : 0.0, inter ? 0.0 : rate / 2,
                   inter ? 0.0 : half, inter ? 0.0 : rate / 2, inter ? 0.0 : tax - half,
                   inter ? QStringLiteral("07") : QStringLiteral("27"), gstin, purchaseType,
                   QStringLiteral("Services")});
    }

    static void voucher(db::Database &d, qint64 id, const char *type, const QDate &date, int party,
                        double total)
    {
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "EntryDate, PurchaseBillNo, TotalAmount, PartyID, TaxSystem) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'GST')"),
                  {id, QString::fromLatin1(type), QString::number(id), date, date,
                   QString::number(id), total, party});
    }

    // Writes three lines at 5, 12 and 18 percent. The header goes in last because its total is
    // known only after the loop.
    static void sale(db::Database &d, qint64 id, int b, const QDate &date)
    {
        const int customer = b % Customers + 1;
        const bool inter = customer % 3 == 0;
        // Registered buyers share one fixed GSTIN on their tax lines, while their accounts each
        // get a number of their own.
        const QString gstin = customer % 4 == 0 ? QStringLiteral("27ABCDE1234F1Z0") : QString();
        const double rates[] = {5, 12, 18};
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            const double taxable = 100 + (b * 7 + i * 13) % 900;
            // Every 97th bill has rate 0 on all three lines, 103 bills a month, yet its lines keep
            // the taxation type Taxable.
            const double rate = b % 97 == 0 ? 0 : rates[i];
            line(d, id, "Sale", date, customer, taxable, rate, inter,
                 gstin.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"), 0,
                 QStringLiteral("Taxable"), gstin);
            total += taxable * (1 + rate / 100);
        }
        voucher(d, id, "Sale", date, customer, total);
    }

    static void purchase(db::Database &d, qint64 id, int p, const QDate &date)
    {
        // Cycles through the four purchase types: p = 1 gives type 2, the import, and p = 4 gives
        // type 1.
        const int type = p % 4 + 1;
        const bool inter = type == 2 || type == 4;
        // Tax free purchases, 80 a month, are also multiples of 5, so their lines carry N for
        // input tax credit. As 25 and 4 share no factor, they rotate through all four purchase
        // types.
        const bool taxFree = p % 25 == 0;
        double total = 0;
        for (int i = 0; i < 2; ++i) {
            const double taxable = 1000 + (p * 11 + i * 17) % 5000;
            // The first line is at 5 percent and the second at 18. Purchase 1 has 1011 and 1028
            // taxable, with tax of 50.55 and 185.04, for a total of 2274.59.
            const double rate = taxFree ? 0 : (i ? 18 : 5);
            line(d, id, "Purchase", date, 0, taxable, rate, inter,
                 p % 5 == 0 ? QStringLiteral("N") : QStringLiteral("Y"), type,
                 taxFree ? QStringLiteral("Tax Free") : QStringLiteral("Taxable"),
                 QStringLiteral("29AAAAA0000A1ZY"));
            total += taxable * (1 + rate / 100);
        }
        voucher(d, id, "Purchase", date, 0, total);
    }
};

Company &company()
{
    // One company serves all benchmarks, so the 24,000 documents are inserted once per run of the
    // program.
    static Company c;
    return c;
}

// The four tables, as OK builds them.
void BM_Gstr3B(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(gstr3b(data::CompanyDb(), Month));
}
BENCHMARK(BM_Gstr3B)->Unit(benchmark::kMillisecond);

// Table 3.2 alone (its own pass, grouped by state).
void BM_Gstr3BInterState(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(gstr3bInterStateSupplies(data::CompanyDb(), Month));
}
BENCHMARK(BM_Gstr3BInterState)->Unit(benchmark::kMillisecond);

// The staging rows of the print from the tables.
void BM_Gstr3BStagingRows(benchmark::State &state)
{
    // The tables are computed once before the loop, so only the making of the staging rows is
    // timed.
    const Gstr3BReturn r = gstr3b(data::CompanyDb(), Month);
    for (auto _ : state)
        benchmark::DoNotOptimize(gstr3bStagingRows(data::CompanyDb(), r));
}
BENCHMARK(BM_Gstr3BStagingRows)->Unit(benchmark::kMillisecond);

// Baseline: one bare sum of the month's tax lines.
void BM_BareMonthSum(benchmark::State &state)
{
    // The upper bound is the day after Month.to and is excluded, so the whole of 30 June counts.
    // The sum covers June's 34,000 of the 68,000 tax lines and gives a floor to compare the tables
    // with.
    for (auto _ : state)
        benchmark::DoNotOptimize(data::CompanyDb().scalar(
            QStringLiteral("SELECT SUM(TaxableAmt) FROM VAT WHERE EntryDate >= ? AND "
                           "EntryDate < ?"),
            {Month.from, Month.to.addDays(1)}));
}
BENCHMARK(BM_BareMonthSum)->Unit(benchmark::kMillisecond);

void BM_TurnoverDetails(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(turnoverDetails(data::CompanyDb(), Month));
}
BENCHMARK(BM_TurnoverDetails)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Must come before runBenchmarks(), because the benchmarks go straight to data::CompanyDb()
    // and count on its being open and filled.
    company();
    const int result = runBenchmarks();
    // The result is held back until the databases are closed, then returned as the exit code.
    data::CloseAllDatabases();
    return result;
}
