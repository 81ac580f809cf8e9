/*
 * Exercises the HTTP client against servers started by the tests. A test first sets a server's
 * handler, which builds each answer from the request, then calls net::get or net::post and checks
 * the reply the caller gets. Where it matters, it also checks the requests the server recorded,
 * because a reply alone cannot show that a request went out twice or reached the wrong server. In
 * these checks `ok` stands for a 2xx status, while `outcome` tells whether a whole answer came at
 * all.
 */
#include "platform/net/Http.h"
#include "support/HttpServer.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(Http, PostsFormsAndReportsStatus)
{
    test::HttpServer server;
    server.handler = [](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        res.status = r.path.startsWith("/missing") ? 404 : 200;
        res.body = "reply:" + r.body;
        return res;
    };
    // The value holds characters that have a meaning in a form: a bare & would begin another
    // field. Each must come out as a percent escape (& as %26, = as %3D, the apostrophe as %27),
    // and a space as %20, not as +.
    const QByteArray body = net::formBody({{QStringLiteral("name"), QStringLiteral("A&B = C's")}});
    EXPECT_EQ(body, QByteArray("name=A%26B%20%3D%20C%27s"));
    net::Reply r = net::post(QUrl(server.url(QStringLiteral("/form"))), body);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body, "reply:" + body);
    // An ASSERT, because the next line reads requests[0] and needs it to exist.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].headers.contains("User-Agent: Lorvane/1.0"));

    // A 404 is still an answer, so its status reaches the caller although `ok` is false.
    r = net::get(QUrl(server.url(QStringLiteral("/missing"))));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    // A URL that is not HTTP must give a failed reply, not the contents of a file on this
    // computer.
    EXPECT_FALSE(net::get(QUrl(QStringLiteral("file:///etc/passwd"))).ok);
}

// A server that keeps its connections open and cuts the second request it reads, then
// answers the third one too late: a request that may have reached it is never sent again
// by itself, and neither a cut nor a time-out is taken for an answer.
TEST(Http, ARequestThatMayHaveArrivedIsNeverSentAgain)
{
    test::HttpServer server;
    // With connections kept open, a later request can travel on a used one, which is where HTTP
    // clients commonly resend by themselves when the connection drops.
    server.keepAlive = true;
    server.handler = [&](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        // The prefix matches /cut and /cut-post, so a GET and a POST are both cut.
        res.cut = r.path.startsWith("/cut");
        res.delayMs = r.path.startsWith("/late") ? 600 : 0;
        res.body = "OK " + r.path;
        return res;
    };
    const auto at = [&](const char *path) { return QUrl(server.url(QLatin1String(path))); };
    EXPECT_TRUE(net::get(at("/first")).ok);

    const net::Reply cut = net::get(at("/cut"));
    EXPECT_EQ(cut.outcome, net::Outcome::Cut);
    EXPECT_TRUE(cut.unconfirmed());
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.error, QStringLiteral("The connection was cut before an answer came."));
    const net::Reply cutPost = net::post(at("/cut-post"), "a=1");
    EXPECT_EQ(cutPost.outcome, net::Outcome::Cut);
    // /first, /cut and /cut-post make three; a repeat of either cut request would raise the count.
    ASSERT_EQ(server.requests.size(), 3);

    // The caller waits 200 ms and the server answers after 600 ms, so the wait ends first. The
    // message still says 1 second, not 0.
    const net::Reply late = net::get(at("/late"), 200);
    EXPECT_EQ(late.outcome, net::Outcome::NoAnswer);
    EXPECT_TRUE(late.unconfirmed());
    EXPECT_EQ(late.error, QStringLiteral("No answer came within 1 second."));
    // 200 ms and 700 ms together pass the server's 600 ms delay, so the late answer is out before
    // /next is asked. The body of /next then shows that it was not mistaken for the new answer.
    QTest::qWait(700); // the late answer comes to a connection no one listens on
    EXPECT_EQ(net::get(at("/next")).body, QByteArray("OK /next"));

    // An action whose wait has run out sends nothing more.
    const net::Wait spent(0);
    // With no time left the request must not start. Nothing can have reached the server, so the
    // outcome is NotSent and not in doubt, unlike a cut or a time-out.
    const net::Reply notSent = net::get(at("/never"), spent);
    EXPECT_EQ(notSent.outcome, net::Outcome::NotSent);
    EXPECT_FALSE(notSent.unconfirmed());
    QStringList paths;
    for (const auto &r : server.requests)
        paths << QString::fromLatin1(r.path);
    // The exact list proves both rules at once: no path appears twice, and /never is missing.
    EXPECT_EQ(paths, (QStringList{"/first", "/cut", "/cut-post", "/late", "/next"}));
}

// Answers in each way a server frames them, and the ways one is not whole.
TEST(Http, EveryFramingOfAnAnswerIsReadAndAnAnswerCutShortIsNone)
{
    test::HttpServer server;
    QByteArray raw;
    // The handler holds `raw` by reference, so each round of the loop below changes the answer by
    // assigning it before posting. Only /final, the redirect's target, gets an ordinary body.
    server.handler = [&](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        if (r.path == "/final")
            res.body = "moved here";
        else
            res.raw = raw;
        return res;
    };
    // A cut answer is expected with status 0 and an empty body: of "abc" sent under a
    // Content-Length of 10, the caller gets none of the three bytes. In the chunked case, 4 bytes
    // "Wiki" and 5 bytes "pedia" join to "Wikipedia", and the extension ";x=y" is left out.
    const struct
    {
        const char *what;
        QByteArray raw;
        net::Outcome outcome;
        int status;
        QByteArray body;
    } cases[] = {
        {"chunks",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5;x=y\r\n"
         "pedia\r\n0\r\n\r\n",
         net::Outcome::Answered, 200, "Wikipedia"},
        {"a body to the close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the end",
         net::Outcome::Answered, 200, "until the end"},
        {"a 100 Continue first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\n"
         "Content-Length: 2\r\n\r\nok",
         net::Outcome::Answered, 201, "ok"},
        {"a redirect", "HTTP/1.1 302 Found\r\nLocation: /final\r\nContent-Length: 0\r\n\r\n",
         net::Outcome::Answered, 200, "moved here"},
        {"an error page", "HTTP/1.1 500 Oops\r\nContent-Length: 5\r\n\r\nquota",
         net::Outcome::Answered, 500, "quota"},
        {"fewer bytes than announced", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
         net::Outcome::Cut, 0, ""},
        {"a chunk cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc",
         net::Outcome::Cut, 0, ""},
        {"no HTTP at all", "hello there\r\n\r\n", net::Outcome::Cut, 0, ""},
    };
    for (const auto &c : cases) {
        raw = c.raw;
        const net::Reply r = net::post(QUrl(server.url(QStringLiteral("/x"))), "a=1");
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.body, c.body) << c.what;
        // The 500 page is Answered with its body kept, yet `ok` is false; the cut cases have
        // status 0 and fail the same range.
        EXPECT_EQ(r.ok, c.status >= 200 && c.status < 300) << c.what;
    }
}

// The same exchange over https, and a redirect from it to plain http is not followed.
TEST(Http, HttpsCarriesTheRequestAndNeverFallsBackToPlainHttp)
{
    // Declared before `secure`, so it is destroyed after it and the handler's reference to it
    // stays valid as long as that server lives.
    test::HttpServer plain;
    test::HttpServer secure(test::HttpServer::Scheme::Https);
    secure.handler = [&](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        if (r.path.startsWith("/down"))
            res.raw =
                "HTTP/1.1 301 Moved\r\nLocation: " + plain.url(QStringLiteral("/p")).toUtf8() +
                "\r\nContent-Length: 0\r\n\r\n";
        res.body = "secret reply to " + r.body;
        return res;
    };
    const net::Reply r = net::post(QUrl(secure.url(QStringLiteral("/form"))), "x=1");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, "secret reply to x=1");
    // The caller gets the 301 itself, as the redirect is not followed.
    EXPECT_EQ(net::get(QUrl(secure.url(QStringLiteral("/down")))).status, 301);
    // The status alone would not show a request made on the side; the empty record does.
    EXPECT_TRUE(plain.requests.isEmpty());
}
