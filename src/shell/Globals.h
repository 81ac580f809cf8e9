#pragma once

#include "platform/db/Recordset.h"

#include <QString>

#include <optional>

// Program-wide values of the application shell.
namespace shell {

// The program's identifier in every request to the vendor's services.
extern QString SoftwareId;
// Set by the release check while the splash loads; shown in the main window's caption.
extern QString ProgramVersion;
inline const QString ReleaseVersion = QStringLiteral("200127");
// The entry windows' field colours, set once when the main window loads.
extern int FocusedFieldColour;       // 16777215, white
extern QString UnfocusedFieldColour; // "15987693", the light grey &HF3F3ED

// The running program's file name without its extension.
QString programFileName();

// The rows of the branding database's Develop table; the database is open. Throws DbError.
db::Recordset readDevelopRows();

#ifndef LORVANE_CORE
// The rows of the branding database's Develop table, read and the file released again;
// none when the database is absent or cannot be opened (its opener has said why).
std::optional<db::Recordset> readDevelop();
#endif

} // namespace shell
