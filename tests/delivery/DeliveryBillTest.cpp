#include "DeliveryFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryBillTable.h"
#include "orders/OrderDocuments.h"
#include "printing/AmountInWords.h"
#include "printing/Reports.h"
#include "support/DialogScript.h"
#include "support/PdfText.h"
#include "support/StagedRows.h"

#include <QFile>
#include <QFileInfo>

using data::Money;
using namespace delivery;
using test::DeliveryFixture;

namespace {

class DeliveryBill : public DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        setOption(QStringLiteral("ON8"), 1);
        // Order 10, "42", Asha. Shirt x2: a wash of 2 x 50 less 10 (90, 9% + 9% = 8.10 each)
        // and a press of 2 x 20 less 4 (36, 2.5% + 2.5% = 0.90 each); Saree x1: a dry clean
        // of 150 (13.50 each). 321.00 in all.
        addOrder(10, QStringLiteral("42"), 1, QDate(2024, 6, 1),
                 {{101,
                   QStringLiteral("Shirt"),
                   2,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 2, 50, 10, 9, 9},
                    {QStringLiteral("Press"), QStringLiteral("9997"), 2, 20, 4, 2.5, 2.5}}},
                  {102,
                   QStringLiteral("Saree"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9}}}});
    }

    // The day: one shirt goes first, with 150 paid; then the other shirt and the
    // saree, handed to Meena.
    void deliverInTwoParts()
    {
        DeliveryStore store(db());
        DeliveryInput first = deliveryOf(10, {}, QStringLiteral("150"));
        first.lines = {{101, QStringLiteral("1")}};
        bill1 = store.save(test::FullRights, first);
        DeliveryInput rest = deliveryOf(10, {101, 102});
        rest.details.deliveredTo = QStringLiteral("Meena");
        bill2 = store.save(test::FullRights, rest);
    }

    // Shirt x2 (jobs 144.00) with a line discount of 10.01, the saree (177.00) without: a total
    // of 310.99; 10 % off the bill (31.10) and 5.55 of tax make the net 285.44.
    void discountTheOrder()
    {
        exec(QStringLiteral("UPDATE [Transaction] SET DiscountAmt = 10.01, Subtotal = 133.99 "
                            "WHERE TransactionID = 101"));
        exec(QStringLiteral("UPDATE Voucher SET Total1 = 310.99, TotalDiscountPercentage = 10, "
                            "Discount = 31.10, ON2 = 5.55, NetAmount = 285.44, "
                            "TotalAmount = 285.44 WHERE VoucherID = 10"));
        exec(QStringLiteral("UPDATE Ref SET RefAmount = 285.44 WHERE RefID = 10"));
    }

    db::Recordset staged(qint64 bill)
    {
        FillDeliveryBillTable(bill);
        return test::staged(data::CompanyListDb())
            .query(QStringLiteral("SELECT * FROM Printing2 ORDER BY rowid"));
    }
    QStringList column(const db::Recordset &rows, const char *name)
    {
        QStringList texts;
        for (int i = 0; i < rows.recordCount(); ++i)
            texts << rows.at(i, QLatin1String(name)).toString();
        return texts;
    }
    QVariant vat(const char *expression, qint64 bill)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM VAT WHERE VoucherID = ?").arg(QLatin1String(expression)),
            {bill});
    }

    qint64 bill1 = 0;
    qint64 bill2 = 0;
};

} // namespace

TEST_F(DeliveryBill, EachBillOfAnOrderDeliveredInPartsPrintsSavesAndReloadsItsOwnPieces)
{
    deliverInTwoParts();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(TransactionID || ':' || Pieces || ':' || "
                                    "PiecesBefore, ' ') FROM BillPieces WHERE VoucherID = ?"),
                     {bill1})
                  .toString(),
              QStringLiteral("101:1.0:0.0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(TransactionID || ':' || Pieces || ':' || "
                                    "PiecesBefore, ' ') FROM BillPieces WHERE VoucherID = ?"),
                     {bill2})
                  .toString(),
              QStringLiteral("101:1.0:1.0 102:1.0:0.0"));

    // By hand: half of each shirt job, wash 45.00 + 4.05 + 4.05 and press 18.00 + 0.45 +
    // 0.45, is 72.00; the other shirt and the saree (150 + 13.50 + 13.50) 249.00.
    const struct
    {
        qint64 *bill;
        QStringList items, pieces, amounts;
        const char *taxable, *sgst, *total, *tax, *received, *deliveredTo;
    } cases[] = {
        {&bill1,
         {"Shirt", "Shirt"},
         {"1", "1"},
         {"50.00", "20.00"},
         "18.00\r45.00\r",
         "0.45\r4.05\r",
         "72.00",
         "9.00",
         "150.00",
         "Asha"},
        {&bill2,
         {"Shirt", "Shirt", "Saree"},
         {"1", "1", "1"},
         {"50.00", "20.00", "150.00"},
         "18.00\r195.00\r",
         "0.45\r17.55\r",
         "249.00",
         "36.00",
         "0.00",
         "Meena"},
    };
    // The bills print as saved, and again after the first is saved again from the window
    // that reopened it, which leaves the second bill as it was.
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", bill " << *c.bill);
            const db::Recordset rows = staged(*c.bill);
            EXPECT_EQ(column(rows, "T16"), c.items);
            EXPECT_EQ(column(rows, "T15"), c.pieces);
            Money total, amount;
            QStringList amounts;
            for (int i = 0; i < rows.recordCount(); ++i) {
                total += Money::fromVariant(rows.at(i, QStringLiteral("N9")));
                amounts << formatAmount(Money::fromVariant(rows.at(i, QStringLiteral("N4"))));
            }
            EXPECT_EQ(amounts, c.amounts);
            EXPECT_EQ(formatAmount(total), QLatin1String(c.total));
            ASSERT_GT(rows.recordCount(), 0);
            EXPECT_EQ(rows.at(0, QStringLiteral("M3")).toString(), QLatin1String(c.taxable));
            EXPECT_EQ(rows.at(0, QStringLiteral("M5")).toString(), QLatin1String(c.sgst));
            EXPECT_EQ(rows.at(0, QStringLiteral("M12")).toString(),
                      printing::AmountInWords(QLatin1String(c.total)));
            EXPECT_EQ(rows.at(0, QStringLiteral("M11")).toString(),
                      printing::AmountInWords(QLatin1String(c.tax)));
            EXPECT_EQ(rows.at(0, QStringLiteral("T29")).toString(), QLatin1String(c.received));
            EXPECT_EQ(rows.at(0, QStringLiteral("T30")).toString(), QStringLiteral("0.00"));
            if (round == 0) {
                EXPECT_EQ(rows.at(0, QStringLiteral("T26")).toString(),
                          QLatin1String(c.deliveredTo));
            }
            // The tax lines say the same.
            EXPECT_EQ(formatAmount(Money::fromVariant(
                          vat("SUM(TaxableAmt + SGSTAmount + CGSTAmount + IGSTAmount + "
                              "AdditionalTaxAmount)",
                              *c.bill))),
                      QLatin1String(c.total));
            EXPECT_EQ(formatAmount(Money::fromVariant(vat("MAX(TotalAmount)", *c.bill))),
                      QLatin1String(c.total));
        }
        if (round == 1)
            break;

        // Reopened, the first bill ticks its own line only, with its own details.
        DeliveryStore store(db());
        const LoadedDelivery loaded = store.load(bill1);
        EXPECT_EQ(loaded.ticked, (QVector<bool>{true, false}));
        EXPECT_EQ(loaded.details.deliveredTo, QStringLiteral("Asha"));
        EXPECT_EQ(loaded.details.amountReceived, QStringLiteral("150.00"));
        DeliveryInput again;
        again.orderId = 10;
        again.billId = bill1;
        again.details = loaded.details;
        again.details.deliveredTo = QStringLiteral("O'Brien");
        again.lines = {{101, QString()}};
        EXPECT_EQ(store.save(test::FullRights, again), bill1);
        // A line of another bill cannot be added to it.
        again.lines << LineDelivery{102, QString()};
        EXPECT_THROW(store.save(test::FullRights, again), DeliveryRefused);
    }
    EXPECT_EQ(staged(bill1).at(0, QStringLiteral("T26")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(staged(bill2).at(0, QStringLiteral("T26")).toString(), QStringLiteral("Meena"));
    // The shirt line still names the bill that delivered it last, with that bill's details.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON2 || ' ' || OT2 FROM [Transaction] WHERE "
                                    "TransactionID = 101"))
                  .toString(),
              QStringLiteral("%1.0 Meena").arg(bill2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ON15) FROM [Transaction] WHERE VoucherID = 10"))
                  .toDouble(),
              3);
}

// An order with a line discount, a bill discount and a separate tax, as the order forms store
// them, delivered in two bills: each bill asks for its jobs less the line discounts of its
// pieces and its cumulative shares of the order's discount and tax, and the two ask for the
// order's net amount to the paisa. What a bill asks for is saved with it: its print, its tax
// lines' TotalAmount and every reprint read it, whatever the order does after.
TEST_F(DeliveryBill, EachBillAsksForWhatTheOrderChargedItsPieces)
{
    discountTheOrder();
    deliverInTwoParts();

    // Bill 1, one shirt: jobs 72.00; half the line discount, 5.005, is 5.00 (halves to even);
    // 67.00 of 310.99 carries 6.70 of the discount and 1.20 of the tax: 61.50.
    // Bill 2: jobs 249.00, the rest of the line discount (5.01), of the discount (24.40) and
    // of the tax (4.35): 223.94. Together 285.44.
    const struct
    {
        qint64 *bill;
        BillCharges charges;
        QStringList foot; // Line Disc., Bill Disc., service tax, Bill Amount
    } cases[] = {
        {&bill1,
         {Money(72), Money::ratio(500, 100), Money::ratio(670, 100), Money::ratio(120, 100)},
         {"5.00", "6.70", "1.20", "61.50"}},
        {&bill2,
         {Money(249), Money::ratio(501, 100), Money::ratio(2440, 100), Money::ratio(435, 100)},
         {"5.01", "24.40", "4.35", "223.94"}},
    };
    DeliveryStore store(db());
    Money asked;
    for (const auto &c : cases) {
        SCOPED_TRACE(*c.bill);
        const SavedBill saved = store.savedBill(*c.bill);
        ASSERT_TRUE(saved.charges.has_value());
        EXPECT_EQ(*saved.charges, c.charges);
        asked += saved.charges->amount();
        const db::Recordset rows = staged(*c.bill);
        ASSERT_GT(rows.recordCount(), 0);
        EXPECT_EQ((QStringList{rows.at(0, QStringLiteral("C11")).toString(),
                               rows.at(0, QStringLiteral("C12")).toString(),
                               rows.at(0, QStringLiteral("C13")).toString(),
                               rows.at(0, QStringLiteral("C14")).toString()}),
                  c.foot);
        EXPECT_EQ(rows.at(0, QStringLiteral("M12")).toString(),
                  printing::AmountInWords(c.foot.last()));
        EXPECT_EQ(formatAmount(Money::fromVariant(vat("MAX(TotalAmount)", *c.bill))),
                  c.foot.last());
        EXPECT_EQ(scalar(QStringLiteral("SELECT BillAmount FROM BillShares WHERE VoucherID = ?"),
                         {*c.bill})
                      .toDouble(),
                  c.foot.last().toDouble());
    }
    EXPECT_EQ(formatAmount(asked), QStringLiteral("285.44"));
    // 150 came with the first bill: paying the rest of what the bills ask for settles the order.
    EXPECT_EQ(data::CustomerBalances(db()).billBalance(10), asked - Money(150));

    // Saved again from its reopened window, the first bill keeps what it asked for.
    DeliveryInput again;
    again.orderId = 10;
    again.billId = bill1;
    again.details = store.load(bill1).details;
    again.details.remarks = QStringLiteral("collected by the driver");
    again.lines = {{101, QString()}};
    EXPECT_EQ(store.save(test::FullRights, again), bill1);
    EXPECT_EQ(staged(bill1).at(0, QStringLiteral("C14")).toString(), QStringLiteral("61.50"));

    // A bill saved before charges were kept asks for its jobs alone, as it always printed, and
    // took no share: the order's next bill takes what falls on both.
    store.undo(test::FullRights, 10);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BillShares")).toInt(), 0);
    DeliveryInput first = deliveryOf(10, {});
    first.lines = {{101, QStringLiteral("1")}};
    bill1 = store.save(test::FullRights, first);
    exec(QStringLiteral("DELETE FROM BillShares WHERE VoucherID = ?"), {bill1});
    EXPECT_FALSE(store.savedBill(bill1).charges.has_value());
    const db::Recordset old = staged(bill1);
    EXPECT_EQ((QStringList{old.at(0, QStringLiteral("C11")).toString(),
                           old.at(0, QStringLiteral("C12")).toString(),
                           old.at(0, QStringLiteral("C13")).toString(),
                           old.at(0, QStringLiteral("C14")).toString()}),
              (QStringList{"0.00", "0.00", "", "72.00"}));
    EXPECT_EQ(old.at(0, QStringLiteral("M12")).toString(), printing::AmountInWords("72.00"));
    bill2 = store.save(test::FullRights, deliveryOf(10, {101, 102}));
    EXPECT_EQ(*store.savedBill(bill2).charges,
              (BillCharges{Money(249), Money::ratio(501, 100), Money::ratio(3110, 100),
                           Money::ratio(555, 100)}));
}

// The bill as printed: its jobs' total, then what it takes off and adds, and the Bill Amount
// it asks for, in figures and in words; no service tax line where it has none.
TEST_F(DeliveryBill, ThePrintedBillAsksForItsBillAmountAtItsFoot)
{
    discountTheOrder();
    deliverInTwoParts();
    ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Delivery.rpt"),
                            app.path(QStringLiteral("Delivery.rpt"))));
    const auto printed = [&](qint64 bill) {
        const db::Recordset staged = FillDeliveryBillTable(bill);
        const QString pdf = app.path(QStringLiteral("bill.pdf"));
        EXPECT_TRUE(printing::OpenReportFile(QStringLiteral("Delivery.rpt"), staged)
                        .format()
                        .exportPdf(pdf));
        return test::pdfText(pdf).simplified();
    };
    const QString first = printed(bill1);
    for (const char *shown : {"Total : 72.00", "Line Disc. : 5.00", "Bill Disc. : 6.70",
                              "Service Tax : 1.20", "Bill Amount : 61.50"})
        EXPECT_TRUE(first.contains(QLatin1String(shown))) << shown << "\n" << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Bill Amount : ") +
                               printing::AmountInWords(QStringLiteral("61.50")).simplified()))
        << first.toStdString();

    exec(QStringLiteral("UPDATE BillShares SET TaxAmount = 0, BillAmount = 223.94 - 4.35 "
                        "WHERE VoucherID = ?"),
         {bill2});
    const QString second = printed(bill2);
    EXPECT_TRUE(second.contains(QLatin1String("Bill Amount : 219.59"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QLatin1String("Service Tax"))) << second.toStdString();
}

TEST_F(DeliveryBill, OlderFilesGetEachDeliveredLineOnTheBillTheyRecordedForIt)
{
    deliverInTwoParts();
    // A file made before the pieces were recorded: each line only names its latest bill.
    exec(QStringLiteral("DROP TABLE BillPieces"));
    data::upgradeCompanyDatabase();
    const db::Recordset rs = db().query(QStringLiteral(
        "SELECT VoucherID, OrderID, TransactionID, Pieces, PiecesBefore FROM BillPieces "
        "ORDER BY rowid"));
    ASSERT_EQ(rs.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rs.at(i, QStringLiteral("VoucherID")).toLongLong(), bill2);
        EXPECT_EQ(rs.at(i, QStringLiteral("OrderID")).toLongLong(), 10);
        EXPECT_EQ(rs.at(i, QStringLiteral("PiecesBefore")).toDouble(), 0);
    }
    EXPECT_EQ(rs.at(0, QStringLiteral("TransactionID")).toLongLong(), 101);
    EXPECT_EQ(rs.at(0, QStringLiteral("Pieces")).toDouble(), 2);
    EXPECT_EQ(rs.at(1, QStringLiteral("TransactionID")).toLongLong(), 102);
    EXPECT_EQ(rs.at(1, QStringLiteral("Pieces")).toDouble(), 1);
    // The indexes of the table come with it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                                    "tbl_name = 'BillPieces'"))
                  .toInt(),
              2);
}

TEST_F(DeliveryBill, TheBarcodeIsTheOrdersOwnAsOnTheOrderDocuments)
{
    // The picture of the order's number, named by the order as its own documents name it.
    const struct
    {
        qint64 order;
        const char *vchNo, *picture;
    } cases[] = {{10, "42", "10.jpg"}, {30, "A12", "30.jpg"}, {40, "B7", "40.jpg"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vchNo);
        if (c.order != 10)
            addOrder(c.order, QLatin1String(c.vchNo), 3, QDate(2024, 6, 2),
                     {{c.order * 10 + 1,
                       QStringLiteral("Kurta"),
                       1,
                       {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 80, 0, 9, 9}}}});
        const DeliveryInput in = deliveryOf(c.order, {c.order * 10 + 1, c.order * 10 + 2});
        const db::Recordset rows = staged(DeliveryStore(db()).save(test::FullRights, in));
        ASSERT_GT(rows.recordCount(), 0);
        EXPECT_EQ(rows.at(0, QStringLiteral("C15")).toString(), QLatin1String(c.picture));
        EXPECT_TRUE(QFileInfo::exists(app.path(QStringLiteral("Bar/") + QLatin1String(c.picture))));
    }
}

// An older order whose number is too long for a barcode (10,000 characters) bills and prints
// without the picture, and says so; no error names a file.
TEST_F(DeliveryBill, AnOrderNumberTooLongForItsBarcodeBillsWithoutThePicture)
{
    const QString longNumber(10000, QLatin1Char('9'));
    exec(QStringLiteral("UPDATE Voucher SET VchNo = ? WHERE VoucherID = 10"), {longNumber});
    const qint64 bill = DeliveryStore(db()).save(test::FullRights, deliveryOf(10, {101, 102}));
    test::DialogScript dialogs;
    const db::Recordset rows = staged(bill);
    ASSERT_GT(rows.recordCount(), 0);
    EXPECT_EQ(rows.at(0, QStringLiteral("C15")).toString(), QString());
    EXPECT_EQ(dialogs.texts(), QStringList{orders::orderBarcodeLeftOutText(longNumber)});
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Bar/10.jpg"))));
}

TEST_F(DeliveryBill, ABillThatCannotBeStagedLeavesNoOtherDocumentStaged)
{
    const qint64 bill = DeliveryStore(db()).save(test::FullRights, deliveryOf(10, {101, 102}));
    ASSERT_GT(staged(bill).recordCount(), 0);
    EXPECT_THROW(FillDeliveryBillTable(0), DeliveryRefused); // not saved yet
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                  .toInt(),
              0);
    ASSERT_GT(staged(bill).recordCount(), 0);
    exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 1"));
    EXPECT_THROW(FillDeliveryBillTable(bill), db::DbError);
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                  .toInt(),
              0);
}

// A bill whose delivered pieces are gone would print and be sent as an empty document: its
// staging stops with a message and leaves the other bill's rows out too.
TEST_F(DeliveryBill, ABillWithoutItsDeliveredPiecesIsNotStaged)
{
    deliverInTwoParts();
    ASSERT_GT(staged(bill2).recordCount(), 0);
    exec(QStringLiteral("DELETE FROM BillPieces WHERE VoucherID = ?"), {bill1});
    try {
        FillDeliveryBillTable(bill1);
        ADD_FAILURE() << "an empty bill was staged";
    } catch (const DeliveryRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Bill No. 1 lists no delivered pieces, so it was "
                                           "neither printed nor sent."));
    }
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                  .toInt(),
              0);
}

TEST_F(DeliveryBill, ABillPrintsTheLedgerBalanceAsItStoodWithItAtEveryPrint)
{
    // Asha owes 321 for order 42; 150 comes with the first bill, nothing with the second.
    deliverInTwoParts();
    const auto ledger = [&](qint64 bill) {
        return staged(bill).at(0, QStringLiteral("T35")).toString();
    };
    EXPECT_EQ(ledger(bill1), QStringLiteral("171.00 Dr."));
    EXPECT_EQ(ledger(bill2), QStringLiteral("171.00 Dr."));

    // Later documents change no reprint: a receipt dated after the bills, an order dated
    // before them but entered after, and a bill of that order with money taken.
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, "
                        "Amount, DC) VALUES (900, ?, 'Receipt', 1, 'Asha Rao', 171, 'C')"),
         {QDate(2024, 6, 11)});
    addOrder(
        40, QStringLiteral("45"), 1, QDate(2024, 6, 5),
        {{401, QStringLiteral("Tie"), 1, {{QStringLiteral("Wash"), QString(), 1, 50, 0, 0, 0}}}});
    const qint64 bill3 =
        DeliveryStore(db()).save(test::FullRights, deliveryOf(40, {401}, QStringLiteral("20")));
    EXPECT_EQ(ledger(bill1), QStringLiteral("171.00 Dr."));
    EXPECT_EQ(ledger(bill2), QStringLiteral("171.00 Dr."));
    // The new bill counts what came before it by its day: 171 + 50 - 20 (the receipt of the
    // 11th is not yet).
    EXPECT_EQ(ledger(bill3), QStringLiteral("201.00 Dr."));
}
