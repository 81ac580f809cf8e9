#pragma once

#include "messaging/Upload.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace net {
class Wait;
}

// A bill or delivery slip sent to the customer as a PDF: by WhatsApp (the PDF stored on the
// vendor's cloud, its short link in a click-to-chat message) or by e-mail (the PDF handed to
// the vendor's mail relay). The vendor's services are reached over HTTPS on the host of the
// settings file; without a host nothing is sent. Every query value is percent-encoded.
namespace messaging {

// The bill on screen, as the order form or the delivery window shows it.
struct SharedBill
{
    enum class Kind { Order, Delivery };
    Kind kind = Kind::Order;
    qint64 orderId = 0;   // the order (the delivery window's order being delivered)
    qint64 accountId = 0; // the order form's customer; the delivery's is the order's
    QString customerName; // the order form's customer box
    QString billNo;       // order number, or the delivery bill number
    QDate date;           // order date, or date of delivery
    QString amount;       // net amount, or the amount received (as typed)
    QString deliveredTo;  // delivery only
    QString deliveredMobile;
};

// The customer the bill goes to: the order form's, or the delivered order's.
qint64 billCustomer(const SharedBill &bill);
// The stored mobile (Mobile1) and e-mail address of that customer, "" when Null.
QString billCustomerMobile(const SharedBill &bill);
QString billCustomerEmail(const SharedBill &bill);

// The vendor's web site from the branding database: " By " and the site, or "" without
// "Package.mdb" or a site.
QString GetWebsite();

// The PDF's full path in the folder "PDFs" of the application folder (made when missing):
// the order's id, "_" and the time, "yyMMddhhmmss" for the cloud, "ddMMyyhhmmss" for mail.
QString billPdfPath(qint64 orderId, const QDateTime &when, bool forMail);

// The bill's line of the WhatsApp message (without the characters StripSpecials drops) and
// the e-mail's subject.
QString billLine(const SharedBill &bill);
QString billMailSubject(const SharedBill &bill);

// How long sending a bill may keep the window waiting for the vendor's services, every
// request of the sending together (the WhatsApp upload and its short link).
int billSharingWaitMs();
void setBillSharingWaitMs(int ms); // tests

// The outcome of a step that talks to a service: its answer, or why there is none.
struct ServiceResult
{
    bool ok = false;
    QString text;    // the token, the short link or the relay's reply
    QString failure; // for the user, when !ok
};

// Each step sends its one request within what is left of the sending's `wait`.
//
// Stores the PDF on the vendor's cloud; the text is the stored bill's access token. No web
// host, no customer row, a transport failure, an error status or an empty answer fail.
ServiceResult uploadBillPdf(const SharedBill &bill, const QString &pdfPath, const net::Wait &wait);
// The short address of the stored bill, accepted only when the shortener answers with one
// http(s) address.
ServiceResult shortBillLink(const QString &token, const net::Wait &wait);
// The message: the bill line, the link, and the shop software's signature.
QString whatsAppMessage(const SharedBill &bill, const QString &shortLink);
// The number as WhatsApp wants it: "91" before a ten-character answer, every "+" removed.
QString whatsAppPhone(const QString &typed);
QUrl whatsAppAddress(const QString &phone, const QString &message);

// Hands the PDF to the vendor's mail relay for `to`; the text is the relay's reply.
ServiceResult emailBillPdf(const SharedBill &bill, const QString &to, const QString &pdfPath,
                           const net::Wait &wait);

} // namespace messaging
