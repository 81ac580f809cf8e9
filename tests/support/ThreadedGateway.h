#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

namespace test {

// A stand-in SMS gateway on 127.0.0.1 served by a thread of its own, so it answers whatever
// the programs' own threads are waiting for. It keeps every request's path, answers each a
// moment later (`answerMs`) with "OK", and cuts without an answer the requests whose path holds
// `cutMark`.
class ThreadedGateway : public QThread
{
public:
    explicit ThreadedGateway(QByteArray cutMark, int answerMs = 15);
    ~ThreadedGateway() override;
    quint16 port() const { return m_port; }
    QList<QByteArray> paths() const;

protected:
    void run() override;

private:
    QByteArray m_cutMark;
    int m_answerMs;
    quint16 m_port = 0;
    QSemaphore m_ready;
    mutable QMutex m_mutex;
    QList<QByteArray> m_paths;
};

} // namespace test
