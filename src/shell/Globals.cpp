#include "shell/Globals.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace shell {

QString SoftwareId;
QString ProgramVersion;
qint64 CurrentUserID = 0;
int FocusedFieldColour = 0;
QString UnfocusedFieldColour;

QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace shell
