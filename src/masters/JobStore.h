#pragma once

#include <QString>

#include "platform/db/Recordset.h"

// Jobs (the services a garment line carries) with their GST rates. Each command is one
// transaction. Errors reach the caller as DbError.
namespace masters {

struct JobRecord
{
    qint64 jobId = 0;
    QString jobName;
    QString jobShortName;
    QString hsnCode;              // OT3
    bool printInFootnote = false; // OT1 "Y" / "N"
    double sgst = 0;              // ON1
    double cgst = 0;              // ON2
    double igst = 0;              // ON3
    double additionalTax = 0;     // ON4
};

// Every job in name order.
db::Recordset jobRows();
// One job's row; empty when there is none.
db::Recordset jobRow(qint64 jobId);
// Refuses a job whose HSN/SAC code, blanks round it aside, is not 4, 6 or 8 digits or empty;
// whose tax percentage is outside 0 to 100, naming it by its caption ("SGST %", "CGST %",
// "IGST %", "Addl Tax %"); or whose CGST, SGST and IGST rates the GST return does not take
// (data::jobRatesFault(): 0/0/18 is refused, it bills at 0 %). In that order, the first
// refusal thrown.
void checkJobFields(const JobRecord &job);
// Stores a new job under the next JobID and returns it, its HSN/SAC code without blanks round
// it. What checkJobFields() refuses throws its refusal, nothing written; so does updateJob.
qint64 addJob(const JobRecord &job);
// Rewrites the job and its name and short name on the rate card and in every order's job
// lines. A JobID without a row throws 3021 and changes nothing.
void updateJob(const JobRecord &job);

enum class JobUse { None, Entries, Rates };
// Order job lines first, then the rate card.
JobUse jobUse(qint64 jobId);
void deleteJob(qint64 jobId);

} // namespace masters
