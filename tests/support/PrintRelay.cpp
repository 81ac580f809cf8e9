/*
 * Passes bytes between local print clients and a scheduler on one thread, and can delay, cut or
 * silence a connection at a chosen point of a PDF document. The constructor opens the listening
 * socket and a wake pipe before it starts the thread; run then polls these and both ends of each
 * connection until the destructor writes to the pipe. Each connection gathers what its client
 * sent, so that the start and end of a document are found however the bytes are split. Settings
 * cross threads as atomics, apart from the next break, which a mutex guards.
 */
#include "support/PrintRelay.h"

#include <QFile>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace test {

namespace {

// The struct starts zeroed and the copy leaves the last byte alone, so the path always ends in a
// zero. The path has to fit in sun_path less that byte.
sockaddr_un relayAddressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    return address;
}

// send may take only part of the data, so it goes on from where the last call stopped.
// MSG_NOSIGNAL makes a peer that has hung up an error here, where a SIGPIPE would end the whole
// test program.
bool relayWriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// One client's connection and the relay's own to the scheduler.
struct RelayPair
{
    int client = -1;
    int scheduler = -1;
    QByteArray sent;       // what the client sent since its last document
    bool silent = false;   // taken while the relay is silent: nothing passes
    bool breaking = false; // its document sent whole: the answer is read, then it breaks
    bool asked = false;    // the client sent something since the scheduler's last answer
};

// The descriptors become -1, which marks the pair as finished. It stays in the list until the end
// of the round, and closing it again does nothing.
void closeRelayPair(RelayPair &pair)
{
    if (pair.client >= 0)
        ::close(pair.client);
    if (pair.scheduler >= 0)
        ::close(pair.scheduler);
    pair.client = pair.scheduler = -1;
}

} // namespace

PrintRelay::PrintRelay(const QString &schedulerSocket) : m_scheduler(schedulerSocket)
{
    m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = relayAddressOf(socketPath());
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0)
        << socketPath().toStdString();
    EXPECT_EQ(::listen(m_listener, 16), 0);
    EXPECT_EQ(::pipe(m_wake), 0);
    // Started last, because run uses the listener and the pipe at once. The socket is already
    // listening, so a client may connect as soon as the constructor returns.
    m_thread = std::thread([this] { run(); });
}

PrintRelay::~PrintRelay()
{
    const char stop = 's';
    // run waits in poll without a time limit, and this byte is what wakes it. The descriptors are
    // closed only after the join, when the thread no longer uses them.
    EXPECT_EQ(::write(m_wake[1], &stop, 1), 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

QString PrintRelay::socketPath() const
{
    return m_dir.filePath(QStringLiteral("relay.sock"));
}

void PrintRelay::breakNext(Break how)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_next = how;
}

void PrintRelay::run()
{
    std::vector<RelayPair> pairs;
    char buffer[65536];
    for (;;) {
        // The order is fixed: the wake pipe at 0, the listener at 1, then two entries for each
        // pair, at 2 + 2i for the client and 3 + 2i for the scheduler.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const RelayPair &pair : pairs) {
            // Asking for no events still reports a hangup, so a silent connection is dropped when
            // its client leaves. poll skips an entry whose descriptor is -1.
            fds.push_back({pair.client, short(pair.silent ? 0 : POLLIN), 0});
            fds.push_back({pair.silent ? -1 : pair.scheduler, POLLIN, 0});
        }
        // Pairs accepted further down have no entries in fds yet, so this round serves only those
        // counted here.
        const size_t polled = pairs.size();
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            RelayPair pair;
            pair.client = ::accept(m_listener, nullptr, nullptr);
            pair.silent = m_silent;
            const sockaddr_un address = relayAddressOf(m_scheduler);
            // A connection taken in silence gets no scheduler end at all. If the scheduler cannot
            // be reached, the client's end is closed too, and the pair is not kept.
            if (!pair.silent)
                pair.scheduler = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (pair.client >= 0 && !pair.silent &&
                ::connect(pair.scheduler, reinterpret_cast<const sockaddr *>(&address),
                          sizeof(address)) != 0)
                closeRelayPair(pair);
            if (pair.client >= 0)
                pairs.push_back(pair);
        }
        // Read once for the round. A pace of 1000 limits each read from a client to 1000 bytes; 0
        // allows the whole buffer of 65536. Answers from the scheduler are not cut up.
        const int paceBytes = m_paceBytes;
        const size_t passage =
            paceBytes > 0 ? std::min(sizeof(buffer), size_t(paceBytes)) : sizeof(buffer);
        const auto pace = [](int ms) {
            if (ms > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
        for (size_t i = 0; i < polled; ++i) {
            RelayPair &pair = pairs[i];
            const pollfd &fromClient = fds[2 + 2 * i];
            const pollfd &fromScheduler = fds[3 + 2 * i];
            if (pair.client < 0)
                continue;
            if (fromScheduler.revents) {
                const ssize_t n = ::recv(pair.scheduler, buffer, sizeof(buffer), 0);
                if (n <= 0) {
                    closeRelayPair(pair);
                    continue;
                }
                // An answer is late once, not each part of it.
                if (pair.asked)
                    pace(m_answerMs);
                pair.asked = false;
                if (pair.breaking) {
                    // The scheduler's answer to the document: read, and never handed back.
                    if (beforeBreaking)
                        beforeBreaking();
                    ++m_broken;
                    closeRelayPair(pair);
                    if (m_silentAfterBreak)
                        m_silent = true;
                    continue;
                }
                if (!pair.silent && !relayWriteAll(pair.client, buffer, size_t(n))) {
                    closeRelayPair(pair);
                    continue;
                }
            }
            if (fromClient.revents && pair.client >= 0) {
                const ssize_t n = ::recv(pair.client, buffer, passage, 0);
                if (n <= 0) {
                    closeRelayPair(pair);
                    continue;
                }
                // What a silent scheduler is sent goes nowhere.
                if (pair.silent)
                    continue;
                pace(m_sentMs);
                pair.asked = true;
                const qsizetype before = pair.sent.size();
                pair.sent.append(buffer, n);
                Break how;
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    how = m_next;
                }
                // Searches everything gathered and not just this read, so a marker split between
                // two reads is still found.
                const qsizetype document = pair.sent.indexOf("%PDF");
                qsizetype forward = n;
                // With 300 bytes gathered before and the marker at 350, 50 bytes of this read go
                // on. If the marker began in an earlier read the difference is negative, and
                // nothing more is sent.
                if (document >= 0 && how == Break::AtTheDocument) {
                    // Up to the document's first byte, and no further.
                    forward = std::max<qsizetype>(0, document - before);
                    relayWriteAll(pair.scheduler, buffer, size_t(forward));
                    {
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        m_next = Break::Never;
                    }
                    ++m_broken;
                    closeRelayPair(pair);
                    if (m_silentAfterBreak)
                        m_silent = true;
                    continue;
                }
                if (!relayWriteAll(pair.scheduler, buffer, size_t(forward))) {
                    closeRelayPair(pair);
                    continue;
                }
                // The limit counts from the marker: with it at 400 and a limit of 1000, silence
                // falls once 1400 bytes are gathered. This read has already been passed on, so
                // somewhat more than the limit may get through. A limit of 0 turns this off.
                if (document >= 0 && m_silenceAt > 0 &&
                    pair.sent.size() - document >= m_silenceAt) {
                    // Nothing more passes on this connection, either way.
                    pair.silent = true;
                    m_silenced = true;
                    continue;
                }
                // The document's last chunk sent: the request is whole.
                if (document >= 0 && pair.sent.contains("%%EOF") &&
                    pair.sent.endsWith("\r\n0\r\n\r\n")) {
                    if (how == Break::BeforeTheAnswer) {
                        pair.breaking = true;
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        m_next = Break::Never;
                    }
                    // A connection may carry several requests, so the next document is looked for
                    // from nothing again.
                    pair.sent.clear();
                }
            }
        }
        // Removed only after the loop, because pairs and fds must keep matching by index while it
        // runs.
        std::erase_if(pairs, [](const RelayPair &pair) { return pair.client < 0; });
    }
    for (RelayPair &pair : pairs)
        closeRelayPair(pair);
}

} // namespace test
