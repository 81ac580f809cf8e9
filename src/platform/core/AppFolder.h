#pragma once

#include <QString>

namespace platform {

// The folder that holds the program file; every program-wide file lives beside it.
// Tests point it at a temporary folder.
QString appFolder();
void setAppFolder(const QString &folder);

// appFolder() joined with a relative path written with "/".
QString appPath(const QString &relative);

} // namespace platform
