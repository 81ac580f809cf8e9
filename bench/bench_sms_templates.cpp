// A personalised message for 10,000 customers of the address book: the template filled for
// each of them (name, city, ledger balance, the shop's name and the date), next to a bare
// pass over those customers' rows, the least any filling reads.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "messaging/SmsFillers.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>

#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Customers = 10000;

// 10,000 customers, each with three orders and a receipt against them.
struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        d.execute(QStringLiteral("UPDATE Company SET CompanyName = 'Lotus Dry Cleaners'"));
        qint64 voucher = 0;
        for (int c = 1; c <= Customers; ++c) {
            d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC, "
                                     "Mobile1, City) VALUES (?, ?, ?, ?, ?, ?)"),
                      {c, QStringLiteral("Customer %1").arg(c), c % 7 * 10.0,
                       c % 2 ? QStringLiteral("D") : QStringLiteral("C"),
                       QStringLiteral("98%1").arg(c, 8, 10, QLatin1Char('0')),
                       QStringLiteral("Pune")});
            for (int o = 0; o < 3; ++o)
                d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, "
                                         "AccountID, TotalAmount) VALUES (?, 'Order Form', ?, ?)"),
                          {++voucher, c, 150.0 + o * 25.5});
            d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, "
                                     "DC) VALUES (?, 'Receipt', ?, 200, 'C')"),
                      {++voucher, c});
        }
        tx.commit();
        for (int c = 1; c <= Customers; ++c)
            ids.append(c);
    }
    QVector<qint64> ids;
};

Company &company()
{
    static Company c;
    return c;
}

const QString Template = QStringLiteral(
    "Dear {Customer Name} of {City}, your balance with {Name of Company} is {Current Ledger "
    "Balance} on {Current Date}. Thank you!");

// The floor: one bare pass over the customers' rows for the columns the template names.
void BM_ScanCustomerRows(benchmark::State &state)
{
    company();
    for (auto _ : state) {
        qint64 length = 0;
        data::CompanyDb().forEachRow(
            QStringLiteral("SELECT AccountID, AccountName, City FROM Account"), {},
            [&](const db::RowView &row) {
                length += row.value(1).bytes.size() + row.value(2).bytes.size();
            });
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ScanCustomerRows)->Unit(benchmark::kMillisecond);

// The whole filling the personalised send does before it queues the messages.
void BM_ExpandTemplateForEveryCustomer(benchmark::State &state)
{
    Company &c = company();
    for (auto _ : state) {
        const messaging::CustomerTexts texts(Template, c.ids);
        qint64 length = 0;
        for (const qint64 id : c.ids)
            length += texts.textFor(id).size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ExpandTemplateForEveryCustomer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
