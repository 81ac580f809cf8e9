/*
 * Lists, adds, renames and deletes rows of Series through the connection that company() returns.
 * The writing functions share one shape: open a Transaction, make the checks that need stored
 * data, run one statement and commit last, so a refusal or database error leaves before anything
 * is kept. Deleting relies on checkSeriesMayBeDeleted, which in turn asks seriesInUse.
 */
#include "admin/Series.h"

#include "admin/Company.h"
#include "admin/Refusal.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "platform/db/Transaction.h"

namespace admin {

namespace {

void requireName(const QString &name)
{
    if (name.isEmpty())
        throw Refusal(QStringLiteral("Fill up Series Name"));
}

} // namespace

db::Recordset listSeries()
{
    return company().query(
        QStringLiteral("SELECT SeriesID, SeriesName FROM Series ORDER BY SeriesName, SeriesID"));
}

QVariant seriesName(qint64 seriesId)
{
    return company().scalar(QStringLiteral("SELECT SeriesName FROM Series WHERE SeriesID = ?"),
                            {seriesId});
}

bool seriesInUse(qint64 seriesId)
{
    // One row is enough to answer, so the search stops at the first. The brackets are needed
    // because Transaction is an SQL keyword.
    return !company()
                .query(QStringLiteral(
                           "SELECT VoucherID FROM [Transaction] WHERE SeriesID = ? LIMIT 1"),
                       {seriesId})
                .isEmpty();
}

qint64 addSeries(const QString &name)
{
    requireName(name);
    db::Transaction tx(company());
    const qint64 id = data::NextId(QStringLiteral("Series"), QStringLiteral("SeriesID"));
    company().execute(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (?, ?)"),
                      {id, name});
    tx.commit();
    return id;
}

void renameSeries(qint64 seriesId, const QString &name)
{
    requireName(name);
    db::Transaction tx(company());
    // The count of changed rows doubles as the existence test: an unknown id changes 0 rows and is
    // refused.
    if (company().execute(QStringLiteral("UPDATE Series SET SeriesName = ? WHERE SeriesID = ?"),
                          {name, seriesId}) != 1)
        throw Refusal(QStringLiteral("No Series to update"));
    tx.commit();
}

void checkSeriesMayBeDeleted(qint64 seriesId)
{
    if (company()
            .query(QStringLiteral("SELECT SeriesID FROM Series WHERE SeriesID = ?"), {seriesId})
            .isEmpty())
        throw Refusal(QStringLiteral("No Series to Delete."));
    if (seriesInUse(seriesId))
        throw Refusal(
            QStringLiteral("This Series has been used in Transaction and can not be deleted"),
            QStringLiteral("Can Not Delete"), platform::Severity::Critical);
}

void deleteSeries(qint64 seriesId)
{
    db::Transaction tx(company());
    // Checked inside the transaction, so an order line added since a caller's own earlier check
    // still blocks the delete.
    checkSeriesMayBeDeleted(seriesId);
    company().execute(QStringLiteral("DELETE FROM Series WHERE SeriesID = ?"), {seriesId});
    tx.commit();
}

} // namespace admin
