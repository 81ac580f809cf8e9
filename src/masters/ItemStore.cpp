#include "masters/ItemStore.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace masters {

namespace {

void insertCard(db::Database &db, const ItemRecord &item, const QVector<RateRow> &card)
{
    // New rows number on from the largest id in the table and on the card, so a new row
    // never takes the id of a stored row that is written back after it.
    qint64 next = data::NextId(QStringLiteral("JobRate"), QStringLiteral("JobRateID"));
    for (const RateRow &row : card)
        next = std::max(next, row.jobRateId + 1);
    for (const RateRow &row : card) {
        const db::Recordset job =
            db.query(QStringLiteral("SELECT JobShortName FROM Job WHERE JobID = ?"), {row.jobId});
        if (job.isEmpty())
            throw db::noCurrentRecord(); // the job was deleted meanwhile
        const qint64 id = row.jobRateId > 0 ? row.jobRateId : next++;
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
    ItemRecord stored = item;
    stored.itemId = data::NextId(QStringLiteral("Items"), QStringLiteral("ItemID"));
    db.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                              "VALUES (?, ?, ?, ?)"),
               {stored.itemId, stored.itemName, stored.itemShortName, double(stored.noOfTags)});
    insertCard(db, stored, card);
    t.commit();
    return stored.itemId;
}

void updateItem(const QString &position, const ItemRecord &item, const QVector<RateRow> &card)
{
    data::checkWholeNumber(item.noOfTags, NoOfTagsCaption, 0, 99);
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Items, data::rights::Modify);
    if (db.execute(QStringLiteral("UPDATE Items SET ItemName = ?, ItemShortName = ?, NoOfTags = ? "
                                  "WHERE ItemID = ?"),
                   {item.itemName, item.itemShortName, double(item.noOfTags), item.itemId}) == 0)
        throw db::noCurrentRecord();
    db.execute(QStringLiteral("DELETE FROM JobRate WHERE ItemID = ?"), {item.itemId});
    insertCard(db, item, card);
    t.commit();
}

bool itemUsed(qint64 itemId)
{
    return !data::OpenCompanyRecordset(
                QStringLiteral("SELECT 1 FROM [Transaction] WHERE ItemID = ? LIMIT 1"), {itemId})
                .isEmpty();
}

bool rateUsed(qint64 itemId, qint64 jobId)
{
    return !data::OpenCompanyRecordset(
                QStringLiteral("SELECT 1 FROM Details WHERE JobID = ? AND ItemID = ? LIMIT 1"),
                {jobId, itemId})
                .isEmpty();
}

void deleteItem(const QString &position, qint64 itemId)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    data::checkRight(db, position, data::rights::Items, data::rights::Delete);
    if (db.execute(QStringLiteral("DELETE FROM Items WHERE ItemID = ?"), {itemId}) == 0)
        throw db::noCurrentRecord();
    db.execute(QStringLiteral("DELETE FROM JobRate WHERE ItemID = ?"), {itemId});
    t.commit();
}

db::Recordset jobChoices()
{
    return data::CompanyDb().query(
        QStringLiteral("SELECT JobID, JobName FROM Job ORDER BY JobName COLLATE NOCASE, JobID"));
}

} // namespace masters
