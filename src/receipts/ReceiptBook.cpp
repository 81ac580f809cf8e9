#include "receipts/ReceiptBook.h"

#include "platform/db/Database.h"
#include "platform/db/RowView.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace receipts {

QString receiptType(Book book)
{
    return book == Book::Second ? QStringLiteral("My Receipt") : QStringLiteral("Receipt");
}

Book bookOfHeader(const QString &header)
{
    return header == QLatin1String("MY RECEIPT") ? Book::Second : Book::Standard;
}

Book bookOfType(const QString &transactionType)
{
    return transactionType == QLatin1String("My Receipt") ? Book::Second : Book::Standard;
}

QString adjustmentTable(Book book)
{
    return book == Book::Second ? QStringLiteral("Ref1") : QStringLiteral("Ref");
}

QString receiptNoRangeText(const QString &caption)
{
    return QStringLiteral("%1 must be a whole number from 1 to %2.").arg(caption).arg(MaxReceiptNo);
}

qint64 checkedReceiptNo(const QString &typed, const QString &caption, int line)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString trimmed = typed.trimmed();
    const qint64 number = digits.match(trimmed).hasMatch() ? trimmed.toLongLong() : 0;
    if (number < 1 || number > MaxReceiptNo)
        throw ReceiptNoRefusal(receiptNoRangeText(caption), line);
    return number;
}

qint64 drawnReceiptNo(qint64 next, const QString &caption, int line)
{
    if (next > MaxReceiptNo)
        throw ReceiptNoRefusal(
            QStringLiteral("%1 cannot be drawn: this book's numbers have reached %2, the "
                           "highest there is. Type a number not used yet.")
                .arg(caption)
                .arg(MaxReceiptNo),
            line);
    return next;
}

EmptyReceiptNo emptyReceiptNo(const QString &numbering)
{
    if (numbering == QLatin1String("Manual"))
        return EmptyReceiptNo::Refused;
    if (numbering == QLatin1String("Not Required"))
        return EmptyReceiptNo::Kept;
    return EmptyReceiptNo::Drawn;
}

qint64 nextReceiptNo(db::Database &database, Book book)
{
    // A receipt voucher is of the book's type and refers to no order (ON2 0); deliveries
    // post under the "Sale" voucher, the whole-line delivery under a receipt voucher that
    // names its order in ON2, and both name the order on the posting too, so the book's own
    // postings are an index of their own (ix_Tran_Receipts_ON1), read from the highest number
    // not past the bound down to the first whose voucher is a receipt's. A number an older
    // program stored past the bound (or a text) is passed over, so the series never wraps.
    const QVariant max = database.scalar(
        QStringLiteral("SELECT t.ON1 FROM Tran t CROSS JOIN Voucher v ON v.VoucherID = "
                       "t.VoucherID WHERE t.TranType = ?1 AND IFNULL(t.ON2, 0) = 0 AND "
                       "t.ON1 <= ?2 AND v.TransactionType = ?1 AND IFNULL(v.ON2, 0) = 0 "
                       "ORDER BY t.ON1 DESC LIMIT 1"),
        {receiptType(book), MaxReceiptNo});
    if (max.isNull())
        return 1;
    const qint64 next = qint64(std::floor(max.toDouble())) + 1;
    return next < 1 ? 1 : next;
}

namespace {

// The texts of one book kept apart from its documents (`sql` selects them, the book's type
// bound), in the order it reads them.
QStringList keptTexts(db::Database &database, const QString &sql, Book book)
{
    QStringList texts;
    database.forEachRow(sql, {receiptType(book)}, [&](const db::RowView &row) {
        texts << (row.type(0) == db::Value::Type::Text ? row.text(0)
                                                       : db::variantText(row.value(0).toVariant()));
    });
    return texts;
}

} // namespace

QStringList remarkList(db::Database &database, Book book)
{
    return keptTexts(
        database,
        QStringLiteral("SELECT Remark FROM ReceiptRemarks WHERE TranType = ? ORDER BY Remark"),
        book);
}

qint64 remarkListChanges(db::Database &database)
{
    return database
        .scalar(QStringLiteral("SELECT Postings FROM ReceiptRemarks WHERE TranType = '' AND "
                               "Remark = ''"))
        .toLongLong();
}

QStringList longNarrationList(db::Database &database, Book book)
{
    return keptTexts(database,
                     QStringLiteral("SELECT Narration FROM ReceiptNarrations WHERE "
                                    "TransactionType = ? ORDER BY Narration"),
                     book);
}

qint64 longNarrationChanges(db::Database &database)
{
    return database
        .scalar(QStringLiteral("SELECT Changes FROM ListChanges WHERE List = 'LongNarration'"))
        .toLongLong();
}

QStringList postedRemarks(db::Database &database, Book book, qint64 voucherId)
{
    // The voucher's own postings, by its key: the type and remark only checked ("+"), or the
    // engine would read the book's remarks in order instead.
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT ShortNarration FROM Tran WHERE VoucherID = ? AND +TranType = ? "
                       "AND +ShortNarration > ''"),
        {voucherId, receiptType(book)});
    QStringList remarks;
    for (int i = 0; i < rs.recordCount(); ++i)
        remarks << db::variantText(rs.row(i).value(0));
    remarks.removeDuplicates();
    return remarks;
}

QString receiptNumbering(db::Database &database)
{
    return db::variantText(database.scalar(QStringLiteral("SELECT Receipt FROM VoucherNumbering")));
}

QString balanceLabel(const QString &lead, const data::Money &balance)
{
    return QStringLiteral("(%1%2)").arg(lead, balance.rounded().toBalance());
}

QString numberText(const QString &typed)
{
    return data::Money::fromText(typed).toText();
}

namespace {

// Appends a column of a customer's row as the list shows it to `texts`: a text as it stands, a
// number as its text; returns where it begins and its length.
QPair<int, int> appendReceiptAccountText(const db::RowView &row, int column, QByteArray &texts)
{
    const int at = int(texts.size());
    if (row.type(column) == db::Value::Type::Text)
        texts.append(row.textBytes(column));
    else
        texts.append(db::variantText(row.value(column).toVariant()).toUtf8());
    return {at, int(texts.size()) - at};
}

// A customer's row of the list from a row of AccountID, AccountName, City, Mobile1 (a listed
// one: its name not Null), its texts appended to `texts`.
ReceiptAccounts::Row receiptAccountRow(const db::RowView &row, QByteArray &texts)
{
    ReceiptAccounts::Row r;
    const db::Value id = row.value(0);
    r.accountId = id.type == db::Value::Type::Integer ? id.integer : id.toVariant().toLongLong();
    r.nameType = row.type(1);
    std::tie(r.name, r.nameLength) = appendReceiptAccountText(row, 1, texts);
    std::tie(r.city, r.cityLength) = appendReceiptAccountText(row, 2, texts);
    std::tie(r.mobile, r.mobileLength) = appendReceiptAccountText(row, 3, texts);
    return r;
}

} // namespace

ReceiptAccounts receiptAccounts(db::Database &database)
{
    ReceiptAccounts accounts;
    database.forEachRow(
        QStringLiteral("SELECT AccountID, AccountName, City, Mobile1 FROM Account ORDER BY "
                       "AccountName, AccountID"),
        {}, [&](const db::RowView &row) {
            if (row.type(1) != db::Value::Type::Null)
                accounts.rows.append(receiptAccountRow(row, accounts.texts));
        });
    return accounts;
}

qint64 receiptAccountsChanges(db::Database &database)
{
    return database.scalar(QStringLiteral("SELECT Changes FROM ListChanges WHERE List = 'Account'"))
        .toLongLong();
}

namespace {

// Whether the list's order of names (ORDER BY AccountName, under the column's own collation) is
// the order of their UTF-8 bytes, in which the kept list is compared in memory: a column of the
// binary collation in a file of UTF-8 texts. A file whose column was declared with another
// collation, or whose texts are UTF-16 (which the binary collation compares as such), orders
// names otherwise.
bool receiptNamesOrderByBytes(db::Database &database)
{
    const char *collation = nullptr;
    if (sqlite3_table_column_metadata(database.handle(), "main", "Account", "AccountName", nullptr,
                                      &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !collation || qstricmp(collation, "BINARY") != 0)
        return false;
    return database.scalar(QStringLiteral("PRAGMA encoding")).toString() == QLatin1String("UTF-8");
}

// The rank of a name's type in the engine's order of one column's values: numbers, then texts,
// then blobs (Null names are not listed).
int receiptNameRank(db::Value::Type type)
{
    switch (type) {
    case db::Value::Type::Null:
        return 0;
    case db::Value::Type::Integer:
    case db::Value::Type::Real:
        return 1;
    case db::Value::Type::Text:
        return 2;
    case db::Value::Type::Blob:
        return 3;
    }
    return 0;
}

// Whether `a` comes before `b` in the list's order (AccountName, AccountID), their texts in
// `texts`, as the engine orders them and db::Value compares: by the name's type, texts byte by
// byte and the shorter of two that agree first (an empty name before every other text), then
// by key. Of two names of one type other than text, only the keys are compared: the list never
// compares those (a changed name of another type is read with the whole list).
bool receiptAccountBefore(const ReceiptAccounts::Row &a, const ReceiptAccounts::Row &b,
                          const QByteArray &texts)
{
    const int ra = receiptNameRank(a.nameType), rb = receiptNameRank(b.nameType);
    if (ra != rb)
        return ra < rb;
    if (a.nameType == db::Value::Type::Text) {
        const int n = std::min(a.nameLength, b.nameLength);
        const int c =
            n ? std::memcmp(texts.constData() + a.name, texts.constData() + b.name, size_t(n)) : 0;
        if (c != 0)
            return c < 0;
        if (a.nameLength != b.nameLength)
            return a.nameLength < b.nameLength;
    }
    return a.accountId < b.accountId;
}

// The list's texts written afresh with only its rows' own, once those of customers changed since
// make up most of them.
void compactReceiptAccountTexts(ReceiptAccounts &accounts)
{
    qsizetype used = 0;
    for (const ReceiptAccounts::Row &r : std::as_const(accounts.rows))
        used += r.nameLength + r.cityLength + r.mobileLength;
    if (accounts.texts.size() <= 2 * used + 1024)
        return;
    QByteArray texts;
    texts.reserve(used);
    const auto move = [&](int &at, int length) {
        const int from = at;
        at = int(texts.size());
        texts.append(accounts.texts.constData() + from, length);
    };
    for (ReceiptAccounts::Row &r : accounts.rows) {
        move(r.name, r.nameLength);
        move(r.city, r.cityLength);
        move(r.mobile, r.mobileLength);
    }
    accounts.texts = std::move(texts);
}

} // namespace

std::optional<ReceiptAccounts> receiptAccountsSince(db::Database &database,
                                                    const ReceiptAccounts &kept, qint64 keptChanges,
                                                    qint64 &changes)
{
    // One statement, so one state of the file: the count of changes with how many of those since
    // the kept list the file still tells, and each customer they touched (a key before and after
    // a change of key) as it stands now, read by its key: none where it went or has no name.
    qint64 now = -1, told = -1;
    QVector<qint64> keys;
    ReceiptAccounts merged;
    merged.texts = kept.texts;
    QVector<ReceiptAccounts::Row> placed;
    bool comparable = true;
    database.forEachRow(
        QStringLiteral("SELECT NULL, NULL, NULL, NULL, l.Changes, (SELECT count(DISTINCT "
                       "c.Changes) FROM ListChangedAccounts c WHERE c.Changes > ?1 AND c.Changes "
                       "<= l.Changes) FROM ListChanges l WHERE l.List = 'Account' UNION ALL "
                       "SELECT x.AccountID, a.AccountName, a.City, a.Mobile1, NULL, NULL FROM "
                       "(SELECT DISTINCT AccountID FROM ListChangedAccounts WHERE Changes > ?1) x "
                       "LEFT JOIN Account a ON a.AccountID = x.AccountID"),
        {keptChanges}, [&](const db::RowView &row) {
            if (row.type(4) != db::Value::Type::Null) {
                now = row.value(4).toVariant().toLongLong();
                told = row.value(5).toVariant().toLongLong();
                return;
            }
            keys.append(row.value(0).toVariant().toLongLong());
            const db::Value::Type name = row.type(1);
            if (name == db::Value::Type::Null)
                return;
            if (name != db::Value::Type::Text)
                comparable = false;
            else
                placed.append(receiptAccountRow(row, merged.texts));
        });
    if (now < 0 || told != now - keptChanges || !comparable ||
        (!keys.isEmpty() && !receiptNamesOrderByBytes(database)))
        return std::nullopt;
    std::sort(placed.begin(), placed.end(),
              [&](const ReceiptAccounts::Row &a, const ReceiptAccounts::Row &b) {
                  return receiptAccountBefore(a, b, merged.texts);
              });
    // The kept customers but the changed, in their order, and the changed among them where
    // the order places them.
    const QSet<qint64> changed(keys.cbegin(), keys.cend());
    merged.rows.reserve(kept.rows.size() + placed.size());
    auto next = placed.cbegin();
    for (const ReceiptAccounts::Row &r : kept.rows) {
        if (!changed.isEmpty() && changed.contains(r.accountId))
            continue;
        for (; next != placed.cend() && receiptAccountBefore(*next, r, merged.texts); ++next)
            merged.rows.append(*next);
        merged.rows.append(r);
    }
    for (; next != placed.cend(); ++next)
        merged.rows.append(*next);
    compactReceiptAccountTexts(merged);
    changes = now;
    return merged;
}

} // namespace receipts
