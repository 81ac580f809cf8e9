/*
 * Checks how an SMS request address is put together from the configured parts, how the outcome of
 * sending it is turned into one reply text, and which stored number a customer is reached at. The
 * requests go to the fixture's local server or to ports opened here that refuse or stay silent, so
 * each kind of failure can be produced at will.
 */
#include "MessagingFixture.h"

#include "messaging/SmsGateway.h"

#include <QTcpServer>

using namespace messaging;

namespace {

class Gateway : public MessagingFixture
{
};

} // namespace

TEST_F(Gateway, TheNumberAndTheMessageAreEncodedBetweenThePartsAsConfigured)
{
    const GatewayCommand command = readGatewayCommand();
    ASSERT_TRUE(command.isSet());
    const QString message = QStringLiteral("Tom & Jerry #1? 50+50=100 नमस्ते 🙂");
    // The address is first part, number, second part, message, third part. Only the number and the
    // message are encoded: "98400 12345,+91 99" becomes 98400%2012345%2C%2B91%2099, while the
    // configured parts go in as they stand.
    const QString url = SmsGatewayUrl(command, QStringLiteral("98400 12345,+91 99"), message);
    const QByteArray tail = "98400%2012345%2C%2B91%2099&text=Tom%20%26%20Jerry%20%231%3F%2050%2B50"
                            "%3D100%20%E0%A4%A8%E0%A4%AE%E0%A4%B8%E0%A5%8D%E0%A4%A4%E0%A5%87%20"
                            "%F0%9F%99%82&route=2";
    EXPECT_EQ(url, part1() + QString::fromLatin1(tail));
    // What is kept and shown leaves the login out.
    EXPECT_EQ(smsLoggedRequest(command, QStringLiteral("98400 12345,+91 99"), message),
              QString::fromLatin1(tail));

    // The fixture's default answer counts the requests received, so "OK 1" also shows that the
    // address was requested once.
    EXPECT_EQ(DoWebRequest(url), QStringLiteral("OK 1"));
    ASSERT_EQ(gatewayPaths().size(), 1);
    // The path must arrive exactly as built; a second encoding on the way would turn each percent
    // sign into %25.
    EXPECT_EQ(gatewayPaths().first(), "/api/send?user=shop&pass=s3cret&to=" + tail);
    EXPECT_EQ(server.requests.first().method, "GET");

    // Null second and third parts join nothing.
    setOption(QStringLiteral("OM2"), QVariant());
    setOption(QStringLiteral("OM3"), QVariant());
    // With both parts Null the number and the message stand side by side: "1" and "a b" give
    // 1a%20b.
    EXPECT_EQ(SmsGatewayUrl(readGatewayCommand(), QStringLiteral("1"), QStringLiteral("a b")),
              part1() + QStringLiteral("1a%20b"));
    // The command counts as set or not by its parts; with the first one Null as well, nothing is
    // left to send to.
    setOption(QStringLiteral("OM1"), QVariant());
    EXPECT_FALSE(readGatewayCommand().isSet());
}

TEST_F(Gateway, EveryAnswerOrFailureBecomesTheReplyText)
{
    // The word in the path selects the answer, so the table below picks a case by its address
    // alone.
    reply = [](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        if (r.path.contains("missing")) {
            res.status = 404;
            res.body = "not here";
        } else if (r.path.contains("broken")) {
            // Unlike the 404, whose body is ignored in favour of "404 Error", a 500 passes its
            // body on as the reply.
            res.status = 500;
            res.body = "quota exceeded";
        } else {
            res.body = "Message sent: नमस्ते";
        }
        return res;
    };
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
    closed.close();
    // A server that takes the request and never answers.
    QTcpServer silent;
    // The system completes the connection for a listening socket, but no code here accepts or
    // answers it, so the request can end only by its timeout.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Keeps the silent case short. The 300 ms are reported as "1 second" in the reply, and the
    // fixture's TearDown puts the longer timeout back.
    setSmsRequestTimeoutMs(300);

    // A refused connection or an unusable address gives "ERROR", as nothing was delivered. A
    // timeout has its own text because the gateway may already have taken the message.
    const struct
    {
        QString address;
        QString reply;
    } cases[] = {
        {server.url(QStringLiteral("/ok")), QStringLiteral("Message sent: नमस्ते")},
        {server.url(QStringLiteral("/missing")), QStringLiteral("404 Error")},
        {server.url(QStringLiteral("/broken")), QStringLiteral("quota exceeded")},
        {unreachable, QStringLiteral("ERROR")},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort()),
         QStringLiteral("NOT CONFIRMED: no answer came within 1 second; the message may have gone "
                        "out")},
        {QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("ERROR")},
        {QStringLiteral("not a command"), QStringLiteral("ERROR")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DoWebRequest(c.address), c.reply) << c.address.toStdString();
}

TEST_F(Gateway, ACustomersNumberIsTheirFirstFilledOne)
{
    // Account 10 has an empty first mobile and account 11 one that is a single space, which
    // separates empty from blank.
    exec(QStringLiteral(
        "INSERT INTO Account (AccountID, AccountName, Mobile1, Mobile2, Phone) "
        "VALUES (10, 'Both', '', '98222', '2611'), (11, 'Blank', ' ', '98333', NULL)"));
    const struct
    {
        qint64 account;
        const char *number;
    } cases[] = {{1, "9876500001"}, {4, "+91 80 2222"}, {5, ""}, {10, "98222"}, {11, " "}};
    // Mobile1, Mobile2 and Phone are tried in that order, skipping Null and empty values. Account
    // 4 falls through to its phone and account 5 ends with an empty text, but the single space of
    // account 11 counts as filled and is returned.
    for (const auto &c : cases)
        EXPECT_EQ(CustomerSmsNumber(c.account), QString::fromUtf8(c.number)) << c.account;
    try {
        // A customer without numbers gives an empty text, but one that does not exist must throw;
        // the failure line below is reached only if it does not.
        CustomerSmsNumber(99);
        ADD_FAILURE() << "a missing customer has no number";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), db::err::NoCurrentRecord);
    }
}
