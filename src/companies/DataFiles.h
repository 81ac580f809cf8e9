#pragma once

#include <QDateTime>
#include <QString>

namespace companies {

class clsHuffman;

// Compacts a company database in place, as one transaction, and has the engine check it.
// The company handle is closed first; the file is locked for the whole work, and another
// program holding it refuses the compaction (nothing changes). A compacted copy ("tmp"
// followed by the name) left beside it by a compaction cut short is removed. On any failure
// the original stays as it was. Throws DbError.
void CompactRepairAccessDB(const QString &databaseFile, const QString &password);

// The backup file of a company: the folder, the company name without punctuation, "_",
// the date as ddMMyy, "_", the time as hhmm and "bk.bkp".
QString backupFileName(const QString &folder, const QString &companyName, const QDateTime &when);
// Writes a consistent copy of the company database of `sourceFolder` to `backupFile`,
// replacing a file of that name: the engine copies it under a temporary name, the copy is
// checked, then moved into place. Throws DbError.
void backupCompanyDatabase(const QString &sourceFolder, const QString &backupFile);

// The rolling daily backups taken at login, under `backupRoot` (the application's "Backup"
// folder): one folder per company, named by the company's name without / \ ' , . and the
// characters no file name may hold, "_" and `companyKey` (its data folder's name, which no
// other company shares); in it one folder per weekday ("Mon" ... "Sun") holding that
// weekday's latest copy, named by the name also without ` ~ ! # & [ ], "_", the key, "_",
// the day as dd-MM and ".bkp".
QString dailyBackupFile(const QString &backupRoot, const QString &companyName,
                        const QString &companyKey, const QDate &day);
// Takes the day's copy of the company database of `sourceFolder` when the day has none yet:
// the copy is written as backupCompanyDatabase writes it, then the older files of its
// weekday folder are removed, so a failure never leaves the weekday without its last copy.
// Returns the file written, or an empty text when the day's copy stood already. Throws
// DbError.
QString takeDailyBackup(const QString &sourceFolder, const QString &backupRoot,
                        const QString &companyName, const QString &companyKey, const QDate &day);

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
// and pass the engine's integrity check, and only then takes its name and is added to the
// company list. A failure removes the new folder. Throws DbError or HuffmanError.
RestoredCompany RestoreBackupFile(const QString &backupFile, const QString &root, BackupKind kind,
                                  clsHuffman &coder);

} // namespace companies
