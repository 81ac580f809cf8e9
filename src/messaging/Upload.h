#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace net {
class Wait;
}

// Files sent to a web service in one multipart/form-data POST, with text fields in the
// address's query, the service's reply handed back as text. The wire format is the one the
// vendor's services read: boundary "Xu02=$", every part named "myfile" with the file's name
// and "Content-type: file", CR LF line ends, the whole body built in memory.
namespace messaging {

struct UploadSlot
{
    QString filePath; // the file whose bytes are sent
    QString fileName; // the name announced for the part; only its last component is sent
};

struct UploadReply
{
    bool answered = false; // a reply came, whatever its status
    int status = 0;        // HTTP status, 0 when no reply came
    QString text;          // the reply's body
    QString error;         // why no reply came (a file that cannot be read, the network)

    bool ok() const { return answered && status >= 200 && status < 300; }
};

// The body of the request for these files; `error` is set when a file cannot be read.
QByteArray uploadBody(const QList<UploadSlot> &uploadSlots, QString *error);

// POSTs the files to `address` (scheme, host and path, no query) with the query
// "slots=" + the number of files, then each field, keys and values percent-encoded. With a
// user name and a password both given, they go as the server's credentials. Never throws;
// sent once, within what is left of `wait`.
UploadReply UploadFiles(const QUrl &address, const QList<QPair<QString, QString>> &query,
                        const QString &userName, const QString &password,
                        const QList<UploadSlot> &uploadSlots, const net::Wait &wait);
UploadReply UploadFiles(const QUrl &address, const QList<QPair<QString, QString>> &query,
                        const QString &userName, const QString &password,
                        const QList<UploadSlot> &uploadSlots, int timeoutMs = 60000);

} // namespace messaging
