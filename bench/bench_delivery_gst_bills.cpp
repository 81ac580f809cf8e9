// Delivery in a company where most deliveries drew a GST bill number and wrote tax lines:
// 100,000 orders of two garment lines with a job each over a year, 500 customers (one in
// four registered), nine in ten orders delivered on a GST sale bill of their own with its
// receipt posting and two tax lines. Timed: the delivery window's whole Done on an open order
// of 10 lines, beside the store's save of the same bill and a bare transaction committed to
// disk alike (see timeDeliveryDone).
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "platform/db/Transaction.h"

#include "support/BenchCompany.h"
#include "support/BenchGstin.h"
#include "support/DeliveryDone.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Customers = 500;
constexpr int Orders = 100000;
const QDate FirstDay(2024, 4, 1);
constexpr qint64 BigOrder = Orders + 1; // the open order of 10 lines that Done delivers

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        fill();
    }

    // The GST sale bill of a delivered order, as the delivery writes it: the voucher, the
    // receipt posting and a tax line per job.
    void bill(qint64 id, int number, qint64 order, const QDate &date, qint64 customer)
    {
        db::Database &d = data::CompanyDb();
        const QString name = benchCustomerName(customer);
        const QString gstin =
            registered(customer)
                ? benchGstin(QStringLiteral("27ABCDE%1F1Z").arg(customer, 4, 10, QLatin1Char('0')))
                : QString();
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                 "PurchaseBillNo, Date, EntryDate, LongNarration, AccountID, "
                                 "AccountName, PartyID, PartyName, TotalAmount, ON2, TaxSystem, "
                                 "ItemsAmount, SGSTAmount, CGSTAmount, IGSTAmount) VALUES (?, "
                                 "'Sale', ?, ?, ?, ?, 'Delivery', ?, ?, ?, ?, 236, ?, 'GST', 200, "
                                 "18, 18, 0)"),
                  {id, QString::number(order), QString::number(number), date, date, customer, name,
                   customer, name, order});
        d.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, ON1, "
                                 "DC, AccountName, Amount, ShortNarration, ON2) VALUES (?, ?, "
                                 "'Receipt', ?, ?, 'C', ?, 236, 'Delivery', ?)"),
                  {id, date, customer, order, name, order});
        for (int l = 0; l < 2; ++l)
            d.execute(QStringLiteral("INSERT INTO VAT (Date, EntryDate, VoucherID, "
                                     "TransactionType, PartyID, PartyName, AccountID, "
                                     "AccountName, TaxableAmt, SGSTPercentage, SGSTAmount, "
                                     "CGSTPercentage, CGSTAmount, IGSTPercentage, IGSTAmount, "
                                     "TaxationType, Region, InputTaxCredit, TaxSystem, HSNCode, "
                                     "ZeroTaxType, TaxCategory, StateCode, GSTIN, TotalAmount, "
                                     "PurchaseBillNo, VchNo) VALUES (?, ?, ?, 'Sale', ?, ?, ?, ?, "
                                     "100, 9, 9, 9, 9, 0, 0, 'Taxable', 'Local', ?, 'GST', "
                                     "'9997', '', 'Services', '27', ?, 236, ?, ?)"),
                      {date, date, id, customer, name, customer, name,
                       gstin.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"), gstin,
                       QString::number(number), number});
    }

    static bool registered(qint64 customer) { return customer % 4 == 0; }

    void fill()
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        for (int c = 1; c <= Customers; ++c)
            d.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile1, OT21, "
                               "OT23) VALUES (?, ?, ?, ?, '27')"),
                {c, benchCustomerName(c), QStringLiteral("98%1").arg(c, 8, 10, QLatin1Char('0')),
                 registered(c)
                     ? benchGstin(QStringLiteral("27ABCDE%1F1Z").arg(c, 4, 10, QLatin1Char('0')))
                     : QString()});
        qint64 transaction = 0;
        qint64 billId = BigOrder;
        int billNo = 0;
        for (int i = 1; i <= Orders; ++i) {
            const qint64 customer = i % Customers + 1;
            const QDate date = FirstDay.addDays((i - 1) * 365 / Orders);
            insertOrder(i, date, customer);
            // Nine in ten orders delivered, each on its own GST bill.
            const bool delivered = i % 10 != 0;
            insertOrderLine(i, ++transaction, date, customer, delivered ? 2 : 0);
            insertOrderLine(i, ++transaction, date, customer, delivered ? 2 : 0);
            if (delivered)
                bill(++billId, ++billNo, i, date, customer);
        }
        insertOrderToDeliver(BigOrder, transaction, FirstDay.addYears(1).addDays(-1));
        tx.commit();
    }
};

Company &company()
{
    static Company c;
    return c;
}

// The whole Done of an order of 10 lines on the year's last day, the next GST bill number
// drawn after 90,000 others.
void BM_DeliveryWindowDoneOf10LinesAmongGstBills(benchmark::State &state)
{
    company();
    timeDeliveryDone(state, BigOrder, FirstDay.addYears(1).addDays(-1));
}
BENCHMARK(BM_DeliveryWindowDoneOf10LinesAmongGstBills)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
