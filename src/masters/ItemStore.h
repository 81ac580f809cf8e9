#pragma once

#include <QString>
#include <QVector>

#include "platform/db/Recordset.h"

// Garment items and their rate cards (one JobRate row per job on an item's card). A save,
// an update and a delete each run in one transaction. Errors reach the caller as DbError.
namespace masters {

struct ItemRecord
{
    qint64 itemId = 0;
    QString itemName;
    QString itemShortName;
    int noOfTags = 1; // tags per piece, 0 to 99 (0: no tag)
};

struct RateRow
{
    qint64 jobRateId = 0; // 0: a row not stored yet
    qint64 jobId = 0;
    QString jobName;
    double rate = 0;
    QString defaultJob = QStringLiteral("N");
};

db::Recordset itemRow(qint64 itemId);
// The jobs for the rate card's list: id and name, by name.
db::Recordset jobChoices();
// The item's rate card in stored order.
db::Recordset rateRows(qint64 itemId);
// Whether another item already has this name (compared regardless of case).
bool itemNameExists(const QString &name, qint64 exceptItemId = 0);

// "No. of Tags" is a whole number from 0 to 99: the save and the update refuse any other
// (platform::Refusal, by its caption) and store nothing.
inline const QString NoOfTagsCaption = QStringLiteral("No. of Tags");

// Stores a new item under the next ItemID with its card and returns the id. The card's
// rows get consecutive JobRateIDs after the largest one in the table. Each store of an item
// refuses first, inside its transaction, a `position` whose right on "Items" for its action
// ("Add", "Modify", "Delete") is "N" (data::checkRight).
qint64 addItem(const QString &position, const ItemRecord &item, const QVector<RateRow> &card);
// Rewrites the item and its whole card: rows that were stored keep their JobRateID, new
// rows get the next free ones. An ItemID without a row throws 3021 and changes nothing.
void updateItem(const QString &position, const ItemRecord &item, const QVector<RateRow> &card);

// Whether an order line names the item.
bool itemUsed(qint64 itemId);
// Whether a job line of an order of this item names the job.
bool rateUsed(qint64 itemId, qint64 jobId);
// Refuses (platform::Refusal, "Can Not Delete") an item an order line names: "This master has
// been used in transaction and can not be deleted".
void checkItemMayBeDeleted(qint64 itemId);
// Deletes the item and its card; an ItemID without a row throws 3021. The item's use is checked
// again inside the transaction (checkItemMayBeDeleted), nothing deleted when it is used.
void deleteItem(const QString &position, qint64 itemId);

} // namespace masters
