#pragma once

#include "messaging/SmsGateway.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}
namespace net {
class Wait;
}

// The tables of the SMS database ("SMS.mdb" of the application folder). Each sender empties
// its own table before it writes; the log only grows.
//
// m1 keeps the request of a message without the gateway command's first part (the
// provider's login), except in the outside sender's queue, which needs the whole request.
// Errors reach the caller as DbError.
namespace messaging {

enum class SmsTable {
    Queue,    // Printing: the outside sender's queue of personalised messages
    Log,      // Printing1: one row per request the outbox flush made
    Delivery, // Printing2: the last delivery message
    Store,    // Printing3: outbox of "Send to Store"
    Shop,     // Printing4: outbox of "Bring To Shop"
    Booking,  // Printing5: the last booking message
    Receipt,  // Printing6: outbox of the receipt messages
};

QString smsTableName(SmsTable table);

struct SmsRow
{
    QString request; // m1
    QString numbers; // m3
    QString text;    // m4
};

// The SMS database, opened (kept while it is on the same file).
db::Database &openSmsStore();

void clearSmsTable(db::Database &sms, SmsTable table);
void addSmsRow(db::Database &sms, SmsTable table, const SmsRow &row);

struct OutboxFlush
{
    int requests = 0;           // requests made
    QList<SmsRow> notSent;      // rows the wait left no time for
    QList<SmsRow> notConfirmed; // rows sent that the gateway did not answer (isNotConfirmedReply)
};

// Sends every row of an outbox not yet handled (n1 other than 1) whose request is not
// empty, one request each in the table's order, all within `wait`, logging each in
// Printing1 with the reply, the date and the time; every row, sent or skipped, is then
// marked n1 = 1, so a failed request is logged with its "ERROR" and not tried again. Once
// the wait has run out, the rows left are not sent: they are logged with notSentReply() and
// marked like a failed one. Each row is logged and marked in one transaction: a failure
// part-way leaves the rows handled so far marked and the rest pending. Finally the handled
// rows of the outside sender's queue are deleted.
OutboxFlush FlushSmsOutbox(db::Database &sms, SmsTable outbox, const GatewayCommand &command,
                           const net::Wait &wait);

} // namespace messaging
