// Two programs from one program folder (one SMS database) sending their receipt and transfer
// messages at the same moment, through a stand-in gateway served on a thread of its own: every
// message reaches the gateway exactly once, a quick receipt's message leaves the combined
// receipts' outbox alone, and each save's box lists the messages of its own batch that the
// gateway did not confirm, and no other's.

#include "MessagingFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "messaging/SmsSenders.h"
#include "messaging/SmsTemplates.h"
#include "support/SelfProcess.h"
#include "support/ThreadedGateway.h"

using namespace messaging;

namespace {

const QString GatewayVariable = QStringLiteral("LORVANE_OWN_MESSAGES_GATEWAY");
const QString GoVariable = QStringLiteral("LORVANE_OWN_MESSAGES_GO");
constexpr int Rounds = 8;

// A program's messages: each round a combined receipt of three customers (receipt numbers
// `tag`-round-line), a quick receipt and a transfer of an order to the store. Returns what each
// combined receipt's box would list of its batch, one line a round.
QStringList sendRounds(const QString &tag, qint64 quickReceipt, qint64 transferred)
{
    QStringList boxes;
    const FillFailure none = [](const db::DbError &e) {
        ADD_FAILURE() << e.description().toStdString();
    };
    for (int round = 1; round <= Rounds; ++round) {
        QList<CombinedReceiptLine> lines;
        for (const qint64 account : {1, 2, 3})
            lines << CombinedReceiptLine{
                QStringLiteral("%1-%2-%3").arg(tag).arg(round).arg(account), account,
                QStringLiteral("Party"), QStringLiteral("10"), QString()};
        const SmsBatch batch = SendCombinedReceiptSms(lines, QDate(2024, 6, round), none);
        EXPECT_EQ(batch.written, 3) << tag.toStdString() << round;
        boxes << smsNotSentText(batch).simplified();
        EXPECT_EQ(SendQuickReceiptSms(quickReceipt, 1, QDate(2024, 7, round), none),
                  QStringLiteral("\n And SMS Status = OK"));
        EXPECT_EQ(SendTransferSms(TransferSide::ToStore, {transferred}, none).written, 1);
    }
    return boxes;
}

class OwnMessages : public MessagingFixture
{
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        addTemplate(process::CashReceipt,
                    QStringLiteral("Rcpt {Receipt No.} of {Date}: {Total Amount}"));
        addTemplate(process::SendToStore, QStringLiteral("Order {Order No.} is at our store"));
        addOrder(10, QStringLiteral("42"), 1, QDate(2024, 6, 2),
                 {{101,
                   QStringLiteral("Shirt"),
                   1,
                   {{QStringLiteral("Wash"), "9997", 1, 10, 0, 0, 0}}}});
        addOrder(11, QStringLiteral("43"), 2, QDate(2024, 6, 2),
                 {{111,
                   QStringLiteral("Shirt"),
                   1,
                   {{QStringLiteral("Wash"), "9997", 1, 10, 0, 0, 0}}}});
        // The two programs' quick receipts.
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, AccountID, "
                            "AccountName, TotalAmount) VALUES (50, 'Receipt', 'Q-mine', 1, "
                            "'Asha Rao', 5), (51, 'Receipt', 'Q-other', 1, 'Asha Rao', 6)"));
    }
};

} // namespace

// The other program: opens the company handed over, points at the gateway, waits for the word
// and sends its rounds, then says what its boxes listed.
TEST(OwnMessagesOtherProgram, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by OwnMessages.EveryMessageOnceEachBoxListingItsOwn";
    data::CurrentUserPosition = QStringLiteral("Clerk");
    data::CurrentUserID = 7;
    test::SelfProcess::say(QStringLiteral("ready"));
    EXPECT_EQ(test::SelfProcess::listen(), QStringLiteral("go"));
    const QStringList boxes = sendRounds(QStringLiteral("C"), 51, 11);
    test::SelfProcess::say(QStringLiteral("boxes"), boxes.join(QLatin1Char('|')));
    // It ends when told, once its words are read.
    EXPECT_EQ(test::SelfProcess::listen(), QStringLiteral("quit"));
    data::CloseAllDatabases();
}

TEST_F(OwnMessages, EveryMessageOnceEachBoxListingItsOwn)
{
    // This program's second customer's message of the third round is never answered.
    test::ThreadedGateway gateway("Rcpt%20P-3-2%20");
    const QString login = QStringLiteral("http://127.0.0.1:%1/api/send?user=shop&pass=s3cret&to=")
                              .arg(gateway.port());
    setOption(QStringLiteral("OM1"), login);
    test::SelfProcess other(
        QStringLiteral("OwnMessagesOtherProgram.Run"),
        test::SelfProcess::companyEnvironment(app.folder(), app.path("Data 1")));
    other.waitFor(QStringLiteral("ready"));
    other.send(QStringLiteral("go"));
    const QStringList mine = sendRounds(QStringLiteral("P"), 50, 10);
    const QStringList theirs = other.waitFor(QStringLiteral("boxes")).split(QLatin1Char('|'));
    other.send(QStringLiteral("quit"));
    EXPECT_TRUE(other.finish());

    // Each box lists its own batch's unanswered message, and no other.
    ASSERT_EQ(mine.size(), Rounds);
    for (int round = 1; round <= Rounds; ++round)
        EXPECT_EQ(mine[round - 1],
                  round == 3 ? QStringLiteral("Not confirmed by the gateway, they may have gone "
                                              "out: 9123400002: Rcpt P-3-2 of 03-06-2024: 10")
                             : QString())
            << round;
    EXPECT_EQ(theirs, QStringList(Rounds, QString()));

    // Every message of both programs reached the gateway exactly once: each receipt's own
    // text once, and each program's transfer (the same text every round) once a round.
    QHash<QByteArray, int> times;
    for (const QByteArray &path : gateway.paths())
        ++times[path];
    QStringList wrong;
    int receipts = 0;
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        const bool transfer = it.key().contains("at%20our%20store");
        receipts += transfer ? 0 : 1;
        if (it.value() != (transfer ? Rounds : 1))
            wrong
                << QStringLiteral("%1 times: %2").arg(it.value()).arg(QString::fromUtf8(it.key()));
    }
    EXPECT_EQ(wrong, QStringList());
    EXPECT_EQ(receipts, 2 * Rounds * 3 + 2 * Rounds);
    EXPECT_EQ(times.size(), receipts + 2);
}
