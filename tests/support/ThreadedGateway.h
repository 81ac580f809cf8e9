#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

namespace test {

// A stand-in host on 127.0.0.1 (an SMS gateway, the bill services) served by a thread of its
// own, so it answers whatever the programs' own threads are waiting for. It keeps every
// request, its path and its body, answers each a moment later (`answerMs`) with the text of
// `answers` whose key begins its path ("OK" when none does), and cuts without an answer the
// requests whose path holds `cutMark`.
class ThreadedGateway : public QThread
{
public:
    explicit ThreadedGateway(QByteArray cutMark, int answerMs = 15,
                             QMap<QByteArray, QByteArray> answers = {});
    ~ThreadedGateway() override;
    quint16 port() const { return m_port; }
    QList<QByteArray> paths() const;
    struct Request
    {
        QByteArray path;
        QByteArray body;
    };
    QList<Request> requests() const;

protected:
    void run() override;

private:
    QByteArray m_cutMark;
    int m_answerMs;
    QMap<QByteArray, QByteArray> m_answers;
    quint16 m_port = 0;
    QSemaphore m_ready;
    mutable QMutex m_mutex;
    QList<Request> m_requests;
};

} // namespace test
