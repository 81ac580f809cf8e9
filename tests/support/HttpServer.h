#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

#include <functional>

namespace test {

// A small HTTP server on 127.0.0.1 for tests of the web calls: it records each request
// and answers with what the handler returns.
class HttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;      // with the query string
        QByteArray headers;   // raw header lines
        QByteArray body;
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
    };

    HttpServer();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path = QStringLiteral("/")) const;

    std::function<Response(const Request &)> handler;
    QList<Request> requests;

private:
    void serve(QTcpSocket *socket);
    QTcpServer m_server;
};

} // namespace test
