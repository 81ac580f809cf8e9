#include "DeliveryFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/VoucherDispatch.h"
#include "delivery/DeliveryBillTable.h"
#include "delivery/DeliveryHooks.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"
#include "support/CutTexts.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <iostream>

using test::DeliveryFixture;

namespace {

class DeliveryWindow : public DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        setOption(QStringLiteral("ON8"), 1);
        setOption(QStringLiteral("ON6"), 0);
        // Shirt x2, a wash of 100 less 10 with 9% + 9%; Saree x1, 150 with 9% + 9%.
        addOrder(10, QStringLiteral("42"), 1, QDate(2024, 6, 1),
                 {{101,
                   QStringLiteral("Shirt"),
                   2,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 2, 50, 10, 9, 9}}},
                  {102,
                   QStringLiteral("Saree"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9}}}},
                 100);
        ui::clearWindowRegistry();
        registerDeliveryWindows();
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    QStringList column(const QTreeWidget *list, int c)
    {
        QStringList texts;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            texts << list->topLevelItem(r)->text(c);
        return texts;
    }
};

} // namespace

TEST_F(DeliveryWindow, DeliversAnOrderAndStartsAfreshForTheNext)
{
    frmDeliveryGST w;
    w.show();
    ASSERT_EQ(w.LV1->rowCount(), 1);
    EXPECT_EQ(w.lblSearch->text(), QStringLiteral("Enter : Order No."));
    EXPECT_FALSE(w.cmdPrint->isVisible());

    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    ASSERT_EQ(w.LV2->topLevelItemCount(), 2);
    EXPECT_EQ(column(w.LV2, frmDeliveryGST::ColToBe), QStringList({"2", "1"}));
    EXPECT_EQ(w.LV2->topLevelItem(0)->checkState(0), Qt::Checked);

    {
        // Only 1 of the 2 shirts goes now; 3 is more than the balance.
        test::DialogScript dialogs;
        w.LV2->setCurrentItem(w.LV2->topLevelItem(0));
        dialogs.answerText(QStringLiteral("3"));
        w.LV2_DblClick();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Invalid Input"));
        dialogs.answerText(QStringLiteral("1"));
        w.LV2_DblClick();
        EXPECT_EQ(w.LV2->topLevelItem(0)->text(frmDeliveryGST::ColToBe), QStringLiteral("1"));
    }

    w.cmdUpdate->click();
    ASSERT_TRUE(w.fraDelivery->isVisible());
    // Order 10 is 90 + 16.20 + 150 + 27 = 283.20 less 100 received: 183.20 due.
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("183.20 Dr."));
    EXPECT_EQ(w.lblLedgerBal->text(), QStringLiteral("0.00 Dr."));
    EXPECT_EQ(w.lblBillNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblName->text(), QStringLiteral("Asha Rao"));
    // One shirt of two: 45 and 4.05 + 4.05, with the saree's 150 and 13.50 + 13.50.
    ASSERT_EQ(w.LV4->topLevelItemCount(), 1);
    EXPECT_EQ(w.LV4->topLevelItem(0)->text(2), QStringLiteral("195.00"));
    EXPECT_EQ(w.LV4->topLevelItem(0)->text(3), QStringLiteral("17.55"));

    QTest::keyClicks(w.txtAmountReceived, QStringLiteral("1x50"));
    EXPECT_EQ(w.txtAmountReceived->text(), QStringLiteral("150"));
    w.txtDeliveredTo->setText(QStringLiteral("Asha"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.count(), 1) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
        EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Delivery Successful"));
    }
    const qint64 bill =
        scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale'"))
            .toLongLong();
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {bill})
                  .toDouble(),
              150);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = 101"))
                  .toDouble(),
              1);
    // The bill was staged for printing: one row per job it delivered.
    EXPECT_EQ(
        data::CompanyListDb().scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2")).toInt(), 2);
    EXPECT_EQ(data::CompanyListDb()
                  .scalar(QStringLiteral("SELECT T22 FROM Printing2 LIMIT 1"))
                  .toString(),
              QStringLiteral("1"));

    // Reset for the next delivery: nothing of this bill is left to be saved again.
    EXPECT_FALSE(w.fraDelivery->isVisible());
    EXPECT_TRUE(w.txtVoucherID1->text().isEmpty());
    EXPECT_TRUE(w.txtVoucherID->text().isEmpty());
    EXPECT_EQ(w.LV2->topLevelItemCount(), 0);
    EXPECT_TRUE(w.txtAmountReceived->text().isEmpty());
    EXPECT_EQ(w.LV1->rowCount(), 1); // one shirt is still to go
}

// The delivery frame opens over the lists of a window the main window holds at its size:
// all of it shows, nothing squeezed below the room it needs or lying on another part.
TEST_F(DeliveryWindow, TheDeliveryFrameShowsWholeInsideTheWindow)
{
    QMdiArea area;
    area.resize(1366, 660);
    auto *w = new frmDeliveryGST;
    // As the main window holds it: at the size the window chose, if it chose one.
    const bool sized = w->testAttribute(Qt::WA_Resized);
    const QSize chosen = w->size();
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    w->show();
    if (sized)
        frame->resize(frame->size() - w->size() + chosen);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    w->chkSelectAll->click();
    w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
    w->cmdUpdate->click();
    ASSERT_TRUE(w->fraDelivery->isVisible());
    QCoreApplication::processEvents();

    // The order list's columns up to the balance show without scrolling.
    const QTreeWidget *orders = w->LV1->list();
    EXPECT_LE(orders->header()->sectionPosition(8) + orders->header()->sectionSize(8),
              orders->viewport()->width());
    EXPECT_TRUE(w->rect().contains(w->fraDelivery->geometry()));
    const QStringList cut = test::cutTexts(w);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    QWidgetList parts;
    for (QWidget *part : w->fraDelivery->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (part->isVisibleTo(w))
            parts << part;
    for (int i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]->objectName().toStdString());
        EXPECT_GE(parts[i]->height(), parts[i]->minimumSizeHint().height());
        for (int j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[j]->objectName().toStdString();
    }
}

// On the clerk's 1366 x 768 screen the lines list shows every column at once, the tick
// boxes beside "To be", and a line's three jobs by their whole names.
TEST_F(DeliveryWindow, TheLinesShowEveryColumnAndWholeJobNames)
{
    addOrder(20, QStringLiteral("43"), 1, QDate(2024, 6, 1),
             {{201,
               QStringLiteral("Saree Silk Heavy"),
               1,
               {{QStringLiteral("Dry Clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9},
                {QStringLiteral("Steam Press"), QStringLiteral("9997"), 1, 50, 0, 9, 9},
                {QStringLiteral("Darning And Repair"), QStringLiteral("9997"), 1, 80, 0, 9, 9}}}});
    QMdiArea area;
    area.resize(1366, 660);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // As the main window holds it: at the size it chose.
    auto *w = new frmDeliveryGST;
    const QSize chosen = w->size();
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    w->show();
    frame->resize(frame->size() - w->size() + chosen);
    QCoreApplication::processEvents();
    EXPECT_LE(frame->width(), area.viewport()->width());
    QTreeWidget *orders = w->LV1->list();
    for (int r = 0; r < orders->topLevelItemCount(); ++r)
        if (orders->topLevelItem(r)->text(2) == QLatin1String("43"))
            orders->setCurrentItem(orders->topLevelItem(r));
    emit orders->itemClicked(orders->currentItem(), 0);
    ASSERT_EQ(w->LV2->topLevelItemCount(), 1);
    QCoreApplication::processEvents();

    const QHeaderView *header = w->LV2->header();
    for (int c = 0; c < header->count(); ++c) {
        if (w->LV2->isColumnHidden(c))
            continue;
        SCOPED_TRACE(w->LV2->headerItem()->text(c).toStdString());
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  w->LV2->viewport()->width());
    }
    const QString jobs = w->LV2->topLevelItem(0)->text(frmDeliveryGST::ColJob);
    EXPECT_EQ(jobs, QStringLiteral("Dry Clean, Steam Press, Darning And Repair"));
    EXPECT_GE(header->sectionSize(frmDeliveryGST::ColJob),
              w->LV2->fontMetrics().horizontalAdvance(jobs) + 8);
}

TEST_F(DeliveryWindow, TheDispatcherOpensABillWhichCanBeUndone)
{
    delivery::DeliveryStore store(db());
    const qint64 bill = store.save(deliveryOf(10, {101, 102}, QStringLiteral("183.20")));

    test::DialogScript dialogs;
    data::OpenVoucherForModify(bill);
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    frmDeliveryGST *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<frmDeliveryGST *>(top))
            w = found;
    ASSERT_TRUE(w);
    QPointer<frmDeliveryGST> alive(w);
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("10"));
    EXPECT_EQ(w->txtVoucherID1->text(), QString::number(bill));
    EXPECT_EQ(w->lblBillNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtAmountReceived->text(), QStringLiteral("183.20"));
    EXPECT_EQ(w->LV4->topLevelItemCount(), 1);
    EXPECT_TRUE(w->fraDelivery->isVisible());
    EXPECT_EQ(column(w->LV2, frmDeliveryGST::ColToBe), QStringList({"", ""}));

    dialogs.answer(ui::Answer::No);
    w->cmdDelete->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              1);

    dialogs.answer(ui::Answer::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Deleted Successfully"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ON15) FROM [Transaction] WHERE VoucherID = 10"))
                  .toDouble(),
              0);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull()); // the window closed itself
}

TEST_F(DeliveryWindow, WithTheDocumentOptionASecondDoneSavesTheSameBillAgain)
{
    setOption(QStringLiteral("ON6"), 5); // "Show Print, Email, Whatsapp Options"
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    w.txtAmountReceived->setText(QStringLiteral("100"));
    test::DialogScript dialogs;
    w.cmdDone->click();
    const QString bill = w.txtVoucherID1->text();
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_TRUE(w.fraDelivery->isVisible());
    EXPECT_TRUE(w.cmdPrint->isVisible());
    EXPECT_TRUE(w.cmdWhatsapp->isVisible());

    w.txtAmountReceived->setText(QStringLiteral("183.20"));
    w.cmdDone->click();
    EXPECT_EQ(w.txtVoucherID1->text(), bill);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {bill})
                  .toDouble(),
              183.2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ON15) FROM [Transaction] WHERE VoucherID = 10"))
                  .toDouble(),
              3);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM VAT WHERE VoucherID = ?"), {bill}).toInt(), 1);

    // Closing the frame starts afresh and hides the document buttons.
    w.closeDeliveryFrame();
    EXPECT_FALSE(w.cmdPrint->isVisible());
    EXPECT_TRUE(w.txtVoucherID1->text().isEmpty());
    EXPECT_EQ(w.LV2->topLevelItemCount(), 0);
}

TEST_F(DeliveryWindow, TwoWindowsOnOneOrderDeliverItsPiecesOnce)
{
    frmDeliveryGST first, second;
    for (frmDeliveryGST *w : {&first, &second}) {
        w->show();
        w->chkSelectAll->click();
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        w->cmdUpdate->click();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        EXPECT_EQ(w->lblBillNo->text(), QStringLiteral("1")); // a proposal: nothing is held
        w->txtAmountReceived->setText(QStringLiteral("183.20"));
    }
    {
        test::DialogScript dialogs;
        first.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    const auto written = [&] {
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher WHERE TransactionType "
                                     "= 'Sale') || ' ' || (SELECT SUM(Amount) FROM Tran WHERE "
                                     "ON2 = 10) || ' ' || (SELECT SUM(ON15) FROM [Transaction] "
                                     "WHERE VoucherID = 10)"))
            .toString();
    };
    EXPECT_EQ(written(), QStringLiteral("1 183.2 3.0"));
    {
        test::DialogScript dialogs;
        second.cmdDone->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("left to deliver")))
            << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(written(), QStringLiteral("1 183.2 3.0"));
    // Nothing typed in the second window is lost.
    EXPECT_TRUE(second.fraDelivery->isVisible());
    EXPECT_EQ(second.txtAmountReceived->text(), QStringLiteral("183.20"));
}

TEST_F(DeliveryWindow, TwoWindowsTakingMoneyOnOneOrderTakeNoMoreThanItOwes)
{
    // Both counters list order 10 (183.20 due); one hands over the shirts with 100 taken, the
    // other, listed before, the saree with the whole 183.20.
    frmDeliveryGST shirts, saree;
    for (frmDeliveryGST *w : {&shirts, &saree}) {
        w->show();
        w->chkSelectAll->click();
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        ASSERT_EQ(w->LV2->topLevelItemCount(), 2);
    }
    shirts.LV2->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    saree.LV2->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    for (frmDeliveryGST *w : {&shirts, &saree}) {
        w->cmdUpdate->click();
        EXPECT_EQ(w->lblOrderBal->text(), QStringLiteral("183.20 Dr."));
    }
    shirts.txtAmountReceived->setText(QStringLiteral("100"));
    saree.txtAmountReceived->setText(QStringLiteral("183.20"));
    {
        test::DialogScript dialogs;
        shirts.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    {
        test::DialogScript dialogs;
        saree.cmdDone->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Only 83.20 is left to pay on this bill: another "
                                             "counter took 100.00 meanwhile.")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE ON2 = 10")).toDouble(),
              100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = 102"))
                  .toDouble(),
              0);
    // The clerk's entry is kept to mend.
    EXPECT_TRUE(saree.fraDelivery->isVisible());
    EXPECT_EQ(saree.txtAmountReceived->text(), QStringLiteral("183.20"));
    saree.txtAmountReceived->setText(QStringLiteral("83.20"));
    {
        test::DialogScript dialogs;
        saree.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(data::OrderBalanceDue(10), data::Money());
}

// Money beyond what the frame showed was left on the order is refused for what it is; money
// another counter took after the frame showed the balance is named as such, typed or filled
// by quick delivery.
TEST_F(DeliveryWindow, MoneyBeyondTheBalanceIsRefusedForTheRightReason)
{
    const QString took = QStringLiteral(
        "Only 133.20 is left to pay on this bill: another counter took 50.00 meanwhile.");
    const struct
    {
        bool quick;
        bool elsewhere; // another counter takes 50 once the frame is open
        const char *typed;
        QString said;
    } cases[] = {
        {false, false, "183.21", QStringLiteral("Only 183.20 is left to pay on this bill.")},
        {false, true, "183.20", took},
        {true, true, nullptr, took},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quick << c.elsewhere);
        exec(QStringLiteral("DELETE FROM Tran WHERE VoucherID = 90"));
        setOption(QStringLiteral("ON7"), c.quick ? 1 : 0);
        frmDeliveryGST w;
        w.show();
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.cmdUpdate->click();
        ASSERT_EQ(w.lblOrderBal->text(), QStringLiteral("183.20 Dr."));
        if (c.typed)
            w.txtAmountReceived->setText(QLatin1String(c.typed));
        else
            EXPECT_EQ(w.txtAmountReceived->text(), QStringLiteral("183.20"));
        if (c.elsewhere)
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, "
                                "ON2) VALUES (90, 'Receipt', 1, 50, 'C', 10)"));
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.said});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                        "'Sale'"))
                      .toInt(),
                  0);
    }
}

TEST_F(DeliveryWindow, DoneBillsTheLinesAndPiecesTickedWhenItIsPressed)
{
    // Order 20, Ravi: a blanket of 100 at 2.5% + 2.5%.
    addOrder(20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
             {{201,
               QStringLiteral("Blanket"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9996"), 1, 100, 0, 2.5, 2.5}}}});
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    QTreeWidget *orders = w.LV1->list();
    ASSERT_EQ(orders->topLevelItemCount(), 2);
    const auto vat = [&](const char *column) {
        return scalar(QStringLiteral("SELECT group_concat(%1, ' ') FROM VAT WHERE VoucherID = "
                                     "(SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType "
                                     "= 'Sale')")
                          .arg(QLatin1String(column)))
            .toString();
    };

    // The frame opened on order 10, then order 20 chosen above it: order 20 is billed with
    // its own tax lines and party.
    orders->setCurrentItem(orders->topLevelItem(0));
    w.cmdUpdate->click();
    orders->setCurrentItem(orders->topLevelItem(1));
    ASSERT_EQ(w.txtVoucherID->text(), QStringLiteral("20"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(vat("HSNCode || ':' || TaxableAmt || ':' || SGSTAmount || ':' || PartyName"),
              QStringLiteral("9996:100.0:2.5:Ravi & Sons 100%"));
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("105.00 Dr.")); // Ravi's, not Asha's 183.20
    EXPECT_EQ(data::CompanyListDb()
                  .scalar(QStringLiteral("SELECT T21 || ' / ' || M3 FROM Printing2 LIMIT 1"))
                  .toString(),
              QStringLiteral("Ravi & Sons 100% / 100.00\r"));

    // The frame opened with both shirts, then one shirt only: one shirt is billed.
    orders->setCurrentItem(orders->topLevelItem(0));
    ASSERT_EQ(w.txtVoucherID->text(), QStringLiteral("10"));
    w.cmdUpdate->click();
    ASSERT_EQ(w.LV4->topLevelItem(0)->text(2), QStringLiteral("240.00")); // 90 + 150
    {
        test::DialogScript dialogs;
        w.LV2->setCurrentItem(w.LV2->topLevelItem(0));
        dialogs.answerText(QStringLiteral("1"));
        w.LV2_DblClick();
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    // One shirt: 45 and 4.05 + 4.05, with the saree's 150 and 13.50 + 13.50.
    EXPECT_EQ(vat("TaxableAmt || ':' || SGSTAmount || ':' || TotalAmount"),
              QStringLiteral("195.0:17.55:230.1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = 101"))
                  .toDouble(),
              1);
}

TEST_F(DeliveryWindow, AnAmountNoShopCanHoldIsRefusedWithItsBoxKept)
{
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    w.txtDiscount->setText(QStringLiteral("99999999999"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Discount is too large")))
            << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(w.txtDiscount->text(), QStringLiteral("99999999999"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              0);
}

TEST_F(DeliveryWindow, ABillThatCannotBeStagedIsNeitherMailedNorSentAnotherBillInstead)
{
    // Asha's bill is staged; then Ravi's bill is opened, and his account goes.
    addOrder(20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
             {{201,
               QStringLiteral("Blanket"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9996"), 1, 100, 0, 2.5, 2.5}}}});
    delivery::DeliveryStore store(db());
    const qint64 asha = store.save(deliveryOf(10, {101, 102}));
    const qint64 ravi = store.save(deliveryOf(20, {201}));
    QStringList sent;
    delivery::emailBillHook() = [&](QWidget *, const QString &file) { sent << file; };
    delivery::whatsAppBillHook() = [&](QWidget *, const QString &file) { sent << file; };

    frmDeliveryGST w;
    w.ModifyFields(ravi);
    w.show();
    ASSERT_TRUE(w.cmdEmail->isVisible());
    exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 2"));
    for (QPushButton *button : {w.cmdEmail, w.cmdWhatsapp}) {
        SCOPED_TRACE(button->objectName().toStdString());
        delivery::FillDeliveryBillTable(asha);
        test::DialogScript dialogs;
        button->click();
        EXPECT_EQ(dialogs.count(), 1); // the staging's error
        EXPECT_EQ(
            data::CompanyListDb().scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2")).toInt(),
            0);
    }
    EXPECT_TRUE(sent.isEmpty());
    delivery::emailBillHook() = nullptr;
    delivery::whatsAppBillHook() = nullptr;
}

// Quick delivery fills the amount received with what is due on the order, and nothing for
// an order paid beyond its bill: a negative amount would only be refused at the save.
TEST_F(DeliveryWindow, QuickDeliveryFillsAnAmountTheSaveTakes)
{
    setOption(QStringLiteral("ON7"), 1);
    const struct
    {
        double paidLater; // taken on the order after booking
        const char *orderBalance, *received;
    } cases[] = {{0, "183.20 Dr.", "183.20"}, {300, "116.80 Cr.", "0.00"}};
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM Tran WHERE VoucherID = 90"));
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, ON2) "
                            "VALUES (90, 'Receipt', 1, ?, 'C', 10)"),
             {c.paidLater});
        frmDeliveryGST w;
        w.show();
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.cmdUpdate->click();
        EXPECT_EQ(w.lblOrderBal->text(), QLatin1String(c.orderBalance));
        EXPECT_EQ(w.txtAmountReceived->text(), QLatin1String(c.received));
        EXPECT_EQ(w.txtDeliveredTo->text(), QStringLiteral("Asha Rao"));
    }
}
