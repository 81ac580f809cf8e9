#pragma once

#include <QString>
#include <QUrl>

// The release check: one request to the vendor's release service per start, carrying the
// program's identifier and version; the service decides whether there is news.
namespace shell {

struct ReleaseNews
{
    QString title, whatsNew, releaseDate, version, httpLink, downloadLink, showTo, jpgFileName;
    double setupSize = 0;
    int records = 0; // how many release records the reply held
};

// The release service's address for this program and version; invalid when no host is set.
QUrl releaseCheckUrl();
// The service's reply text, empty when no host is set or the request failed.
QString fetchReleaseReply();
// A reply shorter than 11 characters means nothing new.
bool hasNews(const QString &reply);
// The reply's list of release records, the last record winning; anything but a list of
// records gives empty values.
ReleaseNews readReleaseReply(const QString &reply);
// Audience codes, compared in upper case: empty, "A" and "C" see the news.
bool showsNewsPanel(const QString &audience);

} // namespace shell
