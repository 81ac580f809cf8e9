#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// The day's rolling copy of the company signed in to (see takeDailyBackup), taken on a thread
// of its own, on connections of its own, beside the clerk's work: the sign-in never waits
// for it. One copy runs at a time in the program.
namespace companies {

struct DailyBackupResult
{
    enum class Kind {
        Taken,     // the day's copy was written
        Stood,     // the day had its copy already
        Elsewhere, // another program holds the company's backup folder, taking the copy
        Failed,    // no copy: a folder, the disk, the engine
        Damaged,   // no copy: the company file itself is damaged
    };
    Kind kind = Kind::Stood;
    QString companyName;
    QString file;   // Taken: the copy written
    int number = 0; // Failed, Damaged: the error's number and description
    QString description;
    QString lastSoundCopy; // Damaged: the newest earlier copy, "" when there is none
    QDateTime lastSoundWritten;
};

// Starts the day's copy of the company of `dataFolder` (its key in the backup folders is the
// folder's name) under `backupRoot`. `done` runs on the program's event loop with the result,
// unless the copy is cancelled first. A copy under way is cancelled before this one starts.
void startDailyBackup(const QString &companyName, const QString &dataFolder,
                      const QString &backupRoot, const QDate &day,
                      const std::function<void(const DailyBackupResult &)> &done);
// Cancels a copy under way and waits for it to end, its temporary file removed; returns at
// once when none runs. Closing the program, another company, compaction and restore call it
// before they go on.
void cancelDailyBackup();
// Waits for a copy under way to end as it would; its result comes with the next events.
void waitForDailyBackup();
bool isDailyBackupRunning();

// Tests: runs on the copy's thread before the copy, with the copy's cancel flag.
void setDailyBackupGate(const std::function<void(const std::function<bool()> &)> &beforeCopy);

// The work itself, on the calling thread: never throws.
DailyBackupResult runDailyBackup(const QString &companyName, const QString &dataFolder,
                                 const QString &backupRoot, const QDate &day,
                                 const std::function<bool()> &cancelled);

} // namespace companies
