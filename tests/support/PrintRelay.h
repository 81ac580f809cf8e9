#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace test {

// A relay of the test's own in front of a print scheduler, on a thread of its own: the print
// client pointed at its socket reaches the scheduler through it, byte for byte, until it is told
// to break the next connection that carries a document, as a connection lost on a busy machine.
// Paced, it is a print system slow to take a document and to answer that answers all the same;
// silenced in the middle of a document, one that stops answering there.
class PrintRelay
{
public:
    enum class Break {
        Never,
        // The document's request sent up to its document, which never follows.
        AtTheDocument,
        // The whole document sent and the scheduler's answer read, never handed back.
        BeforeTheAnswer,
    };

    explicit PrintRelay(const QString &schedulerSocket);
    ~PrintRelay();
    PrintRelay(const PrintRelay &) = delete;
    PrintRelay &operator=(const PrintRelay &) = delete;

    QString socketPath() const;
    // The next connection carrying a document breaks as told, once.
    void breakNext(Break how);
    // Runs on the relay's thread once the scheduler has answered the document of a connection
    // broken before the answer, before the client's side is closed.
    std::function<void()> beforeBreaking;
    // From the break on, connections are taken but nothing is passed either way (a scheduler
    // that no longer answers), until set back.
    void setSilentAfterBreak(bool silent) { m_silentAfterBreak = silent; }
    // How many connections were broken.
    int broken() const { return m_broken; }
    // Each of the scheduler's answers waits `answerMs` before it goes on; every passage of what
    // the client sends carries at most `bytes` and waits `sentMs`.
    void setPace(int answerMs, int sentMs, int bytes)
    {
        m_answerMs = answerMs;
        m_sentMs = sentMs;
        m_paceBytes = bytes;
    }
    // Once `bytes` of a document have passed, its connection passes nothing more either way.
    void silenceAfterDocumentBytes(qint64 bytes) { m_silenceAt = bytes; }
    // Whether a connection was silenced so.
    bool silenced() const { return m_silenced; }

private:
    void run();

    QTemporaryDir m_dir;
    QString m_scheduler;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    Break m_next = Break::Never;
    std::atomic<bool> m_silentAfterBreak{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_broken{0};
    std::atomic<int> m_answerMs{0};
    std::atomic<int> m_sentMs{0};
    std::atomic<int> m_paceBytes{0};
    std::atomic<qint64> m_silenceAt{0};
    std::atomic<bool> m_silenced{false};
    std::thread m_thread;
};

} // namespace test
