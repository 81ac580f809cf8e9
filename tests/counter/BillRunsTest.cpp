// Each GST bill keeps the run of numbers it was numbered in. Bill numbers started again on 10
// December: November's bills 1 to 3 and a bill dated 3 December but made after the restart's
// first bills went on with the numbers before it, December's others started at 1. The restart
// date moved into November, back to April, later, or the option switched off, the documents
// issued of both months (as Ombrel's core lists them) stay as filed.
#include "../delivery/DeliveryFixture.h"

#include "gstreturns/Gstr1MoreSections.h"

using namespace delivery;

namespace {

class BillRuns : public test::DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES "
                            "('2024-04-01', '2025-03-31')"));
        setOption(QStringLiteral("ON8"), 1);
        restartOn(QDate(2024, 12, 10));
    }

    void restartOn(const QDate &from)
    {
        setOption(QStringLiteral("ON11"), from.isValid() ? 1 : 0);
        setOption(QStringLiteral("OD1"), from.isValid() ? QVariant(from) : QVariant());
    }

    // A shirt washed, booked on 1 November.
    void book(qint64 order)
    {
        addOrder(order, QString::number(order), 1, QDate(2024, 11, 1),
                 {{order * 10,
                   QStringLiteral("Shirt"),
                   1,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 100, 0, 9, 9}}}});
    }

    // The order billed on `date`: its GST bill number.
    QString billOn(qint64 order, const QDate &date)
    {
        DeliveryInput in = deliveryOf(order, {order * 10});
        in.details.date = date;
        const qint64 bill = DeliveryStore(db()).save(test::FullRights, in);
        return scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"),
                      {bill})
            .toString();
    }

    QStringList documents(int month)
    {
        const QDate from(month >= 4 ? 2024 : 2025, month, 1);
        QStringList rows;
        for (const gstreturns::GridRow &r :
             gstreturns::documentsIssued(db(), {from, from.addMonths(1).addDays(-1)}).rows)
            rows << r.cells.mid(1).join(QStringLiteral(" | "));
        return rows;
    }
};

} // namespace

TEST_F(BillRuns, MovingOrSwitchingTheRestartLeavesTheDocumentsIssuedAsFiled)
{
    for (qint64 order = 1; order <= 6; ++order)
        book(order);
    QStringList numbers;
    for (const auto &[order, date] : {std::pair{1, QDate(2024, 11, 5)},
                                      {2, QDate(2024, 11, 10)},
                                      {3, QDate(2024, 11, 20)},
                                      {4, QDate(2024, 12, 12)},
                                      {5, QDate(2024, 12, 14)},
                                      {6, QDate(2024, 12, 3)}})
        numbers << billOn(order, date);
    ASSERT_EQ(numbers, (QStringList{"1", "2", "3", "1", "2", "4"}));
    const QStringList november{"1 | 3 | 3 | 0"};
    const QStringList december{"1 | 2 | 2 | 0", "4 | 4 | 1 | 0"};
    EXPECT_EQ(documents(11), november);
    EXPECT_EQ(documents(12), december);

    const struct
    {
        const char *what;
        QDate from;
    } moves[] = {{"moved into November", QDate(2024, 11, 8)},
                 {"moved back to April", QDate(2024, 4, 1)},
                 {"moved on to January", QDate(2025, 1, 15)},
                 {"switched off", QDate()}};
    for (const auto &move : moves) {
        SCOPED_TRACE(move.what);
        restartOn(move.from);
        EXPECT_EQ(documents(11), november);
        EXPECT_EQ(documents(12), december);
    }
}
