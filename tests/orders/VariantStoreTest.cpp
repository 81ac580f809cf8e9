/*
 * Saves orders of the two form variants to a test database, reads the stored columns back with
 * plain SQL and reopens the orders through loadOrder. Each test starts from the fixture's sample
 * order, alters it, and passes it to saveOrder with the policy of its form. The tests cover stored
 * figures, updates and deletion, refusals, the numbering of orders, and the lock that a delivery
 * bill puts on an order's discount and tax. Refused saves are expected to throw platform::Refusal.
 * Several tests rely on the voucher and line ids that earlier saves in the same test produced.
 */
#include "OrderFixture.h"
#include "VariantFixture.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderStore.h"
#include "orders/VariantJobs.h"
#include "platform/core/Refusal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orders;
using data::Money;
using orders_test::money;

namespace {

// Adds to the shared order fixture a taxed job and a second item, and shortens saving, loading and
// reading for a given form. Its order() hides the one of OrderFixture, which must be named in full
// where that is wanted.
class VariantStore : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Job 1 gets 9 in both rate columns and item 2 exists with 2 tags. The base SetUp has to
        // run first, because these statements need its tables and the row of job 1.
        exec(QStringLiteral("UPDATE Job SET ON1 = 9, ON2 = 9 WHERE JobID = 1"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(2, 'Saree', 'SR', 2)"));
    }

    // The saree of the saree item: a line is stored with its item's name.
    OrderRecord order(VariantForm form, const QString &vchNo = QStringLiteral("12"))
    {
        OrderRecord o = orders_test::variantOrder(form, vchNo);
        // The second line is pointed at item 2, which SetUp inserts, so that the item name read
        // back on loading equals the one entered.
        o.lines[1].itemId = 2;
        return o;
    }
    SaveResult save(const OrderRecord &o, VariantForm form, bool numberWasProposed = false)
    {
        // The form alone selects the policy. With numberWasProposed left false the order goes in
        // under the number it carries; true lets the save take a new one.
        return saveOrder(db(), test::FullRights, orders_test::policyOf(form), o, numberWasProposed);
    }
    std::optional<LoadedOrder> load(qint64 id, VariantForm form)
    {
        return loadOrder(db(), orders_test::policyOf(form), id);
    }
    QString voucherText(const char *expression, qint64 id = 1)
    {
        // The expression is pasted into the SQL text, so several columns can be joined into one
        // string to compare; only the id is bound. The default id 1 is the first order saved in a
        // test.
        return scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?")
                          .arg(QLatin1String(expression)),
                      {id})
            .toString();
    }
};

// The expected strings join columns with slashes, and IFNULL turns a missing mark into nothing:
// "//13" means that only PurchaseBillNo is filled.
struct StoredCase
{
    VariantForm form;
    const char *marks;      // OT2 || '/' || OT3 || '/' || PurchaseBillNo
    const char *total1;     // shirt 2 x 50 + 2 x 10, saree 300, with tax or without
    const char *discount;   // 5 % of it
    const char *serviceTax; // the options' 15 % without GST, never in the GST form
    const char *net;
    const char *detailsTax; // the first job's ON1 || '/' || ON2 || '/' || ON4
};

TEST_F(VariantStore, EachFormStoresItsOwnMarksAndFiguresAndReopensItsOrder)
{
    // With 15 % set for both forms, the zero expected for the GST form shows that it does not
    // apply the option. Without GST, 15 % of 370.50 is 55.575, stored as 55.58, which makes the
    // net 426.08.
    exec(QStringLiteral("UPDATE Options SET ON2 = 15"));
    const StoredCase cases[] = {
        // GST: shirt 118 + 20, saree 354 less 35.40 (10 %) = 318.60; total 456.60
        {VariantForm::TaxOnGross, "GST/N/", "456.6", "22.83", "0", "433.77", "18.0/118.0/9.0"},
        // without GST: 100 + 20 + 300 less 30 = 390; the service tax on 370.50
        {VariantForm::WithoutGst, "//13", "390.0", "19.5", "55.58", "426.08", "0.0/0.0/0.0"},
    };
    qint64 id = 0;
    for (const StoredCase &c : cases) {
        // id is still that of the previous order at this point, so the numbers are 12 and 13 and
        // the line ids move by 0 and then by 10.
        SCOPED_TRACE(windowNameOf(c.form).toStdString());
        // the forms share the book and series: each order its own number
        OrderRecord entered = order(c.form, QString::number(12 + id));
        for (GarmentLine &line : entered.lines)
            line.transactionId += 10 * id; // each order's lines their own ids
        const SaveResult saved = save(entered, c.form);
        // The increment both states the expected id, 1 and then 2, and moves id on to the order
        // just saved for the queries below.
        EXPECT_EQ(saved.voucherId, ++id);
        EXPECT_EQ(voucherText("IFNULL(OT2, '') || '/' || IFNULL(OT3, '') || '/' || "
                              "IFNULL(PurchaseBillNo, '')",
                              id),
                  QLatin1String(c.marks));
        // Amounts are parsed back into Money, so the way the database prints a number, 390.0 or
        // 390, does not matter.
        EXPECT_EQ(Money::fromText(voucherText("Total1", id)), money(c.total1));
        EXPECT_EQ(Money::fromText(voucherText("Discount", id)), money(c.discount));
        EXPECT_EQ(Money::fromText(voucherText("ON2", id)), money(c.serviceTax));
        EXPECT_EQ(Money::fromText(voucherText("NetAmount", id)), money(c.net));
        // TotalAmount holds what is still owed: the net less the 100 received, which is also the
        // single credit entry checked in Tran below.
        EXPECT_EQ(Money::fromText(voucherText("TotalAmount", id)), money(c.net) - Money(100));
        EXPECT_EQ(voucherText("ON3 || '/' || NoOfItems || '/' || TotalQty", id),
                  QStringLiteral("6.0/2.0/3.0"));
        // The first row by rowid is the shirt's first job, 2 x 50 = 100: tax 18, amount with tax
        // 118, and 9 for one half of the tax. Without GST all three are zero.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ON1 || '/' || ON2 || '/' || ON4 FROM Details "
                                        "WHERE VoucherID = ? ORDER BY rowid LIMIT 1"),
                         {id})
                      .toString(),
                  QLatin1String(c.detailsTax));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Amount || DC FROM Tran WHERE VoucherID = ?"), {id})
                      .toString(),
                  QStringLiteral("100.0C"));
        // No bill reference: the bill-by-bill receipt grid does not offer these orders.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM Ref WHERE VoucherID = ?"), {id}).isNull());

        const auto loaded = load(id, c.form);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->formName, windowNameOf(c.form));
        const OrderRecord &r = loaded->record;
        EXPECT_EQ(r.payment, entered.payment); // the split stands: the amount is not typed
        // Whole lines are compared, jobs and line ids included, so a field lost between saving and
        // loading shows up here.
        EXPECT_EQ(r.lines, entered.lines);
        EXPECT_EQ(r.vchNo, entered.vchNo);
        EXPECT_EQ(r.narration, entered.narration);
        EXPECT_EQ(r.photos, entered.photos);
        EXPECT_EQ(r.discountPercent, entered.discountPercent);
        EXPECT_EQ(r.received, entered.received);
        EXPECT_EQ(r.process, QStringLiteral("Order"));
    }
}

TEST_F(VariantStore, AnUnroundedJobIsStoredToThePaisaAndTheLineAsShown)
{
    OrderRecord o = order(VariantForm::TaxOnGross);
    JobLine j;
    // 99.99 with 18 % gives a tax of 17.9982 and a net of 117.9882, more digits than the tables
    // are expected to hold.
    fillGrossJob(j, 1, QStringLiteral("Dry Clean"), Money(1), money("99.99"),
                 {Money(9), Money(9), {}});
    const ContinuedLine c = continueLine(gridTotal({j}, VariantForm::TaxOnGross), Money(10));
    // The order is cut down to its first line, so the unfiltered queries below can meet only this
    // line and this job.
    o.lines = {o.lines[0]};
    // The line's amounts are copied from the Continue result by hand, since saving does not derive
    // them from the job here. The basic amount is still the unrounded 117.9882.
    o.lines[0].jobs = {j};
    o.lines[0].basicAmount = c.basicAmount;
    o.lines[0].discountRate = Money(10);
    o.lines[0].discountAmt = c.discountAmt;
    o.lines[0].subtotal = c.subtotal;
    save(o, VariantForm::TaxOnGross);
    // Each figure is rounded by itself: 17.9982 to 18.0, 117.9882 to 117.99, 8.9991 to 9.0. The
    // line's amounts are repeated in Details beside those of the job.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON1 || '/' || ON2 || '/' || ON4 || '/' || "
                                    "BasicAmount || '/' || DiscountAmt || '/' || Subtotal FROM "
                                    "Details"))
                  .toString(),
              QStringLiteral("18.0/117.99/9.0/117.99/11.8/106.19"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BasicAmount || '/' || Subtotal FROM \"Transaction\""))
                  .toString(),
              QStringLiteral("117.99/106.19"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total1 FROM Voucher")).toString(),
              QStringLiteral("106.19"));
}

TEST_F(VariantStore, AnUpdateKeepsDeliveriesAndGivesEachLineItsOwnId)
{
    // The order becomes voucher 1 with the line ids 7 and 8; the steps below depend on these
    // numbers.
    const SaveResult first = save(order(VariantForm::WithoutGst), VariantForm::WithoutGst);
    // Delivery marks are written straight into the table, as they are no part of what the form
    // enters. An update that simply rewrote the line would lose them.
    exec(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 1, Status = 'Delivered', DeliveredOn "
                        "= '11-03-2024' WHERE TransactionID = 7"));
    // Another counter's order took line id 8 meanwhile.
    OrderRecord other = order(VariantForm::TaxOnGross, QStringLiteral("13"));
    other.lines = {other.lines[1]};
    other.lines[0].transactionId = 9;
    save(other, VariantForm::TaxOnGross);
    exec(QStringLiteral("UPDATE \"Transaction\" SET TransactionID = 8 WHERE VoucherID = 2"));
    exec(QStringLiteral("UPDATE Details SET TransactionID = 8 WHERE VoucherID = 2"));

    auto loaded = load(first.voucherId, VariantForm::WithoutGst);
    ASSERT_TRUE(loaded.has_value());
    // Loading reports the delivered line, so the form can tell it from the ones still open.
    EXPECT_EQ(loaded->deliveredLines, QList<qint64>{7});
    OrderRecord changed = loaded->record;
    GarmentLine added = changed.lines[1];
    added.transactionId = 0; // a line added without passing the remarks box
    changed.lines.append(added);
    // With nothing received and the payment split at zero, the update has to remove the Tran entry
    // written by the first save.
    changed.received = Money(0);
    changed.payment.cash = changed.payment.card = Money(0);
    save(changed, VariantForm::WithoutGst);

    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 || Status || DeliveredOn FROM \"Transaction\" "
                                    "WHERE TransactionID = 7"))
                  .toString(),
              QStringLiteral("1.0Delivered11-03-2024"));
    const db::Recordset ids = db().query(
        QStringLiteral("SELECT TransactionID, (SELECT COUNT(*) FROM Details d WHERE d.VoucherID = "
                       "1 AND d.TransactionID = t.TransactionID) FROM \"Transaction\" t WHERE "
                       "VoucherID = 1 ORDER BY rowid"));
    ASSERT_EQ(ids.recordCount(), 3);
    EXPECT_EQ(ids.row(0).value(0).toInt(), 7);
    EXPECT_NE(ids.row(1).value(0).toInt(), 8); // the other order holds 8 now
    // The delivered line keeps 7. The second line has lost 8 to the other order and gets a fresh
    // id above it, and the added line one higher still, so no two lines share an id.
    EXPECT_GT(ids.row(1).value(0).toInt(), 8);
    EXPECT_GT(ids.row(2).value(0).toInt(), ids.row(1).value(0).toInt());
    // The shirt has two jobs, the saree and its copy one each. Rows left over from the first save
    // would raise these counts.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ids.row(i).value(1).toInt(), i == 0 ? 2 : 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM Tran WHERE VoucherID = 1")).isNull());
    // One row and not two: the update replaces the entry of the first save.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BillSundryTransaction1 WHERE "
                                    "VoucherID = 1"))
                  .toInt(),
              1);
    EXPECT_EQ(voucherText("IFNULL(OT2, '') || PurchaseBillNo"), QStringLiteral("12"));

    deleteOrder(db(), test::FullRights, first.voucherId);
    // The name Transaction is quoted because it is an SQL keyword.
    for (const char *table : {"Voucher", "\"Transaction\"", "Details", "BillSundryTransaction1"})
        EXPECT_TRUE(
            scalar(QStringLiteral("SELECT 1 FROM %1 WHERE VoucherID = 1").arg(QLatin1String(table)))
                .isNull())
            << table;
}

TEST_F(VariantStore, ChecksRefuseWhatCannotBeSaved)
{
    // change spoils one thing in an otherwise valid order; refusal is a part of the message, which
    // is searched for and not compared whole.
    struct Case
    {
        const char *what;
        std::function<void(OrderRecord &)> change;
        const char *refusal;
    };
    // The number in the last case has 21 characters, one more than allowed.
    const Case cases[] = {
        {"no customer", [](OrderRecord &o) { o.accountId = 0; }, "Party Name is not Valid"},
        {"no garment line", [](OrderRecord &o) { o.lines.clear(); }, "No Items to Save"},
        {"a negative bill discount", [](OrderRecord &o) { o.typedDiscount = Money(-5); },
         "Discount Amt"},
        {"a line beyond any shop", [](OrderRecord &o) { o.lines[0].subtotal = money("2e10"); },
         "Net Amt."},
        {"a number longer than its barcode prints",
         [](OrderRecord &o) { o.vchNo = QStringLiteral("ORD-56789012345678901"); },
         "Order No. can be at most 20 characters long"},
    };
    for (const Case &c : cases)
        for (const VariantForm form : {VariantForm::WithoutGst, VariantForm::TaxOnGross}) {
            SCOPED_TRACE(c.what);
            OrderRecord o = order(form);
            c.change(o);
            try {
                save(o, form);
                // Reached only if the save went through; without it a missing refusal would pass
                // unnoticed.
                ADD_FAILURE() << "saved";
            } catch (const platform::Refusal &r) {
                EXPECT_TRUE(r.text.contains(QLatin1String(c.refusal))) << r.text.toStdString();
            }
            // A refused save leaves no voucher behind, which also means that the next case starts
            // from an empty table.
            EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM Voucher")).isNull());
        }

    // The number check of a new order; an opened one and an empty number pass.
    save(order(VariantForm::WithoutGst, QStringLiteral("AB18")), VariantForm::WithoutGst);
    // The comparison ignores case: ab18 meets the stored AB18.
    OrderRecord again = order(VariantForm::WithoutGst, QStringLiteral("ab18"));
    EXPECT_THROW(checkOrderNumberIsFree(db(), again), platform::Refusal);
    // Zeros count as part of the number, so AB018 is a different one.
    again.vchNo = QStringLiteral("AB018");
    EXPECT_NO_THROW(checkOrderNumberIsFree(db(), again));
    again.vchNo = QStringLiteral("AB18");
    // With id 1 the record is the stored order itself, and its own number is no duplicate.
    again.voucherId = 1;
    EXPECT_NO_THROW(checkOrderNumberIsFree(db(), again));
    // Back to a new order, but in another series: AB18 is free there.
    again.seriesId = 2;
    again.voucherId = 0;
    EXPECT_NO_THROW(checkOrderNumberIsFree(db(), again));
}

// No line of either form is stored with a discount above it, nor an order delivered before
// its date; a discount of the whole line, a delivery on the order's day and money typed to a
// part of a paisa are stored, the money to the paisa.
TEST_F(VariantStore, ALineDiscountAboveTheLineOrAnEarlyDeliveryIsRefused)
{
    // Unlike the test before, the refusal is the whole message, and a nullptr marks the one case
    // that has to be stored.
    const struct
    {
        const char *what;
        std::function<void(OrderRecord &)> change;
        const char *refusal; // none: stored
    } cases[] = {
        // the saree's line: 300 (with its tax in the GST form) less 10 %
        {"above 100 %", [](OrderRecord &o) { o.lines[1].discountRate = money("150"); },
         "Disc % cannot be more than 100."},
        {"above the line",
         [](OrderRecord &o) {
             // The percentage is cleared so that the amount alone is judged. One paisa above the
             // basic amount is enough for a refusal.
             o.lines[1].discountRate = Money();
             o.lines[1].discountAmt = o.lines[1].basicAmount + money("0.01");
         },
         "Disc. cannot be more than the Basic Amt."},
        {"on a line of nothing",
         [](OrderRecord &o) {
             // With a basic amount of zero no percentage could express the discount, so this case
             // also rests on comparing the amounts.
             o.lines[1].basicAmount = Money();
             o.lines[1].discountAmt = money("1");
         },
         "Disc. cannot be more than the Basic Amt."},
        {"a delivery the day before", [](OrderRecord &o) { o.deliveryDate = o.date.addDays(-1); },
         "Delivery Date can not be less than order date"},
        {"the whole line",
         [](OrderRecord &o) {
             // The limits themselves are allowed: 100 %, a discount equal to the line, a net of
             // zero and delivery on the order's day.
             o.lines[1].discountRate = money("100");
             o.lines[1].discountAmt = o.lines[1].basicAmount;
             o.lines[1].subtotal = Money();
             o.deliveryDate = o.date;
             // Three ways of rounding to the paisa: 1.999 goes to 2.0, 60.005 to 60.01 and 39.994
             // to 39.99.
             o.received = money("1.999");
             o.payment.cash = money("60.005");
             o.payment.card = money("39.994");
         },
         nullptr},
    };
    for (VariantForm form : {VariantForm::TaxOnGross, VariantForm::WithoutGst}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            OrderRecord o = order(form);
            c.change(o);
            if (!c.refusal) {
                const qint64 id = save(o, form).voucherId;
                EXPECT_EQ(voucherText("Advance || '/' || CashAmt || '/' || CardAmt", id),
                          QStringLiteral("2.0/60.01/39.99"));
                // The stored order is removed, because the refused cases of the second form expect
                // Voucher to be empty.
                deleteOrder(db(), test::FullRights, id);
                continue;
            }
            try {
                save(o, form);
                ADD_FAILURE() << "saved";
            } catch (const platform::Refusal &r) {
                EXPECT_EQ(r.text, QLatin1String(c.refusal));
            }
            EXPECT_TRUE(scalar(QStringLiteral("SELECT 1 FROM Voucher")).isNull());
        }
    }
}

TEST_F(VariantStore, TheNextNumberFollowsTheOrderSavedLast)
{
    // An empty next means that no number is proposed, as after ABC, which has no digits to count
    // on from.
    struct Case
    {
        const char *last;
        std::optional<QString> next;
    };
    // The order of the cases matters: each save becomes the last one. The final case has no number
    // to follow and falls back on the highest plain number, the 17 saved first, hence 18. Leading
    // zeros are not kept: 0012 leads to 13 and AB0009 to AB10.
    const Case cases[] = {
        {"17", QStringLiteral("18")},
        {"0012", QStringLiteral("13")},
        {"AB17", QStringLiteral("AB18")},
        {"AB0009", QStringLiteral("AB10")},
        {"A19", QStringLiteral("A20")},
        {"7", QStringLiteral("8")},
        {"ABC", std::nullopt},
        // an empty number: the highest plain number of the book and series plus 1
        {"", QStringLiteral("18")},
    };
    // An order without a number is one saved under numbering that needs none.
    exec(QStringLiteral("UPDATE VoucherNumbering SET Purchase = 'Not Required'"));
    // With no order saved yet, counting starts at 1.
    EXPECT_EQ(proposedOrderNo(db(), QStringLiteral("Order Form"), 1), QStringLiteral("1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last);
        save(order(VariantForm::TaxOnGross, QLatin1String(c.last)), VariantForm::TaxOnGross);
        EXPECT_EQ(proposedOrderNo(db(), QStringLiteral("Order Form"), 1), c.next);
    }
    // The second book and another series count on their own.
    EXPECT_EQ(proposedOrderNo(db(), QStringLiteral("My Order"), 1), QStringLiteral("1"));
    EXPECT_EQ(proposedOrderNo(db(), QStringLiteral("Order Form"), 2), QStringLiteral("1"));

    // A proposed number is taken afresh inside the save: two counters never share one.
    exec(QStringLiteral("UPDATE Voucher SET VchNo = 'B5' WHERE VoucherID = (SELECT "
                        "MAX(VoucherID) FROM Voucher)"));
    // The number is held in both tables, so both are changed to B5 for the newest order.
    exec(QStringLiteral("UPDATE \"Transaction\" SET VchNo = 'B5' WHERE VoucherID = (SELECT "
                        "MAX(VoucherID) FROM Voucher)"));
    // B5 is already taken, but the last argument marks it as a proposal. The save therefore moves
    // on to B6 and reports it in its result, instead of refusing.
    const SaveResult saved =
        save(order(VariantForm::WithoutGst, QStringLiteral("B5")), VariantForm::WithoutGst, true);
    EXPECT_EQ(saved.vchNo, QStringLiteral("B6"));
}

} // namespace

// Once an order has a delivery bill, whose shares of its bill discount and tax were worked out
// and printed, neither changes in any form: the percentage (or the amount typed without one)
// and a tax typed stay, while an amount the percentage or the options' rate works out follows
// the lines still to deliver. The refusal names the order and its bills.
TEST_F(VariantStore, OnceAnOrderHasABillItsDiscountAndTaxStay)
{
    // The wording for a single bill; the end of the test checks the one for several.
    const QString refusal = QStringLiteral(
        "Order 12 has bill 14: its discount cannot change. Undo the delivery first.");
    struct Case
    {
        const char *what;
        std::function<void(OrderRecord &)> change;
        bool refused;
    };
    // The copy gets line id 0, so it is saved as a new line and not as the first line again. It
    // raises the total and with it any discount worked out from a percentage.
    const auto lineMore = [](OrderRecord &o) {
        GarmentLine more = o.lines.first();
        more.transactionId = 0;
        o.lines.append(more);
    };
    // The stored order has 5 %. Accepted changes are really saved and stay for the cases after
    // them, so the added line comes last.
    const Case withPercent[] = {
        {"unchanged", [](OrderRecord &) {}, false},
        {"another percentage", [](OrderRecord &o) { o.discountPercent = Money(6); }, true},
        {"the percentage emptied",
         [](OrderRecord &o) {
             o.discountPercent = Money();
             o.typedDiscount = Money();
         },
         true},
        {"a tax typed", [](OrderRecord &o) { o.carriedTax = Money(10); }, true},
        {"a line more at the same percentage", lineMore, false},
    };
    // Here the stored order has a typed discount of 20 and no percentage.
    const Case withAmount[] = {
        {"another amount", [](OrderRecord &o) { o.typedDiscount = Money(25); }, true},
        {"a line more, the same amount", lineMore, false},
    };
    // The first entry names OrderFixture::order() in full because the class's own order() hides
    // it. The form without GST has to stay last: the checks after the loop use its order.
    const struct
    {
        const char *name;
        const OrderFormPolicy &policy;
        OrderRecord order;
    } forms[] = {
        {"discount before tax", discountBeforeTaxPolicy(), OrderFixture::order()},
        {"tax on gross", taxOnGrossPolicy(), order(VariantForm::TaxOnGross)},
        {"without GST", withoutGstPolicy(), order(VariantForm::WithoutGst)},
    };
    // Empties the tables between rounds, so that order 12 and the bill with id 100 can be entered
    // again.
    const auto clear = [this] {
        for (const char *table : {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    };
    qint64 lastTyped = 0; // the last form's order at a typed discount, with bill 14
    for (const auto &f : forms) {
        SCOPED_TRACE(f.name);
        clear();
        // Loads the order afresh for each case, so a refused change does not reach the next one,
        // and compares the whole message when a refusal comes.
        const auto run = [&](const Case *cases, int count, qint64 id) {
            for (int i = 0; i < count; ++i) {
                const Case &c = cases[i];
                SCOPED_TRACE(c.what);
                OrderRecord o = loadOrder(db(), f.policy, id)->record;
                c.change(o);
                try {
                    saveOrder(db(), test::FullRights, f.policy, o);
                    // Stands after the save, so it fails when a change that had to be refused went
                    // through.
                    EXPECT_FALSE(c.refused) << "saved";
                } catch (const platform::Refusal &r) {
                    EXPECT_TRUE(c.refused) << r.text.toStdString();
                    EXPECT_EQ(r.text, refusal);
                }
            }
        };
        OrderRecord o = f.order;
        o.discountPercent = Money(5);
        const qint64 id = saveOrder(db(), test::FullRights, f.policy, o).voucherId;
        // A bill is tied to its order by ON2, which holds the order's voucher id; PurchaseBillNo
        // is the bill number that the refusal names.
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, ON2, PurchaseBillNo, "
                            "Date) VALUES (100, 'Sale', ?, '14', '2024-03-11')"),
             {id});
        run(withPercent, int(std::size(withPercent)), id);

        // The same record is now entered with an amount in place of the percentage.
        o.discountPercent = Money();
        o.typedDiscount = Money(20);
        clear();
        const qint64 typed = saveOrder(db(), test::FullRights, f.policy, o).voucherId;
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, ON2, PurchaseBillNo, "
                            "Date) VALUES (100, 'Sale', ?, '14', '2024-03-11')"),
             {typed});
        run(withAmount, int(std::size(withAmount)), typed);
        // After the last round this is the order without GST, which is not cleared away and still
        // has bill 14.
        lastTyped = typed;
    }

    // Without GST, at the options' rate the tax follows the lines; a bill's number or, without
    // one, its day is named.
    exec(QStringLiteral("UPDATE Options SET ON2 = 15"));
    OrderRecord o = loadOrder(db(), withoutGstPolicy(), lastTyped).value().record;
    // The tax worked out from the rate grows with the added line. That is no change of a typed
    // tax, so the save is accepted despite the bill.
    lineMore(o);
    EXPECT_NO_THROW(saveOrder(db(), test::FullRights, withoutGstPolicy(), o));
    // ?1 stands twice for the one bound id, so both bills belong to the same order. The second has
    // no number and is to be named by its day.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, ON2, PurchaseBillNo, "
                        "Date) VALUES (101, 'Sale', ?1, '15', '2024-03-12'), (102, 'Sale', ?1, "
                        "NULL, '2024-03-13')"),
         {lastTyped});
    // Loaded again because the save above changed the stored lines.
    o = loadOrder(db(), withoutGstPolicy(), lastTyped).value().record;
    o.typedDiscount = Money(30);
    try {
        saveOrder(db(), test::FullRights, withoutGstPolicy(), o);
        ADD_FAILURE() << "saved";
    } catch (const platform::Refusal &r) {
        // The numbered bills come first, then the one named by its date, written day first, and
        // the closing sentence turns to the plural.
        EXPECT_EQ(r.text, QStringLiteral("Order 12 has bills 14 and 15 and a bill of 13-03-2024: "
                                         "its discount cannot change. Undo the deliveries first."));
    }
}
