#include "shell/Globals.h"

#include "data/Databases.h"
#include "platform/core/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace shell {

QString SoftwareId;
QString ProgramVersion;
qint64 CurrentUserID = 0;
int FocusedFieldColour = 0;
QString UnfocusedFieldColour;

QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QUrl vendorUrl(const QString &path, const QString &query)
{
    QString host = platform::Settings::webHost();
    if (host.isEmpty())
        return QUrl();
    QString scheme;
    const int sep = host.indexOf(QLatin1String("://"));
    if (sep >= 0) {
        scheme = host.left(sep).toLower();
        host = host.mid(sep + 3);
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery())
        return QUrl();
    // Everything travels encrypted; plain http only to the local test server.
    const bool local = url.host() == QLatin1String("127.0.0.1");
    if (scheme.isEmpty())
        scheme = local ? QStringLiteral("http") : QStringLiteral("https");
    if (scheme != QLatin1String("https") && !(local && scheme == QLatin1String("http")))
        return QUrl();
    url.setScheme(scheme);
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

std::optional<db::Recordset> readDevelop()
{
    if (!data::OpenPackageDatabase())
        return std::nullopt;
    struct Release
    {
        ~Release() { data::ClosePackageDatabase(); }
    } release;
    return data::OpenPackageRecordset(QStringLiteral("SELECT * FROM Develop"));
}

} // namespace shell
