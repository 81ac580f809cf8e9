#include "data/DocumentDigest.h"

#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QCryptographicHash>

#include <initializer_list>

namespace data {

namespace {

// One value as the digest takes it: its kind, then its bytes with their length, so no two
// rows can read alike by where one value ends and the next begins.
void digestValueOf(QCryptographicHash &hash, const QVariant &value)
{
    QByteArray bytes;
    char kind = 't';
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        kind = 'i';
        bytes = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
        kind = 'r';
        bytes = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QByteArray:
        kind = 'b';
        bytes = value.toByteArray();
        break;
    default:
        bytes = value.toString().toUtf8();
        break;
    }
    const QByteArray length = QByteArray::number(bytes.size());
    hash.addData(QByteArrayView(&kind, 1));
    hash.addData(length);
    hash.addData(QByteArrayView(":", 1));
    hash.addData(bytes);
}

// Rows of `table`, each in the order read: the names and values of the columns that are not Null
// (`left` names columns left out). The table's name goes first.
void digestRecordsetOf(QCryptographicHash &hash, const QString &table, const db::Recordset &rows,
                       std::initializer_list<QLatin1String> left = {})
{
    hash.addData(QByteArrayView("\x1dT", 2));
    hash.addData(table.toUtf8());
    QVector<bool> taken(rows.fieldCount(), true);
    QVector<QByteArray> names(rows.fieldCount());
    for (int c = 0; c < rows.fieldCount(); ++c) {
        names[c] = rows.fieldName(c).toUtf8();
        for (const QLatin1String &l : left)
            if (rows.fieldName(c).compare(l, Qt::CaseInsensitive) == 0)
                taken[c] = false;
    }
    for (int r = 0; r < rows.recordCount(); ++r) {
        hash.addData(QByteArrayView("\x1eR", 2));
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant value = rows.cell(r, c);
            if (!taken[c] || value.isNull())
                continue;
            hash.addData(QByteArrayView("\x1f", 1));
            hash.addData(names[c]);
            digestValueOf(hash, value);
        }
    }
}

void digestRowsOf(QCryptographicHash &hash, db::Database &database, const QString &table,
                  const QString &sql, const db::Params &params,
                  std::initializer_list<QLatin1String> left = {})
{
    digestRecordsetOf(hash, table, database.query(sql, params), left);
}

// Every row of `table` stored under the voucher.
void digestTableOf(QCryptographicHash &hash, db::Database &database, const char *table,
                   qint64 voucherId, std::initializer_list<QLatin1String> left = {})
{
    const QString name = QLatin1String(table);
    digestRowsOf(hash, database, name,
                 QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ? ORDER BY rowid")
                     .arg(db::quoteName(name)),
                 {voucherId}, left);
}

// A bill's own part of its order's lines: the delivery columns of the lines whose latest delivery
// it is, as the delivery writes them.
void digestBilledLinesOf(QCryptographicHash &hash, db::Database &database, qint64 billId,
                         const QVariant &orderId)
{
    digestRowsOf(hash, database, QStringLiteral("Transaction"),
                 QStringLiteral("SELECT TransactionID, DeliveredOn, OT2, OT3, OT4, OT5, OT6, OM1, "
                                "ON2 FROM \"Transaction\" WHERE VoucherID = ? AND ON2 = ? "
                                "ORDER BY rowid"),
                 {orderId, billId});
}

} // namespace

QByteArray documentDigest(db::Database &database, DocumentKind kind, qint64 voucherId)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const db::Recordset voucher = database.query(
        QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? ORDER BY rowid"), {voucherId});
    if (voucher.isEmpty())
        return {};
    digestRecordsetOf(hash, QStringLiteral("Voucher"), voucher);
    switch (kind) {
    case DocumentKind::Order:
        for (const char *table :
             {"Transaction", "Details", "Tran", "Ref", "BillSundryTransaction1"})
            digestTableOf(hash, database, table, voucherId);
        break;
    case DocumentKind::Receipt:
        for (const char *table : {"Tran", "Ref", "Ref1"})
            digestTableOf(hash, database, table, voucherId);
        break;
    case DocumentKind::Bill:
        digestTableOf(hash, database, "Tran", voucherId);
        // Ombrel classes every bill's tax lines again as it reads them.
        digestTableOf(hash, database, "VAT", voucherId,
                      {QLatin1String("OT11"), QLatin1String("OT12")});
        digestTableOf(hash, database, "BillPieces", voucherId);
        digestTableOf(hash, database, "BillShares", voucherId);
        digestBilledLinesOf(hash, database, voucherId, voucher.value(QStringLiteral("ON2")));
        break;
    }
    return hash.result();
}

void checkDocumentUnchanged(db::Database &database, DocumentKind kind, qint64 voucherId,
                            const OpenedDocument &opened, const QString &noun)
{
    if (opened.digest.isEmpty())
        return;
    const QByteArray stored = documentDigest(database, kind, voucherId);
    if (stored == opened.digest)
        return;
    const QString called = opened.number.isEmpty() ? QStringLiteral("The ") + noun.toLower()
                                                   : noun + u' ' + opened.number;
    if (stored.isEmpty())
        throw platform::Refusal(
            called +
                QStringLiteral(" is no longer stored: it was deleted or renumbered meanwhile."),
            QString(), platform::Severity::Exclamation);
    throw platform::Refusal(called + QStringLiteral(" was changed after it was opened here: "
                                                    "nothing was saved. Close it and open it "
                                                    "again to see it as it is now."),
                            QString(), platform::Severity::Exclamation);
}

} // namespace data
