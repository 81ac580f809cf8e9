#pragma once

#include <QString>
#include <QStringList>

namespace net {
class Wait;
}

// The shop's SMS gateway: one HTTP command the shop pastes into the Options row in three
// parts (OM1 up to the number parameter's "=", OM2 between the numbers and the message, OM3
// after the message). A message is one GET of the command with the numbers and the text
// joined in.
namespace messaging {

// The events a template belongs to (ByProducts.ProcessName), exact case.
namespace process {
inline const QString CustomerMaster = QStringLiteral("Customer Master");
inline const QString OrderBooking = QStringLiteral("Order Booking");
inline const QString Delivery = QStringLiteral("Delivery");
inline const QString CashReceipt = QStringLiteral("Cash Receipt");
inline const QString SendToStore = QStringLiteral("Send to Store");
inline const QString BringToShop = QStringLiteral("Bring To Shop");
} // namespace process

// The six events in the order the template editor lists them.
QStringList smsProcesses();

struct GatewayCommand
{
    QString part1; // OM1: carries the provider's login
    QString part2; // OM2, empty when Null
    QString part3; // OM3, empty when Null

    // No message goes out while the first part is Null or empty.
    bool isSet() const { return !part1.isEmpty(); }
};

// The command as the company's Options row holds it now (read at every send, so a change
// counts from the next message). Throws DbError.
GatewayCommand readGatewayCommand();

// The request of one message: the parts as configured, the number(s) and the message
// percent-encoded (UTF-8) so that "&", "#", "+" or a blank in a text cannot cut or change
// the command.
QString SmsGatewayUrl(const GatewayCommand &command, const QString &numbers,
                      const QString &message);
// The same request without the first part, which carries the provider's login: what the
// SMS database keeps and what a box may show. requestFromLogged() puts the part back.
QString smsLoggedRequest(const GatewayCommand &command, const QString &numbers,
                         const QString &message);
QString requestFromLogged(const GatewayCommand &command, const QString &logged);

// How long one sending (a save's message, the messages of an outbox) may keep the window
// waiting for the gateway, all its requests together.
int smsRequestTimeoutMs();
void setSmsRequestTimeoutMs(int ms); // tests
// The waiting time as the windows state it ("20 seconds").
QString smsRequestTimeoutText();

// The gateway's reply to one GET, sent once within what is left of `wait`: its body
// whatever the status (an error page too), "404 Error" for status 404, "ERROR" when the
// request could not go out (no connection, a command that is no web address). A request
// that went out without an answer is "NOT CONFIRMED: " and why (the message may have gone
// out, and is not sent again); one the wait left no time for is notSentReply(). Never
// throws.
QString DoWebRequest(const QString &address, const net::Wait &wait);
// The same within a wait of its own, smsRequestTimeoutMs().
QString DoWebRequest(const QString &address);
// The reply logged for a message that was not sent because the sending's wait ran out.
QString notSentReply(const net::Wait &wait);
bool isNotSentReply(const QString &reply);
// A reply logged for a request that went out and got no answer: it may have gone out.
bool isNotConfirmedReply(const QString &reply);

// The number a customer's messages go to: the first of Mobile1, Mobile2 and Phone that is
// not empty (blanks count as text); empty when the customer has none. A customer without
// an Account row throws the no-current-record error 3021; other errors DbError.
QString CustomerSmsNumber(qint64 accountId);
// The same rule over values already read (the address book's cells).
QString firstNumber(const QString &mobile1, const QString &mobile2, const QString &phone);

// The characters of a message as the editors count them: a line break counts two (the
// gateway gets carriage return and line feed).
int smsCharacterCount(const QString &text);
// The SMS parts a text takes: its character count over 160, rounded up (0 for an empty
// text).
int SmsPartCount(const QString &text);

} // namespace messaging
