/*
 * Posts a set of local files to a web address as one multipart body. uploadBody reads the files
 * into memory, then UploadFiles builds the address with its query, sends the body and copies the
 * outcome into an UploadReply. A file that cannot be opened ends the upload before any request is
 * made.
 */
#include "messaging/Upload.h"

#include "platform/net/Http.h"

#include <QFile>
#include <QFileInfo>

namespace messaging {

namespace {

// Used for the body and for the content type header alike; the receiver can split the parts only
// while the two agree.
const QByteArray UploadBoundary = "Xu02=$";
const QByteArray UploadCrLf = "\r\n";

} // namespace

QByteArray uploadBody(const QList<UploadSlot> &uploadSlots, QString *error)
{
    // The first delimiter is written here, the ones between parts inside the loop after each part
    // but the last, and the closing one, with two more dashes, at the end.
    QByteArray body = "--" + UploadBoundary;
    for (qsizetype k = 0; k < uploadSlots.size(); ++k) {
        const UploadSlot &slot = uploadSlots.at(k);
        QFile file(slot.filePath);
        // One unreadable file gives up the whole body, so no partial set is uploaded. `error` may
        // be null.
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(slot.filePath, file.errorString());
            return QByteArray();
        }
        // A local path says nothing the service needs: the name alone is announced.
        const QByteArray name = QFileInfo(slot.fileName).fileName().toUtf8();
        body += UploadCrLf + "Content-Disposition: form-data; name=\"myfile\"; filename=\"" + name +
                "\"" + UploadCrLf + "Content-type: file" + UploadCrLf + UploadCrLf +
                file.readAll() + UploadCrLf;
        if (k + 1 < uploadSlots.size())
            body += "--" + UploadBoundary;
    }
    return body + "--" + UploadBoundary + "--";
}

UploadReply UploadFiles(const QUrl &address, const QList<QPair<QString, QString>> &query,
                        const QString &userName, const QString &password,
                        const QList<UploadSlot> &uploadSlots, const net::Wait &wait)
{
    UploadReply reply;
    QString error;
    const QByteArray body = uploadBody(uploadSlots, &error);
    // The error text decides, not an empty body. It is never empty after a failure, because the
    // message holds at least the ": " between path and reason.
    if (!error.isEmpty()) {
        reply.error = error;
        return reply;
    }
    // The slot count leads the query, so each further field can start with "&". Two files and a
    // field "a b" with value "c&d" give "slots=2&a%20b=c%26d".
    QByteArray encoded = "slots=" + QByteArray::number(uploadSlots.size());
    for (const auto &field : query)
        encoded += '&' + QUrl::toPercentEncoding(field.first) + '=' +
                   QUrl::toPercentEncoding(field.second);
    // A query or fragment of the given address is dropped. The parts are already percent-encoded,
    // so they are joined and parsed in encoded form.
    QUrl url = QUrl::fromEncoded(address.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment) + '?' +
                                     encoded,
                                 QUrl::StrictMode);
    // The login is added when both parts are present; with one of them empty the request goes out
    // without either.
    if (!userName.isEmpty() && !password.isEmpty()) {
        url.setUserName(userName);
        url.setPassword(password);
    }
    const net::Reply r =
        net::post(url, body, "multipart/form-data; boundary=" + UploadBoundary, wait);
    reply.status = r.status;
    reply.answered = r.answered();
    reply.text = QString::fromUtf8(r.body);
    // An answered request leaves `error` empty whatever its status, so a caller has to look at
    // `status` as well.
    if (!reply.answered)
        reply.error = r.error;
    return reply;
}

UploadReply UploadFiles(const QUrl &address, const QList<QPair<QString, QString>> &query,
                        const QString &userName, const QString &password,
                        const QList<UploadSlot> &uploadSlots, int timeoutMs)
{
    // Makes a Wait for this call alone; the other overload lets several uploads share one.
    return UploadFiles(address, query, userName, password, uploadSlots, net::Wait(timeoutMs));
}

} // namespace messaging
