#include "ReceiptsFixture.h"

#include "data/Balances.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "receipts/Windows.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace receipts;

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
        QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Tran.rpt"),
                    app.path(QStringLiteral("Tran.rpt")));
        shirts = order(asha, QStringLiteral("11"), day(6, 1), 500, 0);
        sarees = order(asha, QStringLiteral("12"), day(6, 2), 300, 0);
        order(ravi, QStringLiteral("13"), day(6, 2), 200, 0);
    }
    void TearDown() override { delete ui::openSingleWindow(QStringLiteral("frmCRViewer")); }

    std::unique_ptr<frmQuickPayment> open()
    {
        std::unique_ptr<frmQuickPayment> w(
            qobject_cast<frmQuickPayment *>(ui::createWindow(QStringLiteral("frmQuickPayment"))));
        w->show();
        w->dtpDate->setDate(day(6, 10));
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
        data::CustomerBalances shared(db());
        EXPECT_DOUBLE_EQ(shared.billRefBalance(shirts), shirtsLeft);
        EXPECT_DOUBLE_EQ(shared.billRefBalance(sarees), sareesLeft);
        EXPECT_DOUBLE_EQ(bill(shirts), shirtsLeft);
        EXPECT_DOUBLE_EQ(bill(sarees), sareesLeft);
        EXPECT_DOUBLE_EQ(data::CustomerBalance(asha).value_or(-1), shirtsLeft + sareesLeft);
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

    // Reopened from the day list: the stored receipt and its adjustments, with the balance
    // each bill had before it.
    w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
    w->LVDr_DoubleClick();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->cboAccountName->currentData().toLongLong(), asha);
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
