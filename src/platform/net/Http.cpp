#include "platform/net/Http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace net {

namespace {

Reply wait(QNetworkReply *reply, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.ok = reply->error() == QNetworkReply::NoError && r.status >= 200 && r.status < 300;
    if (!r.ok)
        r.error = reply->error() == QNetworkReply::NoError
                      ? QStringLiteral("HTTP status %1").arg(r.status)
                      : reply->errorString();
    reply->deleteLater();
    return r;
}

QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    return req;
}

QNetworkAccessManager &manager()
{
    static QNetworkAccessManager m;
    return m;
}

Reply refuse(const QUrl &url)
{
    Reply r;
    r.error = QStringLiteral("Not a web address: %1").arg(url.toString());
    return r;
}

bool isWeb(const QUrl &url)
{
    const QString s = url.scheme().toLower();
    return url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace

QString userAgent()
{
    const QString name = QCoreApplication::applicationName().isEmpty()
                             ? QStringLiteral("Lorvane")
                             : QCoreApplication::applicationName();
    return name + QStringLiteral("/1.0");
}

Reply get(const QUrl &url, int timeoutMs)
{
    if (!isWeb(url))
        return refuse(url);
    return wait(manager().get(request(url)), timeoutMs);
}

Reply post(const QUrl &url, const QByteArray &body, const QByteArray &contentType, int timeoutMs)
{
    if (!isWeb(url))
        return refuse(url);
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return wait(manager().post(req, body), timeoutMs);
}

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

Reply postMultipart(const QUrl &url, const QList<QPair<QString, QString>> &fields,
                    const QList<FilePart> &files, int timeoutMs)
{
    if (!isWeb(url))
        return refuse(url);
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &f : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(f.first));
        part.setBody(f.second.toUtf8());
        multi->append(part);
    }
    for (const FilePart &f : files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, f.contentType);
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(f.fieldName, f.fileName));
        part.setBody(f.content);
        multi->append(part);
    }
    QNetworkReply *reply = manager().post(request(url), multi);
    multi->setParent(reply);
    return wait(reply, timeoutMs);
}

} // namespace net
