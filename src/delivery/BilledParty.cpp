/*
 * Overlays the account's party with what was kept when the bill was saved. Each value is looked up
 * by itself, so one party may take its name from the bill and its GSTIN from the tax line. With
 * neither row found, the account comes back as it was given.
 */
#include "delivery/BilledParty.h"

#include "platform/db/Database.h"

namespace delivery {

Party billedParty(db::Database &db, qint64 billId, Party account)
{
    const db::Recordset bill = db.query(
        QStringLiteral("SELECT coalesce(PartyName, AccountName) AS Name, GSTIN, StateCode, "
                       "AdharCardNo, PartyType, ITPAN FROM Voucher WHERE VoucherID = ?"),
        {billId});
    const db::Recordset taxLine =
        db.query(QStringLiteral("SELECT PartyName AS Name, GSTIN, StateCode, AdharCardNo FROM VAT "
                                "WHERE VoucherID = ? ORDER BY rowid LIMIT 1"),
                 {billId});
    // The bill's own, else its first tax line's, else the account's.
    const auto billed = [&](const char *column, QString &value) {
        const QString name = QLatin1String(column);
        if (!bill.isEmpty() && bill.hasField(name) && !bill.isNull(name))
            value = bill.text(name);
        else if (!taxLine.isEmpty() && taxLine.hasField(name) && !taxLine.isNull(name))
            value = taxLine.text(name);
    };
    billed("Name", account.name);
    billed("GSTIN", account.gstin);
    billed("StateCode", account.stateCode);
    billed("AdharCardNo", account.aadhaar);
    // The tax line query has no PartyType or ITPAN column, so hasField sends these two straight
    // from the bill to the account.
    billed("PartyType", account.partyType);
    billed("ITPAN", account.pan);
    return account;
}

} // namespace delivery
