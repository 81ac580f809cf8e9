/*
 * Prepares a bill for sharing and passes it to the web services that deliver it. For WhatsApp the
 * steps build on each other: uploadBillPdf returns a token, shortBillLink turns the token into a
 * short web address, and whatsAppMessage and whatsAppAddress put that into a message and a link
 * that opens it. For mail, emailBillPdf sends the PDF and its details in one request. A bill is
 * either an order, which carries its customer's account, or a delivery slip, whose customer is
 * looked up through the voucher. The service calls report failure in a ServiceResult with a text
 * for the user.
 */
#include "messaging/BillSharing.h"

#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/TextHelpers.h"
#include "data/WebPost.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Database.h"
#include "platform/net/Http.h"
#include "shell/Globals.h"

#include <QDir>
#include <QRegularExpression>

namespace messaging {

namespace {

const QString BillDateFormat = QStringLiteral("dd-MM-yyyy");

// Holds the waiting time in milliseconds, 30 seconds at the start. It returns a reference so that
// setBillSharingWaitMs can write through it. The service functions below do not read it: they take
// their wait from the caller.
int &billWait()
{
    static int ms = 30000;
    return ms;
}

// The wording of the WhatsApp signature around the program's name.
const QString SignatureText = QStringLiteral("Sent with ");
const QString AdvertisingText =
    QStringLiteral(", the counter software for laundries and dry cleaners");

QString shopName()
{
    return data::loadCompanyRecord().CompanyName;
}

QString shopCity()
{
    return data::loadCompanyRecord().City;
}

// Passing the typed text through Money gives the amount one fixed form in messages and subjects,
// however it was entered.
QString amountText(const QString &typed)
{
    return data::Money::fromText(typed).toFixed();
}

// Depends on the four characters that GetWebsite puts in front: " By shop" gives "shop". An empty
// result there stays empty here.
QString websiteOnly()
{
    return GetWebsite().mid(4); // without the leading " By "
}

// Explains a failed upload, from the outermost cause inwards: no answer at all, then a bad HTTP
// status, then an answer without content. The last case is reached from uploadBillPdf alone, which
// also refuses a blank token; emailBillPdf asks just when the reply is not ok.
QString replyFailure(const UploadReply &r)
{
    if (!r.answered)
        return r.error;
    if (!r.ok())
        return QStringLiteral("the service answered with HTTP status %1").arg(r.status);
    return QStringLiteral("the service sent an empty answer");
}

} // namespace

int billSharingWaitMs()
{
    return billWait();
}

void setBillSharingWaitMs(int ms)
{
    billWait() = ms;
}

// An order has its account at hand, while a delivery slip needs a database read on every call. A
// voucher value that is no number gives 0.
qint64 billCustomer(const SharedBill &bill)
{
    if (bill.kind == SharedBill::Kind::Order)
        return bill.accountId;
    return data::VoucherField(bill.orderId, QStringLiteral("AccountID")).toLongLong();
}

QString billCustomerMobile(const SharedBill &bill)
{
    return data::AccountField(billCustomer(bill), QStringLiteral("Mobile1")).toString();
}

QString billCustomerEmail(const SharedBill &bill)
{
    return data::AccountField(billCustomer(bill), QStringLiteral("Email")).toString();
}

// Returns the site with " By " in front, ready to be appended to the signature, or an empty string
// when there is nothing to show. Anything that changes this prefix must change websiteOnly as
// well.
QString GetWebsite()
{
    // The branding database is optional: without it, or unreadable, there is no site.
    try {
        if (!data::openPackage())
            return QString();
        const db::Recordset develop = shell::readDevelopRows();
        // Closed as soon as the rows are read, before the early return, so that no path leaves it
        // open. The handler below closes it for the case where the reading itself throws.
        data::ClosePackageDatabase();
        if (develop.isEmpty() || develop.text(QStringLiteral("WebSite")).isEmpty())
            return QString();
        return QStringLiteral(" By ") + develop.text(QStringLiteral("WebSite"));
    } catch (const db::DbError &) {
        data::ClosePackageDatabase();
        return QString();
    }
}

// Makes the PDFs folder if needed and names the file by order and time; it does not create the
// file. With day 05, month 03, year 24 and time 14:30:09, order 125 gives 125_050324143009.pdf for
// mail and 125_240305143009.pdf otherwise. Two calls for one order within the same second give the
// same name.
QString billPdfPath(qint64 orderId, const QDateTime &when, bool forMail)
{
    const QString folder = platform::appPath(QStringLiteral("PDFs"));
    QDir().mkpath(folder);
    const QString stamp =
        when.toString(forMail ? QStringLiteral("ddMMyyHHmmss") : QStringLiteral("yyMMddHHmmss"));
    return QDir(folder).filePath(QStringLiteral("%1_%2.pdf").arg(orderId).arg(stamp));
}

// The bill's wording for a message. An order gets the thanks and the shop added; a delivery slip
// reuses the mail subject, which already ends with the shop. The order wording is also written in
// billMailSubject, so a change belongs in both.
QString billLine(const SharedBill &bill)
{
    QString line;
    if (bill.kind == SharedBill::Kind::Order)
        line = QStringLiteral("Order No. : ") + bill.billNo + QStringLiteral(" Dated : ") +
               bill.date.toString(BillDateFormat) + QStringLiteral(" Amounting To : ") +
               amountText(bill.amount) + QStringLiteral("  With Thanks From : ") + shopName() +
               QStringLiteral(", ") + shopCity();
    else
        line = billMailSubject(bill);
    return data::StripSpecials(line);
}

// The order subject leaves the shop out, whereas the delivery slip names it. Special characters
// are not stripped here; billLine does that for its own use.
QString billMailSubject(const SharedBill &bill)
{
    if (bill.kind == SharedBill::Kind::Order)
        return QStringLiteral("Order No. : ") + bill.billNo + QStringLiteral(" Dated : ") +
               bill.date.toString(BillDateFormat) + QStringLiteral(" Amounting To : ") +
               amountText(bill.amount);
    return QStringLiteral("Delivery Slip No. : ") + bill.billNo + QStringLiteral(" Dated : ") +
           bill.date.toString(BillDateFormat) + QStringLiteral(" Amount Received : ") +
           amountText(bill.amount) + QStringLiteral(" Delivered To : ") + bill.deliveredTo +
           QStringLiteral(" Mobile: ") + bill.deliveredMobile + QStringLiteral("  By : ") +
           shopName() + QStringLiteral(", ") + shopCity();
}

// Sends the PDF with the customer's and the shop's details, and returns the service's token in
// result.text. The address and the account are checked first, so nothing is sent when either is
// missing.
ServiceResult uploadBillPdf(const SharedBill &bill, const QString &pdfPath, const net::Wait &wait)
{
    ServiceResult result;
    const QUrl address = data::VendorUrl(QStringLiteral("/cloud/cloudpdfupload.php"));
    if (!address.isValid()) {
        result.failure = data::VendorHostProblem();
        return result;
    }
    const db::Recordset customer =
        data::RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"), billCustomer(bill));
    if (customer.isEmpty()) {
        result.failure = QStringLiteral("the customer's account was not found");
        return result;
    }
    const auto stripped = [&](const QString &column) {
        return data::StripSpecials(customer.text(column));
    };
    // An order uses the customer name it carries. A delivery slip takes the name recorded on the
    // voucher.
    const QString name =
        bill.kind == SharedBill::Kind::Order
            ? bill.customerName
            : data::VoucherField(bill.orderId, QStringLiteral("AccountName")).toString();
    // The date is the voucher's own and not bill.date, for both kinds of bill. If it is missing or
    // unreadable, an empty entrydate is sent.
    const QDate entryDate =
        db::variantDate(data::VoucherField(bill.orderId, QStringLiteral("Date")));
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("companyid"), QStringLiteral("0")},
        {QStringLiteral("customername"), data::StripSpecials(name)},
        {QStringLiteral("city"), stripped(QStringLiteral("City"))},
        {QStringLiteral("state"), stripped(QStringLiteral("State"))},
        {QStringLiteral("mobile"), stripped(QStringLiteral("Mobile1")) + QStringLiteral(", ") +
                                       stripped(QStringLiteral("Mobile2"))},
        {QStringLiteral("email"), stripped(QStringLiteral("Email"))},
        {QStringLiteral("phone"), stripped(QStringLiteral("Phone"))},
        {QStringLiteral("software"), shell::SoftwareId},
        {QStringLiteral("entrydate"),
         entryDate.isValid() ? entryDate.toString(QStringLiteral("yyyyMMdd")) : QString()},
        {QStringLiteral("invoiceno"), bill.billNo},
        {QStringLiteral("fromname"), data::StripSpecials(shopName())},
        {QStringLiteral("fromcity"), data::StripSpecials(shopCity())},
        {QStringLiteral("website"), data::StripSpecials(websiteOnly())},
        {QStringLiteral("uploadpdf"), QStringLiteral("uploadpdf")},
    };
    const UploadReply reply =
        UploadFiles(address, fields, QString(), QString(), {{pdfPath, pdfPath}}, wait);
    // The whole trimmed answer is taken as the token. A good status with a blank body counts as a
    // failure, since there would be nothing to build a link from.
    const QString token = reply.text.trimmed();
    if (!reply.ok() || token.isEmpty()) {
        result.failure = replyFailure(reply);
        return result;
    }
    result.ok = true;
    result.text = token;
    return result;
}

// Turns the upload token into a short web address by asking the shortening service. On success
// result.text is that address and nothing else.
ServiceResult shortBillLink(const QString &token, const net::Wait &wait)
{
    ServiceResult result;
    // The token is percent-encoded because it becomes part of a query: a character such as & or +
    // would otherwise change its meaning.
    const QUrl longLink = data::VendorUrl(QStringLiteral("/cloud/bill.php"),
                                          QStringLiteral("accesstoken=") +
                                              QString::fromLatin1(QUrl::toPercentEncoding(token)));
    const QString shortener = data::VendorAddress(QStringLiteral("/create.php"));
    if (!longLink.isValid() || shortener.isEmpty()) {
        result.failure = data::VendorHostProblem();
        return result;
    }
    const net::Reply answer =
        data::HttpPostReply(shortener,
                            {{QStringLiteral("format"), QStringLiteral("simple")},
                             {QStringLiteral("url"), QString::fromLatin1(longLink.toEncoded())}},
                            wait);
    // No answer at all is reported with the network error. An answer with a bad status goes on
    // with an empty reply, and ends below as "the link service sent no answer".
    if (!answer.answered()) {
        result.failure = answer.error;
        return result;
    }
    const QString reply = answer.ok ? QString::fromUtf8(answer.body).trimmed() : QString();
    // One web address and nothing else: an error page or a message is no link.
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QUrl link(reply, QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    // The reply goes straight into a customer's message, so it must be a single http or https
    // address with a host. "Error: try later" fails on its blanks, and "done" fails because it has
    // no scheme or host.
    if (reply.isEmpty() || reply.contains(blank) || !link.isValid() || link.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.failure = reply.isEmpty()
                             ? QStringLiteral("the link service sent no answer")
                             : QStringLiteral("the link service did not answer with a web address");
        return result;
    }
    result.ok = true;
    result.text = reply;
    return result;
}

// Joins the bill's line, the link and the signature. The blanks set the link off from the words
// around it. The two line breaks added at the end meet the two that open the signature, which
// makes three empty lines between them. GetWebsite brings its own leading blank, or nothing when
// there is no site.
QString whatsAppMessage(const SharedBill &bill, const QString &shortLink)
{
    const QString blanks(5, QLatin1Char(' '));
    const QString line =
        billLine(bill) + blanks + QStringLiteral("Download PDF Copy From : ") + shortLink + blanks;
    const QString signature = QStringLiteral("\n\n.....\n") + SignatureText +
                              shell::programFileName() + AdvertisingText + GetWebsite() +
                              QLatin1Char(' ');
    return line + QStringLiteral("\n\n") + signature;
}

// Ten characters are taken as a number without country code and get 91 in front; another length is
// kept, apart from any plus signs. The length is that of the text as typed, so a blank or a
// leading zero counts: a ten-digit number with a 0 before it has eleven characters and gets no
// prefix.
QString whatsAppPhone(const QString &typed)
{
    QString phone = typed.size() == 10 ? QStringLiteral("+91") + typed : typed;
    return phone.remove(QLatin1Char('+'));
}

// Both values are encoded separately, so that line breaks, blanks and & in the message stay part
// of the text. fromEncoded then takes the address as already encoded; parsing it as plain text
// could alter it.
QUrl whatsAppAddress(const QString &phone, const QString &message)
{
    return QUrl::fromEncoded(
        "https://api.whatsapp.com/send?phone=" + QUrl::toPercentEncoding(phone) +
            "&text=" + QUrl::toPercentEncoding(message),
        QUrl::StrictMode);
}

// Posts the PDF to the mail service for the recipient given in to. For an order the name is read
// from the account, not from bill.customerName as in uploadBillPdf. Texts go out without
// StripSpecials.
ServiceResult emailBillPdf(const SharedBill &bill, const QString &to, const QString &pdfPath,
                           const net::Wait &wait)
{
    ServiceResult result;
    const QUrl address = data::VendorUrl(QStringLiteral("/invoice/index.php"));
    if (!address.isValid()) {
        result.failure = data::VendorHostProblem();
        return result;
    }
    const qint64 customer = billCustomer(bill);
    const QString toName =
        bill.kind == SharedBill::Kind::Order
            ? data::AccountNameOf(customer).toString()
            : data::VoucherField(bill.orderId, QStringLiteral("AccountName")).toString();
    // The bill's date is sent twice: billdate is the readable form, and date is the start of that
    // day as fourteen digits, normally ending in 000000.
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("to"), to},
        {QStringLiteral("from"), shopName() + QStringLiteral(", ") + shopCity()},
        {QStringLiteral("sub"), billMailSubject(bill)},
        {QStringLiteral("fromname"), shopName()},
        {QStringLiteral("fromcity"), shopCity()},
        {QStringLiteral("toname"), toName},
        {QStringLiteral("tocity"), data::AccountField(customer, QStringLiteral("City")).toString()},
        {QStringLiteral("billno"), bill.billNo},
        {QStringLiteral("billdate"), bill.date.toString(BillDateFormat)},
        {QStringLiteral("date"), bill.date.startOfDay().toString(QStringLiteral("yyyyMMddHHmmss"))},
        {QStringLiteral("website"), websiteOnly()},
    };
    const UploadReply reply =
        UploadFiles(address, fields, QString(), QString(), {{pdfPath, pdfPath}}, wait);
    // Success rests on the reply's ok() alone. Unlike in uploadBillPdf an empty body is accepted,
    // and the text is handed to the caller as it came.
    if (!reply.ok()) {
        result.failure = replyFailure(reply);
        return result;
    }
    result.ok = true;
    result.text = reply.text;
    return result;
}

} // namespace messaging
