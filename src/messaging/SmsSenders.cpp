/*
 * Turns stored bookings, deliveries, receipts and transfers into SMS requests, by two routes. A
 * single message goes through sendNow, which makes the request and gives back the reply as text
 * for the user. A batch first writes a row per message and collects the keys, then hands the keys
 * to FlushSmsOutbox, and what was left over comes back in SmsBatch for smsNotSentText. Senders
 * that keep rows clear the handled ones before they read the gateway command, so old rows go even
 * while no command is set.
 */
#include "messaging/SmsSenders.h"

#include "data/Lookups.h"
#include "messaging/SmsGateway.h"
#include "messaging/SmsStore.h"
#include "messaging/SmsTemplates.h"
#include "platform/db/Database.h"
#include "platform/net/Http.h"

#include <optional>

namespace messaging {

namespace {

// The template of the event filled by `fill`; a fill that fails is handed over and gives
// no text. Reading the template itself is the sender's own work and throws.
QString filledTemplate(const QString &process, const std::function<QString(const QString &)> &fill,
                       const FillFailure &onFillFailure)
{
    // Read outside the try block, so a DbError from here reaches the sender's caller and does not
    // count as a failed fill.
    const QString text = PickSmsTemplate(process);
    // No enabled template, or one with an empty text, ends here without calling `fill`. The empty
    // result is what makes the senders skip the message.
    if (text.isEmpty())
        return QString();
    try {
        return fill(text);
    } catch (const db::DbError &e) {
        // Calling an empty std::function throws, so the handler is tested first. Without a handler
        // the failure goes unreported and the message is still skipped.
        if (onFillFailure)
            onFillFailure(e);
        return QString();
    }
}

// The sending of one message at once, kept in `record` when there is one: its own row, marked
// handled once sent, so the next sender's clear takes it and no other.
QString sendNow(db::Database &sms, const GatewayCommand &command, const QString &number,
                const QString &text, std::optional<SmsTable> record)
{
    // Tested before a row is written, so a message that cannot be sent leaves neither a row nor a
    // request.
    if (number.isEmpty() || text.isEmpty())
        return QString();
    qint64 key = 0;
    // The row is stored before the request: a database error here stops the message before the
    // gateway is asked.
    if (record)
        key = addSmsRow(sms, *record, {smsLoggedRequest(command, number, text), number, text});
    // The reply is not examined. An error text is passed on to the user like any other reply, and
    // the row is marked handled all the same, so the message is not repeated.
    const QString status = smsStatusText(DoWebRequest(SmsGatewayUrl(command, number, text)));
    if (record)
        markSmsRowHandled(sms, *record, key);
    return status;
}

// What a batch tells of its outbox's sending: the messages not confirmed and not sent.
void keepUnsent(SmsBatch &batch, const OutboxFlush &flush)
{
    // `written` is left alone, since the batch sender counts it while it writes the rows.
    batch.notConfirmed = flush.notConfirmed;
    batch.notSent = flush.notSent;
}

} // namespace

QString smsStatusText(const QString &reply)
{
    return QStringLiteral("\n And SMS Status = ") + reply;
}

QString SendBookingSms(const BookingFields &order, const FillFailure &onFillFailure)
{
    // The store is opened and cleared before the command is read; the same handle then serves the
    // insert and the mark in sendNow.
    db::Database &sms = openSmsStore();
    clearSmsTable(sms, SmsTable::Booking);
    const GatewayCommand command = readGatewayCommand();
    if (!command.isSet())
        return QString();
    const QString number = CustomerSmsNumber(order.accountId);
    // The lambda holds `order` by reference, which is sound because filledTemplate calls it before
    // returning and does not keep it.
    const QString text = filledTemplate(
        process::OrderBooking, [&](const QString &t) { return FillOrderSmsText(t, order); },
        onFillFailure);
    return sendNow(sms, command, number, text, SmsTable::Booking);
}

QString SendDeliverySms(qint64 orderId, const DeliveryFields &delivery,
                        const FillFailure &onFillFailure)
{
    db::Database &sms = openSmsStore();
    clearSmsTable(sms, SmsTable::Delivery);
    const GatewayCommand command = readGatewayCommand();
    if (!command.isSet())
        return QString();
    // The order's account is looked up here because the caller passes only the order. A field that
    // is no number converts to account 0, and the number is then looked up for that.
    const qint64 account = data::VoucherField(orderId, QStringLiteral("AccountID")).toLongLong();
    const QString number = CustomerSmsNumber(account);
    const QString text = filledTemplate(
        process::Delivery,
        [&](const QString &t) { return FillDeliverySmsText(t, orderId, delivery); }, onFillFailure);
    return sendNow(sms, command, number, text, SmsTable::Delivery);
}

QString SendQuickReceiptSms(qint64 receiptId, qint64 accountId, const QDate &date,
                            const FillFailure &onFillFailure)
{
    // The receipt goes out at once and keeps no row: the combined receipts' outbox is not its
    // own, and stays as it is.
    const GatewayCommand command = readGatewayCommand();
    if (!command.isSet())
        return QString();
    const QString number = CustomerSmsNumber(accountId);
    const QString text = filledTemplate(
        process::CashReceipt,
        [&](const QString &t) { return FillReceiptSmsText(t, receiptId, date); }, onFillFailure);
    // With nullopt, sendNow writes and marks nothing; the store is opened just because sendNow
    // takes a reference to it.
    return sendNow(openSmsStore(), command, number, text, std::nullopt);
}

QString smsNotSentText(const SmsBatch &batch)
{
    // Gives nothing for an empty list, so a heading does not appear without rows under it.
    // Otherwise a blank line and the heading come first, then one line per row.
    const auto listed = [](const QString &heading, const QList<SmsRow> &rows) {
        if (rows.isEmpty())
            return QString();
        QString text = QStringLiteral("\n\n") + heading;
        for (const SmsRow &row : rows) {
            QString number = row.numbers;
            // The transfer messages store their number with a closing comma, which is cut for
            // display: numbers "12345," and text "Ready" show as "12345: Ready". Just one comma is
            // removed, so those inside a longer list stay.
            if (number.endsWith(QLatin1Char(',')))
                number.chop(1);
            text += QLatin1Char('\n') + number + QStringLiteral(": ") + row.text;
        }
        return text;
    };
    return listed(QStringLiteral("Not confirmed by the gateway, they may have gone out:"),
                  batch.notConfirmed) +
           listed(QStringLiteral("Not sent, the %1 of waiting ran out first:")
                      .arg(smsRequestTimeoutText()),
                  batch.notSent);
}

SmsBatch SendCombinedReceiptSms(const QList<CombinedReceiptLine> &lines, const QDate &date,
                                const FillFailure &onFillFailure)
{
    db::Database &sms = openSmsStore();
    clearSmsTable(sms, SmsTable::Receipt);
    const GatewayCommand command = readGatewayCommand();
    SmsBatch batch;
    // The untouched batch has a count of 0 and two empty lists, for which smsNotSentText gives an
    // empty text.
    if (!command.isSet())
        return batch;
    QVector<qint64> written;
    for (const CombinedReceiptLine &line : lines) {
        // Number and template are read anew for each line, and a fill that fails gives an empty
        // text, so it costs that one line and the loop goes on.
        const QString number = CustomerSmsNumber(line.accountId);
        const QString text = filledTemplate(
            process::CashReceipt,
            [&](const QString &t) { return FillCombinedReceiptSmsText(t, line, date); },
            onFillFailure);
        if (number.isEmpty() || text.isEmpty())
            continue;
        // The keys are kept in the order of the lines. They are what limits the flush to this
        // batch's rows.
        written << addSmsRow(sms, SmsTable::Receipt,
                             {smsLoggedRequest(command, number, text), number, text});
        ++batch.written;
    }
    // With nothing written the flush is left out, and with it the clearing of the outside sender's
    // queue at its end. The single Wait is made after the rows are stored and is shared by the
    // requests of the batch.
    if (batch.written > 0)
        keepUnsent(batch, FlushSmsOutbox(sms, SmsTable::Receipt, written, command,
                                         net::Wait(smsRequestTimeoutMs())));
    return batch;
}

SmsBatch SendTransferSms(TransferSide side, const QVector<qint64> &orderIds,
                         const FillFailure &onFillFailure)
{
    // Outbox and event both follow from the side and must stay paired: ToStore goes with
    // SendToStore and the Store table, any other side with BringToShop and the Shop table.
    const SmsTable outbox = side == TransferSide::ToStore ? SmsTable::Store : SmsTable::Shop;
    const QString event =
        side == TransferSide::ToStore ? process::SendToStore : process::BringToShop;
    db::Database &sms = openSmsStore();
    clearSmsTable(sms, outbox);
    const GatewayCommand command = readGatewayCommand();
    SmsBatch batch;
    if (!command.isSet())
        return batch;
    QVector<qint64> written;
    for (const qint64 orderId : orderIds) {
        const qint64 account =
            data::VoucherField(orderId, QStringLiteral("AccountID")).toLongLong();
        // The comma is added to a number that exists. Added to an empty one it would give ",",
        // which passes the isEmpty test below and would write a row without a number.
        QString number = CustomerSmsNumber(account);
        // The transfer messages list their number as a list of one.
        if (!number.isEmpty())
            number += QLatin1Char(',');
        const QString text = filledTemplate(
            event, [&](const QString &t) { return FillTransferSmsText(t, orderId); },
            onFillFailure);
        if (number.isEmpty() || text.isEmpty())
            continue;
        written << addSmsRow(sms, outbox, {smsLoggedRequest(command, number, text), number, text});
        // Kept in step with `written`, one count per key, so orders skipped above are not reported
        // as messages.
        ++batch.written;
    }
    if (batch.written > 0)
        keepUnsent(batch,
                   FlushSmsOutbox(sms, outbox, written, command, net::Wait(smsRequestTimeoutMs())));
    return batch;
}

} // namespace messaging
