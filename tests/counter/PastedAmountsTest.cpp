// Amounts pasted at the counter: into the order form's Amt. Received, the GST delivery's and
// the whole-line delivery's Amount Received. A number pasted reads as typed digits do,
// thousands grouped or not, and is what the document stores; any other text is refused at
// the save with the box's message, and nothing is saved.

#include "CounterFixture.h"

#include "movement/Windows.h"
#include "movement/frmDelivery.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// What the clerk pastes: texts no typing gives, each no number for an amount box that takes
// no minus.
const char *const NoNumbers[] = {
    "NaN",   "inf", "\xe0\xa5\xa7\xe0\xa5\xa6\xe0\xa5\xa6", // Devanagari
    "1.2.3", "1,0", "1e3",
    "-50"};

class PastedAmounts : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        registerMovementWindows();
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC, OT23) "
                            "VALUES (1, 'ASHA RAO', 'Pune', 0, 'D', '27')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                            "VALUES (1, 'Blanket', 'BL', 1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (1, 'Wash', 'WA', 9, 9, 0, '998712')"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Wash', 500, 'Y')"));
    }

    // As the clerk pastes from the clipboard over the box's text: by the box's menu, by Ctrl+V
    // or by Shift+Insert.
    enum class By { Menu, CtrlV, ShiftInsert };
    static void paste(QLineEdit *box, const QString &text, By by = By::Menu)
    {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        if (by == By::CtrlV)
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else if (by == By::ShiftInsert)
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        else
            box->paste();
    }

    int count(const char *type)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = ?"),
                      {QLatin1String(type)})
            .toInt();
    }

    // Pastes each text that is no number into `box`, presses `save` and expects the refusal,
    // the box kept as pasted and no document of `type` written.
    void expectRefused(QLineEdit *box, QAbstractButton *save, const QString &refusal,
                       const char *type)
    {
        const int before = count(type);
        for (const char *pasted : NoNumbers) {
            SCOPED_TRACE(pasted);
            paste(box, QString::fromUtf8(pasted));
            EXPECT_EQ(box->text(), QString::fromUtf8(pasted));
            test::DialogScript dialogs;
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{refusal});
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(count(type), before);
        }
    }

    // Ten blankets washed at 500 with 9 % + 9 % (5,900) booked, then delivered whole in the
    // delivery window `window`, whose Done writes a voucher of `type`: each text that is no
    // number is refused, then "5,900.00" pasted is taken. The order's id.
    template <class W> qint64 deliverPasting(const char *window, const char *type)
    {
        const qint64 order = bookOrder(QStringLiteral("201"), QStringLiteral("ASHA RAO"),
                                       {{QStringLiteral("10"), QStringLiteral("BL"), {}}});
        auto *w = openActive<W>(window);
        EXPECT_GT(order, 0);
        if (!w || order == 0)
            return order;
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());

        expectRefused(w->txtAmountReceived, w->cmdDone,
                      QStringLiteral("Amount Received must be a number."), type);
        EXPECT_DOUBLE_EQ(customerBalance(1), 5900);

        paste(w->txtAmountReceived, QStringLiteral("5,900.00"));
        EXPECT_EQ(w->txtAmountReceived->text(), QStringLiteral("5900.00"));
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdDone, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"));
        delete w;
        EXPECT_EQ(count(type), 1);
        EXPECT_DOUBLE_EQ(customerBalance(1), 0);
        return order;
    }
};

} // namespace

// Ten blankets washed at 500 with 9 % + 9 %: 5,900.
TEST_F(PastedAmounts, TheOrderFormsAmountReceived)
{
    auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
    ASSERT_TRUE(form);
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    form->dtpDate->setDate(day);
    form->txtVchNo->setText(QStringLiteral("201"));
    type(form->txtAccountName, QStringLiteral("ASHA RAO"));
    enter(form->txtAccountName);
    addGarment(form, {QStringLiteral("10"), QStringLiteral("BL"), {}});
    ASSERT_EQ(form->txtNetAmount->text(), QStringLiteral("5900"));

    expectRefused(form->txtAdvance, form->cmdNew, QStringLiteral("Amt. Received must be a number."),
                  "Order Form");

    // Grouped in the Indian way, or in threes, pasted by the keys as by the menu: the number,
    // in the box and in the books.
    paste(form->txtAdvance, QStringLiteral("1,00,000"), By::CtrlV);
    EXPECT_EQ(form->txtAdvance->text(), QStringLiteral("100000"));
    paste(form->txtAdvance, QStringLiteral(" 5,000.50\r\n"), By::ShiftInsert);
    EXPECT_EQ(form->txtAdvance->text(), QStringLiteral("5000.50"));
    EXPECT_EQ(form->txtTotalAmount->text(), QStringLiteral("899.50"));
    saveOrderForm(form);
    delete form;
    EXPECT_EQ(count("Order Form"), 1);
    EXPECT_DOUBLE_EQ(customerBalance(1), 899.5);
}

TEST_F(PastedAmounts, TheGstDeliverysAmountReceived)
{
    const qint64 order = deliverPasting<frmDeliveryGST>("frmDeliveryGST", "Sale");
    EXPECT_DOUBLE_EQ(pendingPieces(order), 0);
}

TEST_F(PastedAmounts, TheWholeLineDeliverysAmountReceived)
{
    const qint64 order = deliverPasting<frmDelivery>("frmDelivery", "Receipt");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Status FROM [Transaction] WHERE VoucherID = ?"), {order})
            .toString(),
        QStringLiteral("Delivered"));
}
