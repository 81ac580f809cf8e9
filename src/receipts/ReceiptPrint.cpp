/*
 * Turns stored receipts into lists of named print columns and stages them for the report.
 * fillReceiptPrintTable checks the print right, asks receiptPrintRow for each voucher's row in the
 * order of the ids given, and hands the rows to the staging table, whose recordset it returns. A
 * voucher that is no longer there drops out without an error.
 */
#include "receipts/ReceiptPrint.h"

#include "data/Lookups.h"
#include "data/Money.h"
#include "platform/db/Database.h"
#include "printing/StagingTables.h"

namespace receipts {

using data::Money;

// The open voucher is not added to ticked ones: with 5 and 8 ticked and 12 open, only 5 and 8 are
// printed.
QVector<qint64> receiptsToPrint(const QVector<qint64> &ticked, qint64 openVoucherId)
{
    if (!ticked.isEmpty())
        return ticked;
    if (openVoucherId != 0)
        return {openVoucherId};
    return {};
}

PrintRow receiptPrintRow(db::Database &company, qint64 voucherId, const QDate &shownDate,
                         const AmountWords &words)
{
    const db::Recordset v =
        company.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    // The empty row is the sign by which fillReceiptPrintTable leaves this voucher out.
    if (v.isEmpty())
        return {};
    const db::Recordset a =
        company.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"),
                      {v.id(QStringLiteral("AccountID"))});
    const db::Recordset c = company.query(QStringLiteral("SELECT * FROM Company LIMIT 1"));
    // The sum of these two is spelt out in M9: 900.00 with a discount of 100.00 gives the words
    // for 1000.
    const Money amount = Money::fromVariant(v.value(QStringLiteral("TotalAmount")));
    const Money discount = Money::fromVariant(v.value(QStringLiteral("BillSundryAmount")));

    PrintRow row;
    auto set = [&row](const char *column, const QVariant &value) {
        row.append({QLatin1String(column), value});
    };
    // A customer no longer on file gives blank texts, so the receipt can still be printed.
    auto account = [&a](const char *column) {
        return a.isEmpty() ? QString() : a.text(QLatin1String(column));
    };
    // The name the receipt was made out to, as it stored it; how to reach him as he stands.
    set("T1", v.isNull(QStringLiteral("AccountName")) ? account("AccountName")
                                                      : v.text(QStringLiteral("AccountName")));
    set("T2", account("Address"));
    set("T3", account("Address2"));
    set("T4", account("Area"));
    set("T5", account("City"));
    set("T6", account("Phone"));
    set("T7", account("Mobile1"));
    set("T8", account("Mobile2"));
    set("T9", QLocale::c().toString(shownDate, QStringLiteral("dd-MMM-yyyy")));
    // Without a stored value the row has no T10 at all, rather than a T10 with an empty text.
    if (!v.isNull(QStringLiteral("PurchaseBillNo")))
        set("T10", v.text(QStringLiteral("PurchaseBillNo")));
    set("T11", QStringLiteral("Received With Thanks from : "));
    set("T12", account("email"));
    set("T16", amount.toFixed());
    set("T17", QStringLiteral("Receipt No."));
    set("T18", QStringLiteral("Cheques Subject to realisation"));
    set("T19", discount.toFixed());
    set("T32", QStringLiteral("RECEIPT"));
    set("T33", v.text(QStringLiteral("GRRRNo")));
    set("N1", voucherId);
    set("M4", v.text(QStringLiteral("LongNarration")));
    set("M7", words(amount.toText()));
    set("M8", words(discount.toText()));
    set("M9", words((amount + discount).toText()));
    // The place in this array decides the print column: CompanyName, at index 0, goes to C1 and
    // CSTNo, at index 8, to C9. The loop's bound of 9 has to follow the array's length.
    const char *companyColumns[] = {"CompanyName", "Address", "Address2", "City", "Phone",
                                    "Mobile",      "email",   "TINNo",    "CSTNo"};
    // The temporary byte array lives until the call to `set` ends, and `set` copies the name into
    // a QString, so no pointer outlives it.
    for (int i = 0; i < 9; ++i)
        set(QStringLiteral("C%1").arg(i + 1).toLatin1().constData(),
            c.isEmpty() ? QString() : c.text(QLatin1String(companyColumns[i])));
    return row;
}

db::Recordset fillReceiptPrintTable(db::Database &company, db::Database &companyList,
                                    const QString &position, const QVector<qint64> &voucherIds,
                                    const QDate &shownDate, const AmountWords &words)
{
    data::checkRight(company, position, data::rights::AccountVouchers, data::rights::Print);
    QList<PrintRow> rows;
    for (qint64 id : voucherIds) {
        PrintRow row = receiptPrintRow(company, id, shownDate, words);
        if (!row.isEmpty())
            rows.append(row);
    }
    // Staged apart from the file, as every print is: the print is of these rows alone.
    QList<printing::StagingRow> staged;
    for (const PrintRow &row : rows) {
        printing::StagingRow line;
        for (const auto &[column, value] : row)
            line.set(column, value);
        staged << line;
    }
    return printing::FillStagingTable(companyList, QStringLiteral("Printing"), staged);
}

} // namespace receipts
