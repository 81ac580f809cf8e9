#include "data/ReceiptRepair.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "platform/db/Transaction.h"

namespace data {

namespace {

// Tran.ON1 holds the line's receipt number as a number; the voucher keeps it as text.
QVariant numberText(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(db::variantText(value));
}

void repairVoucher(db::Database &database, const db::Recordset &voucher)
{
    const qint64 oldId = voucher.id(QStringLiteral("VoucherID"));
    db::Transaction tx(database);
    // The lines in the order they were saved.
    const db::Recordset lines = database.query(
        QStringLiteral("SELECT * FROM Tran WHERE VoucherID = ? ORDER BY rowid"), {oldId});
    for (int r = 0; r < lines.recordCount(); ++r) {
        const auto line = [&](const char *name) { return lines.at(r, QLatin1String(name)); };
        const qint64 newId =
            NextId(database, QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        // A line without a party gets an empty name, not Null: the new voucher is then
        // a repaired one and is not split again at the next open.
        const QVariant accountName =
            line("AccountName").isNull() ? QVariant(QString()) : line("AccountName");
        database.execute(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, "
                "Date, AccountID, AccountName, TotalAmount, BillSundryAmount, "
                "LongNarration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {newId, voucher.value(QStringLiteral("TransactionType")), numberText(line("ON1")),
             numberText(line("ON1")), voucher.value(QStringLiteral("Date")), line("AccountID"),
             accountName, line("Amount"), line("ShortNarration")});
        database.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, ON1, "
                                        "AccountID, DC, AccountName, Amount, ShortNarration) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {newId, line("Date"), line("TranType"), line("ON1"), line("AccountID"),
                          line("DC"), line("AccountName"), line("Amount"), line("ShortNarration")});
    }
    database.execute(QStringLiteral("DELETE FROM Tran WHERE VoucherID = ?"), {oldId});
    database.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {oldId});
    tx.commit();
}

// The receipts saved for several customers at once: no party named on the voucher.
const QString UnsplitReceipts =
    QStringLiteral("TransactionType IN ('Receipt', 'My Receipt') AND AccountName IS NULL");

bool hasRepairIndex(db::Database &database)
{
    return database
               .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                      "AND name = ?"),
                       {QStringLiteral("ix_Voucher_UnsplitReceipts")})
               .toLongLong() > 0;
}

} // namespace

void RepairReceipts()
{
    RepairReceipts(CompanyDb());
}

void RepairReceipts(db::Database &database)
{
    // The index of vouchers without a name holds only such receipts. Told nothing of sizes,
    // the engine would rather search the index of names for Null, which lists every sale
    // bill and order without a name too; so the query names its index. A file made before
    // the index (it is added later in the same open) reads the table once.
    const bool indexed = hasRepairIndex(database);
    db::Recordset vouchers = database.query(
        QStringLiteral("SELECT * FROM Voucher %1 WHERE %2 ORDER BY VoucherID")
            .arg(indexed ? QStringLiteral("INDEXED BY ix_Voucher_UnsplitReceipts") : QString(),
                 UnsplitReceipts));
    // One transaction per voucher: a failure leaves that voucher whole, to be repaired at
    // the next open, and never half split beside its parts.
    for (vouchers.moveFirst(); !vouchers.eof(); vouchers.moveNext())
        repairVoucher(database, vouchers);
}

bool receiptsToRepair(db::Database &database)
{
    return !hasRepairIndex(database) ||
           database.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Voucher INDEXED BY "
                                          "ix_Voucher_UnsplitReceipts WHERE %1 LIMIT 1)")
                               .arg(UnsplitReceipts))
                   .toLongLong() > 0;
}

} // namespace data
