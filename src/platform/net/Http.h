#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Synchronous HTTP for the few places that wait for a web service's answer (release
// check, web forms, SMS gateway, uploads). The call runs a local event loop, so windows
// keep painting, and gives up when its wait runs out.
//
// Each request goes out once, on a connection of its own that the answer closes: a
// request that may have reached the server is never sent again by itself (an SMS sent
// twice is paid twice), and a connection cut before the whole answer came is reported as
// such, not taken for an answer and not retried.
namespace net {

// How long an action may keep its window waiting, shared by every request the action
// makes, so that an action of several requests waits no longer than it says.
class Wait
{
public:
    explicit Wait(int totalMs);
    int totalMs() const { return m_totalMs; }
    // What is left of the wait, 0 once it has run out.
    int remainingMs() const;
    bool spent() const { return remainingMs() == 0; }
    // The whole wait as a person reads it: "20 seconds", "1 second".
    QString text() const;
    static QString text(int ms);

private:
    int m_totalMs;
    QElapsedTimer m_clock;
};

enum class Outcome {
    Answered, // a whole answer came, whatever its status
    NotSent,  // the request never left: no web address, no connection, no time left
    Cut,      // the connection closed after the request went out, before the whole answer
    NoAnswer, // the request went out and no whole answer came within the wait
};

struct Reply
{
    bool ok = false; // a whole answer with a 2xx status
    int status = 0;  // HTTP status, 0 when no answer came
    QByteArray body;
    QString error; // why it failed, for logs and boxes
    Outcome outcome = Outcome::NotSent;

    bool answered() const { return outcome == Outcome::Answered; }
    // The request went out and no answer says whether the server carried it out.
    bool unconfirmed() const { return outcome == Outcome::Cut || outcome == Outcome::NoAnswer; }
};

// The User-Agent every request carries: our program and version.
QString userAgent();

Reply get(const QUrl &url, const Wait &wait);
Reply get(const QUrl &url, int timeoutMs = 30000);
Reply post(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
           const Wait &wait);
Reply post(const QUrl &url, const QByteArray &body,
           const QByteArray &contentType = "application/x-www-form-urlencoded",
           int timeoutMs = 30000);
// A form body with every value URL-encoded.
QByteArray formBody(const QList<QPair<QString, QString>> &fields);

} // namespace net
