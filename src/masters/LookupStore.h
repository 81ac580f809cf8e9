#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/db/Recordset.h"

// The two small lookup tables that customers and orders name beside their keys: customer
// categories (with their discount) and delivery modes. Each command is one transaction.
// Errors reach the caller as DbError.
namespace masters {

struct LookupDefinition
{
    QString table;
    QString keyColumn;
    QString nameColumn;
    QString rateColumn;     // empty: the table has no rate
    QStringList copyTables; // tables that keep the name beside the key, in update order
    QVector<QPair<QString, QString>> useChecks; // table naming the key, refusal message
    // An order's tables that keep the name beside the key, in update order: an order with
    // nothing delivered takes a new name in each; one with pieces delivered or a bill keeps
    // the name it was booked with, as its bills and receipts do.
    QStringList orderCopyTables;
};

const LookupDefinition &categoryDefinition();
const LookupDefinition &deliveryModeDefinition();

// Every row in name order (key, name and the rate when there is one).
db::Recordset lookupRows(const LookupDefinition &def);
// One row; empty when the key has none.
db::Recordset lookupRow(const LookupDefinition &def, qint64 key);
// The rate of a table that has one is a discount: a number from 0 to 100, refused otherwise
// (data::checkPercentage, naming it by this caption) by the add and the update, nothing written.
inline const QString LookupRateCaption = QStringLiteral("Discount [%]");
// Adds a row under the next key and returns the key.
qint64 addLookup(const LookupDefinition &def, const QString &name, double rate = 0);
// Rewrites the row and copies the name into every copy table's rows with that key, and into
// the order tables' rows of orders with nothing delivered. A key without a row throws 3021 and
// changes nothing.
void updateLookup(const LookupDefinition &def, qint64 key, const QString &name, double rate = 0);
// The refusal message of the first table that still names the key; empty when none does.
QString lookupUseMessage(const LookupDefinition &def, qint64 key);
// Deletes the row; a key without a row throws 3021. A key that a table names by then (another
// counter saved a customer or an order on it since the window asked) is refused
// (platform::Refusal, the use message, "Can Not Delete") inside the transaction, nothing deleted.
void deleteLookup(const LookupDefinition &def, qint64 key);

} // namespace masters
