// A stored receipt opened here and changed at another counter (a program of its own on the same
// file, its write acknowledged before the clerk here goes on): the quick receipt's save and the
// day list's delete of the ticked receipts (any one of them changed), the combined receipt's save
// (a line lifted into the boxes) and its delete are refused in words, the window keeping what was
// typed, and the file keeps what the other counter left. Another receipt changed there leaves the
// save here as it was.

#include "CounterFixture.h"

#include "OtherProgramWrites.h"
#include "data/Globals.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <ostream>

using data::Money;

namespace {

// Chooses the window and the receipt a case works on: frmQuickPayment with receipt 30, or
// frmCombinedReceipt with voucher 40.
enum class ReceiptKind { Quick, Combined };
// The order matters: PrintTo uses the value as an index into its words, and changedCases counts
// from 0 up to AnotherReceipt, which must stay last. A value added after it would get no cases.
enum class ChangeThere {
    VoucherField,
    LineAdded,
    LineRemoved,
    LineAmount,
    LineNumber,
    Deleted,
    Renumbered,
    AnotherReceipt
};
enum class ActHere { Save, Delete };

struct ChangedCase
{
    ReceiptKind kind;
    ChangeThere change;
    ActHere act;
};

// GoogleTest finds this by the argument's type and uses it to show a case's parameter, so it must
// stay in the namespace of ChangedCase. Quick, LineAmount and Save read "quick receipt, a line's
// amount there, saved here".
void PrintTo(const ChangedCase &c, std::ostream *os)
{
    // One entry for each ChangeThere value, in the same order; a missing one would make the lookup
    // read past the end.
    static const char *changes[] = {"a voucher field", "a line added",           "a line removed",
                                    "a line's amount", "a line's number",        "deleted",
                                    "renumbered",      "another receipt changed"};
    *os << (c.kind == ReceiptKind::Quick ? "quick receipt" : "combined receipt") << ", "
        << changes[int(c.change)] << " there, " << (c.act == ActHere::Save ? "saved" : "deleted")
        << " here";
}

// Every combination once: 2 kinds, 8 changes and 2 acts make 32 cases.
std::vector<ChangedCase> changedCases()
{
    std::vector<ChangedCase> cases;
    for (const ReceiptKind kind : {ReceiptKind::Quick, ReceiptKind::Combined})
        for (int change = 0; change <= int(ChangeThere::AnotherReceipt); ++change)
            for (const ActHere act : {ActHere::Save, ActHere::Delete})
                cases.push_back({kind, ChangeThere(change), act});
    return cases;
}

// The shop: ASHA RAO (1) and RAVI KUMAR (2). Stored on the day: quick receipt 30 (RAVI, 10.00)
// and 31 (ASHA, 5.00), combined voucher 40 of lines 41 (ASHA, 20.00) and 42 (RAVI, 30.00), and
// combined voucher 45 of line 46 (ASHA, 8.00).
class ReceiptsChangedElsewhere : public CounterFixture,
                                 public ::testing::WithParamInterface<ChangedCase>
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) "
                            "VALUES (2, 'RAVI KUMAR', 'Pune', 0, 'D')"));
        quick30 = quick(QStringLiteral("30"), 2, QStringLiteral("RAVI KUMAR : Pune"), 10);
        quick31 = quick(QStringLiteral("31"), 1, QStringLiteral("ASHA RAO : Pune"), 5);
        combined40 = combined(QStringLiteral("40"),
                              {{QStringLiteral("41"), 1, 20}, {QStringLiteral("42"), 2, 30}});
        combined45 = combined(QStringLiteral("45"), {{QStringLiteral("46"), 1, 8}});
    }
    void TearDown() override
    {
        // The other program works on the same file, so it is finished before the fixture clears
        // up.
        other.finish();
        CounterFixture::TearDown();
    }

    // Returns the VoucherID, by which the tests and the other program's statements find the
    // receipt; the number is only what the clerk sees.
    qint64 quick(const QString &number, qint64 account, const QString &text, int amount)
    {
        receipts::QuickReceipt r;
        r.number = number;
        r.date = day;
        r.accountId = account;
        r.accountText = text;
        r.amount = Money(amount);
        r.remark = QStringLiteral("Cash");
        return receipts::saveQuickReceipt(db(), test::FullRights, r);
    }
    struct Line
    {
        QString number;
        qint64 account;
        int amount;
    };
    // Lines keep the order given, which the test relies on when it lifts the first one. Any
    // account but 1 is written under RAVI KUMAR's name, so a third account would need its own case
    // here.
    qint64 combined(const QString &vchNo, const QVector<Line> &lines)
    {
        receipts::CombinedReceipt r;
        r.vchNo = vchNo;
        r.date = day;
        r.longNarration = QStringLiteral("Counter");
        for (const Line &l : lines)
            r.lines.append(
                {l.number, l.account,
                 l.account == 1 ? QStringLiteral("ASHA RAO") : QStringLiteral("RAVI KUMAR"),
                 Money(l.amount), QStringLiteral("Cash")});
        return receipts::saveCombinedReceipt(db(), test::FullRights, r);
    }

    // What the other counter does to the receipt `voucher` (`number` its number), written and
    // acknowledged by the other program; `neighbour` is another receipt of the same kind.
    void changeThere(ChangeThere change, qint64 voucher, qint64 neighbour)
    {
        // Holds one placeholder, filled with the voucher's id. The lowest rowid picks a single
        // line, so a voucher of several lines has just one of them altered.
        const QString firstLine =
            QStringLiteral("(SELECT min(rowid) FROM Tran WHERE VoucherID = ?)");
        switch (change) {
        case ChangeThere::VoucherField:
            elsewhere(QStringLiteral("UPDATE Voucher SET LongNarration = 'changed there' WHERE "
                                     "VoucherID = ?"),
                      {voucher});
            break;
        case ChangeThere::LineAdded:
            // Copies one of the voucher's own lines, so the new one is complete and differs only
            // in its number 43, amount 77 and narration. LIMIT 1 keeps a voucher with several
            // lines from gaining several.
            elsewhere(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, AccountID, "
                                     "DC, AccountName, Amount, ShortNarration) SELECT VoucherID, "
                                     "Date, TranType, 43, AccountID, DC, AccountName, 77, "
                                     "'added there' FROM Tran WHERE VoucherID = ? LIMIT 1"),
                      {voucher});
            break;
        case ChangeThere::LineRemoved:
            elsewhere(QStringLiteral("DELETE FROM Tran WHERE rowid = (SELECT max(rowid) FROM Tran "
                                     "WHERE VoucherID = ?)"),
                      {voucher});
            break;
        case ChangeThere::LineAmount:
            // 50 differs from the amounts stored for receipts 30 and 40 (10, 20 and 30), so the
            // update is a real change; the 51 below likewise differs from their numbers.
            elsewhere(QStringLiteral("UPDATE Tran SET Amount = 50 WHERE rowid = ") + firstLine,
                      {voucher});
            break;
        case ChangeThere::LineNumber:
            elsewhere(QStringLiteral("UPDATE Tran SET ON1 = 51 WHERE rowid = ") + firstLine,
                      {voucher});
            break;
        case ChangeThere::Deleted:
            // Clears the same four tables that fileRows reads, each by a write of its own, so no
            // row of the receipt is left.
            for (const char *table : {"Voucher", "Tran", "Ref", "Ref1"})
                elsewhere(
                    QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                    {voucher});
            break;
        case ChangeThere::Renumbered:
            // The row keeps its VoucherID and only its number moves to 90, yet refusalOf expects
            // the same words as for a deletion. Finding the row by its id is therefore not enough
            // for the save or delete here.
            elsewhere(QStringLiteral("UPDATE Voucher SET VchNo = '90', PurchaseBillNo = '90' "
                                     "WHERE VoucherID = ?"),
                      {voucher});
            break;
        case ChangeThere::AnotherReceipt:
            elsewhere(QStringLiteral("UPDATE Tran SET Amount = Amount + 1 WHERE VoucherID = ?"),
                      {neighbour});
            break;
        }
    }
    // Writes to the very file the window here has open; the parameters fill the question marks in
    // order.
    void elsewhere(const QString &sql, const db::Params &params)
    {
        other.write(app.folder(), data::DataPath, sql, params);
    }

    // Every row of the tables a receipt is kept in, as the file holds them now.
    QString fileRows()
    {
        QStringList rows;
        for (const char *table : {"Voucher", "Tran", "Ref", "Ref1"}) {
            const QString name = QString::fromLatin1(table);
            // The rowid is read along with the columns, so a row deleted and written again under a
            // new rowid shows as a difference even if its values are the same. Sorting by it keeps
            // two readings comparable.
            const db::Recordset rs =
                db().query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(name));
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values;
                // Null is written as a dash, so that a null turned into an empty text still shows.
                for (const QVariant &v : rs.row(r))
                    values << (v.isNull() ? QStringLiteral("-") : v.toString());
                rows << name + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }

    // The exact words expected, in two forms: one for a receipt no longer found under its number,
    // one for a receipt found but altered. AnotherReceipt takes the second form, which is needed
    // when the neighbour itself is ticked for deletion.
    static QString refusalOf(ChangeThere change, const QString &number)
    {
        if (change == ChangeThere::Deleted || change == ChangeThere::Renumbered)
            return QStringLiteral("Receipt %1 is no longer stored: it was deleted or renumbered "
                                  "meanwhile.")
                .arg(number);
        return QStringLiteral("Receipt %1 was changed after it was opened here: nothing was "
                              "saved. Close it and open it again to see it as it is now.")
            .arg(number);
    }

    // VoucherIDs, set in SetUp once each receipt is stored.
    qint64 quick30 = 0, quick31 = 0, combined40 = 0, combined45 = 0;
    test::OtherProgramWrites other;
};

} // namespace

// Each case runs in a fixed order: open the receipt here, let the other program write, record the
// file's rows, then save or delete here. Opened after the write, the window would already hold the
// change and there would be nothing to refuse.
TEST_P(ReceiptsChangedElsewhere, TheSaveOrDeleteHereIsRefusedInWordsAndTheFileKeepsTheChange)
{
    const ChangedCase c = GetParam();
    // The day list's delete checks each receipt ticked: quick receipt 31 is ticked beside 30.
    const bool neighbourTicked = c.kind == ReceiptKind::Quick && c.act == ActHere::Delete;
    // Of the 32 cases 29 are refused. The three that go through all have AnotherReceipt: the quick
    // save, the combined save and the combined delete.
    const bool refused = c.change != ChangeThere::AnotherReceipt || neighbourTicked;
    test::DialogScript dialogs;
    QString left; // the file's rows as the other counter left them

    if (c.kind == ReceiptKind::Quick) {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        ASSERT_NE(w, nullptr);
        w->dtpDate->setDate(day);
        // Fills the list before the other counter writes, so it shows the receipts as they were.
        w->FillDayList();
        // The day's receipts: the quick ones and the combined vouchers.
        ASSERT_EQ(w->LVDr->topLevelItemCount(), 4);
        if (c.act == ActHere::Save) {
            w->ModifyFields(quick30);
            ASSERT_EQ(w->voucherId, quick30);
        } else {
            // Both quick receipts of the day ticked: each one is checked.
            for (int i = 0; i < w->LVDr->topLevelItemCount(); ++i) {
                // The VoucherID is kept in the first column's user data, so the rows are found by
                // id whatever their order. Vouchers 40 and 45 stay unticked.
                const qint64 id = w->LVDr->topLevelItem(i)->data(0, Qt::UserRole).toLongLong();
                if (id == quick30 || id == quick31)
                    w->LVDr->topLevelItem(i)->setCheckState(0, Qt::Checked);
            }
        }
        changeThere(c.change, quick30, quick31);
        // Taken after the other counter's write and before the act here, so any later difference
        // comes from this window.
        left = fileRows();
        if (c.act == ActHere::Save) {
            w->cboShortNarration->setEditText(QStringLiteral("typed here"));
            w->cmdSave->click();
        } else {
            // Queued before the click because the question is asked, and must be answered, while
            // the click is still running.
            dialogs.answer(ui::Answer::Yes);
            w->cmdDelete->click();
        }
        if (refused) {
            // The message names the receipt that was changed, not the first one ticked: 31 if only
            // the neighbour was altered, otherwise 30.
            EXPECT_EQ(dialogs.lastText(),
                      refusalOf(c.change, c.change == ChangeThere::AnotherReceipt
                                              ? QStringLiteral("31")
                                              : QStringLiteral("30")));
            // For the delete this covers both ticked receipts: with only 30 changed there, the
            // rows of 31 must remain too, so the list is deleted whole or not at all.
            EXPECT_EQ(fileRows(), left);
            if (c.act == ActHere::Save) {
                // The window keeps what the clerk typed.
                EXPECT_EQ(w->voucherId, quick30);
                EXPECT_EQ(w->cboShortNarration->currentText(), QStringLiteral("typed here"));
                // Still 10.00 even where the other counter has set the line to 50, so a refused
                // save does not reload the window.
                EXPECT_EQ(w->txtPaymentAmount->text(), QStringLiteral("10.00"));
            } else {
                // Four rows remain even where receipt 30 was deleted there, as the list is not
                // filled again after a refusal.
                EXPECT_EQ(w->LVDr->topLevelItemCount(), 4);
            }
        } else {
            // Only a quick save beside a changed receipt 31 gets here; a quick delete ticks 31 as
            // well and is always refused.
            EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")))
                << qPrintable(dialogs.texts().join(QLatin1String(" / ")));
            EXPECT_EQ(scalar(QStringLiteral("SELECT LongNarration FROM Voucher WHERE VoucherID = "
                                            "?"),
                             {quick30})
                          .toString(),
                      QStringLiteral("typed here"));
        }
        return;
    }

    auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
    ASSERT_NE(w, nullptr);
    // The first voucher is expected to be 40, and the next check stops the case if another one
    // opens.
    w->cmdFirst->click();
    ASSERT_EQ(w->voucherId, combined40);
    ASSERT_EQ(w->LVDr->topLevelItemCount(), 2);
    changeThere(c.change, combined40, combined45);
    left = fileRows();
    if (c.act == ActHere::Save) {
        // Line 41 lifted into the boxes and changed there, then added back as the save asks.
        w->cboLongNarration->setEditText(QStringLiteral("typed here"));
        // The line is made current before the handler is called directly, and the check on number
        // 41 confirms that it reached the boxes.
        w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
        w->LVDr_DblClick();
        ASSERT_EQ(w->txtReceiptNo->text(), QStringLiteral("41"));
        w->cboShortNarration->setEditText(QStringLiteral("lifted here"));
        // Answers the save's question about the line still in the boxes. Yes puts it back into the
        // list with the new narration.
        dialogs.answer(ui::Answer::Yes);
        w->cmdSave->click();
    } else {
        dialogs.answer(ui::Answer::Yes);
        w->cmdDelete->click();
    }
    if (refused) {
        // A combined delete concerns the open voucher alone, so the number is 40 in each refused
        // case.
        EXPECT_EQ(dialogs.lastText(), refusalOf(c.change, QStringLiteral("40")));
        EXPECT_EQ(fileRows(), left);
        // The window keeps what the clerk typed.
        EXPECT_EQ(w->voucherId, combined40);
        // Two lines, even where the other counter added or removed one. For a save this also shows
        // that the lifted line went back into the list before the refusal and was not lost.
        ASSERT_EQ(w->LVDr->topLevelItemCount(), 2);
        if (c.act == ActHere::Save) {
            EXPECT_EQ(w->cboLongNarration->currentText(), QStringLiteral("typed here"));
            EXPECT_EQ(w->LVDr->topLevelItem(0)->text(0), QStringLiteral("41"));
            EXPECT_EQ(w->LVDr->topLevelItem(0)->text(4), QStringLiteral("lifted here"));
        }
    } else if (c.act == ActHere::Save) {
        EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Transaction Saved")))
            << qPrintable(dialogs.texts().join(QLatin1String(" / ")));
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ON1 || '/' || Amount || '/' || "
                                        "ShortNarration, ' ') FROM Tran WHERE VoucherID = ?"),
                         {combined40})
                      .toString(),
                  QStringLiteral("41.0/20.0/lifted here 42.0/30.0/Cash"));
    } else {
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Deleted."));
        // The voucher's lines must go with it; the change to voucher 45 does not stand in the way.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT count(*) FROM Tran WHERE VoucherID = ?"), {combined40})
                .toInt(),
            0);
    }
}

// The list of cases is built when the tests are registered, before any SetUp runs, so changedCases
// must not depend on the database or the stored ids.
INSTANTIATE_TEST_SUITE_P(EveryChange, ReceiptsChangedElsewhere,
                         ::testing::ValuesIn(changedCases()));
