/*
 * Builds a message's request from the shop's configured command, sends it as one GET and turns the
 * outcome into a reply string that callers can sort by its prefix. The command's first part is
 * joined on last, so a request can be logged without it and completed again later. The default
 * wait is one value shared by the whole process.
 */
#include "messaging/SmsGateway.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/net/Http.h"

#include <QUrl>

namespace messaging {

namespace {

// Returns a reference so that the setter changes the same static value that the default wait and
// its displayed text read.
int &gatewayTimeout()
{
    static int ms = 20000;
    return ms;
}

QString encodedPart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QStringList smsProcesses()
{
    return {process::CustomerMaster, process::OrderBooking, process::Delivery,
            process::CashReceipt,    process::SendToStore,  process::BringToShop};
}

GatewayCommand readGatewayCommand()
{
    const std::optional<data::ShopOptions> options = data::findShopOptions(data::CompanyDb());
    GatewayCommand c;
    // Without an Options row the command stays empty, so its isSet() is false.
    if (!options)
        return c;
    c.part1 = options->SmsUrlPart1;
    c.part2 = options->SmsUrlPart2;
    c.part3 = options->SmsUrlPart3;
    return c;
}

QString SmsGatewayUrl(const GatewayCommand &command, const QString &numbers, const QString &message)
{
    return command.part1 + smsLoggedRequest(command, numbers, message);
}

QString smsLoggedRequest(const GatewayCommand &command, const QString &numbers,
                         const QString &message)
{
    // Only the number and the message are encoded: "A&B" becomes "A%26B". The command's parts go
    // in as stored, because their own "&" and "=" must keep separating parameters.
    return encodedPart(numbers) + command.part2 + encodedPart(message) + command.part3;
}

QString requestFromLogged(const GatewayCommand &command, const QString &logged)
{
    return command.part1 + logged;
}

int smsRequestTimeoutMs()
{
    return gatewayTimeout();
}

void setSmsRequestTimeoutMs(int ms)
{
    gatewayTimeout() = ms;
}

QString smsRequestTimeoutText()
{
    return net::Wait::text(gatewayTimeout());
}

QString notSentReply(const net::Wait &wait)
{
    return QStringLiteral("NOT SENT: the %1 of waiting ran out before it could be sent")
        .arg(wait.text());
}

bool isNotSentReply(const QString &reply)
{
    // The prefix must stay the same as the start of the text notSentReply() builds.
    return reply.startsWith(QLatin1String("NOT SENT: "));
}

bool isNotConfirmedReply(const QString &reply)
{
    return reply.startsWith(QLatin1String("NOT CONFIRMED: "));
}

QString DoWebRequest(const QString &address, const net::Wait &wait)
{
    // Checked before any request is made, so once a shared wait is spent the remaining messages
    // are not sent.
    if (wait.spent())
        return notSentReply(wait);
    // The parts we joined in are encoded already; a stray blank of the shop's own command
    // is encoded here rather than refused.
    const QUrl url = QUrl::fromEncoded(address.trimmed().toUtf8(), QUrl::TolerantMode);
    const net::Reply reply = net::get(url, wait);
    switch (reply.outcome) {
    case net::Outcome::Answered:
        return reply.status == 404 ? QStringLiteral("404 Error") : QString::fromUtf8(reply.body);
    case net::Outcome::Cut:
        return QStringLiteral("NOT CONFIRMED: the connection was cut before the gateway "
                              "answered; the message may have gone out");
    case net::Outcome::NoAnswer:
        return QStringLiteral("NOT CONFIRMED: no answer came within %1; the message may have "
                              "gone out")
            .arg(wait.text());
    case net::Outcome::NotSent:
        break;
    }
    // A connection still not made when the wait ran out sent nothing either.
    return wait.spent() ? notSentReply(wait) : QStringLiteral("ERROR");
}

QString DoWebRequest(const QString &address)
{
    // Each call starts a fresh wait; messages that must share one limit need the overload that
    // takes a Wait.
    return DoWebRequest(address, net::Wait(gatewayTimeout()));
}

QString firstNumber(const QString &mobile1, const QString &mobile2, const QString &phone)
{
    for (const QString *n : {&mobile1, &mobile2, &phone})
        if (!n->isEmpty())
            return *n;
    return QString();
}

QString CustomerSmsNumber(qint64 accountId)
{
    const db::Recordset rs = data::CompanyDb().query(
        QStringLiteral("SELECT Mobile1, Mobile2, Phone FROM Account WHERE AccountID = ?"),
        {accountId});
    // Tells a missing account, which throws, from a customer without numbers, who gives an empty
    // string.
    if (rs.isEmpty())
        throw db::noCurrentRecord(QStringLiteral("The customer's account was not found."));
    return firstNumber(rs.text(QStringLiteral("Mobile1")), rs.text(QStringLiteral("Mobile2")),
                       rs.text(QStringLiteral("Phone")));
}

int smsCharacterCount(const QString &text)
{
    // size() already counts each line feed once, so adding their count makes it two: "a\nb" gives
    // 3 + 1 = 4.
    return int(text.size() + text.count(QLatin1Char('\n')));
}

int SmsPartCount(const QString &text)
{
    // Adding 159 makes the integer division round up: 160 characters give 319 / 160 = 1, 161 give
    // 320 / 160 = 2.
    return (smsCharacterCount(text) + 159) / 160;
}

} // namespace messaging
