#pragma once

#include <QString>

namespace platform {

// The folder that holds the program file; every program-wide file lives beside it.
// Tests point it at a temporary folder.
QString appFolder();
void setAppFolder(const QString &folder);

// appFolder() joined with a relative path written with "/".
QString appPath(const QString &relative);

// Why a program started from a folder in a network share starts nothing (its own databases,
// the company list among them, live beside it), or empty when the folder is on a disk of this
// computer.
QString appFolderInSharedFolder();

} // namespace platform
