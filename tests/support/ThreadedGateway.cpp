/*
 * Runs a small HTTP server on a thread with its own event loop. The server and its sockets live
 * inside run(), and their handlers work on that thread; the caller's thread reads the recorded
 * requests through copies made under m_mutex. Each request is collected until complete, recorded,
 * then cut or answered after a delay.
 */
#include "support/ThreadedGateway.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace test {

ThreadedGateway::ThreadedGateway(QByteArray cutMark, int answerMs,
                                 QMap<QByteArray, QByteArray> answers)
    : m_cutMark(std::move(cutMark)), m_answerMs(answerMs), m_answers(std::move(answers))
{
    start();
    // Waits until run() has stored the port; without this, port() could still return 0 after
    // construction.
    m_ready.acquire();
}

ThreadedGateway::~ThreadedGateway()
{
    quit();
    // The thread uses the members until run() returns, so they must outlive it.
    wait();
}

QList<QByteArray> ThreadedGateway::paths() const
{
    QList<QByteArray> paths;
    for (const Request &r : requests())
        paths << r.path;
    return paths;
}

QList<ThreadedGateway::Request> ThreadedGateway::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void ThreadedGateway::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    m_port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // One buffer per connection, since a request may arrive in several pieces: each
            // readyRead adds to it and returns until the request is whole.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                // The whole body its head announces, when it has one.
                qsizetype length = 0;
                // "Content-Length: 5" leaves " 5" after its 15-character name, trimmed to 5. With
                // the head ending at 40, the request is complete at 40 + 4 + 5 = 49 bytes.
                for (const QByteArray &line : buffer->left(headEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (buffer->size() < headEnd + 4 + length)
                    return;
                const QByteArray path = buffer->split(' ').value(1);
                const QByteArray body = buffer->mid(headEnd + 4, length);
                buffer->clear();
                {
                    // Recorded before the cut below, so paths() lists the cut requests too.
                    QMutexLocker lock(&m_mutex);
                    m_requests.append({path, body});
                }
                if (path.contains(m_cutMark)) {
                    socket->abort();
                    return;
                }
                QByteArray answer = "OK";
                // The loop goes on after a match and keys come sorted, so the longest matching key
                // wins: "/a/b" over "/a" for "/a/b/c".
                for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it)
                    if (path.startsWith(it.key()))
                        answer = it.value();
                // A moment later, as a provider answers: the other program goes on meanwhile.
                QTimer::singleShot(m_answerMs, socket, [socket, answer] {
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                        QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" +
                        answer);
                    socket->disconnectFromHost();
                });
            });
        }
    });
    m_ready.release();
    exec();
}

} // namespace test
