/*
 * Checks the way from the Web/Host setting to a posted request. VendorAddress joins the host and a
 * path into plain text, HttpPostUrl turns such text into an encoded URL, and HttpPost sends it and
 * returns the reply's body. Failure travels as an empty value at each step, so an unusable host
 * ends in an empty reply and no request; VendorHostProblem puts the reason into words. The
 * functions take no host argument, so a test has to write the setting before it calls them.
 */
#include "data/WebPost.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "support/HttpServer.h"
#include "support/TestApp.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace data;

TEST(WebPost, EveryValueIsEncodedAndOnlyThisComputerIsReachedOverHttp)
{
    // The "&" in "A & B" belongs to the value and becomes %26, while the one before "mobile="
    // separates two parameters. In the second row everything after "url=" is one value, so its own
    // "?" and "=" are encoded too.
    const struct
    {
        const char *address;
        // Empty where the address is refused: no host, or a scheme other than http and https.
        const char *sent;
    } cases[] = {
        {"http://vendor.example/testapi/?addjob=addjob&companyname=A & B Dry Cleaners "
         "&mobile=+91 98400",
         "https://vendor.example/testapi/?addjob=addjob&companyname=A%20%26%20B%20Dry%20Cleaners%20"
         "&mobile=%2B91%2098400"},
        {"https://short.example/create.php?format=simple&url=https://v.example/cloud/"
         "bill.php?accesstoken=ab=c",
         "https://short.example/create.php?format=simple&url=https%3A%2F%2Fv.example%2Fcloud%2F"
         "bill.php%3Faccesstoken%3Dab%3Dc"},
        {"https://v.example/t?address=House #12, 'Main' Road&city=Pune",
         "https://v.example/t?address=House%20%2312%2C%20%27Main%27%20Road&city=Pune"},
        {"http://127.0.0.1:8080/a?x=1", "http://127.0.0.1:8080/a?x=1"},
        {"https://v.example/plain", "https://v.example/plain"},
        {"", ""},
        {"/testapi/json.php?x=1", ""},
        {"ftp://v.example/file?x=1", ""},
        {"file:///etc/passwd", ""},
    };
    // Compared as encoded bytes, because QUrl's readable text can show some escapes decoded and
    // hide a difference.
    for (const auto &c : cases)
        EXPECT_EQ(HttpPostUrl(QString::fromUtf8(c.address)).toEncoded(), QByteArray(c.sent))
            << c.address;
    // A value passed as a pair needs no guessing about separators: "x&y=z" stays one value, where
    // "&y=z" inside the address text could read as a second parameter.
    EXPECT_EQ(HttpPostUrl(QStringLiteral("https://v.example/t?a=1"),
                          {{QStringLiteral("note"), QStringLiteral("x&y=z")}})
                  .toEncoded(),
              QByteArray("https://v.example/t?a=1&note=x%26y%3Dz"));
}

TEST(WebPost, PostsToTheVendorsHostAndReturnsOnlyGoodReplies)
{
    test::TestApp app;
    test::HttpServer server;
    // The 404 carries a body too, so an empty result for it can only come from the status being
    // checked.
    server.handler = [](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        res.status = r.path.startsWith("/missing") ? 404 : 200;
        res.body = r.path.startsWith("/missing") ? QByteArray("no such page")
                                                 : QByteArray("[{\"version\":\"2.0\"}]");
        return res;
    };

    // No host set: nothing is sent.
    EXPECT_EQ(VendorAddress(QStringLiteral("/testapi/json.php")), QString());
    EXPECT_EQ(HttpPost(VendorAddress(QStringLiteral("/testapi/json.php?fetch=x"))), QString());
    EXPECT_TRUE(server.requests.isEmpty());

    // Set only after the checks without a host. The test server runs on this computer, so its
    // plain http address is accepted.
    platform::Settings::setValue(QStringLiteral("Web/Host"), server.url(QString()));
    const QString reply = HttpPost(VendorAddress(QStringLiteral(
        "/testapi/json.php?fetch=releasedetails&software=Lorvane Pro&version=200127")));
    EXPECT_EQ(reply, QStringLiteral("[{\"version\":\"2.0\"}]"));
    // Stops the test here if nothing arrived, since the next line reads the first request.
    ASSERT_EQ(server.requests.size(), 1);
    const test::HttpServer::Request &r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path,
              "/testapi/json.php?fetch=releasedetails&software=Lorvane%20Pro&version=200127");
    // The parameters travel in the address; the form body is this fixed text.
    EXPECT_EQ(r.body, "param1=value2&param2=value2");
    EXPECT_TRUE(r.headers.contains("User-Agent: " + net::userAgent().toUtf8()));
    EXPECT_TRUE(r.headers.contains("Content-Type: application/x-www-form-urlencoded"));

    // A server's error page is no reply; neither is a server that does not answer.
    EXPECT_EQ(HttpPost(server.url(QStringLiteral("/missing?x=1"))), QString());
    // The count shows that the 404 request did reach the server.
    EXPECT_EQ(server.requests.size(), 2);
    // Listening briefly gets a free port from the system. The port is read before close(), after
    // which serverPort() would give 0, and then nothing answers there.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(HttpPost(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), QString());
}

TEST(WebPost, TheVendorsHostIsHttpsUnlessItSaysOtherwise)
{
    test::TestApp app;
    // The slash that ends the host and the one that starts the path must come out as one.
    platform::Settings::setValue(QStringLiteral("Web/Host"), QStringLiteral("services.example/"));
    EXPECT_EQ(VendorAddress(QStringLiteral("/cloud/bill.php")),
              QStringLiteral("https://services.example/cloud/bill.php"));
    platform::Settings::setValue(QStringLiteral("Web/Host"),
                                 QStringLiteral("http://services.example"));
    EXPECT_EQ(HttpPostUrl(VendorAddress(QStringLiteral("testapi/?a=1"))).scheme(),
              QStringLiteral("https"));
}

TEST(WebPost, OneRuleMakesTheVendorsAddressFromTheHostSetting)
{
    test::TestApp app;
    const QString notSent = QStringLiteral(" Nothing was sent.");
    const struct
    {
        const char *host;
        const char *url;     // VendorUrl("/t", "a=1")
        // The space in "b c" stays as typed, because encoding is left to HttpPostUrl.
        const char *address; // VendorAddress("/t?a=b c")
        QString problem;     // VendorHostProblem(): why there is no url
    } cases[] = {
        {"vendor.example/", "https://vendor.example/t?a=1", "https://vendor.example/t?a=b c", {}},
        {"HTTPS://vendor.example:8443",
         "https://vendor.example:8443/t?a=1",
         "https://vendor.example:8443/t?a=b c",
         {}},
        {"http://vendor.example", "", "https://vendor.example/t?a=b c",
         QStringLiteral("The web host \"http://vendor.example\" of the settings file asks for "
                        "plain http, which is used only for this computer: write the host "
                        "without \"http://\" and it is reached over https.") +
             notSent},
        {"localhost:8080", "http://localhost:8080/t?a=1", "http://localhost:8080/t?a=b c", {}},
        {"http://127.0.0.1:9", "http://127.0.0.1:9/t?a=1", "http://127.0.0.1:9/t?a=b c", {}},
        {"vendor.example/sub", "", "",
         QStringLiteral("The web host \"vendor.example/sub\" of the settings file is not a plain "
                        "host name (with its port, if any).") +
             notSent},
        {"ftp://vendor.example", "", "",
         QStringLiteral("The web host \"ftp://vendor.example\" of the settings file names the "
                        "scheme \"ftp\": only https is used.") +
             notSent},
        {"", "", "",
         QStringLiteral("No web host is set in the settings file, so nothing was sent.")},
    };
    for (const auto &c : cases) {
        // Replaces the host of the row before, so the three calls below all answer for the same
        // host.
        platform::Settings::setValue(QStringLiteral("Web/Host"), QString::fromUtf8(c.host));
        EXPECT_EQ(VendorUrl(QStringLiteral("/t"), QStringLiteral("a=1")).toString(),
                  QString::fromUtf8(c.url))
            << c.host;
        EXPECT_EQ(VendorAddress(QStringLiteral("/t?a=b c")), QString::fromUtf8(c.address))
            << c.host;
        EXPECT_EQ(VendorHostProblem(), c.problem) << c.host;
    }
}
