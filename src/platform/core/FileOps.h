#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>

// File-system steps: atomic writes, replacements and database files. Each throws
// db::DbError with the number the error boxes show, so one catch reports database and
// file failures alike.
namespace platform {

namespace fileerr {
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
} // namespace fileerr

// Writes the whole file through a temporary file renamed over it at the end.
void writeFileAtomically(const QString &file, const QByteArray &bytes);
// Moves `from` onto `to` in one step, replacing `to`; both lie in the same folder.
void replaceFile(const QString &from, const QString &to);
// Copies a file to a temporary name beside `to` and moves it into place.
void copyFileAtomically(const QString &from, const QString &to);
// A database file together with its side files ("-wal", "-shm", "-journal", "-stamp").
void removeDatabaseFile(const QString &file);
// A short temporary name in `folder` that does not exist yet; short, so that it and the
// engine's side files stay within the file-name limit whatever the final name's length.
QString unusedFileName(const QString &folder);

// The longest file name, in bytes of its UTF-8 form, that the file systems take.
constexpr int NameLimitBytes = 255;
// The room a database file's name leaves for the engine's longest side file ("-journal").
constexpr int DatabaseNameLimitBytes = NameLimitBytes - 8;
// `text` made fit for a part of a file name: control characters (NUL, tab, line breaks...)
// left out, then cut to at most `maxBytes` bytes of UTF-8 at the end of a whole character
// as the reader sees it (a letter keeps its marks). Never more than `maxBytes`.
QString fileNamePart(const QString &text, int maxBytes);

} // namespace platform
