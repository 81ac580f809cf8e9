#include "support/HttpServer.h"

#include <QTcpSocket>

namespace test {

HttpServer::HttpServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection())
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
    });
}

QString HttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpServer::serve(QTcpSocket *socket)
{
    QByteArray data = socket->property("buffer").toByteArray() + socket->readAll();
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", data);
        return;
    }
    const QByteArray head = data.left(end);
    int length = 0;
    for (const QByteArray &line : head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toInt();
    if (data.size() < end + 4 + length) {
        socket->setProperty("buffer", data);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    Request req;
    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    req.headers = head;
    req.body = data.mid(end + 4, length);
    requests.append(req);
    const Response res = handler ? handler(req) : Response{};
    QByteArray out = "HTTP/1.1 " + QByteArray::number(res.status) + " X\r\nContent-Type: "
                     + res.contentType + "\r\nContent-Length: " + QByteArray::number(res.body.size())
                     + "\r\nConnection: close\r\n\r\n" + res.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace test
