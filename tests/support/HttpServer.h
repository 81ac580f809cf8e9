#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace test {

// A small HTTP server on 127.0.0.1 for tests of the web calls: it records each request
// and answers with what the handler returns. By default each answer closes its connection;
// with `keepAlive` the connection stays open for the client's next request, as most web
// servers keep it, and a handler may cut a connection or answer late, as a provider under
// load does. Over https it shows a certificate made for 127.0.0.1, which this test program
// trusts while the server lives.
class HttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;    // with the query string
        QByteArray headers; // raw header lines
        QByteArray body;
        int connection = 0; // which connection it came on, counted from 1
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        // Closes the connection without a word once the request is read.
        bool cut = false;
        // Answers this many milliseconds after the request was read.
        int delayMs = 0;
        // Sent as they are in place of the answer built from the fields above; the
        // connection closes after them.
        QByteArray raw;
    };

    enum class Scheme { Http, Https };
    explicit HttpServer(Scheme scheme = Scheme::Http);
    ~HttpServer() override;
    quint16 port() const { return m_server->serverPort(); }
    QString url(const QString &path = QStringLiteral("/")) const;

    std::function<Response(const Request &)> handler;
    QList<Request> requests;
    bool keepAlive = false;
    int connections() const { return m_connections; }

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Response &res);
    Scheme m_scheme;
    std::unique_ptr<QTcpServer> m_server;
    QSslConfiguration m_trustedBefore;
    int m_connections = 0;
};

} // namespace test
