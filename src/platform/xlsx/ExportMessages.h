#pragma once

#include <QString>

// What both programs say when they have written a file the user asked for, or could not.
namespace xlsx {

// Where the file went: "The file was saved as <path>.", then the note on a line apart.
QString exportWrittenMessage(const QString &path, const QString &note = QString());
// The file and the reason the system gave for not writing it.
QString exportFailedMessage(const QString &path, const QString &reason);

} // namespace xlsx
