#include "OrderFixture.h"
#include "data/Globals.h"
#include "orders/OrderStore.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace orders;

namespace {

class OrderSavingForm : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        registerOrdersWindows();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        data::ModifyMode = 0;
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A'), (2, 'B')"));
    }
    void TearDown() override
    {
        delete form;
        data::ModifyMode = 0;
        ui::clearWindowRegistry();
    }
    // The dispatcher's hand-over: ModifyMode 1 and the voucher's row, then a new window.
    void openSaved(qint64 id)
    {
        data::ModifyMode = 1;
        data::ModifyVoucher =
            db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
        open();
    }
    void open()
    {
        form =
            qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1")));
        ASSERT_NE(form, nullptr);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    int count(const char *table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    frmOrderFormGST1 *form = nullptr;
};

} // namespace

TEST_F(OrderSavingForm, ASavedOrderOpensUpdatesAndDeletesInTheForm)
{
    const qint64 id = saveOrder(db(), order()).voucherId;
    openSaved(id);
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
    EXPECT_EQ(form->cmdClose->text(), QStringLiteral("Canc&el"));
    EXPECT_TRUE(form->cmdDelete->isEnabled());
    EXPECT_EQ(form->txtVchNo->text(), QStringLiteral("12"));
    EXPECT_EQ(form->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(form->LV1->topLevelItemCount(), 2);
    EXPECT_EQ(form->LV3->topLevelItemCount(), 3);
    EXPECT_EQ(form->LV6->topLevelItemCount(), 1);
    EXPECT_EQ(form->txtCashAmt->text(), QStringLiteral("60"));
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("637.2"));

    // Update: stored again under its id, the documents staged, the form idle afterwards.
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok); // "Order Form Saved"
        dialogs.answer(ui::Answer::No); // no print
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Order Form Saved"),
                                                QStringLiteral("Do you want to Print ...?")}));
    }
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("\"Transaction\""), 2);
    EXPECT_EQ(count("BillSundryTransaction1"), 1);
    EXPECT_EQ(
        data::CompanyListDb().scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2")).toInt(), 3);

    // Opened again by id, and deleted after the question.
    ASSERT_TRUE(QMetaObject::invokeMethod(form, "ModifyFields", Q_ARG(qint64, id)));
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
        EXPECT_EQ(count("Voucher"), 1);
        dialogs.answer(ui::Answer::Yes);
        dialogs.answer(ui::Answer::Ok);
        QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), 3);
        EXPECT_EQ(dialogs.shown[1].text,
                  QStringLiteral("Date: 10-03-2024\nType: Order Form\nAre you sure you want to "
                                 "Delete this Voucher?"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Deleted."));
    }
    for (const char *table :
         {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_FALSE(form->cmdDelete->isEnabled());
    EXPECT_TRUE(form->txtVoucherID->text().isEmpty());
}

TEST_F(OrderSavingForm, TheSeriesProposesTheNextNumberAndAUsedOneIsReported)
{
    saveOrder(db(), order(QStringLiteral("A7")));
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    form->cboSeriesName->setFocus();
    QTest::keyClick(form->cboSeriesName, Qt::Key_Return);
    EXPECT_EQ(form->txtVchNo->text(), QStringLiteral("A8"));

    form->txtVchNo->setText(QStringLiteral("a7"));
    form->txtVchNo->setFocus();
    test::DialogScript dialogs;
    form->txtRefNo->setFocus();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Order No. Already exists."));
    EXPECT_TRUE(form->txtVchNo->hasFocus());
}
