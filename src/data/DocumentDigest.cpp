#include "data/DocumentDigest.h"

#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/RowView.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace data {

namespace {

// A digest's text: each table's name, then each row's columns that are not Null, every one by
// its place in the table, its kind and its bytes with their length, so no two documents read
// alike by where one value ends and the next begins. A column an upgrade adds comes last and
// holds Null in the rows already stored, so it adds nothing. Read straight from the engine's
// rows, without copies; the text is kept whole as the digest (compared whole, two different
// documents never read alike), for hashing it would cost more than reading the rows.
class DigestText
{
public:
    DigestText() { m_text.reserve(4096); }
    void table(QLatin1String name)
    {
        put("\x1dT", 2);
        put(name.data(), std::size_t(name.size()));
    }
    // The rows a statement reads, in its order (`left` names columns left out).
    void rows(db::Database &database, const QString &sql, const db::Params &params,
              std::initializer_list<QLatin1String> left = {})
    {
        std::vector<bool> leftOut;
        database.forEachRow(sql, params, [&](const db::RowView &row) {
            const int columns = row.columnCount();
            if (left.size() != 0 && leftOut.empty()) {
                leftOut.assign(std::size_t(columns), false);
                for (int c = 0; c < columns; ++c)
                    for (const QLatin1String &l : left)
                        if (QLatin1String(row.name(c)).compare(l, Qt::CaseInsensitive) == 0)
                            leftOut[std::size_t(c)] = true;
            }
            put("\x1eR", 2);
            ++m_rows;
            for (int c = 0; c < columns; ++c) {
                const db::RowView::Cell cell = row.cell(c);
                if (cell.type == db::Value::Type::Null ||
                    (!leftOut.empty() && leftOut[std::size_t(c)]))
                    continue;
                const quint16 place = quint16(c);
                put(&place, sizeof place);
                switch (cell.type) {
                case db::Value::Type::Integer:
                    m_text.push_back('i');
                    put(&cell.integer, sizeof cell.integer);
                    break;
                case db::Value::Type::Real:
                    m_text.push_back('r');
                    put(&cell.real, sizeof cell.real);
                    break;
                case db::Value::Type::Text:
                    bytes('t', cell.bytes);
                    break;
                default:
                    bytes('b', cell.bytes);
                    break;
                }
            }
        });
    }
    // Every row of `table` stored under the voucher.
    void tableOf(const char *table, db::Database &database, qint64 voucherId,
                 std::initializer_list<QLatin1String> left = {})
    {
        const QLatin1String name(table);
        this->table(name);
        rows(database,
             QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ? ORDER BY rowid")
                 .arg(db::quoteName(name)),
             {voucherId}, left);
    }
    int rowCount() const { return m_rows; }
    QByteArray digest() const { return QByteArray(m_text.data(), qsizetype(m_text.size())); }

private:
    void put(const void *data, std::size_t size)
    {
        m_text.append(static_cast<const char *>(data), size);
    }
    void bytes(char kind, QByteArrayView value)
    {
        const qint64 size = value.size();
        m_text.push_back(kind);
        put(&size, sizeof size);
        put(value.data(), std::size_t(size));
    }
    std::string m_text;
    int m_rows = 0;
};

} // namespace

QByteArray documentDigest(db::Database &database, DocumentKind kind, qint64 voucherId)
{
    DigestText text;
    text.tableOf("Voucher", database, voucherId);
    if (text.rowCount() == 0)
        return {};
    switch (kind) {
    case DocumentKind::Order:
        for (const char *table :
             {"Transaction", "Details", "Tran", "Ref", "BillSundryTransaction1"})
            text.tableOf(table, database, voucherId);
        break;
    case DocumentKind::Receipt:
        for (const char *table : {"Tran", "Ref", "Ref1"})
            text.tableOf(table, database, voucherId);
        break;
    case DocumentKind::Bill:
        text.tableOf("Tran", database, voucherId);
        // Ombrel classes every bill's tax lines again as it reads them.
        text.tableOf("VAT", database, voucherId, {QLatin1String("OT11"), QLatin1String("OT12")});
        text.tableOf("BillPieces", database, voucherId);
        text.tableOf("BillShares", database, voucherId);
        // Its part of its order's lines: the delivery columns of the lines whose latest
        // delivery it is, as the delivery writes them.
        text.table(QLatin1String("Transaction"));
        text.rows(database,
                  QStringLiteral("SELECT t.TransactionID, t.DeliveredOn, t.OT2, t.OT3, t.OT4, "
                                 "t.OT5, t.OT6, t.OM1, t.ON2 FROM Voucher b JOIN \"Transaction\" "
                                 "t ON t.VoucherID = b.ON2 AND t.ON2 = b.VoucherID WHERE "
                                 "b.VoucherID = ? ORDER BY t.rowid"),
                  {voucherId});
        break;
    }
    return text.digest();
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
