// Receipts older programs wrote with numbers outside today's rule (0, 10.5, -3, twelve digits,
// lines sharing a number) open and save again with every number row as stored; a line lifted
// out of a combined voucher's list is the window's to keep until the clerk says otherwise.
#include "ReceiptsFixture.h"

#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace receipts;
using data::Money;

namespace {

class OlderReceipts : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        registerReceiptWindowsForClerk();
        exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // no print after a save
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // A quick receipt as an older program wrote it: Asha's 10.00 under `number` in every row.
    void olderQuick(qint64 id, const QVariant &number)
    {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                            "PurchaseBillNo, Date, AccountID, AccountName, TotalAmount, "
                            "BillSundryAmount, LongNarration) VALUES (?1, 'Receipt', ?2, ?2, ?3, "
                            "1, 'Asha', 10, 0, 'old')"),
             {id, db::variantText(number), day(6, 9)});
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, AccountID, ON1, AccountName, "
                            "Amount, ShortNarration, DC, TranType) VALUES (?, ?, 1, ?, 'Asha', "
                            "10, 'old', 'C', 'Receipt')"),
             {id, day(6, 9), number});
    }
    // A combined voucher as an older program wrote it, its lines Asha's and Ravi's in turn.
    void olderCombined(qint64 id, const QString &vchNo, const QVariantList &lines)
    {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                            "LongNarration) VALUES (?, 'Receipt', ?, ?, 'old')"),
             {id, vchNo, day(6, 9)});
        for (int i = 0; i < lines.size(); ++i)
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, AccountID, DC, "
                                "AccountName, Amount, ShortNarration) VALUES (?, ?, 'Receipt', ?, "
                                "?, 'C', ?, ?, 'old')"),
                 {id, day(6, 9), lines[i], i % 2 == 0 ? asha : ravi,
                  i % 2 == 0 ? QStringLiteral("Asha") : QStringLiteral("Ravi"), 10 * (i + 1)});
    }
    // Every number the voucher's rows hold, as stored, with the rows' amounts.
    QStringList numberRows(qint64 id)
    {
        QStringList held;
        for (const char *sql : {"SELECT IFNULL(VchNo, 'null') || '/' || IFNULL(PurchaseBillNo, "
                                "'null') || ' ' || typeof(VchNo) FROM Voucher WHERE VoucherID = ?",
                                "SELECT IFNULL(ON1, 'null') || ' ' || typeof(ON1) || ' ' || Amount "
                                "FROM Tran WHERE VoucherID = ? ORDER BY rowid"}) {
            const db::Recordset rs = db().query(QString::fromLatin1(sql), {id});
            for (int i = 0; i < rs.recordCount(); ++i)
                held << db::variantText(rs.row(i).value(0));
        }
        return held;
    }
    QString narration(qint64 id)
    {
        return db()
            .scalar(QStringLiteral("SELECT LongNarration FROM Voucher WHERE VoucherID = ?"), {id})
            .toString();
    }
    template <class W> std::unique_ptr<W> open(const char *name)
    {
        std::unique_ptr<W> w(qobject_cast<W *>(ui::createWindow(QLatin1String(name))));
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
};

const char *const OlderNumberings[] = {"Automatic", "Manual", "Daily", "Separate", "Not Required"};

// What is done to the opened document before it is saved again.
enum class Change { None, Remark, LiftedAndAddedBack };

} // namespace

// Quick receipts numbered 0, 10.5, -3 and 100000000001; combined vouchers numbered 0, 10.5 and
// -3 whose lines share a number (5, 11, 5) or are numbered 10.5 and -3 (and none): under every
// numbering, each opened, its number boxes passed by the keyboard, and saved again unchanged,
// with a new remark, and (a combined one) with each line lifted and added back by the mouse,
// keeps every number row as stored, and the save says only that it saved.
TEST_F(OlderReceipts, OpenedAndSavedAgainKeepEveryNumberAsStored)
{
    const QVariant quickNumbers[] = {0, 10.5, -3, qint64(100000000001)};
    for (int i = 0; i < 4; ++i)
        olderQuick(100 + i, quickNumbers[i]);
    olderCombined(200, QStringLiteral("0"), {5, 11, 5});
    olderCombined(201, QStringLiteral("10.5"), {10.5, -3});
    olderCombined(202, QStringLiteral("-3"), {0, QVariant(), 7});
    const QList<qint64> quickIds{100, 101, 102, 103};
    const QList<qint64> combinedIds{200, 201, 202};
    QMap<qint64, QStringList> asStored;
    for (const qint64 id : quickIds + combinedIds)
        asStored[id] = numberRows(id);

    for (const char *numbering : OlderNumberings) {
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"), {QLatin1String(numbering)});
        for (const Change change : {Change::None, Change::Remark, Change::LiftedAndAddedBack}) {
            for (const qint64 id : quickIds + combinedIds) {
                const bool quick = quickIds.contains(id);
                if (quick && change == Change::LiftedAndAddedBack)
                    continue;
                SCOPED_TRACE(std::string(numbering) + ", voucher " + std::to_string(id) +
                             ", change " + std::to_string(int(change)));
                const QString remark = change == Change::Remark
                                           ? QStringLiteral("again %1").arg(numbering)
                                           : narration(id);
                test::DialogScript dialogs;
                if (quick) {
                    auto w = open<frmQuickPayment>("frmQuickPayment");
                    w->ModifyFields(id);
                    const QString shown = w->txtVchNo->text();
                    w->txtVchNo->setFocus();
                    w->cboAccountName->setFocus();
                    EXPECT_EQ(w->txtVchNo->text(), shown);
                    w->cboShortNarration->setEditText(remark);
                    w->cmdSave->click();
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{QStringLiteral("Receipt Saved Successfully")});
                } else {
                    auto w = open<frmCombinedReceipt>("frmCombinedReceipt");
                    w->ShowReceiptVoucher(id);
                    const QString shown = w->txtVchNo->text();
                    w->txtVchNo->setFocus();
                    w->txtReceiptNo->setFocus();
                    w->txtReceiptAmount->setFocus();
                    EXPECT_EQ(w->txtVchNo->text(), shown);
                    if (change == Change::LiftedAndAddedBack) {
                        for (int line = 0; line < w->LVDr->topLevelItemCount(); ++line) {
                            const QString number = w->LVDr->topLevelItem(line)->text(0);
                            w->LVDr->setCurrentItem(w->LVDr->topLevelItem(line));
                            w->LVDr_DblClick();
                            EXPECT_EQ(w->txtReceiptNo->text(), number);
                            w->txtReceiptAmount->setFocus();
                            w->txtReceiptNo->setFocus(); // never proposed over
                            EXPECT_EQ(w->txtReceiptNo->text(), number);
                            w->cmdAddItemDr->click();
                            EXPECT_EQ(w->LVDr->topLevelItem(line)->text(0), number);
                        }
                    }
                    w->cboLongNarration->setEditText(remark);
                    w->cmdSave->click();
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{QStringLiteral("Receipt Transaction Saved")});
                }
                EXPECT_EQ(numberRows(id), asStored[id]);
                EXPECT_EQ(narration(id), remark);
            }
        }
    }
}

namespace {

// One step of the clerk on the stored voucher of lines 5, 11, 5 (10.00, 20.00, 30.00): a double
// click on the first or second line of the list as it stands, Save, the next voucher, or a line
// typed and not added; the box he is asked answered so, and the voucher as it then stands: its
// list, the line in the boxes.
enum class ClerkStep { Lift0, Lift1, Save, Move, AddTyped };
struct LiftStep
{
    ClerkStep step;
    std::optional<ui::Answer> answer; // the question asked and its answer; none asked
    const char *list;                 // the list's lines, "number amount" joined by ','
    const char *boxes;                // the number and amount in the boxes, "" when none
};

// A line as "number amount", the amount to the paisa however the list or the box shows it.
QString lineText(const QString &number, const QString &amount)
{
    return number + u' ' + (amount.isEmpty() ? QString() : Money::fromText(amount).toFixed());
}

QString listOf(const frmCombinedReceipt &w)
{
    QStringList lines;
    for (int i = 0; i < w.LVDr->topLevelItemCount(); ++i)
        lines << lineText(w.LVDr->topLevelItem(i)->text(0), w.LVDr->topLevelItem(i)->text(3));
    return lines.join(u',');
}

} // namespace

// A line lifted into the boxes and a second one lifted, or the voucher saved or left with a line
// lifted or typed and not added: the window asks, and only the clerk's answer drops a line;
// "add it back" puts it at its place with its number as stored, shared or not.
TEST_F(OlderReceipts, ALiftedLineIsKeptUntilTheClerkAnswers)
{
    const QString asked = QStringLiteral("Line not added");
    const struct
    {
        const char *what;
        QVector<LiftStep> steps;
        const char *stored; // the lines stored at the end, "number amount" joined by ','
    } walks[] = {
        {"a second line lifted",
         {{ClerkStep::Lift0, {}, "11 20.00,5 30.00", "5 10.00"},
          {ClerkStep::Lift0, ui::Answer::Cancel, "11 20.00,5 30.00", "5 10.00"},
          {ClerkStep::Lift0, ui::Answer::Yes, "5 10.00,5 30.00", "11 20.00"},
          {ClerkStep::Lift1, ui::Answer::No, "5 10.00", "5 30.00"},
          {ClerkStep::Save, ui::Answer::Cancel, "5 10.00", "5 30.00"},
          {ClerkStep::Save, ui::Answer::Yes, "", ""}},
         "5 10,5 30"},
        {"moving on with a line lifted",
         {{ClerkStep::Lift1, {}, "5 10.00,5 30.00", "11 20.00"},
          {ClerkStep::Move, ui::Answer::Cancel, "5 10.00,5 30.00", "11 20.00"},
          {ClerkStep::Move, ui::Answer::Yes, "5 10.00,11 20.00,5 30.00", ""},
          {ClerkStep::Lift1, {}, "5 10.00,5 30.00", "11 20.00"},
          {ClerkStep::Move, ui::Answer::No, "", ""}},
         "5 10,11 20,5 30"},
        {"a line typed and not added",
         {{ClerkStep::AddTyped, {}, "", ""}, {ClerkStep::Save, ui::Answer::Yes, "", ""}},
         "5 10,11 20,5 30,12 40"},
        {"a line lifted, left out at the save",
         {{ClerkStep::Lift0, {}, "11 20.00,5 30.00", "5 10.00"},
          {ClerkStep::Save, ui::Answer::No, "", ""}},
         "11 20,5 30"},
    };
    exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Manual'"));
    for (const auto &walk : walks) {
        SCOPED_TRACE(walk.what);
        exec(QStringLiteral("DELETE FROM Tran"));
        exec(QStringLiteral("DELETE FROM Voucher"));
        olderCombined(200, QStringLiteral("7"), {5, 11, 5});
        olderCombined(201, QStringLiteral("8"), {20}); // the next voucher
        test::DialogScript dialogs;
        auto w = open<frmCombinedReceipt>("frmCombinedReceipt");
        w->ShowReceiptVoucher(200);
        for (const LiftStep &step : walk.steps) {
            SCOPED_TRACE(int(step.step));
            const qsizetype shown = dialogs.count();
            if (step.answer)
                dialogs.answer(*step.answer);
            switch (step.step) {
            case ClerkStep::Lift0:
            case ClerkStep::Lift1:
                w->LVDr->setCurrentItem(
                    w->LVDr->topLevelItem(step.step == ClerkStep::Lift0 ? 0 : 1));
                w->LVDr_DblClick();
                break;
            case ClerkStep::Save:
                w->cmdSave->click();
                break;
            case ClerkStep::Move:
                w->Navigate(CombinedStep::Next);
                break;
            case ClerkStep::AddTyped:
                w->txtReceiptNo->setFocus();
                w->txtReceiptNo->setText(QStringLiteral("12"));
                w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(ravi));
                w->txtReceiptAmount->setText(QStringLiteral("40"));
                break;
            }
            ASSERT_EQ(dialogs.count() > shown, step.answer.has_value())
                << dialogs.texts().join('|').toStdString();
            if (step.answer) {
                EXPECT_EQ(dialogs.shown[shown].title, asked);
            }
            if (step.step == ClerkStep::Save && step.answer != ui::Answer::Cancel)
                break; // saved: the window closes
            if (step.step == ClerkStep::Move && step.answer == ui::Answer::No) {
                EXPECT_EQ(w->voucherId, 201); // moved on, the lifted line left out
                break;
            }
            if (step.step != ClerkStep::AddTyped) {
                EXPECT_EQ(listOf(*w), QLatin1String(step.list));
                if (QLatin1String(step.boxes).isEmpty()) { // nothing but a proposal, maybe
                    EXPECT_TRUE(w->txtReceiptAmount->text().isEmpty());
                } else {
                    EXPECT_EQ(lineText(w->txtReceiptNo->text(), w->txtReceiptAmount->text()),
                              QLatin1String(step.boxes));
                }
            }
        }
        QStringList stored;
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT ON1, Amount FROM Tran WHERE VoucherID = 200 ORDER BY rowid"));
        for (int i = 0; i < rs.recordCount(); ++i)
            stored << db::variantText(rs.row(i).value(0)) + u' ' +
                          db::variantText(rs.row(i).value(1));
        EXPECT_EQ(stored.join(u','), QLatin1String(walk.stored));
    }
}
