#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QString>

// What a window says after it wrote a file the user asked for, or could not.
namespace widgets {

// Says where the file went, then opens it.
void showWrittenExport(const QString &path);
// Says which file could not be written and why.
void showFailedExport(const QString &path, const QString &reason);

} // namespace widgets
