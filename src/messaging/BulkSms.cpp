/*
 * Sends an address book text either as one gateway request for all numbers or as one filled
 * message per customer, written to the queue table. Both ways read the gateway command first and
 * send or queue nothing without it.
 */
#include "messaging/BulkSms.h"

#include "messaging/SmsGateway.h"
#include "messaging/SmsStore.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace messaging {

bool isPersonalisedText(const QString &text)
{
    return text.contains(QLatin1Char('{')) && text.contains(QLatin1Char('}'));
}

std::optional<QString> SendBulkSms(const QStringList &numbers, const QString &text)
{
    if (numbers.isEmpty())
        return std::nullopt;
    const GatewayCommand command = readGatewayCommand();
    if (!command.isSet())
        return std::nullopt;
    return DoWebRequest(SmsGatewayUrl(command, numbers.join(QLatin1Char(',')), text));
}

int QueuePersonalisedSms(const QList<SmsRecipient> &recipients, const QString &text,
                         const FillFailure &onFillFailure)
{
    db::Database &sms = openSmsStore();
    // This runs before the gateway check and outside the transaction below, so handled rows are
    // removed even when nothing gets queued.
    sms.execute(QStringLiteral("DELETE FROM Printing WHERE n1 = 1"));
    const GatewayCommand command = readGatewayCommand();
    if (!command.isSet())
        return 0;
    // Only customers with a number are read; CustomerTexts loads them together here, before the
    // queue's transaction opens.
    QVector<qint64> ids;
    for (const SmsRecipient &r : recipients)
        if (!r.number.isEmpty())
            ids.append(r.accountId);
    const CustomerTexts texts(text, ids);
    int queued = 0;
    db::Transaction t(sms);
    for (const SmsRecipient &r : recipients) {
        if (r.number.isEmpty())
            continue;
        QString message;
        try {
            message = texts.textFor(r.accountId);
        } catch (const db::DbError &e) {
            // One customer that cannot be filled is reported and skipped, and the others are still
            // queued.
            if (onFillFailure)
                onFillFailure(e);
            continue;
        }
        if (message.isEmpty())
            continue;
        addSmsRow(sms, SmsTable::Queue,
                  {SmsGatewayUrl(command, r.number, message), r.number, message});
        ++queued;
    }
    t.commit();
    return queued;
}

} // namespace messaging
