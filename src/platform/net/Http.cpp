/*
 * Sends HTTP/1.1 requests over a plain or TLS socket and waits in a local event loop for the
 * answer. get() and post() go through exchange(), which calls once() for each hop of a redirect
 * chain, with all hops drawing on the same Wait. once() writes what requestBytes() builds, feeds
 * the arriving bytes to an Answer until it reports Done or Bad, and turns the way it ended into an
 * Outcome. A status and a body are filled in only for an Answered reply.
 */
#include "platform/net/Http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace net {

namespace {

// Five redirects make at most six requests; the sixth answer is returned as it stands, redirect or
// not.
constexpr int kMaxRedirects = 5;
// A head longer than this is no answer we can use.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;

// Asked of the caller's address and of each redirect target; a relative address or one without a
// host fails.
bool isWeb(const QUrl &url)
{
    const QString s = url.scheme().toLower();
    return url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

Reply failure(Outcome outcome, const QString &why)
{
    Reply r;
    r.outcome = outcome;
    r.error = why;
    return r;
}

// The server's answer as far as it has come: the head, then the body in whichever of the
// three framings the head announces.
class Answer
{
public:
    enum class State { More, Done, Bad };

    explicit Answer(bool headRequest) : m_headRequest(headRequest) {}

    // Takes pieces of any size: they are appended to m_in and parsed again, so a head or chunk
    // line split between two reads just gives More.
    State add(const QByteArray &bytes)
    {
        m_in += bytes;
        return parse();
    }

    // The server closed the connection: a body that runs to the close is whole now.
    State atClose()
    {
        const State s = parse();
        if (s == State::More && m_headDone && m_framing == Framing::UntilClose) {
            m_body = m_in;
            return State::Done;
        }
        return s;
    }

    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }
    QByteArray field(const QByteArray &lowerName) const
    {
        for (const auto &f : m_fields)
            if (f.first == lowerName)
                return f.second;
        return QByteArray();
    }

private:
    enum class Framing { None, Length, Chunked, UntilClose };

    // The head is parsed once and its framing kept; the body is judged anew on each call from what
    // m_in holds by then.
    State parse()
    {
        if (!m_headDone) {
            const State head = parseHead();
            if (head != State::Done)
                return head;
        }
        switch (m_framing) {
        case Framing::None:
            return State::Done;
        case Framing::Length:
            if (m_in.size() < m_length)
                return State::More;
            // Bytes beyond the announced length are dropped.
            m_body = m_in.left(m_length);
            return State::Done;
        case Framing::Chunked:
            return parseChunks();
        case Framing::UntilClose:
            return State::More;
        }
        return State::Bad;
    }

    State parseHead()
    {
        for (;;) {
            const qsizetype end = m_in.indexOf("\r\n\r\n");
            // The limit is checked only while the end of the head is not in sight, so a long body
            // cannot trip it.
            if (end < 0)
                return m_in.size() > kMaxHeadBytes ? State::Bad : State::More;
            const QList<QByteArray> lines = m_in.left(end).split('\n');
            const QByteArray statusLine = lines.first().trimmed();
            if (!statusLine.startsWith("HTTP/"))
                return State::Bad;
            bool number = false;
            // In "HTTP/1.1 200 OK" part 1 is "200". A line without that part gives an empty value,
            // which fails the conversion and makes the answer Bad.
            m_status = statusLine.split(' ').value(1).toInt(&number);
            if (!number)
                return State::Bad;
            m_fields.clear();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // Names are lowered because field() compares exactly, and trimming also takes off
                // the carriage return that splitting at the line feed leaves. A line without a
                // name before its colon is skipped.
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    m_fields.append({lines[i].left(colon).trimmed().toLower(),
                                     lines[i].mid(colon + 1).trimmed()});
            }
            // From here m_in starts at the body, or at the next head after an interim answer, so
            // body positions count from 0.
            m_in.remove(0, end + 4);
            // "100 Continue" and its kind come before the real answer.
            if (m_status >= 100 && m_status < 200 && m_status != 101)
                continue;
            break;
        }
        m_headDone = true;
        // The order decides: an answer that can have no body is done even when it announces a
        // length, and chunked wins over Content-Length.
        if (m_headRequest || m_status == 204 || m_status == 304) {
            m_framing = Framing::None;
        } else if (field("transfer-encoding").toLower().contains("chunked")) {
            m_framing = Framing::Chunked;
        } else if (!field("content-length").isEmpty()) {
            bool number = false;
            m_length = field("content-length").toLongLong(&number);
            if (!number || m_length < 0)
                return State::Bad;
            m_framing = Framing::Length;
        } else {
            m_framing = Framing::UntilClose;
        }
        return State::Done;
    }

    // Starts over from the first chunk on each call, as m_in is left uncut, and sets m_body only
    // once the last chunk is in. With "4", line end, "Wiki", line end, the size line ends at 1,
    // pos becomes 3, and the data is taken once 3 + 4 + 2 = 9 bytes are there; the next size line
    // is then read from 9.
    State parseChunks()
    {
        QByteArray body;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype lineEnd = m_in.indexOf("\r\n", pos);
            if (lineEnd < 0)
                return State::More;
            QByteArray sizeText = m_in.mid(pos, lineEnd - pos);
            const qsizetype extension = sizeText.indexOf(';');
            if (extension >= 0)
                sizeText.truncate(extension);
            bool number = false;
            // Sizes are hexadecimal: "1a;x=1" loses its extension and gives 26.
            const qsizetype size = sizeText.trimmed().toLongLong(&number, 16);
            if (!number || size < 0)
                return State::Bad;
            pos = lineEnd + 2;
            if (size == 0) {
                // The last chunk, then trailer lines up to an empty one.
                if (m_in.mid(pos, 2) != "\r\n" && m_in.indexOf("\r\n\r\n", pos) < 0)
                    return State::More;
                m_body = body;
                return State::Done;
            }
            // The 2 is the line end after the data, which belongs to the framing and not to the
            // body.
            if (m_in.size() < pos + size + 2)
                return State::More;
            body += m_in.mid(pos, size);
            pos += size + 2;
        }
    }

    bool m_headRequest;
    bool m_headDone = false;
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_fields;
    Framing m_framing = Framing::None;
    qsizetype m_length = 0;
    QByteArray m_in;
    QByteArray m_body;
};

QByteArray requestBytes(const QByteArray &method, const QUrl &url, const QByteArray &contentType,
                        const QByteArray &body)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without its brackets; they are put back so that its colons are not
    // read as the start of a port.
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: " + host +
                     "\r\nUser-Agent: " + userAgent().toUtf8() +
                     "\r\nAccept: */*\r\nConnection: close\r\n";
    // Credentials written into the address go out as Basic authorization, but only when both parts
    // are filled.
    if (!url.userName().isEmpty() && !url.password().isEmpty())
        out += "Authorization: Basic " +
               (url.userName().toUtf8() + ':' + url.password().toUtf8()).toBase64() + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    // A POST with an empty body still announces a length of 0.
    if (method != "GET" && method != "HEAD")
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// One request on a connection of its own; never sent a second time.
Reply once(const QByteArray &method, const QUrl &url, const QByteArray &contentType,
           const QByteArray &body, const Wait &wait, QByteArray &location)
{
    if (wait.spent())
        return failure(Outcome::NotSent,
                       QStringLiteral("Not sent: the %1 of waiting ran out before it could go.")
                           .arg(wait.text()));
    const bool tls = isHttps(url);
    std::unique_ptr<QTcpSocket> socket(tls ? new QSslSocket : new QTcpSocket);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Answer answer(method == "HEAD");
    bool sent = false;
    bool finished = false;
    Reply reply;

    // The first ending wins: a disconnect that follows an error, or a timeout after a whole
    // answer, changes nothing.
    const auto finish = [&](Outcome outcome, const QString &why) {
        if (finished)
            return;
        finished = true;
        reply.outcome = outcome;
        reply.error = why;
        loop.quit();
    };
    const auto send = [&] {
        // From the first byte on, the request may reach the server.
        sent = true;
        socket->write(requestBytes(method, url, contentType, body));
    };
    const auto readSome = [&] {
        switch (answer.add(socket->readAll())) {
        case Answer::State::Done:
            finish(Outcome::Answered, QString());
            break;
        case Answer::State::Bad:
            finish(Outcome::Cut, QStringLiteral("The server's answer could not be read."));
            break;
        case Answer::State::More:
            break;
        }
    };
    // Reads what is left in the socket before judging the close, so an answer whose last bytes
    // came with it still counts. With 7 bytes of an announced 10, atClose() gives More and the
    // outcome is Cut.
    const auto closed = [&] {
        if (finished)
            return;
        answer.add(socket->readAll());
        if (answer.atClose() == Answer::State::Done)
            finish(Outcome::Answered, QString());
        else if (sent)
            finish(Outcome::Cut, QStringLiteral("The connection was cut before an answer came."));
        else
            finish(Outcome::NotSent, QStringLiteral("The connection closed before the request "
                                                    "could be sent."));
    };

    QTcpSocket *s = socket.get();
    // Over TLS the request waits for the handshake, not just the connection, so a failed handshake
    // is reported as NotSent.
    if (tls)
        QObject::connect(static_cast<QSslSocket *>(s), &QSslSocket::encrypted, send);
    else
        QObject::connect(s, &QTcpSocket::connected, send);
    QObject::connect(s, &QIODevice::readyRead, readSome);
    QObject::connect(s, &QAbstractSocket::disconnected, closed);
    QObject::connect(s, &QAbstractSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
        // The server's close arrives as an error too, yet it is the normal end of a body that runs
        // to the close.
        if (e == QAbstractSocket::RemoteHostClosedError) {
            closed();
            return;
        }
        finish(sent ? Outcome::Cut : Outcome::NotSent, s->errorString());
    });
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (sent)
            finish(Outcome::NoAnswer, QStringLiteral("No answer came within %1.").arg(wait.text()));
        else
            finish(Outcome::NotSent,
                   QStringLiteral("No connection could be made within %1.").arg(wait.text()));
    });

    // Connecting counts against the wait as well. If an earlier request used 15 of 20 seconds, 5
    // are left here.
    timer.start(wait.remainingMs());
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (tls)
        static_cast<QSslSocket *>(s)->connectToHostEncrypted(url.host(), port);
    else
        s->connectToHost(url.host(), port);
    // An error raised while connecting may already have called finish(). A quit() before exec()
    // has no effect, so the loop would start with nothing left to end it.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // The socket is declared before the loop, timer and answer and so is destroyed after them,
    // while its handlers refer to them. They are cut off before abort(), which can itself emit
    // disconnected.
    QObject::disconnect(s, nullptr, nullptr, nullptr);
    s->abort();

    if (reply.outcome == Outcome::Answered) {
        reply.status = answer.status();
        reply.body = answer.body();
        // Filled in only for a whole answer, so a failed request gives exchange() nothing to
        // follow.
        location = answer.field("location");
        reply.ok = reply.status >= 200 && reply.status < 300;
        if (!reply.ok)
            reply.error = QStringLiteral("HTTP status %1").arg(reply.status);
    }
    return reply;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The arguments are copies because a redirect rewrites them for the next hop.
Reply exchange(QByteArray method, QUrl url, QByteArray contentType, QByteArray body,
               const Wait &wait)
{
    if (!isWeb(url))
        return failure(Outcome::NotSent,
                       QStringLiteral("Not a web address: %1").arg(url.toString()));
    for (int hop = 0;; ++hop) {
        QByteArray location;
        Reply r = once(method, url, contentType, body, wait, location);
        if (!r.answered() || !isRedirect(r.status) || hop == kMaxRedirects || location.isEmpty())
            return r;
        // A redirect is the server's own answer, followed as a browser follows it, never
        // from https to plain http.
        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        // A target that is not followed hands the redirect itself back, so the caller sees its 3xx
        // status with ok false.
        if (!isWeb(next) || (isHttps(url) && !isHttps(next)))
            return r;
        // A POST answered with 302 goes on as a GET without a body; 307 and 308 repeat the same
        // method and body at the new address.
        if (r.status == 303 || ((r.status == 301 || r.status == 302) && method == "POST")) {
            method = "GET";
            contentType.clear();
            body.clear();
        }
        url = next;
    }
}

} // namespace

// The clock runs from construction, not from the first request. A negative total counts as 0 and
// is spent at once.
Wait::Wait(int totalMs) : m_totalMs(qMax(0, totalMs))
{
    m_clock.start();
}

int Wait::remainingMs() const
{
    // Past the total the difference is negative; holding it at 0 is what makes spent() true and
    // keeps the interval given to the timer valid.
    return int(qMax<qint64>(0, m_totalMs - m_clock.elapsed()));
}

QString Wait::text() const
{
    return text(m_totalMs);
}

QString Wait::text(int ms)
{
    // Rounds up: 1500 ms gives 2499 / 1000 = 2 seconds, and 1 ms reads as 1 second rather than 0.
    const int seconds = (ms + 999) / 1000;
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

QString userAgent()
{
    const QString name = QCoreApplication::applicationName().isEmpty()
                             ? QStringLiteral("Lorvane")
                             : QCoreApplication::applicationName();
    return name + QStringLiteral("/1.0");
}

Reply get(const QUrl &url, const Wait &wait)
{
    return exchange("GET", url, QByteArray(), QByteArray(), wait);
}

Reply get(const QUrl &url, int timeoutMs)
{
    // Starts a new wait for this call alone; an action of several requests shares one by passing
    // its own Wait.
    return get(url, Wait(timeoutMs));
}

Reply post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, const Wait &wait)
{
    return exchange("POST", url, contentType, body, wait);
}

Reply post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, int timeoutMs)
{
    return post(url, body, contentType, Wait(timeoutMs));
}

// Names are encoded like the values, so an & or = inside either is not taken for a separator:
// ("a", "x y") and ("b", "1&2") give a=x%20y&b=1%262. An empty list gives an empty body.
QByteArray formBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &f : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(f.first) + '=' + QUrl::toPercentEncoding(f.second);
    }
    return body;
}

} // namespace net
