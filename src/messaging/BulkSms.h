#pragma once

#include "messaging/SmsSenders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The address book's messages to the customers ticked in its list: a plain text goes out as
// one request carrying every number; a text with placeholders is filled for each customer
// and queued for the outside sender program ("SendSMS.exe"), which works off the queue
// table Printing of the SMS database.
namespace messaging {

// A text with a "{" and a "}" anywhere, in any order, is personalised.
bool isPersonalisedText(const QString &text);

// One request for all the numbers (joined by ","); the gateway's reply, or nothing when
// nothing was sent (no number, or no gateway command). Throws DbError.
std::optional<QString> SendBulkSms(const QStringList &numbers, const QString &text);

struct SmsRecipient
{
    qint64 accountId = 0;
    QString number;
};

// Queues one message per recipient with a number and a text that is not empty after
// filling; the queue keeps the whole request, as the outside sender needs it. The rows the
// sender has handled (n1 = 1) are removed first, those it has not yet sent stay. All rows go
// in in one transaction. Returns the number of rows queued. Throws DbError.
int QueuePersonalisedSms(const QList<SmsRecipient> &recipients, const QString &text,
                         const FillFailure &onFillFailure);

} // namespace messaging
