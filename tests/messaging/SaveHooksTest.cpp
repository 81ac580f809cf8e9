/*
 * Drives the real order, delivery, transfer and receipt windows to a save and checks the text
 * messages that follow from it. A test stores orders and an enabled template, opens a window by
 * name or directly, fills its fields and triggers the save while a dialog script answers the
 * boxes. The message then travels through the installed hook to the local server, whose reply
 * handler notes the waiting notice visible at that moment. Afterwards the box's text, the server's
 * requests and the rows of the SMS tables are compared. Windows created by name must be registered
 * first.
 */
#include "MessagingFixture.h"

#include "../orders/OrderFixture.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "messaging/SendingNotice.h"
#include "messaging/SmsGateway.h"
#include "messaging/Windows.h"
#include "movement/Windows.h"
#include "movement/frmDelivery.h"
#include "movement/frmSendToStore.h"
#include "orders/OrderStore.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "receipts/Windows.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

using namespace messaging;

namespace {

// The saves of the real windows send through the hooks messaging installs.
class SaveHooks : public MessagingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the statements and options below are written to the
        // company it prepares.
        MessagingFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        // The June 2024 dates that the tests enter have to lie in the company's year, here 1 April
        // 2024 to 31 March 2025. The rows already present are deleted first, so this is the one
        // year left.
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
             {QDate(2024, 4, 1), QDate(2025, 3, 31)});
        setOption(QStringLiteral("ON8"), 1);
        setOption(QStringLiteral("ON6"), 0);
        // The registry is emptied here and again in TearDown, so a test starts with just the four
        // groups registered below. The movement windows are not among them: a test that opens
        // frmSendToStore or frmDelivery calls registerMovementWindows itself.
        ui::clearWindowRegistry();
        registerOrdersWindows();
        registerDeliveryWindows();
        registerReceiptsWindows();
        registerMessagingWindows();
        // While the gateway is asked, the window in front says it waits, and how long at most.
        reply = [this](const test::HttpServer::Request &) {
            // This runs for each request before the answer goes out, so it sees the screen as it
            // is during the wait. It reads widgets and must therefore run on the GUI thread. An
            // entry is added even when no notice is visible, as an empty text, so a missing notice
            // makes the comparison with waiting() fail; two notices at once fail it too, joined by
            // "|".
            QStringList notices;
            for (QWidget *w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("lblSendingNotice") && w->isVisible())
                    notices << static_cast<QLabel *>(w)->text();
            noticesSeen << notices.join(QLatin1Char('|'));
            test::HttpServer::Response res;
            res.body = "Sent";
            return res;
        };
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, for instance while ModifyMode is still 1.
        // Resetting the globals here keeps the next test from starting in that state.
        ui::clearWindowRegistry();
        data::CurrentUserPosition.clear();
        data::ModifyMode = 0;
        MessagingFixture::TearDown();
    }
    // The text names the longest wait, so it has to be asked for under the same time limit as the
    // send it is compared with.
    QString waiting() const { return SendingNotice::text(QStringLiteral("Sending SMS")); }
    // The send-to-store window listing the orders of 1 June.
    static std::unique_ptr<frmSendToStore> sendToStoreOn1June()
    {
        // The window is created by its registered name, so registerMovementWindows must have run
        // before. Both dates are set to one day to keep other orders out, and the search is called
        // directly to fill LV1, where the caller ticks the orders. The caller owns the window.
        std::unique_ptr<frmSendToStore> send(
            qobject_cast<frmSendToStore *>(ui::createWindow(QStringLiteral("frmSendToStore"))));
        send->show();
        send->dtpFromDate->setDate(QDate(2024, 6, 1));
        send->dtpToDate->setDate(QDate(2024, 6, 1));
        send->cboSearch->setCurrentIndex(send->cboSearch->findText(QStringLiteral("City")));
        send->SearchTransferOrders();
        return send;
    }

    // One entry per gateway request, in order of arrival, so a list with a single entry also shows
    // that the gateway was asked once.
    QStringList noticesSeen;
};

} // namespace

// Opens a stored order in the order form and saves it twice, first with the SMS box ticked and
// then without. The order itself is stored through orders::saveOrder, which sends nothing, so the
// single request counted after the first click comes from the form's save.
TEST_F(SaveHooks, SavingAnOrderSendsTheBookingMessageAndTheBoxTellsTheReply)
{
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                        "(1, 'Shirt', 'SH', 2)"));
    exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName) VALUES (1, 'Dry Clean', "
                        "'DC'), (2, 'Press', 'PR')"));
    exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
    addTemplate(process::OrderBooking,
                QStringLiteral("Order {Order No.} for {Customer Name} ({Mobile}): {No. of Items} "
                               "items, {Net Bill Amt} net, {Balance Amt} due, disc {Discount %}%"));
    // The message of an order opened again carries the customer's mobile as the master has it.
    exec(QStringLiteral("UPDATE Account SET Mobile1 = '98450 12345' WHERE AccountID = 4"));
    orders::OrderRecord o;
    o.transactionType = QStringLiteral("Order Form");
    o.date = QDate(2024, 6, 10);
    o.seriesId = 1;
    o.seriesName = QStringLiteral("A");
    o.vchNo = QStringLiteral("12");
    o.accountId = 4;
    o.accountName = QStringLiteral("ज़ोया & Sons #1? 1+1 🙂");
    o.deliveryDate = QDate(2024, 6, 12);
    // Two lines, which is what {No. of Items} has to come out as in the message.
    o.lines = {orders_test::garment("2", 1, "354", "2", 7),
               orders_test::garment("1.5", 1, "100", "1", 8)};
    o.lines[0].jobs = {orders_test::job("2", 1, "Dry Clean")};
    o.lines[1].jobs = {orders_test::job("1.5", 1, "Dry Clean")};
    o.received = data::Money(100);
    o.payment.cash = data::Money(100);
    const qint64 id =
        orders::saveOrder(db(), test::FullRights, orders::discountBeforeTaxPolicy(), o).voucherId;

    // The form picks up the order to edit from these globals while it is being created. Both are
    // therefore set before createWindow, and ModifyMode goes back to 0 right after it.
    data::ModifyMode = 1;
    data::ModifyVoucher =
        db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
    std::unique_ptr<frmOrderFormGST1> form(
        qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1"))));
    ASSERT_TRUE(form);
    data::ModifyMode = 0;
    form->show();
    ASSERT_TRUE(form->chkSendSMS->isChecked());
    // The amounts are read from the form's fields before the save, so the test requires the
    // message to agree with the screen without fixing the figures themselves. The three-argument
    // arg() replaces all markers in one pass, and the % after %3 stays as a literal percent sign.
    const QString expected =
        QStringLiteral(
            "Order 12 for ज़ोया & Sons #1? 1+1 🙂 (98450 12345): 2 items, %1 net, "
            "%2 due, disc %3%")
            .arg(form->txtNetAmount->text(), form->txtTotalAmount->text(),
                 form->txtTotalDiscountPercentage->text());
    {
        // Answers are used in the order they are queued: Ok closes the saved box, No declines the
        // print. The script lives only inside these braces, so the second save below gets a fresh
        // one with its own answers.
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        dialogs.answer(ui::Answer::No); // no print
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        ASSERT_GE(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Order Form Saved\n And SMS Status = Sent"));
    }
    ASSERT_EQ(gatewayPaths().size(), 1);
    EXPECT_EQ(noticesSeen, QStringList{waiting()});
    const QList<QStringList> record = smsRows(QStringLiteral("Printing5"));
    ASSERT_EQ(record.size(), 1);
    // Of the columns m1, m2, m3, m4 and n1, index 2 is the customer's number and index 3 the
    // message.
    EXPECT_EQ(record[0][2], QStringLiteral("98450 12345"));
    EXPECT_EQ(record[0][3], expected);

    // Unticked: the order is saved again and nothing is sent; the record stays.
    ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "ModifyFields", Q_ARG(qint64, id)));
    // Unticked only after the order has been loaded again, so that loading cannot undo it.
    form->chkSendSMS->setChecked(false);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        dialogs.answer(ui::Answer::No);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        ASSERT_GE(dialogs.count(), 1);
        // With the box unticked the status part is missing altogether, line break included.
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Order Form Saved"));
    }
    EXPECT_EQ(gatewayPaths().size(), 1);
    EXPECT_EQ(smsRows(QStringLiteral("Printing5")).size(), 1);
}

TEST_F(SaveHooks, ADeliverySendsItsMessageWithWhatThePanelShows)
{
    addOrder(
        10, QStringLiteral("1021"), 1, QDate(2024, 6, 1),
        {{101, QStringLiteral("Shirt"), 2, {{QStringLiteral("Wash"), "9997", 2, 50, 0, 9, 9}}}});
    addTemplate(process::Delivery,
                QStringLiteral("Hi {Customer Name}, {Delivered To} collected order {Order No.} "
                               "on {Delivery Dt.}. Paid {Amount Received}."));
    frmDeliveryGST w;
    w.show();
    ASSERT_TRUE(w.chkSendSMS->isChecked());
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    ASSERT_TRUE(w.fraDelivery->isVisible());
    // The fields are filled after cmdUpdate has opened the panel, so that opening it cannot
    // overwrite them.
    w.dtpDate->setDate(QDate(2024, 6, 10));
    w.txtDeliveredTo->setText(QStringLiteral("Neighbour & son"));
    // Less than the order's price, which is 2 x 50 = 100 before the other figures. The message
    // must say 50, the amount typed here, and not the order's total.
    w.txtAmountReceived->setText(QStringLiteral("50"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_GE(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Orders Delivered Successfully\n And SMS Status = Sent"));
    }
    EXPECT_EQ(noticesSeen, QStringList{waiting()});
    const QList<QStringList> record = smsRows(QStringLiteral("Printing2"));
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(record[0][2], QStringLiteral("9876500001"));
    EXPECT_EQ(record[0][3], QStringLiteral("Hi Asha Rao, Neighbour & son collected order 1021 on "
                                           "10-06-2024. Paid 50."));
}

TEST_F(SaveHooks, TheMovementWindowsSendTheirMessages)
{
    registerMovementWindows();
    addOrder(
        10, QStringLiteral("1021"), 1, QDate(2024, 6, 1),
        {{101, QStringLiteral("Shirt"), 2, {{QStringLiteral("Wash"), "9997", 2, 50, 0, 9, 9}}}});
    addTemplate(process::SendToStore,
                QStringLiteral("Order {Order No.} of {Customer Name} is at our store."));
    addTemplate(process::Delivery,
                QStringLiteral("Hi {Customer Name}, {Delivered To} collected order {Order No.}."));

    const std::unique_ptr<frmSendToStore> send = sendToStoreOn1June();
    ASSERT_EQ(send->LV1->topLevelItemCount(), 1);
    send->LV1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    {
        test::DialogScript dialogs;
        send->cmdPrint_Click();
        // The whole list is compared, so exactly one box may appear. A transfer's box carries no
        // status line, unlike the delivery's below, and since the gateway answered, no message is
        // listed under the count.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("1 Orders Successfully Transfered to Store")});
    }
    const QList<QStringList> outbox = smsRows(QStringLiteral("Printing3"));
    ASSERT_EQ(outbox.size(), 1);
    // The transfer's outbox keeps a comma after the number; the delivery record in the test above
    // holds the number without one.
    EXPECT_EQ(outbox[0][2], QStringLiteral("9876500001,"));
    EXPECT_EQ(outbox[0][3], QStringLiteral("Order 1021 of Asha Rao is at our store."));

    std::unique_ptr<frmDelivery> deliver(
        qobject_cast<frmDelivery *>(ui::createWindow(QStringLiteral("frmDelivery"))));
    deliver->show();
    ASSERT_TRUE(deliver->chkSendSMS->isChecked());
    deliver->ModifyFields(10);
    deliver->dtpDate->setDate(QDate(2024, 6, 10)); // a day of the company's year
    deliver->txtDeliveredTo->setText(QStringLiteral("Neighbour & son"));
    {
        test::DialogScript dialogs;
        deliver->cmdDone->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                       "Orders Delivered Successfully\n And SMS Status = Sent")});
    }
    const QList<QStringList> record = smsRows(QStringLiteral("Printing2"));
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(record[0][3], QStringLiteral("Hi Asha Rao, Neighbour & son collected order 1021."));
}

// A transfer's messages wait together no longer than the notice says; the box of the save
// lists the message the wait left no time for.
TEST_F(SaveHooks, ATransferSaysWhichMessagesItsWaitLeftUnsent)
{
    registerMovementWindows();
    // The order numbers come out as 1011 + 10 = 1021 and 1011 + 11 = 1022. Both orders belong to
    // customer 1, so the box shows the same phone number twice and only the order number tells the
    // two messages apart.
    for (const qint64 id : {10, 11})
        addOrder(id, QString::number(1011 + id), 1, QDate(2024, 6, 1),
                 {{id * 10 + 1,
                   QStringLiteral("Shirt"),
                   1,
                   {{QStringLiteral("Wash"), "9997", 1, 50, 0, 0, 0}}}});
    addTemplate(process::SendToStore, QStringLiteral("Order {Order No.} is at our store."));
    // A copy of the handler from SetUp, taken before reply is replaced. Calling reply from inside
    // the new handler would make that handler call itself without end.
    const auto recordNotices = reply;
    reply = [&](const test::HttpServer::Request &r) {
        test::HttpServer::Response res = recordNotices(r);
        res.delayMs = 3000; // the gateway answers long after the wait
        return res;
    };
    // All messages of the transfer share these 800 ms. The answer takes 3000 ms, so the first
    // message uses up the wait and the second is never sent. The notice and the box both show the
    // limit as 1 second.
    setSmsRequestTimeoutMs(800);

    const std::unique_ptr<frmSendToStore> send = sendToStoreOn1June();
    ASSERT_EQ(send->LV1->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        send->LV1->topLevelItem(i)->setCheckState(0, Qt::Checked);
    test::DialogScript dialogs;
    send->cmdPrint_Click();
    EXPECT_EQ(noticesSeen, QStringList{SendingNotice::text(QStringLiteral("Sending SMS"))});
    EXPECT_TRUE(
        noticesSeen.value(0).endsWith(QStringLiteral("(waiting at most 1 second for an answer)")));
    ASSERT_EQ(gatewayPaths().size(), 1);
    // The one sent got no answer in time: it may have gone out, and the box says so too.
    const bool first1021 =
        QUrl::fromPercentEncoding(gatewayPaths()[0]).contains(QStringLiteral("1021"));
    const QString sent = first1021 ? QStringLiteral("1021") : QStringLiteral("1022");
    const QString left = first1021 ? QStringLiteral("1022") : QStringLiteral("1021");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("2 Orders Successfully Transfered to Store\n\nNot "
                                         "confirmed by the gateway, they may have gone out:\n"
                                         "9876500001: Order ") +
                          sent +
                          QStringLiteral(" is at our store.\n\nNot sent, the 1 second of "
                                         "waiting ran out first:\n9876500001: Order ") +
                          left + QStringLiteral(" is at our store.")});
}

TEST_F(SaveHooks, BothReceiptWindowsSendTheirMessages)
{
    addOrder(
        10, QStringLiteral("11"), 1, QDate(2024, 6, 1),
        {{101, QStringLiteral("Shirt"), 1, {{QStringLiteral("Wash"), "9997", 1, 500, 0, 0, 0}}}});
    addOrder(
        11, QStringLiteral("12"), 4, QDate(2024, 6, 2),
        {{111, QStringLiteral("Saree"), 1, {{QStringLiteral("Wash"), "9997", 1, 300, 0, 0, 0}}}});
    exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Automatic'"));
    addTemplate(process::CashReceipt,
                QStringLiteral("Received {Total Amount} from {Party Name} ({Receipt No.}) on "
                               "{Date}. Balance {Current Ledger Balance}"));

    std::unique_ptr<frmQuickPayment> quick(
        qobject_cast<frmQuickPayment *>(ui::createWindow(QStringLiteral("frmQuickPayment"))));
    quick->show();
    ASSERT_TRUE(quick->chkSendSMS->isChecked());
    quick->dtpDate->setDate(QDate(2024, 6, 10));
    quick->cboAccountName->setCurrentIndex(quick->cboAccountName->findData(1));
    quick->txtPaymentAmount->setText(QStringLiteral("200"));
    quick->txtDiscountAmount->setFocus();
    // Return is sent as a key press because setting a field's text does not trigger what the
    // window does on that key.
    QTest::keyClick(quick->txtDiscountAmount, Qt::Key_Return);
    quick->cmdContinue->click();
    quick->txtVchNo->setText(QStringLiteral("1"));
    {
        test::DialogScript dialogs;
        quick->cmdSave->click();
        ASSERT_GE(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Receipt Saved Successfully\n And SMS Status = Sent"));
    }
    ASSERT_EQ(gatewayPaths().size(), 1);
    EXPECT_EQ(noticesSeen, QStringList{waiting()});
    EXPECT_TRUE(smsRows(QStringLiteral("Printing1")).isEmpty()); // sent at once, not logged

    // The combined receipt: one message per line, through the outbox and its log.
    std::unique_ptr<frmCombinedReceipt> combined(
        qobject_cast<frmCombinedReceipt *>(ui::createWindow(QStringLiteral("frmCombinedReceipt"))));
    combined->show();
    combined->dtpDate->setDate(QDate(2024, 6, 11));
    // Both lines are saved, but Nobody's gives no message: the list holds two rows while the
    // outbox receives one, and the box does not mention the difference.
    const QList<QPair<qint64, QString>> lines = {{4, QStringLiteral("100")},
                                                 {5, QStringLiteral("1")}};
    for (const auto &line : lines) {
        combined->txtReceiptNo->setFocus();
        combined->cboAccountName->setCurrentIndex(combined->cboAccountName->findData(line.first));
        combined->txtReceiptAmount->setText(line.second);
        combined->cmdAddItemDr->click();
    }
    ASSERT_EQ(combined->LVDr->topLevelItemCount(), 2);
    {
        test::DialogScript dialogs;
        combined->cmdSave->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Receipt Transaction Saved")});
    }
    ASSERT_EQ(gatewayPaths().size(), 2); // Nobody has no number
    const QList<QStringList> outbox = smsRows(QStringLiteral("Printing6"));
    ASSERT_EQ(outbox.size(), 1);
    // The receipt number between the brackets is left out of the comparison; only the text before
    // and after it is fixed.
    EXPECT_TRUE(outbox[0][3].startsWith(
        QStringLiteral("Received 100 from ज़ोया & Sons #1? 1+1 🙂 (")))
        << outbox[0][3].toStdString();
    // The balance already includes the receipt just saved. Zoya's account opens 250 in credit, so
    // -250 + 300 for the order - 100 for the receipt = -50, written with its minus sign and "Cr.".
    EXPECT_TRUE(outbox[0][3].endsWith(QStringLiteral(") on 11-06-2024. Balance -50 Cr.")))
        << outbox[0][3].toStdString();
    const QList<QStringList> log = smsRows(QStringLiteral("Printing1"));
    ASSERT_EQ(log.size(), 1);
    // Index 1, the column m2, is where the log keeps the gateway's reply.
    EXPECT_EQ(log[0][1], QStringLiteral("Sent"));
}
