/*
 * Starts the program on the company whose folder was handed over. The company list is opened
 * first, because the check against listed companies queries it; only then is the folder tested,
 * its database opened and the title built. DataPath is cleared at the start and again wherever a
 * later step gives up, so on a normal return it names a folder only while that company is open.
 */
#include "gstreturns/HandOver.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ReportsHandOver.h"
#include "data/Upgrade.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace gstreturns {

namespace {

// Only a company of the company list is opened, whatever folder was handed over.
bool isListedCompany(const QString &folder)
{
    // Canonical paths resolve links and dot parts, so two spellings of one folder compare equal. A
    // folder that does not exist gives an empty string, which must end here: a listed path that is
    // gone gives the same empty string and would match it.
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    db::Recordset rs = data::CompanyListDb().query(
        QStringLiteral("SELECT Path FROM Company WHERE Path IS NOT NULL AND Path <> ''"));
    for (; !rs.eof(); rs.moveNext())
        if (QFileInfo(rs.text(QStringLiteral("Path"))).canonicalFilePath() == wanted)
            return true;
    return false;
}

} // namespace

StartUpResult takeHandOver()
{
    StartUpResult result;
    data::DataPath.clear();
    if (!data::OpenCompanyListDatabase())
        return result; // the opener has shown its box
    const QString folder = data::takeReportsHandOver();
    if (folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(data::CompanyDatabaseName)) ||
        !isListedCompany(folder)) {
        result.message = DatabasePathNotFound;
        return result;
    }
    data::DataPath = folder;
    if (!data::OpenCompanyDatabase()) { // the opener has shown why
        data::DataPath.clear();
        return result;
    }
    try {
        // The question needs the open database, so a company still due is closed again before the
        // message is returned.
        if (data::upgradeIsDue(data::CompanyDb())) {
            data::CloseCompanyDatabase();
            data::DataPath.clear();
            result.message = NotUpgradedYet;
            return result;
        }
        result.title = companyTitle();
    } catch (const data::CompanyFileDamaged &e) {
        // A page the opening did not read, met on the way in.
        data::CloseCompanyDatabase();
        data::DataPath.clear();
        ui::informationMessageBox(
            e.number(), e.withOutcome(QStringLiteral("The company was not opened.")).description());
        return result;
    }
    result.opened = true;
    return result;
}

QString companyTitle()
{
    const db::Recordset rs = data::CompanyRow();
    if (rs.isEmpty())
        return QString();
    return QStringLiteral("Company = ") + rs.text(QStringLiteral("CompanyName")) +
           QStringLiteral(" @ ") + QDir::toNativeSeparators(data::DataPath);
}

} // namespace gstreturns
