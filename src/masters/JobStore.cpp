/*
 * Stores jobs with their tax rates and keeps the copies of their names in other tables in step.
 * addJob() and updateJob() both run checkJobFields() before they open a transaction, so a refused
 * job never reaches the database. Both also spell out which field goes into which OT and ON
 * column, so a change to that mapping has to be made in the two statements alike.
 */
#include "masters/JobStore.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/TaxCodes.h"
#include "platform/core/Refusal.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

void checkJobFields(const JobRecord &job)
{
    // Trimmed here and again when written, so the code that was checked is the one stored.
    data::checkHsnCode(job.hsnCode.trimmed(), QStringLiteral("HSN/SAC Code"));
    data::checkPercentage(job.sgst, QStringLiteral("SGST %"));
    data::checkPercentage(job.cgst, QStringLiteral("CGST %"));
    data::checkPercentage(job.igst, QStringLiteral("IGST %"));
    data::checkPercentage(job.additionalTax, QStringLiteral("Addl Tax %"));
    // Looks at the three rates together, after each has passed its own range check; an empty text
    // means no fault.
    const QString rates = data::jobRatesFault(job.sgst, job.cgst, job.igst);
    if (!rates.isEmpty())
        throw platform::Refusal(rates, QString(), platform::Severity::Exclamation);
}

db::Recordset jobRows()
{
    return data::OpenCompanyRecordset(
        QStringLiteral("SELECT * FROM Job ORDER BY JobName COLLATE NOCASE, JobID"));
}

db::Recordset jobRow(qint64 jobId)
{
    return data::OpenCompanyRecordset(QStringLiteral("SELECT * FROM Job WHERE JobID = ?"), {jobId});
}

qint64 addJob(const JobRecord &job)
{
    checkJobFields(job);
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    // The new id comes from the table; job.jobId is not used.
    const qint64 id = data::NextId(QStringLiteral("Job"), QStringLiteral("JobID"));
    db.execute(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, OT3, OT1, ON1, ON2, "
                              "ON3, ON4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, job.jobName, job.jobShortName, job.hsnCode.trimmed(), flag(job.printInFootnote),
                job.sgst, job.cgst, job.igst, job.additionalTax});
    t.commit();
    return id;
}

void updateJob(const JobRecord &job)
{
    checkJobFields(job);
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    // The values are bound by position, so their order must follow the columns, with the JobID
    // last.
    if (db.execute(QStringLiteral("UPDATE Job SET JobName = ?, JobShortName = ?, OT3 = ?, OT1 = ?, "
                                  "ON1 = ?, ON2 = ?, ON3 = ?, ON4 = ? WHERE JobID = ?"),
                   {job.jobName, job.jobShortName, job.hsnCode.trimmed(), flag(job.printInFootnote),
                    job.sgst, job.cgst, job.igst, job.additionalTax, job.jobId}) == 0)
        throw db::noCurrentRecord();
    // The copies follow on every update, whether or not the names changed.
    for (const char *table : {"JobRate", "Details"})
        db.execute(QStringLiteral("UPDATE %1 SET JobName = ?, JobShortName = ? WHERE JobID = ?")
                       .arg(db::quoteName(QString::fromLatin1(table))),
                   {job.jobName, job.jobShortName, job.jobId});
    // The job and its copies are committed together, so a failure in between does not leave old
    // and new names side by side.
    t.commit();
}

// A job found in both tables reports Entries; Rates therefore means that no order line names it.
JobUse jobUse(qint64 jobId)
{
    db::Database &db = data::CompanyDb();
    if (!db.query(QStringLiteral("SELECT 1 FROM Details WHERE JobID = ? LIMIT 1"), {jobId})
             .isEmpty())
        return JobUse::Entries;
    if (!db.query(QStringLiteral("SELECT 1 FROM JobRate WHERE JobID = ? LIMIT 1"), {jobId})
             .isEmpty())
        return JobUse::Rates;
    return JobUse::None;
}

void deleteJob(qint64 jobId)
{
    db::Database &db = data::CompanyDb();
    db::Transaction t(db);
    if (db.execute(QStringLiteral("DELETE FROM Job WHERE JobID = ?"), {jobId}) == 0)
        throw db::noCurrentRecord();
    t.commit();
}

} // namespace masters
