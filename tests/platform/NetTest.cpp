#include "platform/net/Http.h"
#include "support/HttpServer.h"

#include <gtest/gtest.h>

TEST(Http, PostsFormsAndReportsStatus)
{
    test::HttpServer server;
    server.handler = [](const test::HttpServer::Request &r) {
        test::HttpServer::Response res;
        res.status = r.path.startsWith("/missing") ? 404 : 200;
        res.body = "reply:" + r.body;
        return res;
    };
    const QByteArray body = net::formBody({{QStringLiteral("name"), QStringLiteral("A&B = C's")}});
    EXPECT_EQ(body, QByteArray("name=A%26B%20%3D%20C%27s"));
    net::Reply r = net::post(QUrl(server.url(QStringLiteral("/form"))), body);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body, "reply:" + body);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].headers.contains("User-Agent: Lorvane/1.0"));

    r = net::get(QUrl(server.url(QStringLiteral("/missing"))));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(net::get(QUrl(QStringLiteral("file:///etc/passwd"))).ok);
}
