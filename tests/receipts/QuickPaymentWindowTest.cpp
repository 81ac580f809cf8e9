#include "ReceiptsFixture.h"

#include "data/Balances.h"
#include "data/Globals.h"
#include "masters/Windows.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderStore.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "receipts/Windows.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/CutTexts.h"
#include "support/DialogScript.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace receipts;
using data::Money;

namespace {

constexpr int AdjColumn = 4;

class QuickPaymentWindow : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        ui::clearWindowRegistry();
        registerPrintingWindows();
        registerReceiptsWindows();
        registerMastersWindows();
        QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Tran.rpt"),
                    app.path(QStringLiteral("Tran.rpt")));
        shirts = order(asha, QStringLiteral("11"), day(6, 1), 500, 0);
        sarees = order(asha, QStringLiteral("12"), day(6, 2), 300, 0);
        order(ravi, QStringLiteral("13"), day(6, 2), 200, 0);
    }
    void TearDown() override
    {
        for (const char *single : {"frmCRViewer", "frmAccounts"})
            delete ui::openSingleWindow(QLatin1String(single));
    }

    std::unique_ptr<frmQuickPayment> open()
    {
        std::unique_ptr<frmQuickPayment> w(
            qobject_cast<frmQuickPayment *>(ui::createWindow(QStringLiteral("frmQuickPayment"))));
        w->show();
        // The window opens on today; the day's list follows the date as leaving its box does.
        w->dtpDate->setDate(day(6, 10));
        w->FillDayList();
        return w;
    }
    // Enters a receipt for Asha and loads her bills with Enter in the discount box.
    void enter(frmQuickPayment &w, const QString &amount)
    {
        w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(asha));
        w.txtPaymentAmount->setText(amount);
        w.txtDiscountAmount->setFocus();
        QTest::keyClick(w.txtDiscountAmount, Qt::Key_Return);
    }
    // Every bill's and customer's balance as the shared balance queries give them.
    void expectBalances(double shirtsLeft, double sareesLeft)
    {
        EXPECT_DOUBLE_EQ(data::BillRefBalance(shirts).value_or(-1).toDouble(), shirtsLeft);
        EXPECT_DOUBLE_EQ(data::BillRefBalance(sarees).value_or(-1).toDouble(), sareesLeft);
        EXPECT_DOUBLE_EQ(bill(shirts), shirtsLeft);
        EXPECT_DOUBLE_EQ(bill(sarees), sareesLeft);
        EXPECT_DOUBLE_EQ(data::CustomerBalance(asha).value_or(-1).toDouble(),
                         shirtsLeft + sareesLeft);
    }

    qint64 shirts = 0;
    qint64 sarees = 0;
};

TEST_F(QuickPaymentWindow, AdjustSaveReopenAndDelete)
{
    test::DialogScript dialogs;
    auto w = open();
    ASSERT_EQ(w->lblHeader->text(), QStringLiteral("RECEIPT"));

    // Nothing received: Enter in the discount box loads no bills.
    enter(*w, QString());
    EXPECT_FALSE(w->fraRef->isVisible());

    enter(*w, QStringLiteral("600"));
    ASSERT_TRUE(w->fraRef->isVisible());
    ASSERT_EQ(w->GridRef->rowCount(), 2);
    EXPECT_EQ(w->GridRef->cellText(0, AdjColumn), QStringLiteral("500.00"));
    EXPECT_EQ(w->GridRef->cellText(1, AdjColumn), QStringLiteral("100.00"));
    // Staff spread it their own way over the two bills.
    w->GridRef->setCellText(0, AdjColumn, QStringLiteral("400"));
    w->GridRef->setCellText(1, AdjColumn, QStringLiteral("200"));
    w->cmdContinue->click();
    EXPECT_FALSE(w->fraRef->isVisible());
    EXPECT_EQ(w->txtOrderNo->text(), QStringLiteral("11,12"));

    w->txtVchNo->setText(QStringLiteral("1"));
    w->cmdSave->click();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")));
    expectBalances(100, 100);
    // The entry is cleared, the grid with it, and the day list shows the receipt.
    EXPECT_EQ(w->GridRef->rowCount(), 0);
    EXPECT_TRUE(w->txtPaymentAmount->text().isEmpty());
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
    EXPECT_EQ(w->txtTotalPaymentAmt->text(), QStringLiteral("600.00"));
    // Each value under its own heading: the receipt's id under "ID", its number, the amount.
    const QTreeWidgetItem *listed = w->LVDr->topLevelItem(0);
    EXPECT_EQ(w->LVDr->headerItem()->text(1), QStringLiteral("Rec. No."));
    EXPECT_EQ(listed->text(0).toLongLong(), listed->data(0, Qt::UserRole).toLongLong());
    EXPECT_EQ(listed->text(1), QStringLiteral("1"));
    EXPECT_EQ(w->LVDr->headerItem()->text(3), QStringLiteral("Receipt Amt"));
    EXPECT_EQ(listed->text(3), QStringLiteral("600.00"));

    // Reopened from the day list: the stored receipt and its adjustments, with the balance
    // each bill had before it.
    w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
    w->LVDr_DoubleClick();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->cboAccountName->currentData().toLongLong(), asha);
    w->cboAccountName->setFocus();
    QTest::keyClick(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("(Bal. =  200.00 Dr.)"));
    EXPECT_EQ(w->txtPaymentAmount->text(), QStringLiteral("600.00"));
    ASSERT_EQ(w->GridRef->rowCount(), 2);
    EXPECT_EQ(w->GridRef->cellText(0, 3), QStringLiteral("500.00"));
    EXPECT_EQ(w->GridRef->cellText(0, AdjColumn), QStringLiteral("400.00"));
    EXPECT_EQ(w->GridRef->cellText(1, AdjColumn), QStringLiteral("200.00"));
    // A number typed over is kept: reopening never renumbers.
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));

    // An update that sets more against a bill than it owed is refused; nothing changes.
    w->GridRef->setCellText(0, AdjColumn, QStringLiteral("550"));
    w->cmdSave->click();
    expectBalances(100, 100);

    dialogs.answer(ui::Answer::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(w->LVDr->topLevelItemCount(), 0);
    EXPECT_EQ(w->GridRef->rowCount(), 0);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    expectBalances(500, 300);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ref WHERE Method = 'Agst Ref'")), 0);
}

// A bill paid at another counter after the grid showed its balance: the save is refused,
// naming what is left and what the other counter took.
TEST_F(QuickPaymentWindow, ABillPaidElsewhereMeanwhileIsRefusedSayingSo)
{
    auto w = open();
    enter(*w, QStringLiteral("500"));
    ASSERT_TRUE(w->fraRef->isVisible());
    EXPECT_EQ(w->GridRef->cellText(0, AdjColumn), QStringLiteral("500.00"));
    w->cmdContinue->click();
    w->txtVchNo->setText(QStringLiteral("1"));
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, ON2) "
                        "VALUES (90, 'Receipt', ?, 120, 'C', ?)"),
         {asha, shirts});
    test::DialogScript dialogs;
    w->cmdSave->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Only 380.00 is left to pay on this "
                                                          "bill: another counter took 120.00 "
                                                          "meanwhile.")});
    EXPECT_EQ(bill(shirts), 380);
}

TEST_F(QuickPaymentWindow, PrintAfterSaveShowsTheReceiptJustSaved)
{
    test::DialogScript dialogs;
    saveSpread(ravi, day(6, 10), 50);
    exec(QStringLiteral("UPDATE Options SET ON6 = 2"));
    auto w = open();
    // A receipt ticked in the day list is not what the save prints.
    ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
    w->LVDr->topLevelItem(0)->setCheckState(0, Qt::Checked);
    enter(*w, QStringLiteral("250"));
    w->cmdContinue->click();
    w->txtVchNo->setText(QStringLiteral("77"));
    dialogs.defaultAnswer = ui::Answer::Yes;
    w->cmdSave->click();
    auto *viewer = qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    ASSERT_TRUE(viewer);
    const QString text = viewer->document().text();
    EXPECT_TRUE(text.contains(QStringLiteral("Asha"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ravi"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("77")));
}

TEST_F(QuickPaymentWindow, DeleteKeyOnTheOpenReceiptLeavesNothingToUpdate)
{
    test::DialogScript dialogs;
    saveSpread(asha, day(6, 10), 150);
    auto w = open();
    w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
    w->LVDr_DoubleClick();
    ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    // The reopen refilled the list; the row is chosen again to delete it.
    w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
    dialogs.answer(ui::Answer::Yes);
    QTest::keyClick(w->LVDr, Qt::Key_Delete);
    EXPECT_EQ(w->LVDr->topLevelItemCount(), 0);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w->voucherId, 0);
    expectBalances(500, 300);
}

TEST_F(QuickPaymentWindow, CloseHidesPanelsBeforeClosing)
{
    test::DialogScript dialogs;
    auto w = open();
    enter(*w, QStringLiteral("100"));
    w->cmdPrint->click();
    ASSERT_TRUE(w->fraPrint->isVisible());
    w->cmdClose->click();
    EXPECT_FALSE(w->fraPrint->isVisible());
    EXPECT_TRUE(w->fraRef->isVisible());
    w->cmdClose->click();
    EXPECT_FALSE(w->fraRef->isVisible());
    EXPECT_TRUE(w->isVisible());
}

} // namespace

namespace {

// The window back in front, as when staff return to it from another window.
void activate(QWidget *w)
{
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

// F1/F3 in the account box and F3 in the remarks box open the master (or mark the list) and
// have the list read again when the window is next activated.
TEST_F(QuickPaymentWindow, KeysMarkTheListsToReadAgainOnActivation)
{
    test::DialogScript dialogs;
    struct Case
    {
        const char *name;
        int key;
        bool chooseAsha;
        int pending;
        bool masterOpens;
        qint64 masterAccount; // the customer the master was handed, 0 for none
    } cases[] = {
        {"F3 in the account box", Qt::Key_F3, false, 1, true, 0},
        {"F1 without a customer", Qt::Key_F1, false, 0, false, 0},
        {"F1 on a customer", Qt::Key_F1, true, 1, true, 1},
        {"F3 in the remarks box", Qt::Key_F3, false, 4, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data::ModifyAccountID = 0;
        auto w = open();
        activate(w.get());
        const bool remarks = c.pending == 4;
        QWidget *box = remarks ? static_cast<QWidget *>(w->cboShortNarration->lineEdit())
                               : static_cast<QWidget *>(w->cboAccountName);
        if (c.chooseAsha)
            w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
        box->setFocus();
        QTest::keyClick(box, Qt::Key(c.key));
        EXPECT_EQ(w->PendingRefresh, c.pending);
        QWidget *master = ui::openSingleWindow(QStringLiteral("frmAccounts"));
        EXPECT_EQ(master != nullptr && master->isVisible(), c.masterOpens);
        EXPECT_EQ(data::ModifyAccountID, c.masterAccount);
        delete master;

        // What was added meanwhile is listed once the window is active again.
        exec("INSERT INTO Account (AccountID, AccountName, City) VALUES (50, 'Meena', 'Goa')");
        exec("INSERT INTO Tran (VoucherID, TranType, ShortNarration) VALUES (90, 'Receipt', "
             "'UPI')");
        activate(w.get());
        EXPECT_EQ(w->cboAccountName->findData(50) >= 0, c.pending == 1);
        EXPECT_EQ(w->cboShortNarration->findText(QStringLiteral("UPI")) >= 0, c.pending == 4);
        exec("DELETE FROM Account WHERE AccountID = 50");
        exec("DELETE FROM Tran WHERE VoucherID = 90");
    }
}

TEST_F(QuickPaymentWindow, RemarksCompleteFromTheListButNotAfterADeletion)
{
    exec("INSERT INTO Tran (VoucherID, TranType, ShortNarration) VALUES (90, 'Receipt', 'Cash')");
    auto w = open();
    activate(w.get());
    QLineEdit *edit = w->cboShortNarration->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, 'c');
    EXPECT_EQ(edit->text(), QStringLiteral("cash"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ash"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("c"));
    QTest::keyClick(edit, 'a');
    EXPECT_EQ(edit->text(), QStringLiteral("cash"));
}

// A receipt saved puts its remarks into the remarks list in their place, the list not read
// again (a remark typed at another counter meanwhile shows when the list is read next); one
// changed reads the list afresh.
TEST_F(QuickPaymentWindow, ASaveAddsItsRemarksToTheListInTheirPlace)
{
    exec("INSERT INTO Tran (VoucherID, TranType, ShortNarration) VALUES (90, 'Receipt', 'Cash'), "
         "(90, 'Receipt', 'UPI')");
    test::DialogScript dialogs;
    auto w = open();
    const auto listed = [&] {
        QStringList items;
        for (int i = 0; i < w->cboShortNarration->count(); ++i)
            items << w->cboShortNarration->itemText(i);
        return items;
    };
    exec("INSERT INTO Tran (VoucherID, TranType, ShortNarration) VALUES (91, 'Receipt', 'Bank')");
    enter(*w, QStringLiteral("50"));
    w->cmdContinue->click();
    w->txtVchNo->setText(QStringLiteral("1"));
    w->cboShortNarration->setEditText(QStringLiteral("Cheque"));
    w->cmdSave->click();
    ASSERT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")))
        << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(listed(), (QStringList{"Cash", "Cheque", "UPI"}));
    EXPECT_TRUE(w->cboShortNarration->currentText().isEmpty());

    // The receipt opened again and saved with another remark: its old one is no longer used.
    w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
    w->LVDr_DoubleClick();
    w->cboShortNarration->setEditText(QStringLiteral("Card"));
    w->cmdSave->click();
    EXPECT_EQ(listed(), remarkList(db(), Book::Standard));
    EXPECT_EQ(listed(), (QStringList{"Bank", "Card", "Cash", "UPI"}));
}

// Enter in the grid checks the amounts, moves to the next bill and, on the last one, closes
// the panel with the settled bills in "Against Order No.".
TEST_F(QuickPaymentWindow, EnterOnTheLastBillClosesTheGrid)
{
    test::DialogScript dialogs;
    auto w = open();
    activate(w.get());
    enter(*w, QStringLiteral("600"));
    ASSERT_EQ(w->GridRef->rowCount(), 2);
    ASSERT_EQ(w->GridRef->currentRow(), 0);
    QTest::keyClick(w->GridRef, Qt::Key_Return);
    EXPECT_EQ(w->GridRef->currentRow(), 1);
    EXPECT_EQ(w->GridRef->currentColumn(), AdjColumn);
    EXPECT_TRUE(w->GridRef->isEditing());

    struct Case
    {
        const char *typed;
        const char *message; // empty: passes
        const char *title;
    } cases[] = {
        {"400", "Amount can be adjusted upto 300 Only ", "Against This Bill"},
        {"150", "Amount can be adjusted upto 600 Only ", "Against All Bills"},
        {"100", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        w->GridRef->setCurrentCell(1, AdjColumn);
        w->GridRef->setCellText(1, AdjColumn, QLatin1String(c.typed));
        const int shown = dialogs.count();
        QTest::keyClick(w->GridRef, Qt::Key_Return);
        if (*c.message) {
            ASSERT_EQ(dialogs.count(), shown + 1);
            EXPECT_EQ(dialogs.lastText(), QLatin1String(c.message));
            EXPECT_EQ(dialogs.shown.last().title, QLatin1String(c.title));
            EXPECT_TRUE(w->fraRef->isVisible());
            EXPECT_EQ(w->GridRef->currentRow(), 1);
        } else {
            EXPECT_EQ(dialogs.count(), shown);
            EXPECT_FALSE(w->fraRef->isVisible());
            EXPECT_EQ(w->txtOrderNo->text(), QStringLiteral("11,12"));
            EXPECT_TRUE(w->cboShortNarration->hasFocus());
        }
    }
    w->cmdSave->click();
    expectBalances(0, 200);
}

// The bills' panel opens over a window tall enough for it: a customer's five open bills stand
// whole in the grid with their three sums under them, and the day list keeps rows of its own.
TEST_F(QuickPaymentWindow, TheBillsPanelShowsFiveBillsWhole)
{
    test::DialogScript dialogs;
    for (int i = 0; i < 3; ++i)
        order(asha, QString::number(14 + i), day(6, 3 + i), 100, 0);
    auto w = open();
    enter(*w, QStringLiteral("1000"));
    ASSERT_TRUE(w->fraRef->isVisible());
    ASSERT_EQ(w->GridRef->rowCount(), 5);
    QCoreApplication::processEvents();
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_GE(w->GridRef->rowViewportPosition(r), 0);
        EXPECT_LE(w->GridRef->rowViewportPosition(r) + w->GridRef->rowHeight(r),
                  w->GridRef->viewport()->height());
    }
    EXPECT_GE(w->LVDr->viewport()->height(), 3 * w->LVDr->fontMetrics().height());
    // Under the bills: their balances, what the receipt sets against them, what is left.
    EXPECT_EQ((QStringList{w->lblRefTotal[0]->text(), w->lblRefTotal[1]->text(),
                           w->lblRefTotal[2]->text()}),
              (QStringList{"1100.00", "1000.00", "100.00"}));
}

// The day list shows each receipt's id whole beside its tick, however long the id has grown.
TEST_F(QuickPaymentWindow, TheDayListShowsEveryValueWhole)
{
    test::DialogScript dialogs;
    db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date) "
                                "VALUES (987654, 'Journal', ?)"),
                 {day(5, 1)});
    auto w = open();
    enter(*w, QStringLiteral("600"));
    w->cmdContinue->click();
    w->txtVchNo->setText(QStringLiteral("1"));
    w->cmdSave->click();
    ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
    EXPECT_EQ(w->LVDr->topLevelItem(0)->text(0), QStringLiteral("987655"));
    EXPECT_EQ(test::cutCells(w->LVDr), QStringList());
}

// Under "Not Required" a reopened receipt's number box leaves the tab order; a save with
// it empty draws the number first and writes on the next click.
TEST_F(QuickPaymentWindow, NotRequiredNumberingGreysTheNumberBox)
{
    test::DialogScript dialogs;
    exec("UPDATE VoucherNumbering SET Receipt = 'Not Required'");
    saveSpread(asha, day(6, 10), 100);
    auto w = open();
    ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
    w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
    w->LVDr_DoubleClick();
    EXPECT_EQ(w->txtVchNo->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(w->txtVchNo->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    w->txtVchNo->clear();
    w->txtPaymentAmount->setText(QStringLiteral("150"));
    w->cmdSave->click();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("2"));
    expectBalances(400, 300);
    w->cmdSave->click();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")));
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE TransactionType = 'Receipt' AND VchNo = "
                    "'2'"),
              1);
}

// An amount no shop can hold is refused as it is entered and again at Save; no bill is
// loaded and nothing is written meanwhile.
TEST_F(QuickPaymentWindow, AnAmountNoShopCanHoldIsRefusedAsItIsEntered)
{
    auto w = open();
    activate(w.get());
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
    const struct
    {
        QLineEdit *box;
        QString message;
    } cases[] = {
        {w->txtPaymentAmount, QStringLiteral("Receipt Amt is too large: an amount may not pass "
                                             "10,000,000,000.00.")},
        {w->txtDiscountAmount, QStringLiteral("Discount Amt. is too large: an amount may not "
                                              "pass 10,000,000,000.00.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setFocus();
        c.box->setText(QStringLiteral("10000000000.5"));
        test::DialogScript dialogs;
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(c.box->hasFocus());
        EXPECT_FALSE(w->fraRef->isVisible());
        w->cmdSave->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{c.message, c.message}));
        c.box->clear();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = "
                                   "'Receipt'")),
              0);
}

// The amounts are read rounded to the paisa as they are entered: the box, the grid and the
// books then agree; one that rounds to 0.00 is zero, and a discount past what is left to pay
// on the bills is refused by the save.
TEST_F(QuickPaymentWindow, AmountsAreTakenToThePaisaAndTheDiscountToWhatIsLeft)
{
    const struct
    {
        const char *amount;
        const char *discount;
        const char *shown;   // the amount box after Enter
        const char *refusal; // nullptr: saved
    } cases[] = {
        {"0.004", "", "0", "Amount can not be zero"},
        {"100", "1000", "100",
         "The discount of 1000.00 is more than the 700.00 left to pay after the 100.00 "
         "received."},
        {"1.999", "", "2", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        auto w = open();
        test::DialogScript dialogs;
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
        w->txtPaymentAmount->setText(QString::fromLatin1(c.amount));
        w->txtPaymentAmount->setFocus();
        QTest::keyClick(w->txtPaymentAmount, Qt::Key_Return);
        EXPECT_EQ(w->txtPaymentAmount->text(), QString::fromLatin1(c.shown));
        w->txtDiscountAmount->setText(QString::fromLatin1(c.discount));
        w->txtDiscountAmount->setFocus();
        QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
        w->txtVchNo->setText(QStringLiteral("1"));
        w->cmdSave->click();
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.refusal)});
            expectBalances(500, 300);
        } else {
            ASSERT_FALSE(dialogs.texts().isEmpty());
            EXPECT_EQ(dialogs.texts().first(), QStringLiteral("Receipt Saved Successfully"));
            expectBalances(498, 300);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE "
                                                 "TransactionType = 'Receipt'"))
                          .toDouble(),
                      2);
        }
    }
}

// One order of each order form for Ravi: only the discount-before-tax form's order has a
// bill the receipt grid offers; the other two count in his balance all the same.
TEST_F(QuickPaymentWindow, OnlyTheDiscountBeforeTaxFormsOrdersAreOfferedBillByBill)
{
    exec(QStringLiteral("UPDATE Options SET ON2 = 0"));
    // The orders name a shirt dry cleaned: the masters they are saved on.
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                        "(1, 'Shirt', 'SH', 1)"));
    exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName) VALUES "
                        "(1, 'Dry Clean', 'DC')"));
    const auto book = [this](const orders::OrderFormPolicy &form, const char *number) {
        orders::OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = day(6, 3);
        o.vchNo = QLatin1String(number);
        o.accountId = ravi;
        o.accountName = QStringLiteral("Ravi");
        o.deliveryDate = day(6, 5);
        orders::GarmentLine line;
        line.qty = Money(1);
        line.itemId = 1;
        line.itemName = QStringLiteral("Shirt");
        line.basicAmount = line.subtotal = Money(100);
        line.noOfTags = Money(1);
        orders::JobLine job;
        job.jobId = 1;
        job.jobName = QStringLiteral("Dry Clean");
        job.qty = job.rate = Money(1);
        job.value = job.taxable = job.netAmount = Money(100);
        line.jobs = {job};
        o.lines = {line};
        return form.save(db(), test::FullRights, o, false).voucherId;
    };
    book(orders::discountBeforeTaxPolicy(), "21");
    book(orders::taxOnGrossPolicy(), "22");
    book(orders::withoutGstPolicy(), "23");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Ref WHERE AccountID = ? AND "
                                         "RefNo IN (21, 22, 23)"),
                          {ravi})
                  .toInt(),
              1);
    // 200 of the fixture's order and 100 of each new one.
    EXPECT_EQ(data::CustomerBalance(ravi).value_or(Money(-1)), Money(500));

    test::DialogScript dialogs;
    auto w = open();
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(ravi));
    w->txtPaymentAmount->setText(QStringLiteral("500"));
    w->txtDiscountAmount->setFocus();
    QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
    ASSERT_TRUE(w->fraRef->isVisible());
    ASSERT_EQ(w->GridRef->rowCount(), 2); // the fixture's 13 and the new 21
    QStringList offered;
    for (int r = 0; r < w->GridRef->rowCount(); ++r)
        offered << w->GridRef->cellText(r, 0) + QLatin1Char('/') + w->GridRef->cellText(r, 1);
    EXPECT_TRUE(offered.join(QLatin1Char(' ')).contains(QLatin1String("21")))
        << offered.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(offered.join(QLatin1Char(' ')).contains(QLatin1String("22")));
    EXPECT_FALSE(offered.join(QLatin1Char(' ')).contains(QLatin1String("23")));
}

// A shop's thousands of customers: every customer with a name is offered, in name order, and
// the list's columns are as wide as their widest texts, wherever in the list those stand.
TEST_F(QuickPaymentWindow, BothReceiptListsOfferEveryNamedCustomerUncut)
{
    db().execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 1500) INSERT INTO Account (AccountID, AccountName, City, "
                       "Mobile1, OpBal, DC) SELECT 1000 + i, printf('C%04d', i), 'Pune', "
                       "printf('9%09d', i), 0, 'D' FROM n"));
    const QString widest = QStringLiteral("ZULEKHA WIDE-NAMED WHOLESALE LAUNDRY CUSTOMER");
    exec("INSERT INTO Account (AccountID, AccountName, City, Mobile1, OpBal, DC) VALUES "
         "(3001, ?, 'Pune', '+91 98765 43210 / 022 2345 6789', 0, 'D'), "
         "(3002, NULL, 'Pune', '9', 0, 'D'), (3003, 'BHAVNA', NULL, 9123456789, 0, 'D')",
         {widest});
    auto quick = open();
    std::unique_ptr<frmCombinedReceipt> combined(
        qobject_cast<frmCombinedReceipt *>(ui::createWindow(QStringLiteral("frmCombinedReceipt"))));
    ASSERT_TRUE(combined);
    combined->show();
    const int named = db().scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountName "
                                                 "IS NOT NULL"))
                          .toInt();
    for (QComboBox *list : {quick->cboAccountName, combined->cboAccountName}) {
        SCOPED_TRACE(list->window()->objectName().toStdString());
        EXPECT_EQ(list->count(), named);
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->findData(qint64(3002)), -1);
        for (int i = 1; i < list->count(); ++i)
            ASSERT_LE(list->itemText(i - 1).toUtf8(), list->itemText(i).toUtf8()) << i;
        const int bhavna = list->findData(qint64(3003));
        ASSERT_GE(bhavna, 0);
        EXPECT_EQ(list->model()->index(bhavna, 1).data().toString(), "9123456789");
        const auto *view = qobject_cast<const QTreeView *>(list->view());
        ASSERT_TRUE(view);
        const QFontMetrics metrics(view->font());
        const int last = list->findData(qint64(3001));
        ASSERT_GT(last, 1000); // past the first thousand rows
        EXPECT_GE(view->columnWidth(0), metrics.horizontalAdvance(list->itemText(last)));
        EXPECT_GE(view->columnWidth(1),
                  metrics.horizontalAdvance(QStringLiteral("+91 98765 43210 / 022 2345 6789")));
        EXPECT_GE(view->minimumWidth(), view->columnWidth(0) + view->columnWidth(1));
    }
}

// A stored receipt opens on the customers and remarks the window read before, unless a
// customer (as the list shows one) or a remark changed since: thousands of customers are not
// read again for every receipt opened. Read again, the lists show the change; either way the
// receipt's customer is chosen. Customers of one name are listed in the order they were made.
TEST_F(QuickPaymentWindow, AStoredReceiptOpensOnTheListsReadUnlessOneChanged)
{
    test::DialogScript dialogs;
    const qint64 stored = saveSpread(asha, day(6, 10), 100);
    exec("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) VALUES (62, 'RAVI', "
         "'Pune', 0, 'D'), (61, 'RAVI', 'Pune', 0, 'D')");
    auto w = open();
    int customersRead = 0, remarksRead = 0;
    QObject::connect(w->cboAccountName->model(), &QAbstractItemModel::modelReset,
                     [&] { ++customersRead; });
    QObject::connect(w->cboShortNarration->model(), &QAbstractItemModel::modelReset,
                     [&] { ++remarksRead; });
    const struct
    {
        const char *change;
        const char *sql;
        bool customers, remarks;
    } steps[] = {
        {"nothing", nullptr, false, false},
        {"an address", "UPDATE Account SET Address = 'MG Road'", false, false},
        {"a name", "UPDATE Account SET AccountName = 'Asha Rao' WHERE AccountID = 1", true, false},
        {"a remark typed at another counter",
         "INSERT INTO Tran (VoucherID, TranType, ShortNarration) VALUES (90, 'Receipt', 'UPI')",
         false, true},
        {"a customer added",
         "INSERT INTO Account (AccountID, AccountName, City) VALUES (60, 'Meena', 'Goa')", true,
         false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.change);
        if (step.sql)
            exec(QString::fromLatin1(step.sql));
        customersRead = remarksRead = 0;
        w->ModifyFields(stored);
        EXPECT_EQ(customersRead > 0, step.customers);
        EXPECT_EQ(remarksRead > 0, step.remarks);
        EXPECT_EQ(w->voucherId, stored);
        EXPECT_EQ(w->cboAccountName->currentData().toLongLong(), asha);
        EXPECT_EQ(w->cboAccountName->count(),
                  db().scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountName IS "
                                             "NOT NULL"))
                      .toInt());
        EXPECT_EQ(w->cboShortNarration->findText(QStringLiteral("UPI")) >= 0,
                  db().scalar(QStringLiteral("SELECT count(*) FROM Tran WHERE ShortNarration = "
                                             "'UPI'"))
                          .toInt() > 0);
    }
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Asha Rao : Pune"));
    EXPECT_EQ(w->cboAccountName->findData(qint64(61)) + 1, w->cboAccountName->findData(qint64(62)));
}

// Two customers of one name in one city are told apart by the mobile number both receipt
// windows list in a column of its own; an entry's text, which the receipt stores, is as before.
TEST_F(QuickPaymentWindow, BothReceiptListsShowEachCustomersMobileInAColumnOfItsOwn)
{
    exec("INSERT INTO Account (AccountID, AccountName, City, Mobile1, OpBal, DC) VALUES "
         "(7, 'ASHA', 'Pune', '90000 00001', 0, 'D'), (8, 'Asha', 'Pune', '90000 00002', 0, "
         "'D')");
    auto quick = open();
    std::unique_ptr<frmCombinedReceipt> combined(
        qobject_cast<frmCombinedReceipt *>(ui::createWindow(QStringLiteral("frmCombinedReceipt"))));
    ASSERT_TRUE(combined);
    combined->show();
    const struct
    {
        QComboBox *list;
        const char *seven, *eight; // the entries' texts
    } lists[] = {{quick->cboAccountName, "ASHA : Pune", "Asha : Pune"},
                 {combined->cboAccountName, "ASHA", "Asha"}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list->window()->objectName().toStdString());
        const auto *view = qobject_cast<const QTreeView *>(l.list->view());
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->isColumnHidden(1));
        EXPECT_GT(view->columnWidth(1), 0);
        EXPECT_GE(view->minimumWidth(), view->columnWidth(0) + view->columnWidth(1));
        const int seven = l.list->findData(qint64(7));
        const int eight = l.list->findData(qint64(8));
        ASSERT_GE(seven, 0);
        ASSERT_GE(eight, 0);
        EXPECT_EQ(l.list->itemText(seven), QLatin1String(l.seven));
        EXPECT_EQ(l.list->itemText(eight), QLatin1String(l.eight));
        EXPECT_EQ(l.list->model()->index(seven, 1).data().toString(), "90000 00001");
        EXPECT_EQ(l.list->model()->index(eight, 1).data().toString(), "90000 00002");
    }

    // Chosen, the second one's receipt is stored under his name as before.
    test::DialogScript dialogs;
    quick->cboAccountName->setCurrentIndex(quick->cboAccountName->findData(qint64(8)));
    EXPECT_EQ(quick->cboAccountName->currentText(), "Asha : Pune");
    quick->txtVchNo->setText("1");
    quick->txtPaymentAmount->setText("10");
    quick->cmdSave->click();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")))
        << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(db().scalar("SELECT AccountName FROM Voucher WHERE AccountID = 8").toString(),
              "Asha");
}
