/*
 * Makes addresses from the web host setting and posts to them. On the settings side, vendorBase
 * reads the host and settles its scheme, and VendorUrl, VendorHostProblem and VendorAddress hand
 * out parts of that result. On the sending side, HttpPost goes through HttpPostReply, which has
 * HttpPostUrl rebuild and encode the address before anything leaves. The text VendorAddress gives
 * is raw and meant for that second half. Nothing is kept between calls: the setting is read anew
 * each time.
 */
#include "data/WebPost.h"

#include "platform/core/Settings.h"
#include "platform/net/Http.h"

#include <QUrl>

namespace data {

namespace {

// The form body every post carries; the services read their data from the query.
const QByteArray FixedBody = "param1=value2&param2=value2";

bool isThisComputer(const QString &host)
{
    // QUrl::host() gives an IPv6 address without its brackets, so "[::1]:8080" arrives here as
    // "::1".
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// The caller's query text, split into its fields as a person reads it.
QList<QPair<QString, QString>> splitQuery(const QString &query)
{
    QList<QPair<QString, QString>> fields;
    if (query.isEmpty())
        return fields;
    // Cut at "&" first, then at the first "=" of each piece: "to=5&msg=A & B" gives the pieces
    // "to=5", "msg=A " and " B"; the last has no "=", so it is joined back and msg becomes "A &
    // B". "a=b=c" gives key "a" and value "b=c".
    for (const QString &piece : query.split(QLatin1Char('&'))) {
        const int eq = int(piece.indexOf(QLatin1Char('=')));
        if (eq >= 0)
            fields.append({piece.left(eq), piece.mid(eq + 1)});
        else if (!fields.isEmpty())
            fields.last().second += QLatin1Char('&') + piece;
        else
            fields.append({piece, QString()});
    }
    return fields;
}

QByteArray encodeQuery(const QList<QPair<QString, QString>> &fields)
{
    QByteArray out;
    for (const auto &f : fields) {
        // Empty only before the first field, since even a field with an empty key and value adds
        // its "=".
        if (!out.isEmpty())
            out += '&';
        // "A & B" becomes "A%20%26%20B", so the bare "&" and "=" are separators alone. A "%" is
        // encoded too, so a value the caller has already encoded would be encoded twice.
        out += QUrl::toPercentEncoding(f.first) + '=' + QUrl::toPercentEncoding(f.second);
    }
    return out;
}

enum class PlainHttp { ToHttps, Refused };

// One of the two is filled: a valid url with an empty problem, or an invalid url with the reason.
struct VendorBase
{
    QUrl url;        // invalid when no address can be made
    QString problem; // why not, as a sentence for the user
};

// The scheme, host and port of the vendor's services as the settings name them; invalid,
// with what is wrong, when no host is set or the setting is not a plain web host.
VendorBase vendorBase(PlainHttp plainHttp)
{
    const QString setting = platform::Settings::webHost();
    if (setting.isEmpty())
        return {QUrl(),
                QStringLiteral("No web host is set in the settings file, so nothing was sent.")};
    // Both texts go into one arg() call, which replaces the markers in a single pass, so a "%2"
    // inside the setting itself is left alone.
    const auto refused = [&setting](const QString &why) {
        return VendorBase{QUrl(), QStringLiteral("The web host \"%1\" of the settings file %2 "
                                                 "Nothing was sent.")
                                      .arg(setting, why)};
    };
    QString host = setting;
    QString scheme;
    const int sep = int(host.indexOf(QLatin1String("://")));
    if (sep >= 0) {
        scheme = host.left(sep).toLower();
        host = host.mid(sep + 3);
    }
    // The path must be empty below, so "localhost:8080/" passes once its slash is gone, while
    // "localhost:8080/api" is refused.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery())
        return refused(QStringLiteral("is not a plain host name (with its port, if any)."));
    // Everything travels encrypted; plain http only to this computer.
    const bool local = isThisComputer(url.host());
    if (scheme.isEmpty())
        scheme = local ? QStringLiteral("http") : QStringLiteral("https");
    else if (scheme == QLatin1String("http") && !local && plainHttp == PlainHttp::ToHttps)
        scheme = QStringLiteral("https");
    // Comes after the move to https above, so this refusal is met only with PlainHttp::Refused.
    if (scheme == QLatin1String("http") && !local)
        return refused(QStringLiteral("asks for plain http, which is used only for this "
                                      "computer: write the host without \"http://\" and it is "
                                      "reached over https."));
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return refused(QStringLiteral("names the scheme \"%1\": only https is used.").arg(scheme));
    url.setScheme(scheme);
    return {url, QString()};
}

} // namespace

QUrl VendorUrl(const QString &path, const QString &query)
{
    QUrl url = vendorBase(PlainHttp::Refused).url;
    if (!url.isValid())
        return QUrl();
    // The path needs its leading "/": QUrl holds a URL with a host and a relative path to be
    // invalid. VendorAddress adds a missing slash, this does not.
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QString VendorHostProblem()
{
    // Asks with the same PlainHttp::Refused as VendorUrl, so the sentence fits the address that
    // one failed to make.
    return vendorBase(PlainHttp::Refused).problem;
}

QString VendorAddress(const QString &path)
{
    const QUrl base = vendorBase(PlainHttp::ToHttps).url;
    if (!base.isValid())
        return QString();
    const QString host = base.toString();
    return path.startsWith(QLatin1Char('/')) ? host + path : host + QLatin1Char('/') + path;
}

QUrl HttpPostUrl(const QString &address, const QList<QPair<QString, QString>> &query)
{
    // A "?" starts the query; everything after it, "#" included, is the caller's data.
    const QString trimmed = address.trimmed();
    const int mark = int(trimmed.indexOf(QLatin1Char('?')));
    QUrl url(mark < 0 ? trimmed : trimmed.left(mark), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    if (!isThisComputer(url.host()))
        url.setScheme(QStringLiteral("https"));

    QList<QPair<QString, QString>> fields =
        splitQuery(mark < 0 ? QString() : trimmed.mid(mark + 1));
    // The caller's separate fields follow those of the address; a key present in both is sent
    // twice.
    fields += query;
    const QByteArray encoded = encodeQuery(fields);
    // Joined as encoded bytes and read back with fromEncoded, so the escapes made by encodeQuery
    // stay escapes.
    QByteArray full = url.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!encoded.isEmpty())
        full += '?' + encoded;
    return QUrl::fromEncoded(full, QUrl::StrictMode);
}

net::Reply HttpPostReply(const QString &address, const QList<QPair<QString, QString>> &query,
                         const net::Wait &wait)
{
    const QUrl url = HttpPostUrl(address, query);
    if (!url.isValid() || url.isEmpty()) {
        net::Reply none; // no host set, or no web address: nothing is sent
        none.error = QStringLiteral("No web address to send to.");
        return none;
    }
    return net::post(url, FixedBody, "application/x-www-form-urlencoded", wait);
}

QString HttpPost(const QString &address, const QList<QPair<QString, QString>> &query, int timeoutMs)
{
    const net::Reply reply = HttpPostReply(address, query, net::Wait(timeoutMs));
    // An empty text may be a failure or an empty answer; callers that must tell them apart use
    // HttpPostReply.
    return reply.ok ? QString::fromUtf8(reply.body) : QString();
}

QString HttpPost(const QString &address)
{
    // Two arguments pick the overload with the default time-out, not this one again.
    return HttpPost(address, {});
}

} // namespace data
