#include "shell/ReleaseCheck.h"

#include "data/WebPost.h"
#include "platform/net/Http.h"
#include "shell/Globals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace shell {

namespace {

// The request gives up after this long, so a dead line does not hold up the start.
constexpr int kTimeoutMs = 10000;

QString text(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.toVariant().toString();
}

} // namespace

QUrl releaseCheckUrl()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("fetch"), QStringLiteral("releasedetails"));
    query.addQueryItem(QStringLiteral("software"), SoftwareId);
    query.addQueryItem(QStringLiteral("version"), ProgramVersion);
    return data::VendorUrl(QStringLiteral("/testapi/json.php"), query.toString(QUrl::FullyEncoded));
}

QString fetchReleaseReply()
{
    const QUrl url = releaseCheckUrl();
    if (!url.isValid())
        return QString();
    const net::Reply reply =
        net::post(url, QByteArray(), "application/x-www-form-urlencoded", kTimeoutMs);
    return reply.ok ? QString::fromUtf8(reply.body) : QString();
}

bool hasNews(const QString &reply)
{
    return reply.size() >= 11;
}

ReleaseNews readReleaseReply(const QString &reply)
{
    ReleaseNews news;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8());
    if (!doc.isArray())
        return news;
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject r = v.toObject();
        news.title = text(r, "title");
        news.whatsNew = text(r, "whatsnew");
        news.releaseDate = text(r, "releasedate");
        news.version = text(r, "version");
        news.httpLink = text(r, "httplink");
        news.downloadLink = text(r, "downloadlink");
        news.showTo = text(r, "showto");
        news.setupSize = r.value(QLatin1String("setupsize")).toVariant().toDouble();
        news.jpgFileName = text(r, "jpgfilename");
        ++news.records;
    }
    return news;
}

bool showsNewsPanel(const QString &audience)
{
    const QString code = audience.toUpper();
    return code.isEmpty() || code == QLatin1String("A") || code == QLatin1String("C");
}

} // namespace shell
