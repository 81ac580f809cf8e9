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

// Whether `file` is a sound copy of a company: it opens with the company's key, read as it
// lies (nothing written to it or left beside it), and its schema holds the company's tables.
// An empty file, or one of a single page, opens with any key and holds none of them.
bool isSoundCopy(const QString &file);

// The newest of `copies` that is sound; an empty QFileInfo when none is.
QFileInfo newestSoundCopy(QFileInfoList copies);

// "The last sound copy is <path>." for the company of `dataFolder`: the newest sound copy of its
// daily copies under dailyBackupRoot(), whatever name the company had when each was taken (its
// key, the folder's name, is its own); empty when none is sound.
QString lastSoundCopyNote(const QString &dataFolder);

// `sentence` followed by the note for `dataFolder`, when there is one.
QString withLastSoundCopy(const QString &sentence, const QString &dataFolder);

} // namespace data
