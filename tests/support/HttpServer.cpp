/*
 * Answers web requests from Qt events: a new connection gets a number and a readyRead handler,
 * `serve` cuts the incoming bytes into whole requests, records each and asks `handler`, and
 * `answer` writes the reply. Bytes of an unfinished request wait in the socket's "buffer" property
 * between calls. The test must keep its event loop running for a client to get an answer. Over
 * https the constructor also changes the program's default SSL configuration, which the destructor
 * puts back.
 */
#include "support/HttpServer.h"

#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace test {

namespace {

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

// A key and a self-signed certificate for 127.0.0.1, made afresh for each server.
QPair<QSslCertificate, QSslKey> localCertificate()
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    if (!key || !cert)
        throw std::runtime_error("cannot make a test certificate");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes after the fields and the extension are set, because the signature covers them
    // all.
    X509_sign(cert, key, EVP_sha256());
    BIO *certBio = BIO_new(BIO_s_mem());
    BIO *keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    QPair<QSslCertificate, QSslKey> made{QSslCertificate(bioBytes(certBio), QSsl::Pem),
                                         QSslKey(bioBytes(keyBio), QSsl::Ec, QSsl::Pem)};
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return made;
}

} // namespace

HttpServer::HttpServer(Scheme scheme) : m_scheme(scheme)
{
    if (scheme == Scheme::Https) {
        const auto [certificate, key] = localCertificate();
        auto *server = new QSslServer;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(key);
        server->setSslConfiguration(config);
        m_server.reset(server);
        // The clients of this test program take the certificate for a trusted one.
        m_trustedBefore = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_trustedBefore;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Port 0 lets the system pick a free port, so `port()` and `url()` can name it only after
    // this.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            s->setProperty("connection", ++m_connections);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            // Bytes that came before readyRead was connected would raise no signal here, so they
            // are served at once.
            if (s->bytesAvailable() > 0)
                serve(s);
        }
    });
}

// Puts back the whole configuration saved at construction. Several https servers therefore have to
// go in the reverse order of their making, or the last to go would bring back the certificate of
// one already gone.
HttpServer::~HttpServer()
{
    if (m_scheme == Scheme::Https)
        QSslConfiguration::setDefaultConfiguration(m_trustedBefore);
}

// `path` is filled in last, so a %20 in it is not taken for a place marker. It must bring its own
// leading slash: port 40123 and "a" would run together as 40123a.
QString HttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_scheme == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(path);
}

void HttpServer::serve(QTcpSocket *socket)
{
    QByteArray data = socket->property("buffer").toByteArray() + socket->readAll();
    // A kept connection carries one request after another; each is answered before the
    // client sends the next.
    for (;;) {
        const int end = int(data.indexOf("\r\n\r\n"));
        if (end < 0)
            break;
        const QByteArray head = data.left(end);
        int length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        // A body still on its way leaves the head in `data` too, and the next call parses the
        // request from its start. With the blank line found at 35 and a Content-Length of 5, 35 +
        // 4 + 5 = 44 bytes must be there.
        if (data.size() < end + 4 + length)
            break;
        Request req;
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        req.headers = head;
        req.body = data.mid(end + 4, length);
        req.connection = socket->property("connection").toInt();
        data = data.mid(end + 4 + length);
        // Recorded before the handler runs, so a handler that looks at `requests` finds its own
        // request last.
        requests.append(req);
        const Response res = handler ? handler(req) : Response{};
        if (res.cut) {
            socket->disconnectFromHost();
            return;
        }
        if (res.delayMs > 0) {
            // The client may hang up or the socket may be deleted during the wait, hence the
            // QPointer and the check of its state.
            QTimer::singleShot(res.delayMs, this, [this, s = QPointer<QTcpSocket>(socket), res] {
                if (s && s->state() == QAbstractSocket::ConnectedState)
                    answer(s, res);
            });
        } else {
            answer(socket, res);
        }
    }
    socket->setProperty("buffer", data);
}

// Content-Length counts the body's bytes, which tells a client on a kept connection where the
// answer ends. disconnectFromHost lets written bytes go out before it closes, so it may follow
// write directly.
void HttpServer::answer(QTcpSocket *socket, const Response &res)
{
    if (!res.raw.isEmpty()) {
        socket->write(res.raw);
        socket->disconnectFromHost();
        return;
    }
    const QByteArray connection = keepAlive ? "keep-alive" : "close";
    const QByteArray out = "HTTP/1.1 " + QByteArray::number(res.status) +
                           " X\r\nContent-Type: " + res.contentType +
                           "\r\nContent-Length: " + QByteArray::number(res.body.size()) +
                           "\r\nConnection: " + connection + "\r\n\r\n" + res.body;
    socket->write(out);
    if (!keepAlive)
        socket->disconnectFromHost();
}

} // namespace test
