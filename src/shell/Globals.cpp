/*
 * Holds the shell's shared values, empty or 0 until set elsewhere, and reads Develop over an
 * already open connection.
 */
#include "shell/Globals.h"

#include "data/Databases.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace shell {

QString SoftwareId;
QString ProgramVersion;
int FocusedFieldColour = 0;
QString UnfocusedFieldColour;

QString programFileName()
{
    // Cuts just the last suffix: shop.v2.exe gives shop.v2.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

db::Recordset readDevelopRows()
{
    return data::PackageConn().query(QStringLiteral("SELECT * FROM Develop"));
}

} // namespace shell
