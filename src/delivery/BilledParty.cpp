#include "delivery/BilledParty.h"

#include "platform/db/Database.h"

namespace delivery {

Party billedParty(db::Database &db, qint64 billId, Party account)
{
    const db::Recordset bill =
        db.query(QStringLiteral("SELECT coalesce(PartyName, AccountName) AS Name FROM Voucher "
                                "WHERE VoucherID = ?"),
                 {billId});
    if (!bill.isEmpty() && !bill.isNull(QStringLiteral("Name")))
        account.name = bill.text(QStringLiteral("Name"));
    const db::Recordset taxLine =
        db.query(QStringLiteral("SELECT PartyName, GSTIN, StateCode FROM VAT WHERE VoucherID = ? "
                                "ORDER BY rowid LIMIT 1"),
                 {billId});
    if (taxLine.isEmpty())
        return account;
    if (!taxLine.isNull(QStringLiteral("PartyName")))
        account.name = taxLine.text(QStringLiteral("PartyName"));
    account.gstin = taxLine.text(QStringLiteral("GSTIN"));
    account.stateCode = taxLine.text(QStringLiteral("StateCode"));
    return account;
}

} // namespace delivery
