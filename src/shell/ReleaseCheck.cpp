/*
 * Asks the release service whether there is news for this program and reads its answer. The same
 * address and query fields go into both releaseCheckUrl and fetchReleaseReply, so the two describe
 * one request. The reply text can then be tested by hasNews and taken apart by readReleaseReply,
 * while showsNewsPanel decides on an audience code alone.
 */
#include "shell/ReleaseCheck.h"

#include "data/WebPost.h"
#include "shell/Globals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace shell {

namespace {

// The request gives up after this long, so a dead line does not hold up the start.
constexpr int kTimeoutMs = 10000;

// A number becomes its text, so 5 and "5" both give "5"; a missing key or a null gives an empty
// string.
QString text(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.toVariant().toString();
}

// The service without its query; invalid when no host is set.
QUrl releaseService()
{
    return data::VendorUrl(QStringLiteral("/testapi/json.php"));
}

QList<QPair<QString, QString>> releaseQuery()
{
    return {{QStringLiteral("fetch"), QStringLiteral("releasedetails")},
            {QStringLiteral("software"), SoftwareId},
            {QStringLiteral("version"), ProgramVersion}};
}

} // namespace

QUrl releaseCheckUrl()
{
    const QUrl service = releaseService();
    if (!service.isValid())
        return QUrl();
    return data::HttpPostUrl(service.toString(), releaseQuery());
}

QString fetchReleaseReply()
{
    const QUrl service = releaseService();
    if (!service.isValid())
        return QString();
    return data::HttpPost(service.toString(), releaseQuery(), kTimeoutMs);
}

// An empty reply, as after a failed request, also counts as no news.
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
    // Each element overwrites all the fields, so an element that is not an object blanks them, yet
    // it is still counted in records.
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
