#pragma once

#include "messaging/SmsGateway.h"

#include <QList>
#include <QString>
#include <QVector>

namespace db {
class Database;
}
namespace net {
class Wait;
}

// The tables of the SMS database ("SMS.mdb" of the application folder), which every program
// started from the folder shares. A sender clears the handled rows of its table before it
// writes, and sends and marks only the rows it wrote, by the keys it wrote them under: a row
// another program wrote and has not handled yet is neither sent, marked nor deleted by it. The
// log only grows.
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

// Deletes the rows of the table that were handled (n1 = 1), whoever wrote them; a row still
// waiting for its sender stays.
void clearSmsTable(db::Database &sms, SmsTable table);
// Writes a row, not handled yet, and returns its key.
qint64 addSmsRow(db::Database &sms, SmsTable table, const SmsRow &row);
// Marks one row handled by its key.
void markSmsRowHandled(db::Database &sms, SmsTable table, qint64 key);

struct OutboxFlush
{
    int requests = 0;           // requests made
    QList<SmsRow> notSent;      // rows the wait left no time for
    QList<SmsRow> notConfirmed; // rows sent that the gateway did not answer (isNotConfirmedReply)
};

// Sends the rows of an outbox that `keys` name (those a batch wrote, in the order written) and
// that are not yet handled (n1 other than 1), each whose request is not empty, one request
// each, all within `wait`, logging each in
// Printing1 with the reply, the date and the time; every row, sent or skipped, is then
// marked n1 = 1, so a failed request is logged with its "ERROR" and not tried again. Once
// the wait has run out, the rows left are not sent: they are logged with notSentReply() and
// marked like a failed one. Each row is logged and marked in one transaction: a failure
// part-way leaves the rows handled so far marked and the rest pending. Rows of the outbox that
// `keys` do not name (another program's batch) are left as they are. Finally the handled
// rows of the outside sender's queue are deleted.
OutboxFlush FlushSmsOutbox(db::Database &sms, SmsTable outbox, const QVector<qint64> &keys,
                           const GatewayCommand &command, const net::Wait &wait);

} // namespace messaging
