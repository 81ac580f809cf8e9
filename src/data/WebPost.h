#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace net {
class Wait;
struct Reply;
} // namespace net

// The synchronous web post of the release check, the login window's forms and the bill
// link shortener. The callers build an address with its parameters in the query and get
// the reply text back.
namespace data {

// The address of one of the vendor's services: https on the host of the settings file
// (Web/Host), plain http only to this computer (127.0.0.1, localhost), where tests run
// their server. Invalid when no host is set, and then nothing may be sent, or when the
// setting is not a plain host (with its port) or names a scheme other than http and https;
// a host set as "http://" for another computer is refused as well. `query` is encoded.
QUrl VendorUrl(const QString &path, const QString &query = QString());
// Why VendorUrl can make no address, as a sentence for the user that names the setting and
// what is wrong with it ("No web host is set ..."); empty when it can.
QString VendorHostProblem();
// The same as text, `path` followed by its query as the caller wrote it
// ("/testapi/json.php?..."), for HttpPost; a host set as "http://" for another computer is
// taken on https here, as HttpPost would send it. Empty where no address can be made.
QString VendorAddress(const QString &path);

// Sends one POST to the address and returns the reply body as text; an empty text when
// the address is empty, the request fails or the server answers other than 2xx.
//
// The query's values are taken as the caller wrote them, unencoded; each key and value is
// URL-encoded here (a piece without "=" belongs to the value before it, so "A & B" stays
// one value). Plain http is used only for this computer itself (127.0.0.1, localhost);
// any other http address is sent over https. The body is the fixed form text the vendor's
// services expect; the User-Agent names this program and its version.
QString HttpPost(const QString &address);
// The same with the query's fields apart from the address, for values that may hold "&"
// or "=" themselves; gives up after `timeoutMs`.
QString HttpPost(const QString &address, const QList<QPair<QString, QString>> &query,
                 int timeoutMs = 30000);
// The same post within what is left of an action's wait, with the whole outcome (a time-out
// and a cut connection told apart from an answer). Nothing is sent for an invalid address.
net::Reply HttpPostReply(const QString &address, const QList<QPair<QString, QString>> &query,
                         const net::Wait &wait);
// The address HttpPost sends to, encoded and on https as above; invalid for an address
// that is empty, relative, or not a web address.
QUrl HttpPostUrl(const QString &address, const QList<QPair<QString, QString>> &query = {});

} // namespace data
