/*
 * Drives combined receipts, where one Voucher row heads a Tran row for each customer line, through
 * saving, loading, updating, deleting, numbering and stepping. The tests build a receipt in
 * memory, save it, and then judge the result from customer balances, row counts and the number
 * queries rather than from the save alone. A save returns the voucher's key; a receipt that was
 * loaded carries that key and its number, so saving it again updates the same voucher. An update
 * therefore has to start from a load, and it is refused once the stored voucher no longer matches
 * what was loaded.
 */
#include "ReceiptsFixture.h"

#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "receipts/CombinedReceiptStore.h"

using namespace receipts;
using data::Money;

namespace {

// The voucher number is a fixed 1, which counts as typed: a test that saves several receipts in
// one book has to clear it or set another, or the second save is refused as taken.
CombinedReceipt combined(const QDate &date, std::initializer_list<CombinedLine> lines)
{
    CombinedReceipt r;
    r.vchNo = "1";
    r.date = date;
    r.longNarration = "Counter";
    r.lines = lines;
    return r;
}

} // namespace

TEST_F(ReceiptsFixture, CombinedReceiptSavesReopensUpdatesAndDeletes)
{
    order(asha, "10", day(4, 1), 1000, 0);
    order(ravi, "20", day(4, 1), 600, 0);
    CombinedReceipt r =
        combined(day(4, 10), {{"7", asha, "Asha : Pune", Money(300), "Cash"},
                              {"8", ravi, "Ravi : Nashik", Money::fromText(u"150.5"), "Cheque"}});
    const qint64 id = saveCombinedReceipt(db(), test::FullRights, r);
    // The orders left debts of 1000 and 600; the lines take off 300 and 150.5, leaving 700 and
    // 449.5.
    EXPECT_DOUBLE_EQ(customer(asha), 700);
    EXPECT_DOUBLE_EQ(customer(ravi), 449.5);
    // The header names no customer, since its lines belong to different ones; the names are on the
    // lines.
    EXPECT_TRUE(db().scalar("SELECT AccountName FROM Voucher WHERE VoucherID = ?", {id}).isNull());
    // The lines used 7 and 8, so the next receipt number is one above the highest.
    EXPECT_EQ(nextReceiptNo(db(), Book::Standard), 9);
    ASSERT_TRUE(receiptNumberUse(db(), "8", Book::Standard).has_value());
    // Without a book the search covers every book, and it also finds money taken at a delivery, as
    // number 40 shows below.
    EXPECT_EQ(receiptNumberUse(db(), "8", std::nullopt)->accountName, "Ravi : Nashik");
    EXPECT_FALSE(receiptNumberUse(db(), "8", Book::Second).has_value());
    // Money taken at a delivery carries the order's number: no receipt number is taken by it.
    exec("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, ON2) VALUES (90, 'Sale', "
         "'40', 1)");
    exec("INSERT INTO Tran (VoucherID, TranType, ON1, AccountName, Amount, DC, ON2) VALUES "
         "(90, 'Receipt', 40, 'Asha', 10, 'C', 1)");
    EXPECT_FALSE(receiptNumberUse(db(), "40", Book::Standard).has_value());
    EXPECT_TRUE(receiptNumberUse(db(), "40", std::nullopt).has_value());
    // The hand-written delivery goes again, so that the checks below see only what the store
    // wrote.
    exec("DELETE FROM Tran WHERE VoucherID = 90");
    exec("DELETE FROM Voucher WHERE VoucherID = 90");

    CombinedReceipt back = loadCombinedReceipt(db(), id);
    ASSERT_EQ(back.lines.size(), 2);
    EXPECT_EQ(back.lines[1].receiptNo, "8");
    EXPECT_EQ(back.lines[1].amount.toText(), "150.5");
    EXPECT_EQ(back.longNarration, "Counter");

    // Dropping Asha's line must give her the 300 back, while Ravi's line stays counted once: the
    // update replaces the stored lines and does not add to them.
    back.lines.removeFirst();
    back.longNarration = "Evening";
    EXPECT_EQ(saveCombinedReceipt(db(), test::FullRights, back), id);
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE VoucherID = ?", {id}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE VoucherID = ?", {id}), 1);
    EXPECT_DOUBLE_EQ(customer(asha), 1000);
    EXPECT_DOUBLE_EQ(customer(ravi), 449.5);

    // Voucher numbers run separately in each book: number 1 is used in the standard book, so 2
    // comes next there, while the second book still starts at 1.
    EXPECT_EQ(nextCombinedVoucherNo(db(), Book::Standard), 2);
    EXPECT_EQ(nextCombinedVoucherNo(db(), Book::Second), 1);
    EXPECT_TRUE(voucherNoUsed(db(), Book::Standard, "1"));
    EXPECT_FALSE(voucherNoUsed(db(), Book::Second, "1"));

    deleteCombinedReceipt(db(), test::FullRights, id);
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE VoucherID = ?", {id}), 0);
    EXPECT_DOUBLE_EQ(customer(ravi), 600);
}

// Each line is kept to the paisa; a line that rounds to 0.00 is refused, nothing written.
TEST_F(ReceiptsFixture, CombinedLinesAreKeptToThePaisaAndNoneIsZero)
{
    order(asha, "10", day(4, 1), 1000, 0);
    const struct
    {
        const char *amount;
        // Halves round away from zero on both sides: 0.005 becomes 0.01 and -2.345 becomes -2.35.
        // A negative amount is accepted; 0.004 is refused because the zero check applies to the
        // rounded value.
        const char *stored; // nullptr: refused as zero
    } cases[] = {
        {"1.999", "2"}, {"0.005", "0.01"}, {"-2.345", "-2.35"}, {"0", nullptr}, {"0.004", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        const CombinedReceipt r = combined(
            day(4, 10),
            {{"7", asha, "Asha : Pune", Money::fromText(QString::fromLatin1(c.amount)), ""}});
        try {
            const qint64 id = saveCombinedReceipt(db(), test::FullRights, r);
            ASSERT_NE(c.stored, nullptr);
            EXPECT_EQ(loadCombinedReceipt(db(), id).lines[0].amount.toText(), c.stored);
            // Frees voucher number 1 and receipt number 7, which the next case uses again.
            deleteCombinedReceipt(db(), test::FullRights, id);
        } catch (const platform::Refusal &refusal) {
            EXPECT_EQ(c.stored, nullptr) << refusal.text.toStdString();
            EXPECT_EQ(refusal.text, "Amount can not be zero");
        }
        // Holds on both paths: an accepted receipt has just been deleted, and a refused one must
        // not have left a line behind.
        EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE TranType = 'Receipt'"), 0);
    }
}

// Combined vouchers 5 (10 May), 6 (1 May), 7 (12 May); a quick receipt and a second-book
// combined voucher in between are never reached.
TEST_F(ReceiptsFixture, CombinedNavigationReachesOnlyCombinedReceiptsOfTheBook)
{
    order(asha, "10", day(4, 1), 1000, 0); // voucher 1
    saveSpread(asha, day(5, 3), 100);      // voucher 2, a quick receipt
    CombinedReceipt second = combined(day(5, 2), {{"1", asha, "Asha", Money(5), ""}});
    // Voucher number 1 is free here whatever the standard book holds, as each book is checked by
    // itself.
    second.book = Book::Second;
    saveCombinedReceipt(db(), test::FullRights, second); // voucher 3
    // Takes key 4 with a voucher of another type, so the three saves below get 5, 6 and 7.
    exec("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (4, 'Order Form')");
    // Each voucher its own Vch No., drawn by the save.
    const auto drawn = [](const QDate &date) {
        // A receipt without lines can be saved, which is enough here because stepping looks at
        // vouchers.
        CombinedReceipt r = combined(date, {});
        r.vchNo.clear();
        return r;
    };
    ASSERT_EQ(saveCombinedReceipt(db(), test::FullRights, drawn(day(5, 10))), 5);
    ASSERT_EQ(saveCombinedReceipt(db(), test::FullRights, drawn(day(5, 1))), 6);
    ASSERT_EQ(saveCombinedReceipt(db(), test::FullRights, drawn(day(5, 12))), 7);

    struct Case
    {
        qint64 shown;
        CombinedStep step;
        // From a shown voucher, Previous and Next follow the keys: 6 leads to 5 and 7, although 5
        // has the later date. First follows the dates, so from 7 it gives 6, dated 1 May; from 6
        // itself it gives 5, not the voucher already shown. With none shown, Next acts as First
        // and Previous as Last.
        qint64 expected; // 0: none
    } cases[] = {
        {0, CombinedStep::First, 6}, {0, CombinedStep::Next, 6},     {0, CombinedStep::Previous, 7},
        {0, CombinedStep::Last, 7},  {7, CombinedStep::First, 6},    {7, CombinedStep::Previous, 5},
        {6, CombinedStep::First, 5}, {6, CombinedStep::Previous, 5}, {6, CombinedStep::Next, 7},
        {6, CombinedStep::Last, 7},  {5, CombinedStep::Previous, 0}, {5, CombinedStep::Next, 6},
        {5, CombinedStep::Last, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stepCombinedReceipt(db(), Book::Standard, c.step, c.shown).value_or(0),
                  c.expected)
            << c.shown << " " << int(c.step);
    EXPECT_EQ(stepCombinedReceipt(db(), Book::Second, CombinedStep::First, 0), 3);
}

// A receipt of either window opened for update, then deleted or renumbered at another counter,
// with a receipt saved there meanwhile on a key of its own: the update is refused naming the
// receipt as it was opened, and no row of the file changes.
TEST_F(ReceiptsFixture, AReceiptGoneUnderItsUpdateIsRefusedAndItsKeyGoesToNoOther)
{
    order(asha, "10", day(4, 1), 1000, 0);
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "renumbered");
        const qint64 quick =
            saveQuickReceipt(db(), test::FullRights, receipt(asha, day(4, 6), 100));
        CombinedReceipt c = combined(day(4, 7), {{"", asha, "Asha : Pune", Money(50), "Cash"}});
        // Both numbers are asked for in each pass, because receipts left by the pass before may
        // hold the helper's fixed ones.
        c.vchNo = QString::number(nextCombinedVoucherNo(db(), Book::Standard));
        c.lines[0].receiptNo = QString::number(nextReceiptNo(db(), Book::Standard));
        const qint64 comb = saveCombinedReceipt(db(), test::FullRights, c);
        // Both are loaded before the other counter's change, so they keep the key and number as
        // they were opened.
        QuickReceipt q = loadQuickReceipt(db(), quick);
        c = loadCombinedReceipt(db(), comb);
        if (deleted) {
            deleteReceipts(db(), test::FullRights, {quick});
            deleteCombinedReceipt(db(), test::FullRights, comb);
        } else {
            // The key survives here and only the number changes, 12 becoming 120 for example, so a
            // check that the key still exists would not notice it.
            exec("UPDATE Voucher SET VchNo = VchNo || '0' WHERE VoucherID IN (?, ?)",
                 {quick, comb});
        }
        const qint64 other = saveQuickReceipt(db(), test::FullRights, receipt(ravi, day(4, 8), 40));
        // Had a freed key been given out again, the stale update would land on this other
        // customer's receipt.
        EXPECT_GT(other, std::max(quick, comb));
        // Covers each voucher's key, number and total, and the number of Tran and Ref rows, so an
        // overwritten voucher shows as well as an added or lost row.
        const auto rows = [&] {
            return db().scalar("SELECT group_concat(VoucherID || ':' || VchNo || ':' || "
                               "TotalAmount) FROM Voucher")
                       .toString() +
                   QString::number(count("SELECT count(*) FROM Tran")) + u'/' +
                   QString::number(count("SELECT count(*) FROM Ref"));
        };
        const QString before = rows();
        // The amount is changed so that an update let through would alter the total in the
        // snapshot.
        q.amount = Money(60);
        try {
            saveQuickReceipt(db(), test::FullRights, q);
            ADD_FAILURE() << "quick receipt saved";
        } catch (const ReceiptRefused &r) {
            EXPECT_EQ(r.message(), "Receipt " + q.number +
                                       " is no longer stored: it was deleted or renumbered "
                                       "meanwhile.");
        }
        c.lines[0].amount = Money(70);
        try {
            saveCombinedReceipt(db(), test::FullRights, c);
            ADD_FAILURE() << "combined receipt saved";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, "Receipt " + c.vchNo +
                                  " is no longer stored: it was deleted or renumbered meanwhile.");
        }
        EXPECT_EQ(rows(), before);
    }
}

// A combined receipt's Vch No. is checked free among the vouchers of its book at the save: one
// typed that another voucher holds (a quick receipt's No. 5 here) is refused under every
// numbering, nothing written; the same number as the window's proposal is drawn again, but under
// manual numbering; a stored voucher keeps its own, whatever other voucher holds it too.
TEST_F(ReceiptsFixture, TheVchNoTakenIsRefusedUnlessItWasTheProposal)
{
    QuickReceipt quick = receipt(asha, day(4, 5), 10);
    quick.number = QStringLiteral("5");
    saveQuickReceipt(db(), test::FullRights, quick);
    CombinedReceipt c = combined(day(4, 6), {{"", ravi, "Ravi : Nashik", Money(20), ""}});
    c.vchNo = QStringLiteral("5");
    for (const char *scheme : {"Automatic", "Manual", "Not Required", "Daily"}) {
        SCOPED_TRACE(scheme);
        const bool manual = QLatin1String(scheme) == QLatin1String("Manual");
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"), {QLatin1String(scheme)});
        // Under manual numbering the line brings its own receipt number, so the refusal met there
        // concerns the voucher number alone.
        c.lines[0].receiptNo = manual ? QStringLiteral("30") : QString();
        const int vouchers = count(QStringLiteral("SELECT count(*) FROM Voucher"));
        for (const QString &proposed : {QString(), QStringLiteral("5")}) {
            c.proposedVchNo = proposed;
            try {
                const qint64 id = saveCombinedReceipt(db(), test::FullRights, c);
                // A save may pass only when 5 was the proposal and numbering is not manual; the
                // other combinations must reach the catch below.
                EXPECT_FALSE(proposed.isEmpty() || manual);
                // The number just drawn is the highest, so it is one less than the next; this has
                // to be asked before the receipt is deleted.
                EXPECT_EQ(loadCombinedReceipt(db(), id).vchNo,
                          QString::number(nextCombinedVoucherNo(db(), Book::Standard) - 1));
                deleteCombinedReceipt(db(), test::FullRights, id);
            } catch (const ReceiptNoRefusal &refusal) {
                EXPECT_TRUE(proposed.isEmpty() || manual);
                EXPECT_EQ(refusal.text, VchNoTakenText);
                // -1 is no line's index: the refusal is about the voucher's number, not a line's
                // receipt number.
                EXPECT_EQ(refusal.line, -1);
            }
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher")), vouchers);
        }
    }
    c.vchNo = QStringLiteral("6");
    c.proposedVchNo.clear();
    const qint64 id = saveCombinedReceipt(db(), test::FullRights, c);
    // Written past the store, so that two vouchers hold 5. The load comes after it, as a receipt
    // loaded earlier would be refused as renumbered.
    exec(QStringLiteral("UPDATE Voucher SET VchNo = '5' WHERE VoucherID = ?"), {id});
    CombinedReceipt again = loadCombinedReceipt(db(), id);
    again.longNarration = QStringLiteral("Counter 2");
    saveCombinedReceipt(db(), test::FullRights, again);
    EXPECT_EQ(loadCombinedReceipt(db(), id).vchNo, QStringLiteral("5"));
}
