/*
 * Keeps SMS messages as rows of the SMS database and sends the waiting ones. A row starts with n1
 * = 0 from addSmsRow, turns to n1 = 1 through markSmsRowHandled or the flush, and is deleted by a
 * later clearSmsTable. The key that addSmsRow returns is the link between these steps: marking and
 * flushing reach a row by it alone.
 */
#include "messaging/SmsStore.h"

#include "data/Databases.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/net/Http.h"

#include <QDateTime>

namespace messaging {

QString smsTableName(SmsTable table)
{
    // There is no default case, so a compiler can warn when a new table is added to the
    // enumeration without a name here.
    switch (table) {
    case SmsTable::Queue:
        return QStringLiteral("Printing");
    case SmsTable::Log:
        return QStringLiteral("Printing1");
    case SmsTable::Delivery:
        return QStringLiteral("Printing2");
    case SmsTable::Store:
        return QStringLiteral("Printing3");
    case SmsTable::Shop:
        return QStringLiteral("Printing4");
    case SmsTable::Booking:
        return QStringLiteral("Printing5");
    case SmsTable::Receipt:
        return QStringLiteral("Printing6");
    }
    return QString();
}

db::Database &openSmsStore()
{
    data::openSms();
    return data::SmsDb();
}

void clearSmsTable(db::Database &sms, SmsTable table)
{
    // A table name cannot be a bound parameter, so it is quoted and put into the statement. Rows
    // whose n1 is 0 or Null do not match and stay.
    sms.execute(
        QStringLiteral("DELETE FROM %1 WHERE n1 = 1").arg(db::quoteName(smsTableName(table))));
}

qint64 addSmsRow(db::Database &sms, SmsTable table, const SmsRow &row)
{
    // The key is read inside the insert's own transaction: no other writer comes between.
    db::Transaction t(sms);
    // insertRow takes the plain table name, unlike the statements written out here, which need the
    // quoted one. n1 is written as 0 so that clearSmsTable passes over the row until it is marked.
    db::insertRow(sms, smsTableName(table),
                  {{QStringLiteral("m1"), row.request},
                   {QStringLiteral("m3"), row.numbers},
                   {QStringLiteral("m4"), row.text},
                   {QStringLiteral("n1"), 0}});
    const qint64 key = sms.lastInsertId();
    t.commit();
    return key;
}

void markSmsRowHandled(db::Database &sms, SmsTable table, qint64 key)
{
    sms.execute(QStringLiteral("UPDATE %1 SET n1 = 1 WHERE rowid = ?")
                    .arg(db::quoteName(smsTableName(table))),
                {key});
}

OutboxFlush FlushSmsOutbox(db::Database &sms, SmsTable outbox, const QVector<qint64> &keys,
                           const GatewayCommand &command, const net::Wait &wait)
{
    const QString table = db::quoteName(smsTableName(outbox));
    // The columns stay variants so that m3 and m4 reach the log as they were read, a Null
    // included.
    struct Waiting
    {
        qint64 key;
        QVariant m1, m3, m4, n1;
    };
    // The batch's own rows, by the keys it wrote them under, in the order it wrote them.
    const QVector<Waiting> rows =
        db::rowsByKey(sms, keys,
                      QStringLiteral("SELECT rowid, m1, m3, m4, n1 FROM ") + table +
                          QStringLiteral(" WHERE rowid IN (%1)"),
                      [](const db::Recordset &rs, int r) {
                          const QVector<QVariant> &v = rs.row(r);
                          return Waiting{v.at(0).toLongLong(), v.at(1), v.at(2), v.at(3), v.at(4)};
                      });
    OutboxFlush flush;
    for (const Waiting &waiting : rows) {
        const qint64 key = waiting.key;
        // A Null n1 counts as waiting. A row that was already handled when the rows were read is
        // neither sent nor logged again.
        if (!waiting.n1.isNull() && db::variantNumber(waiting.n1) == 1.0)
            continue;
        const QString logged = db::variantText(waiting.m1);
        // A row without a request, or a flush without a command, makes no request and no log
        // entry, yet the row is still marked below.
        const bool send = !logged.isEmpty() && command.isSet();
        QString reply;
        if (send) {
            // The stored request lacks the first part of the gateway command, so it is joined with
            // the current command before it is sent.
            reply = DoWebRequest(requestFromLogged(command, logged), wait);
            const SmsRow row{logged, db::variantText(waiting.m3), db::variantText(waiting.m4)};
            // A row the wait left no time for also comes back with a reply text. It is told apart
            // here and not counted as a request, though it is logged and marked like the others.
            if (isNotSentReply(reply)) {
                flush.notSent.append(row);
            } else {
                ++flush.requests;
                if (isNotConfirmedReply(reply))
                    flush.notConfirmed.append(row);
            }
        }
        // Begun after the request has returned, so no transaction is held open while the gateway
        // is awaited. Log entry and mark are committed together.
        db::Transaction t(sms);
        if (send) {
            const QDateTime now = QDateTime::currentDateTime();
            db::insertRow(
                sms, smsTableName(SmsTable::Log),
                {{QStringLiteral("m1"), logged},
                 {QStringLiteral("m2"), reply},
                 {QStringLiteral("m3"), waiting.m3},
                 {QStringLiteral("m4"), waiting.m4},
                 {QStringLiteral("FromDate"), now.date()},
                 {QStringLiteral("ToDate"), now.time().toString(QStringLiteral("HH:mm:ss"))}});
        }
        sms.execute(QStringLiteral("UPDATE %1 SET n1 = 1 WHERE rowid = ?").arg(table), {key});
        t.commit();
    }
    // Concerns the outside sender's queue whichever outbox was flushed, and runs once, after the
    // last row's transaction.
    sms.execute(QStringLiteral("DELETE FROM Printing WHERE n1 = 1"));
    return flush;
}

} // namespace messaging
