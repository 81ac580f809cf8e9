#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace data {

// The customer search offered by the delivery, pending, transfer and whole-line delivery
// windows, in the order of their lists: "Order No.", "Customer Name", "Area", "City", "House No.",
// "Ward No.", "Phone/Mob".
const QStringList &orderSearchFields();

// The condition on Voucher rows for a search field and text: " AND ..." with its values
// bound, or empty. "Order No." matches the number that the text begins with exactly (empty
// text: no condition); the others match from the start of the field, an empty text
// requiring the field to be filled. An unknown field gives no condition.
struct SearchClause
{
    QString sql;
    db::Params params;
};
SearchClause orderSearchClause(const QString &field, const QString &text);

// Where an order stands in the order lists' order (Date, VchNo as text, VoucherID, the engine's
// order of values: an order without a date or number before those with one), its values as
// they were read from the file.
struct OrderPlace
{
    QVariant date;
    QVariant vchNo;
    qint64 voucherId = 0;
};
// The condition " AND ..." on the orders after `place` in that order, with its values bound; the
// columns named with `prefix` ("o." or empty). A list read on from its last order with it never
// shows an order twice, whatever another program wrote ahead of it.
SearchClause afterOrderPlace(const OrderPlace &place, const QString &prefix = {});

} // namespace data
