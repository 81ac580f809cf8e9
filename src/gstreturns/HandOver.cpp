#include "gstreturns/HandOver.h"

#include "data/Databases.h"
#include "data/Globals.h"

#include <QDir>
#include <QFileInfo>

namespace gstreturns {

StartUpResult takeHandOver()
{
    StartUpResult result;
    data::DataPath.clear();
    if (!data::OpenCompanyListDatabase())
        return result; // the opener has shown its box
    db::Database &list = data::CompanyListDb();
    const db::Recordset rs =
        list.query(QStringLiteral("SELECT m1 FROM Printing4 ORDER BY rowid LIMIT 1"));
    const QString folder = rs.isEmpty() ? QString() : rs.text(QStringLiteral("m1"));
    if (!rs.isEmpty())
        list.execute(QStringLiteral("DELETE FROM Printing4"));
    if (folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(data::CompanyDatabaseName))) {
        result.message = DatabasePathNotFound;
        return result;
    }
    data::DataPath = folder;
    if (!data::OpenCompanyDatabase()) { // the opener has shown why
        data::DataPath.clear();
        return result;
    }
    result.opened = true;
    result.title = companyTitle();
    return result;
}

QString companyTitle()
{
    const db::Recordset rs =
        data::CompanyDb().query(QStringLiteral("SELECT CompanyName FROM Company LIMIT 1"));
    if (rs.isEmpty())
        return QString();
    return QStringLiteral("Company = ") + rs.text(QStringLiteral("CompanyName")) +
           QStringLiteral(" @ ") + QDir::toNativeSeparators(data::DataPath);
}

} // namespace gstreturns
