/*
 * Reads the names saved with an order's lines and jobs, then matches a line's present jobs to the
 * saved ones. Two queries fill one hash keyed by TransactionID, lines first so that the jobs have
 * an entry to join. A caller looks up a line there and passes it, or null, to savedJobsOf.
 */
#include "orders/LineNames.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace orders {

QHash<qint64, LineNames> savedLineNames(db::Database &db, qint64 voucherId)
{
    QHash<qint64, LineNames> saved;
    if (voucherId == 0)
        return saved;
    const db::Recordset lines =
        db.query(QStringLiteral("SELECT TransactionID, ItemID, ItemName, ItemShortName FROM "
                                "\"Transaction\" WHERE VoucherID = ? ORDER BY rowid"),
                 {voucherId});
    for (int i = 0; i < lines.recordCount(); ++i) {
        const QVector<QVariant> &r = lines.row(i);
        const qint64 id = qint64(db::variantNumber(r.at(0)));
        // If an id occurs twice, the first row in rowid order stands.
        if (!saved.contains(id))
            saved.insert(id, {qint64(db::variantNumber(r.at(1))), r.at(2), r.at(3), {}});
    }
    const db::Recordset jobs =
        db.query(QStringLiteral("SELECT TransactionID, JobID, JobName, JobShortName, OT3 FROM "
                                "Details WHERE VoucherID = ? ORDER BY rowid"),
                 {voucherId});
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVector<QVariant> &r = jobs.row(i);
        const auto line = saved.find(qint64(db::variantNumber(r.at(0))));
        // A job whose line wasn't read is passed over.
        if (line != saved.end())
            line->jobs.append({qint64(db::variantNumber(r.at(1))), r.at(2), r.at(3), r.at(4)});
    }
    return saved;
}

QList<std::optional<JobNames>> savedJobsOf(const LineNames *saved, const QList<JobLine> &jobs)
{
    // A copy, because matched jobs are struck off below and the caller's record must stay whole.
    // Saved jobs 5, 5, 7 against 5, 7, 5, 5 give three matches and nothing for the last 5.
    QList<JobNames> had = saved ? saved->jobs : QList<JobNames>();
    QList<std::optional<JobNames>> out;
    for (const JobLine &job : jobs) {
        const auto same = std::find_if(had.begin(), had.end(),
                                       [&](const JobNames &j) { return j.jobId == job.jobId; });
        if (same == had.end()) {
            out.append(std::nullopt);
            continue;
        }
        out.append(*same);
        // Erase only after the copy above, since it invalidates the iterator.
        had.erase(same);
    }
    return out;
}

} // namespace orders
