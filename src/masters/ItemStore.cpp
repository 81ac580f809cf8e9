/*
 * Reads and writes items and their rate cards in the company database. Adding and updating both
 * write the item's row first and then pass the card to insertCard(), which inserts it row by row;
 * an update deletes the old card in between. The writing functions check the right of the position
 * inside their transaction and commit last, so a refusal or error thrown on the way leaves the
 * stored data as it was.
 */
#include "masters/ItemStore.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "platform/core/Refusal.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

#include <QSet>

#include <algorithm>

namespace masters {

namespace {

// A card row the item had keeps its id; a new one (or one the item no longer has: another
// counter took it off meanwhile) numbers on from the next key and from the ids kept, so a new
// row never takes the id of a stored row written back after it, nor of one deleted.
void insertCard(db::Database &db, const ItemRecord &item, const QVector<RateRow> &card,
                const QSet<qint64> &storedRows)
{
    // If NextId() gives 7 and the card keeps row 9, next is raised to 10 before anything is
    // inserted. Otherwise the third new row would take 9 as well.
    qint64 next = data::NextId(db, QStringLiteral("JobRate"), QStringLiteral("JobRateID"));
    const auto kept = [&](const RateRow &row) {
        return row.jobRateId > 0 && storedRows.contains(row.jobRateId);
    };
    for (const RateRow &row : card)
        if (kept(row))
            next = std::max(next, row.jobRateId + 1);
    QSet<qint64> used;
    for (const RateRow &row : card) {
        // The card carries no short name, so it is read from the job; the same query shows whether
        // the job still exists. A missing job refuses the whole store, as the throw leaves the
        // caller's transaction uncommitted.
        const db::Recordset job =
            db.query(QStringLiteral("SELECT JobShortName FROM Job WHERE JobID = ?"), {row.jobId});
        if (job.isEmpty())
            throw platform::Refusal(data::noLongerMasterText(data::Master::Job, row.jobName),
                                    QString(), platform::Severity::Exclamation);
        // An id can be kept once only: two card rows that both carry the stored id 9 are written
        // as 9 and the next free number.
        const qint64 id = kept(row) && !used.contains(row.jobRateId) ? row.jobRateId : next++;
        used.insert(id);
        db.execute(
            QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, ItemName, ItemShortName, "
                           "NoOfTags, JobID, JobName, JobShortName, Rate, DefaultJob) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, item.itemId, item.itemName, item.itemShortName, double(item.noOfTags), row.jobId,
             row.jobName, job.value(0), row.rate,
             row.defaultJob.isEmpty() ? QStringLiteral("N") : row.defaultJob});
    }
}

} // namespace

db::Recordset itemRow(qint64 itemId)
{
    return data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Items WHERE ItemID = ?"),
                                      {itemId});
}

db::Recordset rateRows(qint64 itemId)
{
    return data::OpenCompanyRecordset(
        QStringLiteral("SELECT * FROM JobRate WHERE ItemID = ? ORDER BY rowid"), {itemId});
}

// Pass the id of the item being edited, so that its own name does not count as a duplicate.
bool itemNameExists(const QString &name, qint64 exceptItemId)
{
    return !data::OpenCompanyRecordset(
                QStringLiteral(
                    "SELECT 1 FROM Items WHERE ItemName = ? COLLATE NOCASE AND ItemID <> ? "
                    "LIMIT 1"),
                {name, exceptItemId})
                .isEmpty();
}

qint64 addItem(const QString &position, const ItemRecord &item, const QVector<RateRow> &card)
{
    data::checkWholeNumber(item.noOfTags, NoOfTagsCaption, 0, 99);
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Items, data::rights::Add);
    // A copy takes the new id; whatever itemId the caller's record holds is ignored.
    ItemRecord stored = item;
    stored.itemId = data::NextId(QStringLiteral("Items"), QStringLiteral("ItemID"));
    db.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                              "VALUES (?, ?, ?, ?)"),
               {stored.itemId, stored.itemName, stored.itemShortName, double(stored.noOfTags)});
    // With no stored rows to keep, every card row gets a new id, even one that arrives with a
    // jobRateId.
    insertCard(db, stored, card, {});
    t.commit();
    return stored.itemId;
}

void updateItem(const QString &position, const ItemRecord &item, const QVector<RateRow> &card)
{
    data::checkWholeNumber(item.noOfTags, NoOfTagsCaption, 0, 99);
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Items, data::rights::Modify);
    // No row changed means the item is gone; the throw comes before its card is touched.
    if (db.execute(QStringLiteral("UPDATE Items SET ItemName = ?, ItemShortName = ?, NoOfTags = ? "
                                  "WHERE ItemID = ?"),
                   {item.itemName, item.itemShortName, double(item.noOfTags), item.itemId}) == 0)
        throw db::noCurrentRecord();
    // Has to be read before the DELETE below, which removes the very rows it lists. Only this
    // item's rows are collected, so an id belonging to another item's card is not kept.
    QSet<qint64> storedRows;
    const db::Recordset rows =
        db.query(QStringLiteral("SELECT JobRateID FROM JobRate WHERE ItemID = ?"), {item.itemId});
    for (int r = 0; r < rows.recordCount(); ++r)
        storedRows.insert(qint64(db::variantNumber(rows.row(r).at(0))));
    // The card is replaced as a whole: a stored row that is absent from the given card is gone
    // afterwards, and an empty card leaves the item without rates.
    db.execute(QStringLiteral("DELETE FROM JobRate WHERE ItemID = ?"), {item.itemId});
    insertCard(db, item, card, storedRows);
    t.commit();
}

bool itemUsed(qint64 itemId)
{
    // The brackets are needed because TRANSACTION is an SQL keyword.
    return !data::OpenCompanyRecordset(
                QStringLiteral("SELECT 1 FROM [Transaction] WHERE ItemID = ? LIMIT 1"), {itemId})
                .isEmpty();
}

bool rateUsed(qint64 itemId, qint64 jobId)
{
    // Both ids must match in the same row; the job used with another item does not count.
    return !data::OpenCompanyRecordset(
                QStringLiteral("SELECT 1 FROM Details WHERE JobID = ? AND ItemID = ? LIMIT 1"),
                {jobId, itemId})
                .isEmpty();
}

void checkItemMayBeDeleted(qint64 itemId)
{
    if (itemUsed(itemId))
        throw platform::Refusal(
            QStringLiteral("This master has been used in transaction and can not be deleted"),
            QStringLiteral("Can Not Delete"), platform::Severity::Critical);
}

void deleteItem(const QString &position, qint64 itemId)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Items, data::rights::Delete);
    // Another counter may have saved an order with the item since the window asked.
    checkItemMayBeDeleted(itemId);
    if (db.execute(QStringLiteral("DELETE FROM Items WHERE ItemID = ?"), {itemId}) == 0)
        throw db::noCurrentRecord();
    // The number of rows is not checked here, since an item may have no card.
    db.execute(QStringLiteral("DELETE FROM JobRate WHERE ItemID = ?"), {itemId});
    t.commit();
}

db::Recordset jobChoices()
{
    // JobID settles the order of jobs with equal names.
    return data::CompanyDb().query(
        QStringLiteral("SELECT JobID, JobName FROM Job ORDER BY JobName COLLATE NOCASE, JobID"));
}

} // namespace masters
