/*
 * Runs UploadFiles against a local HTTP server and compares the request it sends byte for byte,
 * then checks the UploadReply that comes back. Files are written to a temporary folder and handed
 * over as pairs of path and outgoing name. The server keeps the requests it receives, so the tests
 * read its list once the call has returned. An HTTP error status still counts as an answer, while
 * a failure before a reply leaves only an error text.
 */
#include "messaging/Upload.h"
#include "support/HttpServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace messaging;

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    // The file closes when f goes out of scope at the return, which flushes the bytes, so the
    // caller can upload the path straight away.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

} // namespace

TEST(Upload, FilesGoInOneMultipartBodyWithTheFieldsEncodedInTheQuery)
{
    QTemporaryDir dir;
    const QString abc = writeFile(dir, QStringLiteral("12_240601101500.pdf"), "abc");
    // The length of 8 is given because the content holds a zero byte; read as a plain C string it
    // would end after 6 bytes.
    const QString pdf = writeFile(dir, QStringLiteral("b.pdf"), QByteArray("%PDF\r\n\0\xff", 8));
    test::HttpServer server;
    server.handler = [](const test::HttpServer::Request &) {
        test::HttpServer::Response r;
        r.status = 500; // an error page is still the service's answer
        r.body = "line one\nline two";
        return r;
    };
    const QUrl address(server.url(QStringLiteral("/cloud/cloudpdfupload.php")));

    UploadReply reply = UploadFiles(address, {{QStringLiteral("x"), QStringLiteral("1")}},
                                    QString(), QString(), {{abc, abc}});
    EXPECT_TRUE(reply.answered);
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.text, QStringLiteral("line one\nline two"));
    // ASSERT rather than EXPECT, since requests[0] below must not be read from an empty list.
    ASSERT_EQ(server.requests.size(), 1);
    const auto &one = server.requests[0];
    EXPECT_EQ(one.method, "POST");
    EXPECT_EQ(one.path, "/cloud/cloudpdfupload.php?slots=1&x=1");
    EXPECT_TRUE(one.headers.contains("Content-Type: multipart/form-data; boundary=Xu02=$\r\n"));
    // Only the file's own name goes out, not the folder it lies in.
    EXPECT_EQ(one.body, "--Xu02=$\r\nContent-Disposition: form-data; name=\"myfile\"; "
                        "filename=\"12_240601101500.pdf\"\r\nContent-type: file\r\n\r\nabc\r\n"
                        "--Xu02=$--");

    reply = UploadFiles(address,
                        {{QStringLiteral("name"), QStringLiteral("ज़ोया & Sons #1? 1+1")},
                         {QStringLiteral("empty"), QString()}},
                        QString(), QString(), {{abc, abc}, {pdf, QStringLiteral("bill.pdf")}});
    ASSERT_EQ(server.requests.size(), 2);
    const auto &two = server.requests[1];
    // Reserved characters must be escaped or they would change the query: & becomes %26, # becomes
    // %23 and + becomes %2B. The empty field still goes out, as "empty=".
    EXPECT_EQ(two.path, "/cloud/cloudpdfupload.php?slots=2&name=%E0%A4%9C%E0%A4%BC%E0%A5%8B%E0%A4"
                        "%AF%E0%A4%BE%20%26%20Sons%20%231%3F%201%2B1&empty=");
    // The expected body is joined from pieces because of the zero byte: the literal before it ends
    // at its terminator, and "\0\xff" is given its length of 2.
    EXPECT_EQ(two.body, QByteArray("--Xu02=$\r\nContent-Disposition: form-data; name=\"myfile\"; "
                                   "filename=\"12_240601101500.pdf\"\r\nContent-type: file\r\n\r\n"
                                   "abc\r\n--Xu02=$\r\nContent-Disposition: form-data; "
                                   "name=\"myfile\"; filename=\"bill.pdf\"\r\nContent-type: "
                                   "file\r\n\r\n%PDF\r\n") +
                            QByteArray("\0\xff", 2) + QByteArray("\r\n--Xu02=$--"));
}

TEST(Upload, AFailureBeforeAnyReplyIsNoReply)
{
    QTemporaryDir dir;
    const QString abc = writeFile(dir, QStringLiteral("a.pdf"), "abc");
    // Listening and closing again yields a port number on which nothing answers, so the connection
    // fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1/u").arg(closed.serverPort()));
    closed.close();
    test::HttpServer server;

    const struct
    {
        const char *what;
        QUrl address;
        QString file;
    } cases[] = {
        {"no server", unreachable, abc},
        {"a file that cannot be read", QUrl(server.url(QStringLiteral("/u"))),
         dir.filePath(QStringLiteral("missing.pdf"))},
    };
    for (const auto &c : cases) {
        const UploadReply reply =
            UploadFiles(c.address, {}, QString(), QString(), {{c.file, c.file}});
        EXPECT_FALSE(reply.answered) << c.what;
        EXPECT_FALSE(reply.error.isEmpty()) << c.what;
        EXPECT_TRUE(reply.text.isEmpty()) << c.what;
    }
    // The unreadable file is caught before a request goes out, so the running server has seen
    // none.
    EXPECT_TRUE(server.requests.isEmpty());
}
