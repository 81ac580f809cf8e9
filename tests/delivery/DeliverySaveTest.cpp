/*
 * Drives DeliveryStore against a test database: orders are seeded through the fixture, a
 * DeliveryInput is built and saved, and the rows that result are read back with plain SQL. The
 * cases cover whole and part deliveries, saving a bill again, undoing, loading, balances, two
 * counters saving at once, and the refusals that must leave the tables as they were. Orders 10 and
 * 20 are in place before each database test, so the expected sums follow from their figures. An
 * input should be built after any earlier save it depends on, because it lists the pieces still
 * left at that moment. The rounding test at DeliveryMoney needs no database.
 */
#include "DeliveryFixture.h"

#include "data/Balances.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/GstBillNumber.h"
#include "delivery/PendingOrders.h"
#include "platform/core/Refusal.h"

#include <QSet>

#include <array>
#include <thread>

using data::Money;
using namespace delivery;
using test::DeliveryFixture;

namespace {

// Fixture with two booked orders and short helpers for reading back what a save wrote. GoogleTest
// builds a new object and runs SetUp for each test, so a test may rely on the figures below but
// not on rows another test added. Changing a price, discount or rate in SetUp shifts the expected
// amounts throughout these tests.
class Delivery : public DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        setOption(QStringLiteral("ON8"), 1); // GST enabled
        // Order 10, "42", Asha, 100 received at booking. By hand:
        //   Shirt x2:  Wash  2 x 50 = 100, discount 10, taxable  90, SGST 9% 8.10, CGST 8.10
        //              Press 2 x 20 =  40, discount  4, taxable  36, SGST 2.5% 0.90, CGST 0.90
        //   Saree x1:  Dry clean 150, taxable 150, SGST 9% 13.50, CGST 13.50
        //   net 90 + 16.20 + 36 + 1.80 + 150 + 27 = 321.00, balance 221.00
        addOrder(10, QStringLiteral("42"), 1, QDate(2024, 6, 1),
                 {{101,
                   QStringLiteral("Shirt"),
                   2,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 2, 50, 10, 9, 9},
                    {QStringLiteral("Press"), QStringLiteral("9997"), 2, 20, 4, 2.5, 2.5}}},
                  {102,
                   QStringLiteral("Saree"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9}}}},
                 100);
        // Order 20, "43", Ravi (with a GSTIN). Blanket x3: one job of 100, SGST and CGST
        // 2.5% = 2.50 each. Curtain x1: a job of 60 without tax or HSN code.
        addOrder(20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
                 {{201,
                   QStringLiteral("Blanket"),
                   3,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 100, 0, 2.5, 2.5}}},
                  {202,
                   QStringLiteral("Curtain"),
                   1,
                   {{QStringLiteral("Wash"), QString(), 1, 60, 0, 0, 0}}}});
    }

    // Builds a delivery of one line with the piece count as typed text. It starts from an input
    // without lines and puts the single line in, so a test can hand over fewer pieces than are
    // left: part(20, 201, "1") delivers one blanket of three.
    DeliveryInput part(qint64 orderId, qint64 line, const QString &pieces)
    {
        DeliveryInput in = deliveryOf(orderId, {});
        in.lines = {{line, pieces}};
        return in;
    }
    // Asks a fresh store for the tax rows of a delivery that has not been saved. The result
    // depends on the pieces already delivered, so for a later part it has to be called after the
    // earlier part is saved.
    QVector<TaxRow> taxOf(const DeliveryInput &in)
    {
        return DeliveryStore(db()).taxRowsFor(in.orderId, in.lines);
    }
    // Reads one column of an order line as a number. The column name is pasted into the SQL
    // because a bound parameter can stand for a value only, so pass fixed names. A NULL comes back
    // as 0, which is why the tests of DeliveredOn ask for isNull instead.
    double lineColumn(qint64 transactionId, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM [Transaction] WHERE TransactionID = ?")
                          .arg(QLatin1String(column)),
                      {transactionId})
            .toDouble();
    }
    int count(const QString &sql, const db::Params &p = {}) { return scalar(sql, p).toInt(); }
};

// Builds the tax row a test expects. The rate is the total of both taxes and is split evenly, so
// 18 gives 9 and 9, and 5 gives 2.5 and 2.5; it can't describe a line whose SGST and CGST rates
// differ. Members not set here keep the defaults of TaxRow.
TaxRow taxRow(const char *hsn, double rate, double amount, double sgst, double cgst)
{
    TaxRow r;
    r.hsn = QString::fromUtf8(hsn);
    r.taxPercent = Money::fromDouble(rate);
    r.amount = Money::fromDouble(amount);
    r.sgst = Money::fromDouble(sgst);
    r.cgst = Money::fromDouble(cgst);
    r.sgstRate = Money::fromDouble(rate / 2);
    r.cgstRate = Money::fromDouble(rate / 2);
    return r;
}

} // namespace

// Delivers all of order 10 with 200 received and 21 discount, which is exactly the 221 still owed,
// and then checks in turn the tax rows, the voucher, the postings, the VAT lines and the order
// lines.
TEST_F(Delivery, WholeOrderWritesTheBillItsPostingsTaxLinesAndLines)
{
    // The 18% row joins two jobs of different items: Wash 90 and Dry clean 150 make 240, with tax
    // 8.10 + 13.50 = 21.60 on each side. Press is the only job at 5%, so its 36 stands alone.
    DeliveryInput in = deliveryOf(10, {101, 102}, QStringLiteral("200"), QStringLiteral("21"));
    // Per HSN code and rate set: 5% 36.00 / 0.90 / 0.90 and 18% 240.00 / 21.60 / 21.60.
    ASSERT_EQ(taxOf(in), (QVector<TaxRow>{taxRow("9997", 5, 36, 0.9, 0.9),
                                          taxRow("9997", 18, 240, 21.6, 21.6)}));

    const qint64 bill = DeliveryStore(db()).save(test::FullRights, in);
    EXPECT_EQ(bill, 21); // the largest VoucherID plus 1

    const db::Recordset v =
        db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {bill});
    ASSERT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v.text("TransactionType"), "Sale");
    EXPECT_EQ(v.text("VchNo"), "42");
    // The GST bill number runs apart from the voucher id: voucher 21 is bill number 1. VchNo above
    // repeats the number of the order instead.
    EXPECT_EQ(v.text("PurchaseBillNo"), "1");
    EXPECT_EQ(v.date("Date"), QDate(2024, 6, 10));
    EXPECT_EQ(v.date("EntryDate"), QDate(2024, 6, 10));
    EXPECT_EQ(v.text("LongNarration"), "Delivery");
    EXPECT_EQ(v.text("OT2"), "Asha");
    EXPECT_EQ(v.id("AccountID"), 1);
    EXPECT_EQ(v.id("PartyID"), 1);
    EXPECT_EQ(v.text("PartyName"), "Asha Rao");
    // On the voucher the total is the money received, not the worth of the goods; the 321 of the
    // bill is found on its VAT rows further down.
    EXPECT_EQ(v.number("TotalAmount"), 200);
    EXPECT_EQ(v.number("BillSundryAmount"), 21);
    EXPECT_EQ(v.number("ON2"), 10);
    EXPECT_EQ(v.text("TaxSystem"), "GST");
    // The sums of both tax rows: 36 + 240 = 276 taxable, and 0.90 + 21.60 = 22.50 for each tax.
    // Together 276 + 45 gives the 321 of the order.
    EXPECT_DOUBLE_EQ(v.number("ItemsAmount"), 276);
    EXPECT_DOUBLE_EQ(v.number("SGSTAmount"), 22.5);
    EXPECT_DOUBLE_EQ(v.number("CGSTAmount"), 22.5);
    EXPECT_EQ(v.number("IGSTAmount"), 0);

    const db::Recordset t = db().query(
        QStringLiteral("SELECT * FROM Tran WHERE VoucherID = ? ORDER BY Amount DESC"), {bill});
    // Money and discount are posted apart, one row each. Sorting by amount downwards puts the 200
    // received at row 0 and the 21 discount at row 1, which the checks by index below rely on.
    ASSERT_EQ(t.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.at(i, "TranType").toString(), "Receipt");
        // A posting names its order twice: ON1 carries the order number, ON2 the order's voucher
        // id. Other tests find the postings of an order through ON2.
        EXPECT_EQ(t.at(i, "ON1").toDouble(), 42);
        EXPECT_EQ(t.at(i, "ON2").toDouble(), 10);
        EXPECT_EQ(t.at(i, "DC").toString(), "C");
    }
    EXPECT_EQ(t.at(0, "Amount").toDouble(), 200);
    EXPECT_EQ(t.at(0, "ShortNarration").toString(), "Delivery");
    EXPECT_EQ(t.at(1, "Amount").toDouble(), 21);
    EXPECT_EQ(t.at(1, "ShortNarration").toString(), "Discount on Delivery");

    const db::Recordset vat =
        db().query(QStringLiteral("SELECT * FROM VAT WHERE VoucherID = ? ORDER BY rowid"), {bill});
    // Ordering by rowid returns the rows as they were inserted, the same order taxRowsFor gave: 5%
    // first, 18% second. The checks on row 1 below therefore read the 240 group.
    ASSERT_EQ(vat.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        vat.row(i);
        EXPECT_DOUBLE_EQ(vat.at(i, "TotalAmount").toDouble(), 321); // the bill's total
        EXPECT_EQ(vat.at(i, "Region").toString(), "Local");
        EXPECT_EQ(vat.at(i, "InputTaxCredit").toString(), "N");
        EXPECT_EQ(vat.at(i, "ZeroTaxType").toString(), "");
        EXPECT_EQ(vat.at(i, "TaxCategory").toString(), "Services");
        EXPECT_EQ(vat.at(i, "HSNCode").toString(), "9997");
        EXPECT_EQ(vat.at(i, "PurchaseBillNo").toString(), "1");
        EXPECT_EQ(vat.at(i, "VchNo").toDouble(), 1);
        EXPECT_EQ(vat.at(i, "StateCode").toString(), "29");
    }
    EXPECT_DOUBLE_EQ(vat.at(1, "TaxableAmt").toDouble(), 240);
    EXPECT_DOUBLE_EQ(vat.at(1, "SGSTPercentage").toDouble(), 9);

    // ON15 counts the pieces delivered so far and ON2 holds the bill that delivered them. Both
    // shirts and the one saree are gone, so neither line can be offered again.
    EXPECT_EQ(lineColumn(101, "ON15"), 2);
    EXPECT_EQ(lineColumn(102, "ON15"), 1);
    EXPECT_EQ(lineColumn(101, "ON2"), bill);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT DeliveredOn FROM [Transaction] WHERE TransactionID = 102"))
            .toString(),
        "2024-06-10");
    EXPECT_EQ(scalar(QStringLiteral("SELECT OT5 FROM [Transaction] WHERE TransactionID = 102"))
                  .toString(),
              "200");

    // Nothing left to hand over; the money taken settles the order.
    EXPECT_TRUE(DeliveryStore(db()).deliverableLines(10).isEmpty());
    EXPECT_FALSE(pendingOrderIds(db(), false, QStringLiteral("Order No."), {}).contains(10));
    // 321 less 100 at booking, 200 received now and 21 discount leaves 0.
    EXPECT_EQ(data::CustomerBalances(db()).billBalance(10), data::Money());
    EXPECT_EQ(nextGstBillNo(db(), QDate(2024, 6, 11)), 2);
}

// Delivers order 20 in two parts and checks that the shares of tax, once rounded, still add up to
// the whole job. It also follows the order through the list of pending orders, which it leaves
// only when the last piece is handed over.
TEST_F(Delivery, PartsShareTheTaxOfALineByPiecesSoNothingIsTaxedTwice)
{
    // 1 of 3 blankets: 100 / 3 = 33.33, 2.50 / 3 = 0.83. The other 2 take the rest.
    DeliveryInput first = part(20, 201, QStringLiteral("1"));
    ASSERT_EQ(taxOf(first), QVector<TaxRow>{taxRow("9997", 5, 33.33, 0.83, 0.83)});
    const qint64 bill1 = DeliveryStore(db()).save(test::FullRights, first);
    EXPECT_EQ(lineColumn(201, "ON15"), 1);
    EXPECT_TRUE(pendingOrderIds(db(), false, QStringLiteral("Order No."), {}).contains(20));

    // Built after the first save on purpose: the line then offers 3 - 1 = 2 blankets. Built
    // earlier, it would still ask for all three.
    DeliveryInput second = deliveryOf(20, {201, 202});
    ASSERT_EQ(second.lines.size(), 2);
    EXPECT_EQ(second.lines.first().toBe, QStringLiteral("2"));
    // The curtain has neither HSN code nor tax, so it forms a group of its own, and that group
    // comes ahead of the 9997 one.
    TaxRow untaxed = taxRow("", 0, 60, 0, 0);
    ASSERT_EQ(taxOf(second), (QVector<TaxRow>{untaxed, taxRow("9997", 5, 66.67, 1.67, 1.67)}));
    const qint64 bill2 = DeliveryStore(db()).save(test::FullRights, second);
    EXPECT_EQ(bill2, bill1 + 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {bill2})
            .toString(),
        "2");
    EXPECT_EQ(lineColumn(201, "ON15"), 3);
    EXPECT_EQ(lineColumn(201, "ON2"), bill2); // a line lists under the bill that last delivered it

    // Over both bills the tax lines add up to the order's jobs exactly.
    const db::Recordset sums =
        db().query(QStringLiteral("SELECT SUM(TaxableAmt), SUM(SGSTAmount), SUM(CGSTAmount) FROM "
                                  "VAT WHERE HSNCode = '9997'"));
    // 33.33 + 66.67 = 100 and 0.83 + 1.67 = 2.50. The filter on the HSN code keeps the curtain's
    // 60 out of the sums.
    EXPECT_DOUBLE_EQ(sums.value(0).toDouble(), 100);
    EXPECT_DOUBLE_EQ(sums.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(sums.value(2).toDouble(), 2.5);
    // A customer with a GSTIN can take the credit; a line without tax is zero rated.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InputTaxCredit FROM VAT WHERE VoucherID = ? LIMIT 1"),
                     {bill2})
                  .toString(),
              "Y");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ZeroTaxType FROM VAT WHERE VoucherID = ? AND HSNCode = ''"),
               {bill2})
            .toString(),
        "Zero Rated");
    // Handing over the pieces is what takes the order off this list, not payment: nothing has been
    // received on order 20, whose 165.00 is still owed.
    EXPECT_FALSE(pendingOrderIds(db(), false, QStringLiteral("Order No."), {}).contains(20));
}

// Loads a saved bill, changes the money and the receiver, and saves it under its own id. The bill
// must be replaced in place, with its number, pieces and count of tax rows unchanged, and a failed
// second save must not leave a mixture of old and new rows.
TEST_F(Delivery, SavingABillAgainReplacesItAndAddsNoPieces)
{
    DeliveryStore store(db());
    const qint64 bill =
        store.save(test::FullRights, deliveryOf(10, {101, 102}, QStringLiteral("200")));
    const LoadedDelivery loaded = store.load(bill);

    DeliveryInput again;
    again.orderId = loaded.orderId;
    // A bill id in the input is what makes the save replace that bill; left at 0, the input stands
    // for a new delivery.
    again.billId = loaded.billId;
    again.details = loaded.details;
    again.details.amountReceived = QStringLiteral("210");
    // The apostrophe would end an SQL string literal early, so this name also proves that the text
    // reaches the table whole.
    again.details.deliveredTo = QStringLiteral("O'Brien");
    // The ticks run parallel to the lines, and only ticked ones belong to this bill. The piece
    // text stays empty because a bill saved again hands over nothing more; it keeps the pieces it
    // already has, as the unchanged ON15 values below show.
    for (int i = 0; i < loaded.lines.size(); ++i)
        if (loaded.ticked.at(i))
            again.lines << LineDelivery{loaded.lines.at(i).transactionId, QString()};
    EXPECT_EQ(store.save(test::FullRights, again), bill);

    EXPECT_EQ(lineColumn(101, "ON15"), 2);
    EXPECT_EQ(lineColumn(102, "ON15"), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'")),
              1);
    // One posting with the new amount: the 200 was replaced, not joined by a second row.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Amount FROM Tran WHERE VoucherID = ?"), {bill}).toDouble(),
        210);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT OT2 FROM Voucher WHERE VoucherID = ?"), {bill}).toString(),
        "O'Brien");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VAT WHERE VoucherID = ?"), {bill}), 2);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {bill})
            .toString(),
        "1");

    // A re-save that fails part-way (the customer's account is gone when the tax lines look
    // it up) leaves the bill as it was.
    exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 1"));
    // 220 is still within the 221 owed, so the money check is not what stops this save. The
    // missing account surfaces as a database error rather than a refusal, and the 210 read
    // afterwards shows that the whole attempt was rolled back.
    again.details.amountReceived = QStringLiteral("220");
    EXPECT_THROW(store.save(test::FullRights, again), db::DbError);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Amount FROM Tran WHERE VoucherID = ?"), {bill}).toDouble(),
        210);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VAT WHERE VoucherID = ?"), {bill}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {bill}), 1);
}

// Three inputs that don't fit their order: no lines at all, the bill of another order, and a line
// of another order. The last mixes a valid line with a foreign one, and the valid one must not be
// delivered either.
TEST_F(Delivery, RefusedDeliveriesWriteNothing)
{
    DeliveryStore store(db());
    // Order 10 needs a real bill so that its id can be misused below. The vouchers are counted
    // after this save, so the baseline includes it.
    const qint64 bill10 = store.save(test::FullRights, deliveryOf(10, {101}));
    const int vouchers = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));

    DeliveryInput none = deliveryOf(20, {});
    try {
        store.save(test::FullRights, none);
        FAIL() << "saved a delivery without lines";
    } catch (const DeliveryRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("No Items are selected to deliver"));
    }
    DeliveryInput otherBill = deliveryOf(20, {201});
    otherBill.billId = bill10; // a bill of another order
    EXPECT_THROW(store.save(test::FullRights, otherBill), DeliveryRefused);
    DeliveryInput otherLine = deliveryOf(20, {201});
    otherLine.lines << LineDelivery{102, QStringLiteral("1")}; // a line of order 10
    EXPECT_THROW(store.save(test::FullRights, otherLine), DeliveryRefused);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), vouchers);
    EXPECT_EQ(lineColumn(201, "ON15"), 0);
    EXPECT_EQ(lineColumn(102, "ON15"), 0);
}

// The money of a bill goes to the book of its order, whichever book the window shows.
TEST_F(Delivery, NoMoneyWritesNoPostingsAndTheMoneyGoesToTheBookOfTheOrder)
{
    addOrder(30, QStringLiteral("7"), 3, QDate(2024, 6, 3),
             {{301,
               QStringLiteral("Kurta"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 80, 0, 9, 9}}}},
             0, MyOrderType);
    DeliveryStore store(db());
    const qint64 quiet = store.save(test::FullRights, deliveryOf(10, {101}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tran WHERE VoucherID = ?"), {quiet}), 0);

    const struct
    {
        qint64 order, line;
        // Set against the book of the order in both cases: order 30 belongs to the second book
        // while the window shows the first, and order 10 the other way round. A save that followed
        // the window would get both posting types wrong.
        bool windowShowsSecondBook;
        const char *posted;
    } cases[] = {
        {30, 301, false, "My Receipt:-50.0"},
        {10, 102, true, "Receipt:-50.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        DeliveryInput in = deliveryOf(c.order, {c.line}, QStringLiteral("-50"));
        in.secondBook = c.windowShowsSecondBook;
        const qint64 bill = store.save(test::FullRights, in);
        // Joins type and amount into one text so a single comparison covers both. SQLite writes a
        // real number with its decimal point, hence -50.0 rather than -50. The minus sign stays on
        // the amount: money handed back is posted under the same type as money received.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT TranType || ':' || Amount FROM Tran WHERE VoucherID = ?"),
                   {bill})
                .toString(),
            QLatin1String(c.posted));
        // The tax line is marked as a sale for either book; only the type of the money posting
        // changes with it.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT TransactionType FROM VAT WHERE VoucherID = ?"), {bill})
                .toString(),
            "Sale");
    }
}

// Undo takes an order, not a bill. Order 20 gets two bills, the second with money and discount,
// and both must go at once, while the bill of order 10 and a foreign receipt stay untouched.
TEST_F(Delivery, UndoClearsEveryDeliveryOfTheOrderOnly)
{
    DeliveryStore store(db());
    const qint64 bill10 =
        store.save(test::FullRights, deliveryOf(10, {101, 102}, QStringLiteral("200")));
    store.save(test::FullRights, part(20, 201, QStringLiteral("1")));
    DeliveryInput rest = deliveryOf(20, {201, 202}, QStringLiteral("50"), QStringLiteral("5"));
    store.save(test::FullRights, rest);
    // A receipt of another writer that names the order in ON2 is not a posting of its bills.
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, Amount, ON2) "
                        "VALUES (999, 'Receipt', 7, 20)"));

    store.undo(test::FullRights, 20);

    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = 20")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VAT WHERE VoucherID <> ?"), {bill10}), 0);
    // The one row left is the foreign receipt on voucher 999. The postings of 50 and 5 are gone,
    // so undo can't be selecting by ON2 alone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tran WHERE ON2 = 20")), 1);
    // BillPieces records which lines a bill delivered, one row for each line: order 10 keeps two,
    // for 101 and 102.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillPieces WHERE OrderID = 20")), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM BillPieces WHERE VoucherID = ?"), {bill10}), 2);
    for (qint64 line : {201, 202}) {
        EXPECT_EQ(lineColumn(line, "ON15"), 0);
        EXPECT_EQ(lineColumn(line, "ON2"), 0);
        // Asked with isNull because the helper for numbers would turn a missing date into 0 and
        // hide the difference.
        EXPECT_TRUE(
            scalar(QStringLiteral("SELECT DeliveredOn FROM [Transaction] WHERE TransactionID = ?"),
                   {line})
                .isNull());
        EXPECT_EQ(scalar(QStringLiteral("SELECT OT2 || OT3 || OT4 || OT5 || OT6 || OM1 FROM "
                                        "[Transaction] WHERE TransactionID = ?"),
                         {line})
                      .toString(),
                  "");
    }
    // The order itself, its jobs and the other order's bill stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = 20")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Details WHERE VoucherID = 20")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VAT WHERE VoucherID = ?"), {bill10}), 2);
    EXPECT_EQ(lineColumn(101, "ON15"), 2);
    EXPECT_EQ(store.deliverableLines(20).size(), 2);
    // The bills of order 20 had the numbers 2 and 3. With them gone the highest in use is 1 again,
    // so the next bill is given 2 once more.
    EXPECT_EQ(nextGstBillNo(db(), QDate(2024, 6, 12)), 2);
}

// The same call accepts the id of an order or of a bill and tells them apart by the voucher it
// finds. The steps go from an order without bills, through one with two bills, to ids that can't
// be opened as either.
TEST_F(Delivery, LoadingAnOrderOrABill)
{
    DeliveryStore store(db());
    // Nothing delivered: every line offered, no bill, an empty tax summary.
    LoadedDelivery fresh = store.load(20);
    EXPECT_EQ(fresh.orderId, 20);
    EXPECT_EQ(fresh.billId, 0);
    EXPECT_EQ(fresh.ticked, (QVector<bool>{true, true}));
    EXPECT_TRUE(fresh.taxRows.isEmpty());
    EXPECT_FALSE(fresh.hasDetails);
    EXPECT_EQ(fresh.party.gstin, QStringLiteral("29ABCDE1234F1ZW"));
    EXPECT_EQ(fresh.order.vchNo, QStringLiteral("43"));

    const qint64 bill1 = store.save(test::FullRights, part(20, 201, QStringLiteral("1")));
    DeliveryInput rest = deliveryOf(20, {201, 202});
    rest.details.deliveredTo = QStringLiteral("Ravi");
    const qint64 bill2 = store.save(test::FullRights, rest);

    // The order opens on its latest bill; a bill passed in keeps its own id, number and tax.
    const LoadedDelivery order = store.load(20);
    // Asking for order 20 gives the second bill, and its details come along: the receiver is the
    // one saved with that bill.
    EXPECT_EQ(order.billId, bill2);
    EXPECT_EQ(order.billNo, QStringLiteral("2"));
    EXPECT_EQ(order.details.deliveredTo, QStringLiteral("Ravi"));
    const LoadedDelivery first = store.load(bill1);
    EXPECT_EQ(first.orderId, 20);
    EXPECT_EQ(first.billId, bill1);
    EXPECT_EQ(first.billNo, QStringLiteral("1"));
    EXPECT_EQ(first.taxRows, QVector<TaxRow>{taxRow("9997", 5, 33.33, 0.83, 0.83)});
    EXPECT_EQ(first.ticked, (QVector<bool>{true, false})); // only its own line

    // A second-book order opens in the second book.
    addOrder(30, QStringLiteral("7"), 3, QDate(2024, 6, 3), {{301, QStringLiteral("Kurta"), 1, {}}},
             0, MyOrderType);
    EXPECT_TRUE(store.load(30).secondBook);
    EXPECT_FALSE(order.secondBook);

    try {
        store.load(777);
        FAIL() << "loaded a voucher that does not exist";
    } catch (const db::DbError &e) {
        // An id without any voucher is a database error. Voucher 900 below does exist but is
        // neither an order nor a delivery bill, and that is a refusal instead.
        EXPECT_EQ(e.number(), db::err::NoCurrentRecord);
    }
    exec(
        QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (900, 'Receipt')"));
    EXPECT_THROW(store.load(900), DeliveryRefused);
}

// The order balance and the ledger balance are kept apart: money taken on order 10 lowers the
// first, and the second, what the customer owes elsewhere, must not move.
TEST_F(Delivery, FrameBalancesTakeTheMoneyOfTheDeliveryOffTheOrder)
{
    // Asha owes 221 on order 10 and 50 on another order.
    addOrder(
        40, QStringLiteral("44"), 1, QDate(2024, 6, 4),
        {{401, QStringLiteral("Tie"), 1, {{QStringLiteral("Wash"), QString(), 1, 50, 0, 0, 0}}}});
    DeliveryStore store(db());
    Balances b = store.frameBalances(10);
    EXPECT_EQ(b.order, 221);
    // The 221 of the opened order is not part of this figure; only the 50 of order 40 is. Adding
    // the two gives the 271 Asha owes in all.
    EXPECT_EQ(b.ledger, 50);
    EXPECT_EQ(formatBalance(b.ledger), QStringLiteral("50.00 Dr."));

    store.save(test::FullRights, deliveryOf(10, {101}, QStringLiteral("100"), QStringLiteral("1")));
    b = store.frameBalances(10);
    // 221 - 100 received - 1 discount = 120. Only the shirts were delivered, yet the balance is
    // still that of the whole order, saree included.
    EXPECT_EQ(b.order, 120);
    EXPECT_EQ(b.ledger, 50);
}

// Runs two saves at the same time, first for the same order and then for two different ones. Which
// thread wins is left open, so the checks below must hold for either outcome.
TEST_F(Delivery, APieceGoesOnceAndEachBillGetsItsOwnNumberWhateverTwoCountersDo)
{
    addOrder(30, QStringLiteral("7"), 3, QDate(2024, 6, 3),
             {{301,
               QStringLiteral("Kurta"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 80, 0, 9, 9}}}});
    // Each counter saves on a connection and a thread of its own what its window listed
    // before either saved.
    struct Counter
    {
        // What one counter brings and what it gets back. After the race either bill holds the new
        // id, or it is still 0 and refusal holds the reason.
        DeliveryInput input;
        std::shared_ptr<db::Database> connection;
        qint64 bill = 0;
        QString refusal;
    };
    // Saves both inputs at once and returns the two results. The inputs are built by the caller
    // before any thread starts, so both list the same pieces as free. Connections are opened here
    // on the test's own thread, and each is then used by one thread only.
    auto race = [&](const DeliveryInput &a, const DeliveryInput &b) {
        std::array<Counter, 2> counters{Counter{a, db().openAnother(), 0, {}},
                                        Counter{b, db().openAnother(), 0, {}}};
        std::vector<std::thread> threads;
        // Each thread works on its own element of the array through a reference, so no lock is
        // needed between them. The array must not be moved or returned before the threads have
        // ended.
        for (Counter &c : counters)
            threads.emplace_back([&c] {
                try {
                    c.bill = DeliveryStore(*c.connection).save(test::FullRights, c.input);
                } catch (const platform::Refusal &e) {
                    c.refusal = e.text;
                }
            });
        // Joining comes before the results are read or copied out. It is also required by
        // std::thread, whose destructor ends the program if the thread is still joinable.
        for (std::thread &t : threads)
            t.join();
        return counters;
    };
    auto billNo = [&](qint64 bill) {
        return scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"),
                      {bill})
            .toString();
    };

    // One order at both counters: one bill; the other is refused and writes nothing.
    const auto same = race(deliveryOf(10, {101, 102}, QStringLiteral("100")),
                           deliveryOf(10, {101, 102}, QStringLiteral("100")));
    // Picks out the winner by its bill id. If both had failed, saved would be the second counter
    // with bill 0, and the assertion below stops the test with the refusal text of the other.
    const Counter &saved = same[0].bill ? same[0] : same[1];
    const Counter &refused = same[0].bill ? same[1] : same[0];
    ASSERT_NE(saved.bill, 0) << refused.refusal.toStdString();
    EXPECT_EQ(refused.bill, 0);
    // The loser fails on the pieces, which are counted again during its save: its window listed
    // two shirts and a saree, but none is left by then.
    EXPECT_TRUE(refused.refusal.contains(QStringLiteral("left to deliver")))
        << refused.refusal.toStdString();
    EXPECT_EQ(lineColumn(101, "ON15"), 2);
    EXPECT_EQ(lineColumn(102, "ON15"), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'")),
              1);
    // One payment of 100, not two. A second posting from the refused counter would make this 200.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE ON2 = 10")).toDouble(),
              100);
    EXPECT_EQ(billNo(saved.bill), QStringLiteral("1"));

    // Two orders at once: two bills, numbered apart.
    const auto two = race(deliveryOf(20, {201, 202}), deliveryOf(30, {301}));
    ASSERT_NE(two[0].bill, 0) << two[0].refusal.toStdString();
    ASSERT_NE(two[1].bill, 0) << two[1].refusal.toStdString();
    // Compared as a set because either order may be numbered first. If both bills got the same
    // number, the set would shrink to one element and the check would fail.
    EXPECT_EQ((QSet<QString>{billNo(two[0].bill), billNo(two[1].bill)}),
              (QSet<QString>{QStringLiteral("2"), QStringLiteral("3")}));
}

// The limit is worked out at the time of saving, not taken from what the frame showed. The shown
// balance only decides the wording: if it is higher than the real one, the message names the
// difference as taken by another counter.
TEST_F(Delivery, TheMoneyOfADeliveryMayNotPassWhatIsLeftOnTheBill)
{
    // Order 10 owes 221; a receipt at another counter may have settled part of it, before the
    // frame showed the balance or after.
    const QString only = QStringLiteral("Only %1 is left to pay on this order.");
    const QString took =
        QStringLiteral("Only %1 is left to pay on this order: another counter took %2 meanwhile.");
    // With a discount, what may still be received after it.
    const QString onlyAfter = QStringLiteral("Only %1 is left to pay on this order after the "
                                             "discount of %2.");
    const QString tookAfter = QStringLiteral("Only %1 is left to pay on this order after the "
                                             "discount of %2: another counter took %3 meanwhile.");
    // Each row sets the money paid elsewhere, the balance shown, and the money and discount typed.
    // With 101 paid elsewhere 221 - 101 = 120 is left, so 120 passes and 120.01 does not. A
    // discount is taken off first: with 10.01 discount 109.99 may still be received, so 110 is
    // refused. The 101 in the message is 221 shown less 120 left. Handing money back, or taking
    // none, passes even if nothing is left or the order is overpaid.
    const struct
    {
        double paidElsewhere;
        double shown; // the balance the frame showed
        const char *received, *discount;
        QString refusal; // empty: saved
    } cases[] = {
        {0, 221, "221", "", {}},
        {0, 221, "200", "21.01", onlyAfter.arg("199.99", "21.01")},
        {101, 221, "120", "", {}},
        {101, 221, "120.01", "", took.arg("120.00", "101.00")},
        {101, 120, "120.01", "", only.arg("120.00")}, // the frame showed it so
        {101, 221, "100", "20", {}},
        {221, 221, "", "0.01",
         QStringLiteral("The discount of 0.01 is more than the 0.00 left to pay on this order.")},
        {0, 221, "", "221.01",
         QStringLiteral("The discount of 221.01 is more than the 221.00 left to pay on this "
                        "order.")},
        {101, 221, "110", "10.01", tookAfter.arg("109.99", "10.01", "101.00")},
        {221, 221, "-20", "", {}}, // money handed back
        {250, 221, "", "", {}},    // nothing taken
    };
    DeliveryStore store(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.paidElsewhere << " / " << c.received << " / " << c.discount);
        // Puts order 10 back to undelivered, since the case before may have saved a bill. The
        // first pass runs it on an order without any bill, which undo accepts.
        store.undo(test::FullRights, 10);
        exec(QStringLiteral("DELETE FROM Ref WHERE VoucherID = 900"));
        // Stands for the receipt of the other counter: a credit of the customer's account set
        // against order 10. It is written directly, so the store learns of it only by reading the
        // balance again.
        exec(QStringLiteral("INSERT INTO Ref (VoucherID, AccountID, RefID, Method, RefAmount, DC) "
                            "VALUES (900, 1, 10, 'Adjustment', ?, 'C')"),
             {c.paidElsewhere});
        DeliveryInput in =
            deliveryOf(10, {101, 102}, QLatin1String(c.received), QLatin1String(c.discount));
        // Set by hand after the input is built, so the frame can be made to show a balance that is
        // out of date.
        in.shownBalance = Money::fromDouble(c.shown);
        if (c.refusal.isEmpty()) {
            EXPECT_NO_THROW(store.save(test::FullRights, in));
            continue;
        }
        try {
            store.save(test::FullRights, in);
            ADD_FAILURE() << "saved";
        } catch (const platform::Refusal &e) {
            EXPECT_EQ(e.text, c.refusal);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                       "'Sale'")),
                  0);
        EXPECT_EQ(lineColumn(101, "ON15"), 0);
    }

    // A bill saved again counts without its own money: it may take the whole balance again,
    // and the frame that showed nothing left after its money is told no other counter took any.
    store.undo(test::FullRights, 10);
    exec(QStringLiteral("DELETE FROM Ref WHERE VoucherID = 900"));
    DeliveryInput whole = deliveryOf(10, {101, 102}, QStringLiteral("221"));
    // The id goes back into the same input, so the saves that follow replace this bill instead of
    // delivering again.
    whole.billId = store.save(test::FullRights, whole);
    whole.lines = {{101, QString()}, {102, QString()}};
    // The frame shows 0 because this bill took all 221. For the check its own money is added back,
    // 0 + 221, so the same amount fits again, and 221.01 is one paisa too much.
    whole.shownBalance = Money();
    whole.details.remarks = QStringLiteral("paid in full");
    EXPECT_EQ(store.save(test::FullRights, whole), whole.billId);
    EXPECT_EQ(data::CustomerBalances(db()).billBalance(10), Money());
    whole.details.amountReceived = QStringLiteral("221.01");
    try {
        store.save(test::FullRights, whole);
        ADD_FAILURE() << "saved";
    } catch (const platform::Refusal &e) {
        EXPECT_EQ(e.text, only.arg("221.00"));
    }
}

// The rules for typed pieces are tried first on piecesToDeliver alone and then through save, so
// that a caller who skips the check in the window is still stopped.
TEST_F(Delivery, PiecesAndAmountsAreCheckedWhoeverSaves)
{
    // Shirt 101 has 2 pieces left.
    const struct
    {
        // Typed text for a line with 2 pieces left. Blanks around the number are accepted;
        // fractions, zero, negatives, empty text and trailing letters are not, nor is anything
        // above 2.
        const char *toBe;
        bool refused;
    } pieces[] = {{"1", false}, {"1.5", true}, {" 2 ", false}, {"", true},    {"abc", true},
                  {"1x", true}, {"0", true},   {"-1", true},   {"2.01", true}};
    for (const auto &c : pieces) {
        SCOPED_TRACE(c.toBe);
        if (c.refused)
            EXPECT_THROW(
                piecesToDeliver(QString::fromLatin1(c.toBe), Money(2), QStringLiteral("Shirt")),
                platform::Refusal);
        else
            EXPECT_EQ(
                piecesToDeliver(QString::fromLatin1(c.toBe), Money(2), QStringLiteral("Shirt")),
                Money::fromText(QString::fromLatin1(c.toBe)));
    }
    // The first two rows fail on the pieces. In the others one piece is fine, so the amount alone
    // is the cause: far too large, beyond the range of a double as with 1e400, or a discount below
    // 0.
    const struct
    {
        const char *toBe, *received, *discount;
    } refusedSaves[] = {{"3", "", ""},      {"0", "", ""},   {"1", "10000000001", ""},
                        {"1", "1e400", ""}, {"1", "", "-5"}, {"1", "", "99999999999"}};
    DeliveryStore store(db());
    for (const auto &c : refusedSaves) {
        SCOPED_TRACE(testing::Message() << c.toBe << " / " << c.received << " / " << c.discount);
        DeliveryInput in = deliveryOf(10, {}, QLatin1String(c.received), QLatin1String(c.discount));
        in.lines = {{101, QLatin1String(c.toBe)}};
        EXPECT_THROW(store.save(test::FullRights, in), platform::Refusal);
    }
    // One count after the loop is enough, as none of the rows may have saved anything.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'")),
              0);
    EXPECT_EQ(lineColumn(101, "ON15"), 0);
    // Money handed back is a negative amount received.
    DeliveryInput back = deliveryOf(10, {101}, QStringLiteral("-20"));
    EXPECT_NO_THROW(store.save(test::FullRights, back));
}

// A bill is dated within the company's year and not before its order (order 10 of 01-06-2024),
// new or saved again; nothing is written otherwise.
TEST_F(Delivery, ABillIsDatedWithinTheYearAndNotBeforeItsOrder)
{
    // After the year's end the shop is told to move its year on; before its start the year
    // the date falls in is closed.
    const QString outside =
        QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                       "Date must be within 01-04-2024 and 31-03-2025.\r"
                       "Move the financial year in Company Info to go on.");
    const QString closed =
        QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                       "Date must be within 01-04-2024 and 31-03-2025.\r"
                       "The year it falls in is closed: move the financial year back in Company "
                       "Info to change it.");
    const QString beforeOrder =
        QStringLiteral("The bill can not be dated before its order (01-06-2024).");
    // The dates sit on both sides of each limit. 31-03-2024 is a day before the year and
    // 31-05-2024 a day before the order; 01-06-2024, the order's own day, and 31-03-2025, the last
    // day of the year, are both allowed. The year end is a QVariant because one row binds text
    // where the others bind a date.
    const struct
    {
        QDate date;
        QVariant yearEnd;
        QString refusal; // empty: saved
    } cases[] = {
        {QDate(2024, 3, 31), QDate(2025, 3, 31), closed},
        {QDate(2024, 5, 31), QDate(2025, 3, 31), beforeOrder},
        {QDate(2024, 6, 1), QDate(2025, 3, 31), {}},
        {QDate(2025, 3, 31), QDate(2025, 3, 31), {}},
        {QDate(2025, 4, 1), QDate(2025, 3, 31), outside},
        {QDate(2205, 4, 1), QDate(2025, 3, 31), outside},
        {QDate(2030, 1, 1), QString(), {}}, // a year without an end
    };
    DeliveryStore store(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        store.undo(test::FullRights, 10);
        // The year is replaced for each case, with its start fixed at 01-04-2024, so only the end
        // and the bill date vary.
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
             {QDate(2024, 4, 1), c.yearEnd});
        DeliveryInput in = deliveryOf(10, {101}, QStringLiteral("10"));
        in.details.date = c.date;
        if (c.refusal.isEmpty()) {
            EXPECT_NO_THROW(store.save(test::FullRights, in));
            continue;
        }
        try {
            store.save(test::FullRights, in);
            ADD_FAILURE() << "saved";
        } catch (const DeliveryRefused &e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                       "'Sale'")),
                  0);
        // The input carries 10 received, so a posting would show up here if the money were written
        // before the date was checked.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tran WHERE ON2 = 10")), 0);
    }

    // Saved again on a day after the year: refused, the bill kept as it was.
    store.undo(test::FullRights, 10);
    // The last case left the year without an end, so the end has to be put back or the later date
    // would be accepted.
    exec(QStringLiteral("UPDATE FinancialYear SET EndDate = ?"), {QDate(2025, 3, 31)});
    DeliveryInput in = deliveryOf(10, {101}, QStringLiteral("10"));
    in.billId = store.save(test::FullRights, in);
    in.lines = {{101, QString()}};
    in.details.date = QDate(2025, 4, 2);
    try {
        store.save(test::FullRights, in);
        ADD_FAILURE() << "saved";
    } catch (const DeliveryRefused &e) {
        EXPECT_EQ(e.text(), outside);
    }
    // The bill was first saved with the default date of the input, 10-06-2024, and the refused
    // save has not moved it to 02-04-2025.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Date FROM Voucher WHERE VoucherID = ?"), {in.billId})
                  .toDate(),
              QDate(2024, 6, 10));
}

// The money typed in the delivery frame is read to the paisa, halves away from zero, as the
// save keeps it.
TEST(DeliveryMoney, AmountReceivedAndDiscountAreReadToThePaisa)
{
    const struct
    {
        // The expected texts carry no trailing zeros: 1.999 becomes 2, not 2.00. A null discount
        // means the typed text must be refused: -2.345 is read as -2.35 when received, but a
        // discount can't be negative.
        const char *typed, *received, *discount;
    } cases[] = {{"1.999", "2", "2"},
                 {"0.004", "0", "0"},
                 {"0.005", "0.01", "0.01"},
                 {"-2.345", "-2.35", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(delivery::checkedReceived(typed).toText(), QString::fromLatin1(c.received));
        if (c.discount)
            EXPECT_EQ(delivery::checkedDiscount(typed).toText(), QString::fromLatin1(c.discount));
        else
            EXPECT_THROW(delivery::checkedDiscount(typed), platform::Refusal);
    }
}

// An order stored with figures below 0, as an older version could store them, is not billed:
// each of its rows is refused by the line check, naming the figure and the item, whichever
// line is delivered, and its separate tax by the check of its foot; an order whose lines and
// foot are sound but whose share of the bill discount would take the bill below 0 (its total
// stored far below its lines) is refused by the bill's own check. Nothing is written, and the
// frame's "Bill Amt." asks for nothing either.
TEST_F(Delivery, AnOrderStoredBelowZeroIsNotBilled)
{
    // Each statement spoils one stored part of an otherwise sound order. In the first, price -150
    // for 2 pieces gives -300, 9% of that is -27 twice, and the total is -354; the rate is the
    // figure reported. The Press and SGST cases deliver the line that is not spoiled, to show that
    // all the order's rows are checked. In the Net Amt. case -177 is -150 with 18% tax.
    const struct
    {
        const char *stored; // written over a copy of order 10, whose id is bound
        qint64 line;        // delivered: 1 the shirt, 2 the saree
        const char *refusal;
    } cases[] = {
        {"UPDATE Details SET Price = -150, Amount = -300, ON13 = -300, ON1 = -54, ON2 = -354, "
         "ON4 = -27, ON6 = -27, ON12 = 0, ON11 = 0 WHERE VoucherID = ? AND JobName = 'Wash'",
         1, "Rate of Shirt cannot be less than 0."},
        {"UPDATE Details SET Qty1 = -1 WHERE VoucherID = ? AND JobName = 'Press'", 2,
         "Qty of Shirt cannot be less than 0."},
        {"UPDATE Details SET ON13 = -150 WHERE VoucherID = ? AND JobName = 'Dry clean'", 2,
         "Taxable of Saree cannot be less than 0."},
        {"UPDATE Details SET ON4 = -13.5 WHERE VoucherID = ? AND JobName = 'Dry clean'", 1,
         "SGSTAmt of Saree cannot be less than 0."},
        {"UPDATE [Transaction] SET BasicAmount = -177, Subtotal = -177 WHERE VoucherID = ? AND "
         "ItemName = 'Saree'",
         2, "Net Amt of Saree cannot be less than 0."},
        {"UPDATE Voucher SET ON2 = -400 WHERE VoucherID = ?", 1, "Tax Amt. cannot be less than 0."},
        {"UPDATE Voucher SET Total1 = 10, Discount = 100 WHERE VoucherID = ?", 1,
         "Bill Amt. cannot be less than 0."},
    };
    // What a delivery writes, in one row.
    const QString written = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Voucher) || '|' || (SELECT COUNT(*) FROM Tran) || '|' || "
        "(SELECT COUNT(*) FROM VAT) || '|' || (SELECT COUNT(*) FROM BillPieces) || '|' || "
        "(SELECT COUNT(*) FROM BillShares) || '|' || (SELECT TOTAL(ON15) FROM [Transaction])");
    DeliveryStore store(db());
    qint64 order = 50;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Every case gets an order of its own, 51 to 57, because the spoiled ones are left in the
        // database. Line ids are built from the order id, such as 511 and 512, so they don't
        // clash.
        ++order;
        const qint64 shirt = order * 10 + 1, saree = order * 10 + 2;
        addOrder(order, QString::number(order), 1, QDate(2024, 6, 1),
                 {{shirt,
                   QStringLiteral("Shirt"),
                   2,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 2, 50, 10, 9, 9},
                    {QStringLiteral("Press"), QStringLiteral("9997"), 2, 20, 4, 2.5, 2.5}}},
                  {saree,
                   QStringLiteral("Saree"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9}}}});
        // Runs after the order is stored, so the bad figures bypass whatever adding an order works
        // out. The order id fills the one placeholder in the statement.
        exec(QLatin1String(c.stored), {order});
        const DeliveryInput in = deliveryOf(order, {c.line == 1 ? shirt : saree});
        // Makes sure the line is still offered; without it the save would be refused for having no
        // lines, not for its figures.
        ASSERT_EQ(in.lines.size(), 1);
        // A snapshot of five row counts and the delivered pieces joined into one text, so one
        // comparison later shows that none of them moved. TOTAL gives 0 where SUM would give NULL,
        // and a NULL would blank the whole joined text.
        const QString before = scalar(written).toString();
        try {
            store.save(test::FullRights, in);
            ADD_FAILURE() << "billed";
        } catch (const platform::Refusal &e) {
            EXPECT_EQ(e.text, QLatin1String(c.refusal));
        }
        // The charges shown before a save go through the same refusal, so no amount is asked for
        // an order that can't be billed.
        EXPECT_THROW(store.chargesFor(order, in.lines), platform::Refusal);
        EXPECT_EQ(scalar(written).toString(), before);
    }
    // The sound order beside them is billed as before.
    EXPECT_NO_THROW(store.save(test::FullRights, deliveryOf(10, {101, 102})));
}
