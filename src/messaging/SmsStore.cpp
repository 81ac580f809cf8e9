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
    sms.execute(QStringLiteral("DELETE FROM %1").arg(db::quoteName(smsTableName(table))));
}

void addSmsRow(db::Database &sms, SmsTable table, const SmsRow &row)
{
    db::insertRow(sms, smsTableName(table),
                  {{QStringLiteral("m1"), row.request},
                   {QStringLiteral("m3"), row.numbers},
                   {QStringLiteral("m4"), row.text}});
}

OutboxFlush FlushSmsOutbox(db::Database &sms, SmsTable outbox, const GatewayCommand &command,
                           const net::Wait &wait)
{
    const QString table = db::quoteName(smsTableName(outbox));
    const db::Recordset rows = sms.query(
        QStringLiteral("SELECT rowid AS RowKey, m1, m3, m4, n1 FROM %1 ORDER BY rowid").arg(table));
    OutboxFlush flush;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const qint64 key = rows.at(r, QStringLiteral("RowKey")).toLongLong();
        const QVariant mark = rows.at(r, QStringLiteral("n1"));
        if (!mark.isNull() && db::variantNumber(mark) == 1.0)
            continue;
        const QString logged = db::variantText(rows.at(r, QStringLiteral("m1")));
        const bool send = !logged.isEmpty() && command.isSet();
        QString reply;
        if (send) {
            reply = DoWebRequest(requestFromLogged(command, logged), wait);
            const SmsRow row{logged, db::variantText(rows.at(r, QStringLiteral("m3"))),
                             db::variantText(rows.at(r, QStringLiteral("m4")))};
            if (isNotSentReply(reply)) {
                flush.notSent.append(row);
            } else {
                ++flush.requests;
                if (isNotConfirmedReply(reply))
                    flush.notConfirmed.append(row);
            }
        }
        db::Transaction t(sms);
        if (send) {
            const QDateTime now = QDateTime::currentDateTime();
            db::insertRow(
                sms, smsTableName(SmsTable::Log),
                {{QStringLiteral("m1"), logged},
                 {QStringLiteral("m2"), reply},
                 {QStringLiteral("m3"), rows.at(r, QStringLiteral("m3"))},
                 {QStringLiteral("m4"), rows.at(r, QStringLiteral("m4"))},
                 {QStringLiteral("FromDate"), now.date()},
                 {QStringLiteral("ToDate"), now.time().toString(QStringLiteral("HH:mm:ss"))}});
        }
        sms.execute(QStringLiteral("UPDATE %1 SET n1 = 1 WHERE rowid = ?").arg(table), {key});
        t.commit();
    }
    sms.execute(QStringLiteral("DELETE FROM Printing WHERE n1 = 1"));
    return flush;
}

} // namespace messaging
