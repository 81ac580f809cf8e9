/*
 * Turns the first Options row, by rowid, into a MovementOptions value with a single query.
 */
#include "movement/MovementOptions.h"

#include "platform/db/Database.h"
#include "platform/db/Rows.h"

namespace movement {

MovementOptions readMovementOptions(db::Database &database)
{
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT ON5, ON6, ON7, ON12, OM1 FROM Options ORDER BY rowid LIMIT 1"));
    if (rs.isEmpty())
        throw db::noCurrentRecord(QStringLiteral("The options of the company were not found."));
    MovementOptions o;
    // Null is kept apart from a stored 0, because 0 is itself a valid search field.
    o.searchFieldSet = !rs.isNull(QStringLiteral("ON12"));
    o.searchField = int(rs.number(QStringLiteral("ON12")));
    o.bookSwitchAllowed = rs.number(QStringLiteral("ON5")) == 0;
    o.quickBarcode = rs.number(QStringLiteral("ON7")) == 1;
    // -1 keeps "not set" distinct from a stored 0.
    o.receiptPrintMode =
        rs.isNull(QStringLiteral("ON6")) ? -1 : int(rs.number(QStringLiteral("ON6")));
    o.smsConfigured = !rs.text(QStringLiteral("OM1")).isEmpty();
    return o;
}

} // namespace movement
