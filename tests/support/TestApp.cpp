/*
 * Lays out an application folder in a temporary directory from the built settings and the seed
 * databases, then points the program-wide state (application folder, open databases, DataPath) at
 * it. That state is shared by the whole process, so two of these objects alive at once would
 * disturb each other. Failed steps go to onFailure, which may return, and the steps after them
 * then still run.
 */
#include "support/TestApp.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"

#include <QDir>
#include <QFile>

namespace test {

std::function<void(const QString &)> TestApp::onFailure = [](const QString &what) {
    qFatal("%s", qPrintable(what));
};

namespace {
void copyOrFail(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite, so an earlier file has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        TestApp::onFailure(QStringLiteral("cannot copy %1 to %2").arg(from, to));
    // The copy takes over its source's permissions; a read-only source would give a database that
    // cannot be written.
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
} // namespace

TestApp::TestApp()
{
    const QString built = QStringLiteral(LORVANE_TEST_APP_DIR);
    QDir root(m_dir.path());
    for (const char *sub : {"MasterDB", "Report", "Bar", "PDFs", "Temp", "gst returns"})
        root.mkpath(QString::fromLatin1(sub));
    copyOrFail(built + QStringLiteral("/Settings.ini"), path(QStringLiteral("Settings.ini")));
    copyOrFail(built + QStringLiteral("/MasterDB/mstdb.mst"), path(QStringLiteral("MasterDB/mstdb.mst")));
    const QString seed = QStringLiteral(LORVANE_TEST_SEED_DIR);
    copyOrFail(seed + QStringLiteral("/Varevorer12.mdb"), path(data::CompanyListDatabaseName));
    copyOrFail(seed + QStringLiteral("/SMS.mdb"), path(data::SmsDatabaseName));
    copyOrFail(seed + QStringLiteral("/dbCake.mdb"), path(data::ReportDatabaseName));
    platform::setAppFolder(m_dir.path());
    data::CloseAllDatabases();
    data::DataPath.clear();
}

TestApp::~TestApp()
{
    // The body runs before m_dir is destroyed, so the databases are closed by the time their
    // folder is deleted.
    data::CloseAllDatabases();
    data::DataPath.clear();
}

QString TestApp::folder() const
{
    return m_dir.path();
}

QString TestApp::path(const QString &relative) const
{
    return QDir::cleanPath(QDir(m_dir.path()).filePath(relative));
}

QString TestApp::copyTemplateTo(const QString &folder) const
{
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(data::CompanyDatabaseName);
    copyOrFail(data::templateFile(), file);
    return file;
}

QString TestApp::createCompany(int number)
{
    const QString folder = path(QStringLiteral("Data %1").arg(number));
    copyTemplateTo(folder);
    // OpenCompanyDatabase() is given no folder, so DataPath must be set before it.
    data::DataPath = folder;
    if (!data::OpenCompanyDatabase())
        onFailure(QStringLiteral("cannot open the company in %1").arg(folder));
    data::UpgradeCompanyDatabase();
    return folder;
}

} // namespace test
