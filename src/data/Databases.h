#pragma once

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <memory>

// The database handles of the program and the procedures that open them.
//
// Each handle stays open while it is on the file its opener names and is reopened when
// that file changes (the company database follows DataPath). The company database is one
// connection for readers and writers alike, so no reader ever works on another company
// than DataPath names. Whatever is still open when the application object is destroyed (at
// the end of `main`) is closed then, its threads ended, before the exit handlers run.
namespace data {

// The open handles; each throws DbError when its database is not open.
db::Database &CompanyDb();
db::Database &CompanyListDb();
db::Database &SmsDb();
db::Database &ReportConn();
db::Database &PackageConn();
// The same connections under the names some callers use.
inline db::Database &CompanyConn()
{
    return CompanyDb();
}
inline db::Database &CompanyListConn()
{
    return CompanyListDb();
}

bool isCompanyDatabaseOpen();
bool isPackageDatabaseOpen();
// How many times a company file was opened in this run: what a window keeps of a company's rows
// between its openings holds only while this stays (another file, or the same one restored,
// opens anew).
quint64 companyOpenings();

// Opening each handle (kept while it is on the same, existing file); a failure closes the
// handle and throws DbError. openPackage is false, with nothing open, when "Package.mdb"
// does not exist. The company file is opened as openCompanyFile opens it.
void openCompany();
void openCompanyList();
void openSms();
void openReport();
bool openPackage();
// A company connection keeps to the file it opened (db::Database::keepToFileAtPath): once that
// file is moved, renamed or replaced, every store and every opener refuses with the same
// words (db::FileMoved) until the company is opened anew from the start screen, which first
// closes the moved handle here.
void releaseMovedCompany();
// Whether the open company is the one of `file` and its file has left the path: a copy or a
// compaction of the path would be of another file.
bool companyFileHasMoved(const QString &file);

// A company file that is damaged: "The company file <path> is damaged: <why>.", then what
// became of the work and where the company's last sound copy is, where they are told. Its
// opening throws it when the file is empty or the engine cannot read its schema, a company
// connection when a statement meets a page that cannot be read (with the work's outcome and
// the copy), and the day's copy when a page of the file cannot be read.
class CompanyFileDamaged : public db::DamagedDatabase
{
public:
    CompanyFileDamaged(const QString &file, const QString &why, const QString &outcome = {},
                       const QString &note = {});
    QString file() const { return m_file; }
    // The same damage with another outcome, the note kept.
    CompanyFileDamaged withOutcome(const QString &outcome) const
    {
        return CompanyFileDamaged(m_file, reason(), outcome, note());
    }
    // The same with the note that names the company's last sound copy (data/SoundCopies.h),
    // when it has one.
    CompanyFileDamaged withLastSoundCopy() const;

private:
    QString m_file;
};
CompanyFileDamaged companyFileDamaged(const QString &file, const QString &why);

// A connection of its own to a company file, with the company password or the one given. One
// that is missing or empty holds no company and is refused, with nothing written to it (the
// engine would take an empty file for a new database and write one). The connection, and those
// it opens, tell damage met by a statement as CompanyFileDamaged with the last sound copy.
// Throws CompanyFileDamaged, DbError.
std::shared_ptr<db::Database> openCompanyFile(const QString &file);
std::shared_ptr<db::Database> openCompanyFile(const QString &file, const QString &password);
void checkCompanyFileNotEmpty(const QString &file);

#ifndef LORVANE_CORE
// The openers of the windows. The company and company-list openers show "Information
// Message No. : " on a failure, the SMS opener the shared error reporter, the report opener
// a box with the description under the error number. Each returns whether its handle is
// open. A company file found damaged has its box name the company's last sound copy
// (data/SoundCopies.h).
bool OpenCompanyDatabase();
// The same, the box adding what `damagedNote` says of the company's folder.
bool OpenCompanyDatabase(QString (*damagedNote)(const QString &dataFolder));
bool OpenCompanyListDatabase();
bool OpenSmsDatabase();
bool OpenReportDatabase();
// False, silently, when "Package.mdb" does not exist.
bool OpenPackageDatabase();
#endif

// Static results on the three connections; errors reach the caller as DbError.
db::Recordset OpenCompanyRecordset(const QString &sql, const db::Params &params = {});
db::Recordset OpenCompanyListRecordset(const QString &sql, const db::Params &params = {});
db::Recordset OpenPackageRecordset(const QString &sql, const db::Params &params = {});
// Runs one statement on the company database; errors reach the caller.
int ExecuteOnCompany(const QString &sql, const db::Params &params = {});

// Closing, for the commands that replace or release a file (company close, compaction,
// restore, the SMS and branding readers).
void CloseCompanyDatabase();
void CloseCompanyListDatabase();
void CloseSmsDatabase();
void CloseReportDatabase();
void ClosePackageDatabase();
void CloseAllDatabases();

// Creates the program-wide databases that are missing (company list, SMS, report
// scratch) from their schema files. Throws DbError.
void EnsureProgramDatabases();

} // namespace data
