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
    const int seconds = (gatewayTimeout() + 999) / 1000;
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

QString DoWebRequest(const QString &address)
{
    // The parts we joined in are encoded already; a stray blank of the shop's own command
    // is encoded here rather than refused.
    const QUrl url = QUrl::fromEncoded(address.trimmed().toUtf8(), QUrl::TolerantMode);
    const net::Reply reply = net::get(url, gatewayTimeout());
    if (reply.status == 404)
        return QStringLiteral("404 Error");
    if (reply.status == 0)
        return QStringLiteral("ERROR");
    return QString::fromUtf8(reply.body);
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
    if (rs.isEmpty())
        throw db::noCurrentRecord(QStringLiteral("The customer's account was not found."));
    return firstNumber(rs.text(QStringLiteral("Mobile1")), rs.text(QStringLiteral("Mobile2")),
                       rs.text(QStringLiteral("Phone")));
}

int smsCharacterCount(const QString &text)
{
    return int(text.size() + text.count(QLatin1Char('\n')));
}

int SmsPartCount(const QString &text)
{
    return (smsCharacterCount(text) + 159) / 160;
}

} // namespace messaging
