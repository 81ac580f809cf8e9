#include "support/ThreadedGateway.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace test {

ThreadedGateway::ThreadedGateway(QByteArray cutMark, int answerMs)
    : m_cutMark(std::move(cutMark)), m_answerMs(answerMs)
{
    start();
    m_ready.acquire();
}

ThreadedGateway::~ThreadedGateway()
{
    quit();
    wait();
}

QList<QByteArray> ThreadedGateway::paths() const
{
    QMutexLocker lock(&m_mutex);
    return m_paths;
}

void ThreadedGateway::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    m_port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n") || buffer->isEmpty())
                    return;
                const QByteArray path = buffer->split(' ').value(1);
                buffer->clear();
                {
                    QMutexLocker lock(&m_mutex);
                    m_paths << path;
                }
                if (path.contains(m_cutMark)) {
                    socket->abort();
                    return;
                }
                // A moment later, as a provider answers: the other program goes on meanwhile.
                QTimer::singleShot(m_answerMs, socket, [socket] {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                  "Content-Length: 2\r\nConnection: close\r\n\r\nOK");
                    socket->disconnectFromHost();
                });
            });
        }
    });
    m_ready.release();
    exec();
}

} // namespace test
