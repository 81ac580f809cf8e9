#include "receipts/ReceiptBook.h"

#include "platform/db/Database.h"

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

qint64 nextReceiptNo(db::Database &database, Book book)
{
    // A receipt voucher is of the book's type and refers to no order (ON2 0); deliveries
    // post under the "Sale" voucher, the whole-line delivery under a receipt voucher that
    // names its order in ON2.
    const QVariant max = database.scalar(
        QStringLiteral("SELECT max(t.ON1) FROM Tran t JOIN Voucher v ON v.VoucherID = t.VoucherID "
                       "WHERE t.TranType = ?1 AND v.TransactionType = ?1 "
                       "AND IFNULL(v.ON2, 0) = 0"),
        {receiptType(book)});
    if (max.isNull())
        return 1;
    const qint64 next = data::Money::fromVariant(max).roundedAway(0).toDouble() + 1;
    return next < 1 ? 1 : next;
}

QStringList remarkList(db::Database &database, Book book)
{
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT DISTINCT ShortNarration FROM Tran WHERE TranType = ? "
                                      "AND ShortNarration <> '' ORDER BY ShortNarration"),
                       {receiptType(book)});
    QStringList remarks;
    for (int i = 0; i < rs.recordCount(); ++i)
        remarks << db::variantText(rs.row(i).value(0));
    return remarks;
}

QStringList longNarrationList(db::Database &database, Book book)
{
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT DISTINCT LongNarration FROM Voucher WHERE TransactionType = ? "
                       "AND LongNarration <> '' ORDER BY LongNarration"),
        {receiptType(book)});
    QStringList narrations;
    for (int i = 0; i < rs.recordCount(); ++i)
        narrations << db::variantText(rs.row(i).value(0));
    return narrations;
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

db::Recordset receiptAccounts(db::Database &database)
{
    return database.query(
        QStringLiteral("SELECT AccountID, AccountName, City, Mobile1 FROM Account ORDER BY "
                       "AccountName"));
}

} // namespace receipts
