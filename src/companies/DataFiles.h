#pragma once

#include "data/SoundCopies.h"
#include "platform/db/DbError.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace db {
class Database;
}
namespace platform {
class Progress;
}

namespace companies {

class clsHuffman;

// Compacts a company database in place, as one transaction, and has the engine check it.
// The company handle is closed first; the file is locked for the whole work, and another
// program holding it refuses the compaction (nothing changes). A compacted copy ("tmp"
// followed by the name) left beside it by a compaction cut short is removed. On any failure
// the original stays as it was. A file found damaged (the compaction could not read a page,
// or its check after finds fault) is named in the damaged-file sentence with the first lines
// of the engine's report. Throws DbError, data::CompanyFileDamaged.
void CompactRepairAccessDB(const QString &databaseFile, const QString &password);
// Brings the log `keptLog` that an opening set aside back into the company file
// `databaseFile` (db::logpath::bringBackKeptLog; db::logpath::keptLogsAt lists them). A day's
// copy under way stops and this program's own connection to the company closes first, as for a
// compaction; another program holding the company refuses, and so does new work on the file
// since the log was set aside, with nothing changed. The copy and check, which take long on a
// large company, are handed to `runLong` (the windows run them off their thread with a bar);
// without it they run here. Throws db::logpath::KeptLogNotBrought, DbError.
using LongWorkRunner = std::function<void(const std::function<void(platform::Progress *)> &work)>;
void BringBackKeptLog(const QString &databaseFile, const QString &keptLog, const QString &password,
                      const LongWorkRunner &runLong = {});
// The first three lines of an engine's check report, on one line.
QString reportOpening(const QString &report);

// The backup file of a company: the folder, the company name without punctuation and
// control characters, "_", `companyKey` (its data folder's name, which no other company
// shares), "_", the date as ddMMyy, "_", the time as hhmm and "bk.bkp". The name part is cut
// at a character's end so that the whole name and the engine's side files fit the file
// system; two companies of one name never share a file, one company backed up twice in a
// minute does.
QString backupFileName(const QString &folder, const QString &companyName, const QString &companyKey,
                       const QDateTime &when);
// Writes a consistent copy of the company database of `sourceFolder` to `backupFile`,
// replacing a file of that name: the engine copies it page by page, as it stood when the
// copy began, under a temporary name ("~lorvane.*.tmp") beside the backup, reads the copy back
// with its quick check, then moves it into place. The company may be open and at work
// meanwhile. `cancelled`, asked as the pages go, stops the copy (err::Cancelled). On any
// failure the temporary file is removed and no backup replaced. Throws
// data::CompanyFileDamaged when the file does not open for damage, a page of it cannot be read,
// or its copy fails the engine's check and so does the file itself; else DbError.
void backupCompanyDatabase(const QString &sourceFolder, const QString &backupFile,
                           const std::function<bool()> &cancelled = {});

// The rolling daily backups taken at login, under `backupRoot` (the application's "Backup"
// folder): one folder per company, named by the company's name without / \ ' , . and the
// characters no file name may hold, "_" and `companyKey` (its data folder's name, which no
// other company shares); in it one folder per weekday ("Mon" ... "Sun") holding that
// weekday's latest copy, named by the name also without ` ~ ! # & [ ], "_", the key, "_",
// the day as dd-MM and ".bkp". Control characters are left out and the name part is cut at a
// character's end so that each name fits the file system, as for backupFileName.
QString dailyBackupFile(const QString &backupRoot, const QString &companyName,
                        const QString &companyKey, const QDate &day);
// Takes the day's copy of the company database of `sourceFolder` when the day has none yet:
// the copy is written as backupCompanyDatabase writes it, then the older files of its
// weekday folder are removed, so a failure never leaves the weekday without its last copy.
// First, whether or not the day's copy stands, the temporary files a copy killed part-way
// left in the company's weekday folders are removed. While it works it holds the company's
// backup folder, so that two programs never copy into it at once; a folder another program
// holds is left alone (an empty text, and `heldElsewhere` set). Returns the file written, or
// an empty text when the day's copy stood already. Throws data::CompanyFileDamaged, DbError.
QString takeDailyBackup(const QString &sourceFolder, const QString &backupRoot,
                        const QString &companyName, const QString &companyKey, const QDate &day,
                        const std::function<bool()> &cancelled = {}, bool *heldElsewhere = nullptr);
// The newest of the company's daily copies that is sound (data::isSoundCopy), found by its key
// whatever name it had when each was taken, and when it was written; an empty text when none is.
QString lastDailyBackup(const QString &backupRoot, const QString &companyKey,
                        QDateTime *written = nullptr);
// The application's folder of the daily copies, and the note naming a company's last sound
// copy (see data/SoundCopies.h).
using data::dailyBackupRoot;
using data::lastSoundCopyNote;

enum class BackupKind { None, Plain, Compressed };
// A name ending in "bkp" is a plain copy, one ending in ".bk" a compressed container,
// whatever their letter case.
BackupKind backupKindOf(const QString &file);

struct RestoredCompany
{
    QString folder;
    int companyNumber = 0;
    bool registered = false; // false when the database holds no Company row
};

// Turns a backup file into a new company folder under `root` (the stored data path):
// the database is decoded or copied under a temporary name, must open with the password
// and pass the engine's integrity check, and only then is added to the company list and,
// last, takes its name. A failure removes the new folder and its listing. While it works a
// note in the application folder, written before the folder is made, names the folder and
// holds a token that the folder's marker, written into it first, repeats; a restore killed
// part-way leaves them for the next start (removeRestoresThatDied). Throws DbError or
// HuffmanError.
RestoredCompany RestoreBackupFile(const QString &backupFile, const QString &root, BackupKind kind,
                                  clsHuffman &coder);
// At start: for each restore that died part-way (its note left and its lock free), removes its
// folder with the folder's listing when the folder carries the note's token, or is the empty
// folder it had just made. A folder holding the company file is a finished restore, which
// programs may have opened since: it stays. A restore under way in another program, and a
// folder the note names that is not its restore's (a link, another company's), are left alone.
void removeRestoresThatDied(db::Database &companyList);
// Tests: called at each step of a restore, by name ("named", "made", "marked", "copied",
// "listed", "in place"), so that a test can end the program there.
void setRestoreStepHook(const std::function<void(const char *)> &hook);

} // namespace companies
