/*
 * Calls the message senders directly, without windows, and checks the gateway requests, the SMS
 * tables and the returned status or batch. A sender takes the template of its process, fills it
 * from the values passed in and from the company's tables, and asks the gateway. Booking and
 * delivery messages leave a record, a quick receipt leaves none, and combined receipts and
 * transfers write an outbox whose replies go to a log. The last tests exercise the outbox flush,
 * its time limit and the filling of texts for many customers. The expected balances all rest on
 * the orders stored in SetUp.
 */
#include "MessagingFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Money.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsSenders.h"
#include "messaging/SmsStore.h"
#include "platform/db/Rows.h"
#include "platform/net/Http.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QUrl>

using namespace messaging;

namespace {

constexpr const char *GatewayLogin = "/api/send?user=shop&pass=s3cret&to=";

// The number and the message of a gateway request, decoded.
QPair<QString, QString> sent(const QByteArray &path)
{
    // EXPECT is used because an ASSERT macro can only stand in a function returning void. A
    // mismatch is recorded and the cutting goes on.
    EXPECT_TRUE(path.startsWith(GatewayLogin)) << path.toStdString();
    QByteArray rest = path.mid(qsizetype(strlen(GatewayLogin)));
    EXPECT_TRUE(rest.endsWith("&route=2")) << path.toStdString();
    // 8 is the length of "&route=2", as the 6 below is that of "&text=".
    rest.chop(8);
    // The split comes before the decoding: an "&" inside the message is still percent-encoded here
    // and cannot be taken for a separator. From "98400&text=hi" the result is the number "98400"
    // and the text "hi". Percent-decoding leaves a "+" as it is, so a space sent as "+" would show
    // up as a wrong text.
    const qsizetype text = rest.indexOf("&text=");
    return {QUrl::fromPercentEncoding(rest.left(text)),
            QUrl::fromPercentEncoding(rest.mid(text + 6))};
}

class Senders : public MessagingFixture
{
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        // Asha's order 42 of 100 paid 40; Zoya's order 43 of 100; Ravi's order 44 of 300.
        addOrder(
            10, QStringLiteral("42"), 1, QDate(2024, 6, 1),
            {{101, QStringLiteral("Shirt"), 2, {{QStringLiteral("Wash"), "9997", 2, 50, 0, 0, 0}}}},
            40);
        // The two lines add up to 100 + 0 = 100. Zoya's account opens 250 in credit, which puts
        // her ledger at -250 + 100 = -150 in the messages below.
        addOrder(
            11, QStringLiteral("43"), 4, QDate(2024, 6, 2),
            {{111,
              QStringLiteral("Saree"),
              1,
              {{QStringLiteral("Dry clean"), "9997", 1, 100, 0, 0, 0}}},
             {112, QStringLiteral("Coat"), 1, {{QStringLiteral("Press"), "9997", 1, 0, 0, 0, 0}}}});
        addOrder(12, QStringLiteral("44"), 2, QDate(2024, 6, 3),
                 {{121,
                   QStringLiteral("Suit"),
                   1,
                   {{QStringLiteral("Dry clean"), "9997", 1, 300, 0, 0, 0}}}});
        // The values differ so that a field filled from the wrong column shows. In the delivery
        // message 12.5 fills both {Discount Amt.} and {Discount}, 5 fills {Discount %} and 18
        // fills {Service Tax}.
        exec(QStringLiteral(
            "UPDATE Voucher SET LongNarration = 'Starch & fold #2', Discount = 12.5, "
            "TotalDiscountPercentage = 5, ON2 = 18 WHERE VoucherID = 11"));
        // With one tag for a piece, order 42 (two shirts) and order 43 (a saree and a coat) both
        // count 2 tags.
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Any', 1)"));
    }
    // For sends in which no text may fail to fill: an error handed to this callback fails the test
    // but lets it run on.
    FillFailure noFailure()
    {
        return [](const db::DbError &e) { ADD_FAILURE() << e.description().toStdString(); };
    }
};

} // namespace

TEST_F(Senders, ABookingMessageIsFilledFromTheFormSentAtOnceAndRecordedWithoutTheLogin)
{
    addTemplate(process::OrderBooking,
                QStringLiteral("Dear {Customer Name}, order {Series}/{Order No.} of {Date} "
                               "({No. of Items} items, {Total Qty} pcs, {No. of Tags} tags): "
                               "{Total Amt} less {Discount %}% = {Discount Amt.}, tax {Service "
                               "Tax}, net {Net Bill Amt}, paid {Cash Received}, due {Balance Amt} "
                               "by {Delivery Dt.} via {Delivery Mode}. {Notes} / {Remarks}. "
                               "Ledger {Current Ledger Balance}, opening {Opening Balance} "
                               "{Dr. / Cr.}. {House No.}, {Road / Area}, {City}. {Name of "
                               "Company} - {User Name}"),
                true, true);
    // Some of these values differ from the stored order 43: tags is 3 where the stored pieces
    // count 2, and the discount is 5.00 where the row has 12.5. The message has to carry the
    // values given here.
    BookingFields f;
    f.accountId = 4;
    f.date = QDate(2024, 6, 2);
    f.deliveryDate = QDate(2024, 6, 5);
    f.series = QStringLiteral("A+B");
    f.orderNo = QStringLiteral("43");
    f.customerName = QStringLiteral("ज़ोया & Sons #1? 1+1 🙂");
    f.notes = QStringLiteral("Starch & fold #2");
    f.deliveryMode = QStringLiteral("Home");
    f.totalQty = QStringLiteral("2");
    f.totalAmount = QStringLiteral("100.00");
    f.discountPercent = QStringLiteral("5");
    f.discountAmount = QStringLiteral("5.00");
    f.serviceTax = QStringLiteral("0.00");
    f.netAmount = QStringLiteral("95.00");
    f.cashReceived = QStringLiteral("0");
    f.balance = QStringLiteral("95.00");
    f.tags = QStringLiteral("3");
    f.items = 2;
    // A handled row from an earlier booking. It has to be gone after the send, because exactly one
    // row is expected then.
    addSmsRow(QStringLiteral("Printing5"), QStringLiteral("stale"), QStringLiteral("1"), 1);

    EXPECT_EQ(SendBookingSms(f, noFailure()), QStringLiteral("\n And SMS Status = OK 1"));
    // {Notes} and {Remarks} both take the form's notes. The ledger balance is written with sign
    // and side, "-150 Cr.", while {Opening Balance} is a plain 250 that gets its side from {Dr. /
    // Cr.}. The second dot of "Cr.." is the template's own.
    const QString message = QStringLiteral(
        "Dear ज़ोया & Sons #1? 1+1 🙂, order A+B/43 of 02-06-2024 (2 items, 2 pcs, 3 "
        "tags): "
        "100.00 "
        "less 5% = 5.00, tax 0.00, net 95.00, paid 0, due 95.00 by 05-06-2024 via Home. Starch & "
        "fold #2 / Starch & fold #2. Ledger -150 Cr., opening 250 Cr.. Flat #3, Baner, Pune & Co. "
        "Lotus Dry Cleaners - Meera");
    ASSERT_EQ(gatewayPaths().size(), 1);
    // Zoya has no mobile number, so the message goes to her Phone.
    EXPECT_EQ(sent(gatewayPaths()[0]), qMakePair(QStringLiteral("+91 80 2222"), message));
    const QList<QStringList> rows = smsRows(QStringLiteral("Printing5"));
    ASSERT_EQ(rows.size(), 1);
    // The row keeps the request without the command's first part, which holds the login. Putting
    // that part in front again must give exactly the URL that was requested.
    EXPECT_EQ(part1() + rows[0][0], server.url(QString::fromLatin1(gatewayPaths()[0])));
    EXPECT_FALSE(rows[0][0].contains(QStringLiteral("s3cret")));
    EXPECT_EQ(rows[0][2], QStringLiteral("+91 80 2222"));
    EXPECT_EQ(rows[0][3], message);
}

TEST_F(Senders, NothingIsSentWithoutACommandATemplateANumberOrAText)
{
    const qint64 id = addTemplate(process::OrderBooking, QStringLiteral("Hi {Customer Name}"));
    BookingFields f;
    f.accountId = 1;
    f.customerName = QStringLiteral("Asha");
    // Each case breaks one condition for sending. The functions capture f and id by reference, so
    // a change such as f.accountId = 5 is seen by the send in the loop.
    const struct
    {
        const char *what;
        std::function<void()> arrange;
    } cases[] = {
        {"no command", [&] { setOption(QStringLiteral("OM1"), QString()); }},
        {"a Null command", [&] { setOption(QStringLiteral("OM1"), QVariant()); }},
        {"no enabled template",
         [&] { exec(QStringLiteral("UPDATE ByProducts SET ON2 = 0 WHERE ProcessID = ?"), {id}); }},
        {"a customer without a number", [&] { f.accountId = 5; }},
        {"a text that fills to nothing",
         [&] {
             // Nothing is stored for this field of Asha's, so the filled text is empty although
             // the template is enabled.
             exec(QStringLiteral("UPDATE ByProducts SET OM1 = '{Email}' WHERE ProcessID = ?"),
                  {id});
         }},
    };
    for (const auto &c : cases) {
        // Each round first restores a state in which a message would go out: command, enabled
        // template, a text that fills, a customer with a number. The case's own change is then the
        // one reason for nothing being sent, whatever the round before had altered.
        setOption(QStringLiteral("OM1"), part1());
        exec(QStringLiteral("UPDATE ByProducts SET ON2 = 1, OM1 = 'Hi {Customer Name}'"));
        f.accountId = 1;
        addSmsRow(QStringLiteral("Printing5"), QStringLiteral("stale"), QStringLiteral("1"), 1);
        c.arrange();
        EXPECT_EQ(SendBookingSms(f, noFailure()), QString()) << c.what;
        // The stale row is cleared even though no message takes its place, so the table never
        // shows an earlier booking's message after this one.
        EXPECT_TRUE(smsRows(QStringLiteral("Printing5")).isEmpty()) << c.what;
    }
    // Checked once after the loop, so it covers all the cases together.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(Senders, ADeliveryMessageMixesThePanelTheStoredOrderAndItsCustomer)
{
    addTemplate(process::Delivery,
                QStringLiteral("{Delivered To} took order {Order No.} of {Order Date} on {Delivery "
                               "Dt.} ({Remarks}); mobile {Mobile No.}, customer mobile {Mobile}; "
                               "got {Amount Received}, gave {Discount Given}; order discount "
                               "{Discount %}% {Discount Amt.} / {Discount}, tax {Service Tax}, "
                               "tags {No. of Tags}, notes {Notes}"));
    // In order: delivery date, who collected, that person's mobile, remarks, amount received and
    // discount given. The date lies before the order's own date and is filled in as passed; the
    // empty discount leaves its place in the text empty.
    const DeliveryFields d{QDate(2024, 3, 5),        QStringLiteral("Neighbour & son"),
                           QStringLiteral("+91 99"), QStringLiteral("left at gate #4"),
                           QStringLiteral("95"),     QString()};
    EXPECT_EQ(SendDeliverySms(11, d, noFailure()), QStringLiteral("\n And SMS Status = OK 1"));
    ASSERT_EQ(gatewayPaths().size(), 1);
    // {Mobile No.} is the panel's number, while {Mobile} is the customer's and empty for Zoya; the
    // message itself goes to her Phone and not to the panel's number. {Remarks} comes from the
    // panel and {Notes} from the stored order, unlike the booking message, where both are the
    // notes.
    EXPECT_EQ(
        sent(gatewayPaths()[0]),
        qMakePair(QStringLiteral("+91 80 2222"),
                  QStringLiteral("Neighbour & son took order 43 of 02-06-2024 on 05-03-2024 "
                                 "(left at gate #4); mobile +91 99, customer mobile ; got 95, "
                                 "gave ; order discount 5% 12.5 / 12.5, tax 18, tags 2, notes "
                                 "Starch & fold #2")));
    EXPECT_EQ(smsRows(QStringLiteral("Printing2")).size(), 1);
}

TEST_F(Senders, ReceiptMessagesGoAtOnceOrThroughTheOutboxWithTheirReplyLogged)
{
    addTemplate(process::CashReceipt,
                QStringLiteral("Rcpt {Receipt No.} {Date}: {Total Amount} from {Party Name} "
                               "({Account Name}), discount {Discount}, {Remarks}. Balance "
                               "{Current Ledger Balance}"));
    // The receipt needs this row and the Tran row after it. Number, amount, discount and remarks
    // are read from Voucher, the balance from the ledger: 100 ordered - 40 paid - 150.5 received =
    // -90.5 for Asha.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, AccountID, "
                        "AccountName, TotalAmount, BillSundryAmount, LongNarration) VALUES "
                        "(50, 'Receipt', '7', 1, 'Asha Rao', 150.5, 10, 'Cash & card #2')"));
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC) VALUES "
                        "(50, 'Receipt', 1, 150.5, 'C')"));
    // Another program's combined receipt still waiting in the outbox.
    addSmsRow(QStringLiteral("Printing6"), QStringLiteral("waiting"), QStringLiteral("1"));
    EXPECT_EQ(SendQuickReceiptSms(50, 1, QDate(2024, 6, 10), noFailure()),
              QStringLiteral("\n And SMS Status = OK 1"));
    ASSERT_EQ(gatewayPaths().size(), 1);
    EXPECT_EQ(sent(gatewayPaths()[0]).second,
              QStringLiteral("Rcpt 7 10-06-2024: 150.5 from Asha Rao (Asha Rao), discount 10, "
                             "Cash & card #2. Balance -90.5 Cr."));
    // Sent directly, not kept; the outbox of the combined receipts is left as it was.
    const QList<QStringList> waiting = smsRows(QStringLiteral("Printing6"));
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_EQ(waiting[0][0], QStringLiteral("waiting"));
    // An empty n1 means the row still waits to be sent.
    EXPECT_EQ(waiting[0][4], QString());

    // The combined receipt: Zoya has only a phone, Nobody no number; the gateway refuses one.
    server.requests.clear();
    // "Ravi" can be looked for in the raw path because percent-encoding leaves plain letters as
    // they are.
    reply = [](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        res.status = r.path.contains("Ravi") ? 500 : 200;
        res.body = r.path.contains("Ravi") ? QByteArray("quota exceeded") : QByteArray("queued");
        return res;
    };
    // These receipts exist only in this list, with no Voucher or Tran rows behind them. The
    // balances in the messages therefore leave them out: Ravi still stands at the 300 of his order
    // and Zoya at -150.
    const QList<CombinedReceiptLine> lines = {
        {QStringLiteral("8"), 2, QStringLiteral("Ravi & Sons 100%"), QStringLiteral("300"),
         QStringLiteral("cheque #12")},
        {QStringLiteral("9"), 5, QStringLiteral("Nobody"), QStringLiteral("1"), QString()},
        {QStringLiteral("10"), 4, QStringLiteral("ज़ोया"), QStringLiteral("100"),
         QStringLiteral("🙂")},
    };
    // Nobody's line is passed over without calling the failure callback, so 2 of the 3 lines are
    // written.
    EXPECT_EQ(SendCombinedReceiptSms(lines, QDate(2024, 6, 11), noFailure()).written, 2);
    ASSERT_EQ(gatewayPaths().size(), 2);
    // The other program's row is neither sent nor marked: it is its sender's.
    QList<QStringList> outbox = smsRows(QStringLiteral("Printing6"));
    ASSERT_EQ(outbox.size(), 3);
    EXPECT_EQ(outbox.takeFirst(), waiting.first());
    EXPECT_EQ(outbox[0][2], QStringLiteral("9123400002"));
    // A combined line brings no account name or discount, and these two fields come out as their
    // bare names. The two spaces before "Dr." are part of this text; the credit form below has
    // one.
    EXPECT_EQ(outbox[0][3], QStringLiteral("Rcpt 8 11-06-2024: 300 from Ravi & Sons 100% "
                                           "(Account Name), discount Discount, cheque #12. "
                                           "Balance 300  Dr."));
    EXPECT_EQ(outbox[1][3], QStringLiteral("Rcpt 10 11-06-2024: 100 from ज़ोया (Account Name), "
                                           "discount Discount, 🙂. Balance -150 Cr."));
    // The refused message is marked as well, so it is not sent again. Its refusal is found only in
    // the log.
    for (const QStringList &row : outbox)
        EXPECT_EQ(row[4], QStringLiteral("1")) << row[3].toStdString();
    const QList<QStringList> log = smsRows(QStringLiteral("Printing1"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][0], outbox[0][0]);
    EXPECT_FALSE(log[0][0].contains(QStringLiteral("s3cret")));
    EXPECT_EQ(log[0][1], QStringLiteral("quota exceeded"));
    EXPECT_EQ(log[1][1], QStringLiteral("queued"));
    EXPECT_EQ(log[1][2], QStringLiteral("+91 80 2222"));
}

TEST_F(Senders, TransferMessagesListTheirNumberAndAFailedFillLeavesOnlyThatOrderOut)
{
    addTemplate(process::SendToStore,
                QStringLiteral("{Customer Name}: order {Order No.} of {Date} is at our store "
                               "({Notes} | {Remarks}), ready {Delivery Dt.}; {Dr. / Cr.} "
                               "{Current Ledger Balance}"));
    addTemplate(process::BringToShop,
                QStringLiteral("Back at the shop: {Order No.}, {No. of Tags} tags"));
    addOrder(
        13, QStringLiteral("45"), 1, QDate(2024, 6, 4),
        {{131, QStringLiteral("Shirt"), 1, {{QStringLiteral("Wash"), "9997", 1, 10, 0, 0, 0}}}});
    int failures = 0;
    // Counts the orders whose text could not be filled and accepts no other error than the one a
    // Null value raises.
    const FillFailure counted = [&](const db::DbError &e) {
        EXPECT_EQ(e.number(), db::err::InvalidUseOfNull);
        ++failures;
    };
    EXPECT_EQ(SendTransferSms(TransferSide::ToStore, {10, 13, 11}, counted).written, 3);
    EXPECT_EQ(failures, 0);
    // The outbox keeps the order of the ids passed, 10, 13, 11, so the first two rows are Asha's
    // and the third is Zoya's.
    const QList<QStringList> store = smsRows(QStringLiteral("Printing3"));
    ASSERT_EQ(store.size(), 3);
    EXPECT_EQ(store[0][2], QStringLiteral("9876500001,"));
    EXPECT_EQ(store[1][2], QStringLiteral("9876500001,"));
    EXPECT_EQ(store[2][2], QStringLiteral("+91 80 2222,"));
    EXPECT_EQ(store[2][3],
              QStringLiteral(
                  "ज़ोया & Sons #1? 1+1 🙂: order 43 of 02-06-2024 is at our store "
                  "(Starch & fold #2 | Starch & fold #2), ready 05-06-2024; Cr. -150 Cr."));
    // Order 45 adds to Asha's balance: 100 - 40 + 10 = 70. The last 10 characters are {Dr. / Cr.}
    // followed by the balance, which brings its own side.
    EXPECT_EQ(store[0][3].right(10), QStringLiteral("Dr. 70 Dr."));
    ASSERT_EQ(gatewayPaths().size(), 3);
    EXPECT_EQ(sent(gatewayPaths()[2]).first, QStringLiteral("+91 80 2222,"));
    EXPECT_EQ(smsRows(QStringLiteral("Printing1")).size(), 3);

    // Bringing back: order 13's tags cannot be counted, so it alone gets no message.
    exec(QStringLiteral("UPDATE [Transaction] SET Qty = NULL WHERE VoucherID = 13"));
    server.requests.clear();
    EXPECT_EQ(SendTransferSms(TransferSide::ToShop, {10, 13, 11}, counted).written, 2);
    EXPECT_EQ(failures, 1);
    const QList<QStringList> shop = smsRows(QStringLiteral("Printing4"));
    ASSERT_EQ(shop.size(), 2);
    EXPECT_EQ(shop[0][3], QStringLiteral("Back at the shop: 42, 2 tags"));
    EXPECT_EQ(shop[1][3], QStringLiteral("Back at the shop: 43, 2 tags"));
    EXPECT_EQ(gatewayPaths().size(), 2);
    // Each direction has its own outbox, Printing3 towards the store and Printing4 back to the
    // shop, and a send leaves the opposite one untouched.
    EXPECT_EQ(smsRows(QStringLiteral("Printing3")).size(), 3); // the other side's outbox stays

    // A customer gone meanwhile leaves the sender without a number: the send fails as a whole.
    exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 2"));
    EXPECT_THROW(SendTransferSms(TransferSide::ToShop, {12}, counted), db::DbError);
}

TEST_F(Senders, AFlushSendsOnlyItsOwnPendingRowsAndDropsTheQueueRowsTheSenderHandled)
{
    // The request is built in the form a row keeps, without the command's first part. The flush
    // puts the command it is given in front, so these rows can go to the closed port set further
    // down.
    const GatewayCommand command = readGatewayCommand();
    const QString request =
        smsLoggedRequest(command, QStringLiteral("98400"), QStringLiteral("hi"));
    // The columns m1 and n1 decide what becomes of a row. Row 1 is handled already and row 2 has
    // no request to send; rows 3 and 5 are pending, since 0 and Null both count as not handled.
    // Row 4 is pending too but lies outside the batch.
    addSmsRow(QStringLiteral("Printing4"), request, QStringLiteral("98400"), 1); // handled
    addSmsRow(QStringLiteral("Printing4"), QString(), QStringLiteral("98401"));  // no request
    addSmsRow(QStringLiteral("Printing4"), request, QStringLiteral("98402"), 0); // pending
    addSmsRow(QStringLiteral("Printing4"), request, QStringLiteral("98409"));    // another's
    addSmsRow(QStringLiteral("Printing4"), request, QStringLiteral("98403"));    // pending
    const QVector<qint64> batch = {1, 2, 3, 5}; // the rows' keys, all but another batch's
    addSmsRow(QStringLiteral("Printing"), QStringLiteral("done"), QStringLiteral("1"), 1);
    addSmsRow(QStringLiteral("Printing"), QStringLiteral("waiting"), QStringLiteral("2"));

    // The gateway cannot be reached: the replies are logged and not tried again.
    QTcpServer closed;
    // Listening and closing again yields a port on which nothing answers, so the connection fails.
    // The port is read before close(), because a server that is not listening reports 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    setOption(QStringLiteral("OM1"), QStringLiteral("http://127.0.0.1:%1/api/send?to=").arg(port));
    // 20 seconds are far more than a refused connection on the same machine needs, so the logged
    // replies come from the failure and not from a wait that ran out.
    const net::Wait wait(20000);
    EXPECT_EQ(
        FlushSmsOutbox(data::SmsDb(), SmsTable::Shop, batch, readGatewayCommand(), wait).requests,
        2);
    const QList<QStringList> log = smsRows(QStringLiteral("Printing1"));
    ASSERT_EQ(log.size(), 2);
    // An unreachable gateway is logged as "ERROR" in place of a reply, one row for each attempt.
    EXPECT_EQ(log[0][1], QStringLiteral("ERROR"));
    EXPECT_EQ(log[0][2], QStringLiteral("98402"));
    EXPECT_EQ(log[1][2], QStringLiteral("98403"));
    // Row 2 had nothing to send and is marked all the same, though it was not logged. Only the row
    // outside the batch keeps its empty n1.
    for (const QStringList &row : smsRows(QStringLiteral("Printing4")))
        EXPECT_EQ(row[4], row[2] == QLatin1String("98409") ? QString() : QStringLiteral("1"))
            << row[2].toStdString();
    // The flush also tidies the separate table Printing: its handled row is gone and the unmarked
    // one stays.
    const QList<QStringList> queue = smsRows(QStringLiteral("Printing"));
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0][0], QStringLiteral("waiting"));
    const QDate logged = data::SmsDb()
                             .query(QStringLiteral("SELECT FromDate FROM Printing1"))
                             .date(QStringLiteral("FromDate"));
    EXPECT_EQ(logged, QDate::currentDate());

    // Run again: nothing is pending, nothing is sent.
    EXPECT_EQ(
        FlushSmsOutbox(data::SmsDb(), SmsTable::Shop, batch, readGatewayCommand(), wait).requests,
        0);
    EXPECT_EQ(smsRows(QStringLiteral("Printing1")).size(), 2);
}

// A gateway that keeps its connections open answers the first message, cuts the second,
// and answers the third too late: each message reaches it once, the outbox waits no longer
// than its one wait, and what the wait left no time for is not sent but logged as such.
TEST_F(Senders, AnOutboxSendsEachMessageOnceAndNoLongerThanItsWait)
{
    addTemplate(process::SendToStore, QStringLiteral("Order {Order No.} is at our store"));
    addOrder(
        13, QStringLiteral("45"), 1, QDate(2024, 6, 4),
        {{131, QStringLiteral("Shirt"), 1, {{QStringLiteral("Wash"), "9997", 1, 10, 0, 0, 0}}}});
    server.keepAlive = true;
    reply = [](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        res.body = "OK";
        // The paths are still percent-encoded, so "Order 43" is looked for as "Order%2043". The 15
        // seconds for order 44 lie far beyond the 1 second allowed below, which leaves no time for
        // order 45.
        res.cut = r.path.contains("Order%2043");
        res.delayMs = r.path.contains("Order%2044") ? 15000 : 0;
        return res;
    };
    setSmsRequestTimeoutMs(1000);
    QElapsedTimer clock;
    clock.start();
    const SmsBatch batch = SendTransferSms(TransferSide::ToStore, {10, 11, 12, 13}, noFailure());
    const qint64 waited = clock.elapsed();

    QStringList messages;
    for (const QByteArray &path : gatewayPaths())
        messages << sent(path).second;
    // Order 43 appears once although its connection was cut. A second try could deliver the same
    // message twice, because the gateway had already received the first.
    EXPECT_EQ(messages, (QStringList{"Order 42 is at our store", "Order 43 is at our store",
                                     "Order 44 is at our store"}));
    // Far below the late answer, whatever else the machine is doing: the outbox gave up on it.
    EXPECT_LT(waited, 1000 + 7000) << "the outbox waited past its wait";
    QStringList replies;
    for (const QStringList &row : smsRows(QStringLiteral("Printing1")))
        replies << row[1];
    // The log follows the sending order 42, 43, 44, 45 and separates two kinds of failure: a
    // request that left without an answer may have been delivered, while the last message never
    // left.
    EXPECT_EQ(replies,
              (QStringList{"OK",
                           "NOT CONFIRMED: the connection was cut before the gateway answered; "
                           "the message may have gone out",
                           "NOT CONFIRMED: no answer came within 1 second; the message may have "
                           "gone out",
                           "NOT SENT: the 1 second of waiting ran out before it could be sent"}));
    // Order 45's row is marked although it was not sent, so a later flush will not pick it up. The
    // returned batch is what carries it to the user.
    for (const QStringList &row : smsRows(QStringLiteral("Printing3")))
        EXPECT_EQ(row[4], QStringLiteral("1")) << row[3].toStdString();
    // written counts the rows put into the outbox, not the messages that got through: of these 4,
    // one was confirmed, two were not and one was not sent.
    EXPECT_EQ(batch.written, 4);
    ASSERT_EQ(batch.notSent.size(), 1);
    // The box lists what may have gone out unconfirmed as well as what was not sent.
    ASSERT_EQ(batch.notConfirmed.size(), 2);
    // The text begins with a blank line because it is appended to the save's own message. The
    // numbers appear without the comma that the outbox keeps after them.
    EXPECT_EQ(smsNotSentText(batch),
              QStringLiteral("\n\nNot confirmed by the gateway, they may have gone out:\n"
                             "+91 80 2222: Order 43 is at our store\n"
                             "9123400002: Order 44 is at our store"
                             "\n\nNot sent, the 1 second of waiting ran out first:\n"
                             "9876500001: Order 45 is at our store"));
}

TEST_F(Senders, CustomerTextsGiveEachCustomerTheLedgersOwnBalanceFewOrMany)
{
    // The amounts test rounding: 0.1 + 0.2 is not exactly 0.3 in binary, and the 0.005 below is
    // half a hundredth. How the "My" types count is not stated here; the texts only have to agree
    // with data::CustomerBalances.
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, AccountID, TotalAmount) "
                        "VALUES (60, 'My Order', 1, 999), (61, 'Order Form', 2, 0.1), "
                        "(62, 'Order Form', 2, 0.2)"));
    exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC) VALUES "
                        "(63, 'Combined Receipt', 2, 100.15, 'C'), (64, 'My Receipt', 4, 5, 'C'), "
                        "(65, 'Receipt', 5, 0.005, 'C')"));
    const QVector<qint64> customers{1, 2, 3, 4, 5};
    QVector<qint64> many = customers;
    // The list grows to KeyChunk + 1 ids, one more than fits in a single chunk of keys, so both a
    // small and a large batch are read.
    for (qint64 id = 1000; many.size() <= db::KeyChunk; ++id)
        many.append(id); // customers that do not exist make the batch a large one
    const QString text = QStringLiteral("{Customer Name}: {Current Ledger Balance}");
    for (const QVector<qint64> &batch : {customers, many}) {
        const CustomerTexts texts(text, batch);
        for (const qint64 id : customers) {
            const double balance = data::CustomerBalances(db()).balance(id).toDouble();
            // The side follows the sign of the balance, and zero counts as "Dr.".
            const QString expected =
                db::variantText(scalar(QStringLiteral("SELECT AccountName FROM Account WHERE "
                                                      "AccountID = ?"),
                                       {id})) +
                QStringLiteral(": ") + data::Money::fromDouble(balance).toText() +
                (balance >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
            EXPECT_EQ(texts.textFor(id), expected) << batch.size() << " " << id;
            // Filling for one customer must give the same text as filling from a batch.
            EXPECT_EQ(FillCustomerSmsText(text, id), expected) << id;
        }
        // In the small batch the key 1000 was never asked for; in the large one it was, but has no
        // Account row. Both throw when the text is requested and not when the batch is built, so
        // the other customers' texts stay available.
        EXPECT_THROW(texts.textFor(1000), db::DbError);
    }
    // Without customer fields no row is needed.
    EXPECT_EQ(CustomerTexts(QStringLiteral("{Name of Company}"), {1000}).textFor(1000),
              QStringLiteral("Lotus Dry Cleaners"));
}
