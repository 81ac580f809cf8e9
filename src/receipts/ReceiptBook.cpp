#include "receipts/ReceiptBook.h"

#include "platform/db/Database.h"
#include "platform/db/RowView.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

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

} // namespace

ReceiptAccounts receiptAccounts(db::Database &database)
{
    ReceiptAccounts accounts;
    database.forEachRow(
        QStringLiteral("SELECT AccountID, AccountName, City, Mobile1 FROM Account ORDER BY "
                       "AccountName, AccountID"),
        {}, [&](const db::RowView &row) {
            if (row.type(1) == db::Value::Type::Null)
                return;
            ReceiptAccounts::Row r;
            const db::Value id = row.value(0);
            r.accountId =
                id.type == db::Value::Type::Integer ? id.integer : id.toVariant().toLongLong();
            std::tie(r.name, r.nameLength) = appendReceiptAccountText(row, 1, accounts.texts);
            std::tie(r.city, r.cityLength) = appendReceiptAccountText(row, 2, accounts.texts);
            std::tie(r.mobile, r.mobileLength) = appendReceiptAccountText(row, 3, accounts.texts);
            accounts.rows.append(r);
        });
    return accounts;
}

qint64 receiptAccountsChanges(db::Database &database)
{
    return database.scalar(QStringLiteral("SELECT Changes FROM ListChanges WHERE List = 'Account'"))
        .toLongLong();
}

std::optional<ReceiptAccounts> receiptAccountsSince(db::Database &database,
                                                    const ReceiptAccounts &kept, qint64 keptChanges,
                                                    qint64 &changes)
{
    // Past this many customers changed, placing each (a count along the names' index) costs
    // more than reading every customer.
    constexpr int mostChanged = 32;
    // One statement, so one state of the file: the count of changes, how many of those since
    // the kept list the file still tells, and each customer they touched as it stands now (none
    // where it went), with the place the list's order gives it among the customers listed.
    qint64 now = -1, told = -1;
    bool tooMany = false;
    QSet<qint64> changed;
    QVector<QPair<qint64, ReceiptAccounts::Row>> placed;
    ReceiptAccounts merged;
    merged.texts = kept.texts;
    database.forEachRow(
        QStringLiteral(
            "SELECT l.Changes, (SELECT count(DISTINCT c.Changes) FROM ListChangedAccounts c "
            "WHERE c.Changes > ?1 AND c.Changes <= l.Changes), x.AccountID, a.AccountID, "
            "a.AccountName, a.City, a.Mobile1, CASE WHEN a.AccountName IS NOT NULL THEN (SELECT "
            "count(*) FROM Account b WHERE b.AccountName IS NOT NULL AND (b.AccountName, "
            "b.AccountID) < (a.AccountName, a.AccountID)) END FROM ListChanges l LEFT JOIN "
            "(SELECT DISTINCT AccountID FROM ListChangedAccounts WHERE Changes > ?1 LIMIT ?2) x "
            "ON 1 LEFT JOIN Account a ON a.AccountID = x.AccountID WHERE l.List = 'Account'"),
        {keptChanges, mostChanged + 1}, [&](const db::RowView &row) {
            now = row.value(0).toVariant().toLongLong();
            told = row.value(1).toVariant().toLongLong();
            if (row.type(2) == db::Value::Type::Null)
                return;
            if (changed.size() >= mostChanged) {
                tooMany = true;
                return;
            }
            changed.insert(row.value(2).toVariant().toLongLong());
            if (row.type(4) == db::Value::Type::Null)
                return; // gone, or without a name: not listed
            ReceiptAccounts::Row r;
            r.accountId = row.value(3).toVariant().toLongLong();
            std::tie(r.name, r.nameLength) = appendReceiptAccountText(row, 4, merged.texts);
            std::tie(r.city, r.cityLength) = appendReceiptAccountText(row, 5, merged.texts);
            std::tie(r.mobile, r.mobileLength) = appendReceiptAccountText(row, 6, merged.texts);
            placed.append({row.value(7).toVariant().toLongLong(), r});
        });
    if (now < 0 || tooMany || told != now - keptChanges)
        return std::nullopt;
    merged.rows.reserve(kept.rows.size() + placed.size());
    for (const ReceiptAccounts::Row &r : kept.rows)
        if (!changed.contains(r.accountId))
            merged.rows.append(r);
    // Each at its place in the whole list, the earlier first: those before it are in place.
    std::sort(placed.begin(), placed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[at, r] : placed) {
        if (at < 0 || at > merged.rows.size())
            return std::nullopt;
        merged.rows.insert(at, r);
    }
    changes = now;
    return merged;
}

} // namespace receipts
