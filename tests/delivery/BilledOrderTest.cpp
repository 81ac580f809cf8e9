// An order of the form without GST, its service tax at the options' rate, with a first bill:
// whatever is changed afterwards, in the options or the order, the order's reprint shows the
// order as stored and its next bill takes what the first left, never a share below 0.
#include "DeliveryFixture.h"

#include "data/Databases.h"
#include "delivery/DeliveryBillTable.h"
#include "orders/OrderDocuments.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"

#include <functional>

using data::Money;
using namespace delivery;
using orders::OrderRecord;

namespace {

class BilledOrder : public test::DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        setOption(QStringLiteral("ON8"), 1);
        // The items and jobs the order names.
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName) VALUES (11, 'Shirt'), "
                            "(12, 'Saree')"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName) VALUES (1, 'Wash'), "
                            "(2, 'Dry clean'), (3, 'Press')"));
    }

    // Order RP1 of 1 June: a shirt washed for 100 and a saree dry cleaned for 40, 14.00 off
    // the bill, and 10 % of service tax on the 126.00 left: 12.60, 138.60 in all. The shirt
    // goes home on bill 1 of 10 June, which takes 10.00 of the discount and 9.00 of the tax.
    void bookAndBillTheShirt()
    {
        for (const char *table : {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "VAT",
                                  "BillPieces", "BillShares"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        setOption(QStringLiteral("ON2"), 10);
        OrderRecord o;
        o.transactionType = OrderFormType;
        o.date = QDate(2024, 6, 1);
        o.vchNo = QStringLiteral("RP1");
        o.accountId = 1;
        o.accountName = QStringLiteral("Asha Rao");
        o.deliveryDate = QDate(2024, 6, 5);
        o.deliveryModeName = QStringLiteral("N.A.");
        const auto line = [](qint64 id, const char *item, qint64 jobId, const char *job, int rate) {
            orders::GarmentLine g;
            g.transactionId = id;
            g.qty = Money(1);
            g.itemId = id;
            g.itemName = QLatin1String(item);
            g.basicAmount = g.subtotal = Money(rate);
            orders::JobLine j;
            j.jobId = jobId;
            j.jobName = QLatin1String(job);
            j.qty = Money(1);
            j.rate = j.value = j.taxable = j.netAmount = Money(rate);
            g.jobs = {j};
            return g;
        };
        o.lines = {line(ShirtLine, "Shirt", 1, "Wash", 100),
                   line(SareeLine, "Saree", 2, "Dry clean", 40)};
        o.typedDiscount = Money(14);
        order = orders::saveOrder(db(), test::FullRights, orders::withoutGstPolicy(), o).voucherId;
        // The lines' ids as stored: an id once given is not given again.
        const auto stored = [this](qint64 item) {
            return scalar(QStringLiteral("SELECT TransactionID FROM \"Transaction\" WHERE "
                                         "VoucherID = ? AND ItemID = ?"),
                          {order, item})
                .toLongLong();
        };
        shirtLine = stored(ShirtLine);
        sareeLine = stored(SareeLine);
        bill1 = DeliveryStore(db()).save(test::FullRights, deliveryOf(order, {shirtLine}));
    }

    OrderRecord stored() { return orders::loadOrder(db(), policy(), order)->record; }
    static const orders::OrderFormPolicy &policy() { return orders::withoutGstPolicy(); }

    // The order's figures as stored: total, discount, tax and net amount.
    QString storedFigures()
    {
        return scalar(QStringLiteral("SELECT printf('%.2f %.2f %.2f %.2f', Total1, Discount, ON2, "
                                     "NetAmount) FROM Voucher WHERE VoucherID = ?"),
                      {order})
            .toString();
    }
    // The same figures as the order's bill prints them.
    QString reprintedFigures()
    {
        const QList<printing::StagingRow> rows = orders::orderBillRows(stored(), policy());
        if (rows.isEmpty())
            return QString();
        QHash<QString, QVariant> row;
        for (const auto &[column, value] : rows.first().values())
            row.insert(column, value);
        return QStringLiteral("%1 %2 %3 %4")
            .arg(row.value(QStringLiteral("T25")).toString(),
                 row.value(QStringLiteral("T27")).toString(),
                 Money::fromVariant(row.value(QStringLiteral("N6"))).toFixed(),
                 row.value(QStringLiteral("T28")).toString());
    }
    // Bill 1 as printed: its line discount, bill discount, tax and amount.
    QString billPrinted(qint64 bill)
    {
        FillDeliveryBillTable(bill);
        return data::CompanyListDb()
            .scalar(QStringLiteral("SELECT C11 || ' ' || C12 || ' ' || C13 || ' ' || C14 FROM "
                                   "Printing2 ORDER BY rowid LIMIT 1"))
            .toString();
    }
    // What a bill took of the order's discount and tax.
    QString shares(qint64 bill)
    {
        return scalar(QStringLiteral("SELECT printf('%.2f %.2f', BillDiscount, TaxAmount) FROM "
                                     "BillShares WHERE VoucherID = ?"),
                      {bill})
            .toString();
    }

    static constexpr qint64 ShirtLine = 11;
    static constexpr qint64 SareeLine = 12;
    qint64 order = 0;
    qint64 shirtLine = 0, sareeLine = 0;
    qint64 bill1 = 0;
};

TEST_F(BilledOrder, ItsReprintAndNextBillFollowWhatWasStored)
{
    const QString tookMore = QStringLiteral(
        "Order RP1 has bill 1, which took more of its tax than the order now leaves. Undo the "
        "delivery first.");
    const auto sareeAt = [](int rate) {
        return [rate](OrderRecord &o) {
            orders::GarmentLine &saree = o.lines[1];
            saree.basicAmount = saree.subtotal = Money(rate);
            saree.jobs[0].rate = saree.jobs[0].value = saree.jobs[0].taxable =
                saree.jobs[0].netAmount = Money(rate);
        };
    };
    const struct
    {
        const char *what;
        double optionsRate;                        // at the change
        std::function<void(OrderRecord &)> change; // null: saved as it stands
        QString refused;                           // empty: saved
        const char *figures;                       // stored after it: total, discount, tax, net
        const char *nextShares;                    // of the saree's bill: discount and tax
    } cases[] = {
        {"the options' rate at 5 %", 5, nullptr, {}, "140.00 14.00 12.60 138.60", "4.00 3.60"},
        {"the saree dearer, the options at 5 %",
         5,
         sareeAt(60),
         {},
         "160.00 14.00 14.60 160.60",
         "4.00 5.60"},
        {"the options' rate taken away",
         0,
         sareeAt(60),
         {},
         "160.00 14.00 14.60 160.60",
         "4.00 5.60"},
        // 9.60 of tax, of which the shirt's bill took 9.00; then 8.60
        {"the saree cheaper", 10, sareeAt(10), {}, "110.00 14.00 9.60 105.60", "4.00 0.60"},
        {"the saree removed", 10, [](OrderRecord &o) { o.lines.removeLast(); }, tookMore,
         "140.00 14.00 12.60 138.60", "4.00 3.60"},
        {"dated after the bill", 10,
         [](OrderRecord &o) {
             o.date = QDate(2024, 6, 11);
             o.deliveryDate = QDate(2024, 6, 20);
         },
         QStringLiteral("The order can not be dated after its bill 1 (10-06-2024)."),
         "140.00 14.00 12.60 138.60", "4.00 3.60"},
        {"dated on the bill's day",
         10,
         [](OrderRecord &o) {
             o.date = QDate(2024, 6, 10);
             o.deliveryDate = QDate(2024, 6, 20);
         },
         {},
         "140.00 14.00 12.60 138.60",
         "4.00 3.60"},
        {"a job added to the shirt", 10,
         [](OrderRecord &o) {
             orders::JobLine press = o.lines[0].jobs[0];
             press.jobId = 3;
             press.jobName = QStringLiteral("Press");
             o.lines[0].jobs << press;
         },
         QStringLiteral(
             "Shirt has pieces delivered on bill 1: undo those deliveries to change the line."),
         "140.00 14.00 12.60 138.60", "4.00 3.60"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bookAndBillTheShirt();
        ASSERT_EQ(storedFigures(), QStringLiteral("140.00 14.00 12.60 138.60"));
        ASSERT_EQ(shares(bill1), QStringLiteral("10.00 9.00"));
        const QString firstBill = billPrinted(bill1);

        setOption(QStringLiteral("ON2"), c.optionsRate);
        // Reprinted before it is saved again, as it was stored.
        EXPECT_EQ(reprintedFigures(), QStringLiteral("140.00 14.00 12.60 138.60"));
        OrderRecord o = stored();
        if (c.change)
            c.change(o);
        try {
            orders::saveOrder(db(), test::FullRights, policy(), o);
            EXPECT_TRUE(c.refused.isEmpty()) << "saved";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, c.refused);
        }
        EXPECT_EQ(storedFigures(), QLatin1String(c.figures));
        EXPECT_EQ(reprintedFigures(), QLatin1String(c.figures));
        EXPECT_EQ(billPrinted(bill1), firstBill);

        // The saree's bill takes the rest, and the two add up to the order.
        const qint64 bill2 =
            DeliveryStore(db()).save(test::FullRights, deliveryOf(order, {sareeLine}));
        EXPECT_EQ(shares(bill2), QLatin1String(c.nextShares));
        EXPECT_EQ(scalar(QStringLiteral("SELECT printf('%.2f %.2f', sum(BillDiscount), "
                                        "sum(TaxAmount)) FROM BillShares WHERE OrderID = ?"),
                         {order})
                      .toString(),
                  scalar(QStringLiteral("SELECT printf('%.2f %.2f', Discount, ON2) FROM Voucher "
                                        "WHERE VoucherID = ?"),
                         {order})
                      .toString());
    }
}

} // namespace
