/*
 * Defines the state the windows share and builds the full paths of the databases and the template.
 * Only the company database follows DataPath; the others come from platform::appPath.
 */
#include "data/Globals.h"

#include "platform/core/AppFolder.h"

#include <QDir>

namespace data {

QString DataPath;
qint64 CurrentUserID = 0;
QString CurrentUserPosition;
QString CurrentUserName;
int ModifyMode = 0;
qint64 ModifyAccountID = 0;
qint64 ModifyItemID = 0;
db::Recordset ModifyVoucher;
int ReportNumber = 0;
QString ReportFileName;
QString ReportTableName;

QString companyDatabaseFile()
{
    // Built anew on each call, so a changed DataPath takes effect at once.
    return QDir::cleanPath(QDir(DataPath).filePath(CompanyDatabaseName));
}

QString companyListDatabaseFile()
{
    return platform::appPath(CompanyListDatabaseName);
}
QString smsDatabaseFile()
{
    return platform::appPath(SmsDatabaseName);
}
QString reportDatabaseFile()
{
    return platform::appPath(ReportDatabaseName);
}
QString packageDatabaseFile()
{
    return platform::appPath(PackageDatabaseName);
}
QString templateFile()
{
    return platform::appPath(TemplateName);
}

} // namespace data
