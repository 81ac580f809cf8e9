// A delivery bill goes out to its party as the customer stood that day: renamed afterwards,
// given another GST number or moved to another state, the customer's old bills still print and
// file the name, GST number and state they were made out with, in the bill's reprint and in
// Ombrel's registers and returns; the address and mobile number printed are the account's.
#include "../delivery/DeliveryFixture.h"

#include "data/Databases.h"
#include "delivery/DeliveryBillTable.h"
#include "gstreturns/Registers.h"
#include "gstreturns/Sections.h"
#include "support/StagedRows.h"

using namespace delivery;

namespace {

const gstreturns::Period BilledPartyJune{QDate(2024, 6, 1), QDate(2024, 6, 30)};

class BilledParty : public test::DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        setOption(QStringLiteral("ON8"), 1);
        exec(QStringLiteral("UPDATE Company SET State = 'Karnataka', StateCode = '29'"));
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC, Address, "
                            "Mobile1, OT21, OT23, PartyType) VALUES (4, 'ZED STORES', 0, 'D', "
                            "'1 Old Street', '9000000004', '', '29', 'Consumer')"));
    }

    // A shirt washed for 100 at 9 % + 9 %, delivered on 10 June: the bill's key.
    qint64 billTo(qint64 account, qint64 order)
    {
        addOrder(order, QString::number(order), account, QDate(2024, 6, 1),
                 {{order * 10,
                   QStringLiteral("Shirt"),
                   1,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 100, 0, 9, 9}}}});
        return DeliveryStore(db()).save(test::FullRights, deliveryOf(order, {order * 10}));
    }

    // The reprint's first row: the columns named, in their order.
    QStringList reprinted(qint64 bill, const QStringList &columns)
    {
        FillDeliveryBillTable(bill);
        const db::Recordset rs =
            test::staged(data::CompanyListDb())
                .query(QStringLiteral("SELECT * FROM Printing2 ORDER BY rowid LIMIT 1"));
        QStringList cells;
        for (const QString &c : columns)
            cells << rs.text(c);
        return cells;
    }

    // The row of the grid whose cell `at` is `key`.
    static QStringList rowOf(const gstreturns::SectionGrid &grid, int at, const QString &key)
    {
        for (const gstreturns::GridRow &row : grid.rows)
            if (row.cells.value(at) == key)
                return row.cells;
        return {};
    }
};

TEST_F(BilledParty, AnOldBillKeepsItsPartyAfterTheCustomerChanged)
{
    const qint64 zed = billTo(4, 20);
    const qint64 ravi = billTo(2, 30);
    const QString zedNo =
        scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {zed})
            .toString();
    const QString raviNo =
        scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {ravi})
            .toString();

    // ZED STORES is renamed, registered in Maharashtra and moves; Ravi's GST number is taken
    // off and he moves to Maharashtra too.
    exec(QStringLiteral("UPDATE Account SET AccountName = 'ZED RENAMED', OT21 = "
                        "'27ABCDE1234F1Z0', OT23 = '27', PartyType = 'Registered', Address = "
                        "'2 New Street', Mobile1 = '9000000044' WHERE AccountID = 4"));
    exec(QStringLiteral("UPDATE Account SET AccountName = 'Ravi Traders', OT21 = '', OT23 = "
                        "'27' WHERE AccountID = 2"));

    // The party (T1, T21), GST number (T23) and state (T25) as billed, the address and mobile
    // number (T2, T7) as they are now.
    const QStringList columns{"T1", "T21", "T23", "T25", "T2", "T7"};
    EXPECT_EQ(reprinted(zed, columns),
              (QStringList{"ZED STORES", "ZED STORES", "", "29", "2 New Street", "9000000044"}));
    EXPECT_EQ(reprinted(ravi, columns).mid(0, 4),
              (QStringList{"Ravi & Sons 100%", "Ravi & Sons 100%", "29ABCDE1234F1ZW", "29"}));

    // The bill-wise register: bill no, date, party, GST no.
    const gstreturns::SectionGrid bills =
        gstreturns::billWiseRegister(db(), BilledPartyJune, gstreturns::ClassBoxes{});
    EXPECT_EQ(rowOf(bills, 0, zedNo).mid(2, 2), (QStringList{"ZED STORES", ""}));
    EXPECT_EQ(rowOf(bills, 0, raviNo).mid(2, 2),
              (QStringList{"Ravi & Sons 100%", "29ABCDE1234F1ZW"}));
    // The self-audit list: bill no, date, party, state, GST no.
    const gstreturns::SectionGrid audit = gstreturns::selfAuditList(
        db(), BilledPartyJune, gstreturns::ClassBoxes{gstreturns::ReturnSide::Sale, {}});
    EXPECT_EQ(rowOf(audit, 0, zedNo).mid(2, 3), (QStringList{"ZED STORES", "29", ""}));
    EXPECT_EQ(rowOf(audit, 0, raviNo).mid(2, 3),
              (QStringList{"Ravi & Sons 100%", "29", "29ABCDE1234F1ZW"}));
    // The b2b sheet files Ravi's bill under the GST number it was made out to.
    const gstreturns::SectionResult b2b = gstreturns::b2bInvoices(db(), BilledPartyJune);
    ASSERT_EQ(b2b.grid.rows.size(), 1);
    EXPECT_TRUE(b2b.grid.rows.first().cells.contains(QStringLiteral("29ABCDE1234F1ZW")))
        << b2b.grid.rows.first().cells.join(QLatin1Char('|')).toStdString();
}

} // namespace
