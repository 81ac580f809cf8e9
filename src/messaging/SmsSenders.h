#pragma once

#include "messaging/SmsFillers.h"
#include "messaging/SmsStore.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

// The messages a save sends after it has stored everything: the booking, delivery, receipt
// and transfer SMS. Each sender clears the handled rows of its table of the SMS database
// (never a row another program's sender has still to send), reads the gateway
// command and, while the command is set, takes for each message the customer's number and
// the text of the event's first enabled template; a message without a number or a text is
// skipped. A message never undoes or stops the save that sends it.
//
// The senders throw DbError when the databases fail (the window reports it, and the save's
// box shows no status). A failure while a template is filled goes to `onFillFailure`
// instead, and that one message is not sent.
namespace messaging {

using FillFailure = std::function<void(const db::DbError &)>;

// What a save appends to its box for a message sent at once: a line break, " And SMS Status
// = " and the gateway's reply.
QString smsStatusText(const QString &reply);

// One message, sent at once; the record tables (Printing5, Printing2) keep it, marked handled
// once sent (the quick receipt's keeps no row, and leaves the outbox Printing6 alone). Each returns
// smsStatusText() of the reply, or "" when nothing was sent.
QString SendBookingSms(const BookingFields &order, const FillFailure &onFillFailure);
QString SendDeliverySms(qint64 orderId, const DeliveryFields &delivery,
                        const FillFailure &onFillFailure);
QString SendQuickReceiptSms(qint64 receiptId, qint64 accountId, const QDate &date,
                            const FillFailure &onFillFailure);

// One message per line or order, written into the outbox (Printing6, Printing3, Printing4)
// and sent by FlushSmsOutbox by the keys written, each once, all requests within one wait of
// smsRequestTimeoutMs(); another program's batch in the same outbox is left to it. Each
// returns the messages written, those the gateway did not confirm and those the wait left
// no time for.
struct SmsBatch
{
    int written = 0;
    QList<SmsRow> notConfirmed;
    QList<SmsRow> notSent;
};
SmsBatch SendCombinedReceiptSms(const QList<CombinedReceiptLine> &lines, const QDate &date,
                                const FillFailure &onFillFailure);
enum class TransferSide { ToStore, ToShop };
SmsBatch SendTransferSms(TransferSide side, const QVector<qint64> &orderIds,
                         const FillFailure &onFillFailure);
// What a save appends to its box for the messages of a batch that the gateway did not
// confirm, then for those that were not sent: "" when every one went out and was answered.
QString smsNotSentText(const SmsBatch &batch);

} // namespace messaging
