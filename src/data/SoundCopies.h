#pragma once

#include <QFileInfo>
#include <QString>

// The daily copies of the companies, as every place that meets a damaged company file names
// them: Lorvane's start screen, sign-in, compaction, day's copy and restore, and Ombrel's start.
// Both programs stand in one application folder and read the same "Backup" folder.
namespace data {

// The application's folder of the daily copies ("Backup").
QString dailyBackupRoot();

// The prefix of the temporary files the copies write while they work; a copy killed part-way
// leaves them behind, and no finished copy bears it.
inline constexpr const char *UnfinishedCopyPrefix = "~lorvane.";

// Appends the finished copies of a company's weekday folders to `copies`.
void dailyCopiesIn(const QString &companyFolder, QFileInfoList &copies);
// Appends the finished daily copies under `backupRoot` of the company whose key (its data
// folder's name) is `companyKey`, whatever name the company had when each was taken: its folders
// there are named by its name, "_" and its key. Nothing for an empty key.
void dailyCopiesOfCompany(const QString &backupRoot, const QString &companyKey,
                          QFileInfoList &copies);

// Whether `file` is a sound copy of a company: it opens with the company's key, read as it
// lies (nothing written to it or left beside it); its size is its page count times its page
// size; it holds every table of the company's schema that no upgrade step adds (a copy taken
// before an upgrade is sound); and the company's row reads. That reads the schema and the
// company's row, a few pages whatever the copy's size: a page of another table that cannot be
// read is not seen (the day's copy checks every page of the copy it writes).
bool isSoundCopy(const QString &file);

// The newest of `copies` that is sound; an empty QFileInfo when none is.
QFileInfo newestSoundCopy(QFileInfoList copies);

// "The last sound copy is <path>." for the company of `dataFolder`: the newest sound copy of its
// daily copies under dailyBackupRoot(), whatever name the company had when each was taken (its
// key, the folder's name, is its own); empty when none is sound.
QString lastSoundCopyNote(const QString &dataFolder);

// The note for the company one of whose daily copies `copyFile` is (a copy in a weekday folder
// of a company's folder under dailyBackupRoot()): the newest of its other copies that is
// sound. Empty for any other file, or when none is sound.
QString lastSoundCopyNoteBeside(const QString &copyFile);

// `sentence` followed by the note for `dataFolder`, when there is one.
QString withLastSoundCopy(const QString &sentence, const QString &dataFolder);

} // namespace data
