#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>

class QWidget;

// File-system steps of the company windows. Each throws db::DbError with the number the
// error boxes show, so one catch reports database and file failures alike.
namespace companies {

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
// A database file together with the engine's side files ("-wal", "-shm", "-journal").
void removeDatabaseFile(const QString &file);
// A short temporary name in `folder` that does not exist yet; short, so that it and the
// engine's side files stay within the file-name limit whatever the final name's length.
QString unusedFileName(const QString &folder);

// Closes a window, or the MDI frame that holds it.
void closeWindow(QWidget *window);

} // namespace companies
