#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Synchronous HTTP for the few places that wait for a web service's answer (release
// check, web forms, SMS gateway, uploads). The call runs a local event loop, so windows
// keep painting, and gives up after `timeoutMs`.
namespace net {

struct Reply
{
    bool ok = false;          // reached the server and got a 2xx status
    int status = 0;           // HTTP status, 0 when no answer came
    QByteArray body;
    QString error;            // why it failed, for logs and boxes
};

// The User-Agent every request carries: our program and version.
QString userAgent();

Reply get(const QUrl &url, int timeoutMs = 30000);
Reply post(const QUrl &url, const QByteArray &body,
           const QByteArray &contentType = "application/x-www-form-urlencoded",
           int timeoutMs = 30000);
// A form body with every value URL-encoded.
QByteArray formBody(const QList<QPair<QString, QString>> &fields);

struct FilePart
{
    QString fieldName;
    QString fileName;
    QByteArray content;
    QByteArray contentType = "application/octet-stream";
};
Reply postMultipart(const QUrl &url, const QList<QPair<QString, QString>> &fields,
                    const QList<FilePart> &files, int timeoutMs = 60000);

} // namespace net
