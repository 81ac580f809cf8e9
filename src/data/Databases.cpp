#include "data/Databases.h"

#include "data/Globals.h"
#include "data/LeftPrintRows.h"
#include "data/Schema.h"
#include "data/SoundCopies.h"
#include "platform/core/ApplicationEnd.h"
#include "platform/core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace data {

namespace {

struct Handle
{
    std::shared_ptr<db::Database> db;
    const char *name;
};

Handle g_company{nullptr, "company"};
Handle g_companyList{nullptr, "company list"};
Handle g_sms{nullptr, "SMS"};
Handle g_report{nullptr, "report"};
Handle g_package{nullptr, "branding"};
quint64 g_companyOpenings = 0;

db::Database &require(Handle &h)
{
    if (!h.db || !h.db->isOpen())
        throw db::DbError(
            db::err::Generic,
            QStringLiteral("The %1 database is not open.").arg(QLatin1String(h.name)));
    return *h.db;
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

using Opener = std::shared_ptr<db::Database> (*)(const QString &file, const QString &password);

// Keeps the handle when it is open on the same, still existing file; else opens afresh.
// On a failure the handle is closed, so nothing keeps working on a previous file. A handle
// that keeps to its file, found moved, renamed or replaced, is kept and refuses: the windows
// open on it hold that file's rows, and the file now at the path (another company's, or none)
// is not opened under them.
void openOn(Handle &h, const QString &file, const QString &password,
            Opener open = &db::Database::open)
{
    if (h.db && h.db->isOpen() && h.db->hasMoved() && sameFile(h.db->path(), file))
        throw db::FileMoved(h.db->path());
    if (h.db && h.db->isOpen() && QFileInfo::exists(file) && sameFile(h.db->path(), file))
        return;
    h.db.reset();
    // Closed with the application object, not by these globals' destructors among the exit
    // handlers, where a checkpoint's thread would key its connection or copy the log into the
    // file with the crypto library cleaned up.
    platform::atApplicationEnd(CloseAllDatabases);
    h.db = open(file, password);
}

} // namespace

db::Database &CompanyDb()
{
    return require(g_company);
}
db::Database &CompanyListDb()
{
    return require(g_companyList);
}
db::Database &SmsDb()
{
    return require(g_sms);
}
db::Database &ReportConn()
{
    return require(g_report);
}
db::Database &PackageConn()
{
    return require(g_package);
}

bool isCompanyDatabaseOpen()
{
    return g_company.db && g_company.db->isOpen();
}
bool isPackageDatabaseOpen()
{
    return g_package.db && g_package.db->isOpen();
}

void checkCompanyFileNotEmpty(const QString &file)
{
    // What a power cut often leaves of a file being written.
    const QFileInfo info(file);
    if (info.isFile() && info.size() == 0)
        throw CompanyFileDamaged(file, QStringLiteral("it is empty and holds no company"));
}

namespace {

QString damagedSentence(const QString &file, const QString &why)
{
    QString reason = why.trimmed();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return QStringLiteral("The company file %1 is damaged: %2.")
        .arg(QDir::toNativeSeparators(file), reason);
}

} // namespace

CompanyFileDamaged::CompanyFileDamaged(const QString &file, const QString &why,
                                       const QString &outcome, const QString &note)
    : db::DamagedDatabase(why, damagedSentence(file, why), outcome, note), m_file(file)
{}

CompanyFileDamaged CompanyFileDamaged::withLastSoundCopy() const
{
    return CompanyFileDamaged(m_file, reason(), outcome(),
                              lastSoundCopyNote(QFileInfo(m_file).absolutePath()));
}

CompanyFileDamaged companyFileDamaged(const QString &file, const QString &why)
{
    return CompanyFileDamaged(file, why);
}

std::shared_ptr<db::Database> openCompanyFile(const QString &file)
{
    return openCompanyFile(file, platform::Settings::companyPassword());
}

std::shared_ptr<db::Database> openCompanyFile(const QString &file, const QString &password)
{
    checkCompanyFileNotEmpty(file);
    std::shared_ptr<db::Database> database;
    try {
        database = db::Database::openKeptToPath(file, password);
    } catch (const db::DamagedDatabase &e) {
        throw companyFileDamaged(file, e.reason());
    }
    database->setDamageTeller([file](const QString &reason, const QString &outcome) {
        throw CompanyFileDamaged(file, reason, outcome).withLastSoundCopy();
    });
    return database;
}

namespace {

// While the company is open, a look once a second at whether its file is still at the path:
// one found moved keeps its log with it at once, before another program opens the path.
void watchCompanyFile()
{
    static QPointer<QTimer> timer;
    QCoreApplication *app = QCoreApplication::instance();
    if (timer || !app || QThread::currentThread() != app->thread())
        return;
    timer = new QTimer(app);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (g_company.db && g_company.db->isOpen())
            g_company.db->keepLogIfMoved();
    });
    timer->start(1000);
}

} // namespace

void openCompany()
{
    openOn(g_company, companyDatabaseFile(), platform::Settings::companyPassword(),
           [](const QString &file, const QString &password) {
               ++g_companyOpenings;
               std::shared_ptr<db::Database> database = openCompanyFile(file, password);
               emptyLeftPrintRows(*database);
               return database;
           });
    watchCompanyFile();
}

bool companyFileHasMoved(const QString &file)
{
    return g_company.db && g_company.db->isOpen() && sameFile(g_company.db->path(), file) &&
           g_company.db->hasMoved();
}

void releaseMovedCompany()
{
    if (g_company.db && g_company.db->isOpen() && g_company.db->hasMoved())
        CloseCompanyDatabase();
}

quint64 companyOpenings()
{
    return g_companyOpenings;
}

void openCompanyList()
{
    openOn(g_companyList, companyListDatabaseFile(), platform::Settings::companyPassword(),
           [](const QString &file, const QString &password) {
               std::shared_ptr<db::Database> database = db::Database::open(file, password);
               emptyLeftPrintRows(*database);
               return database;
           });
}

void openSms()
{
    openOn(g_sms, smsDatabaseFile(), platform::Settings::companyPassword());
}

void openReport()
{
    openOn(g_report, reportDatabaseFile(), platform::Settings::reportPassword());
}

bool openPackage()
{
    const QString file = packageDatabaseFile();
    if (!QFileInfo::exists(file)) {
        g_package.db.reset();
        return false;
    }
    openOn(g_package, file, platform::Settings::packagePassword());
    return true;
}

db::Recordset OpenCompanyRecordset(const QString &sql, const db::Params &params)
{
    return CompanyDb().query(sql, params);
}

db::Recordset OpenCompanyListRecordset(const QString &sql, const db::Params &params)
{
    return CompanyListDb().query(sql, params);
}

db::Recordset OpenPackageRecordset(const QString &sql, const db::Params &params)
{
    return PackageConn().query(sql, params);
}

int ExecuteOnCompany(const QString &sql, const db::Params &params)
{
    return CompanyDb().execute(sql, params);
}

void CloseCompanyDatabase()
{
    g_company.db.reset();
}
void CloseCompanyListDatabase()
{
    g_companyList.db.reset();
}
void CloseSmsDatabase()
{
    g_sms.db.reset();
}
void CloseReportDatabase()
{
    g_report.db.reset();
}
void ClosePackageDatabase()
{
    g_package.db.reset();
}

void CloseAllDatabases()
{
    CloseCompanyDatabase();
    CloseCompanyListDatabase();
    CloseSmsDatabase();
    CloseReportDatabase();
    ClosePackageDatabase();
}

void EnsureProgramDatabases()
{
    const QString password = platform::Settings::companyPassword();
    if (!QFileInfo::exists(companyListDatabaseFile()))
        createDatabaseFromSchema(companyListDatabaseFile(), password, SchemaKind::CompanyList);
    if (!QFileInfo::exists(smsDatabaseFile()))
        createDatabaseFromSchema(smsDatabaseFile(), password, SchemaKind::Sms);
    if (!QFileInfo::exists(reportDatabaseFile())) {
        QDir().mkpath(QFileInfo(reportDatabaseFile()).absolutePath());
        createDatabaseFromSchema(reportDatabaseFile(), platform::Settings::reportPassword(),
                                 SchemaKind::Report);
    }
}

} // namespace data
