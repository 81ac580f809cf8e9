#include "companies/DailyBackup.h"

#include "companies/DataFiles.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/ApplicationEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <atomic>
#include <memory>
#include <thread>

namespace companies {

namespace {

struct DailyRun
{
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<std::atomic<bool>> finished;

    // A copy still running when the program ends is cancelled, not left to a dead process
    // (a program ending with an application object has cancelled it when that went).
    ~DailyRun()
    {
        if (thread.joinable()) {
            cancel->store(true);
            thread.join();
        }
    }
};

// Started, cancelled and waited for from the program's own thread only.
DailyRun &dailyRun()
{
    static DailyRun run;
    return run;
}

std::function<void(const std::function<bool()> &)> &gate()
{
    static std::function<void(const std::function<bool()> &)> g;
    return g;
}

} // namespace

namespace {

void dailyCopyFoundDamage(DailyBackupResult &r, const QString &description,
                          const QString &backupRoot, const QString &key)
{
    r.kind = DailyBackupResult::Kind::Damaged;
    r.number = db::err::CorruptDatabase;
    r.description = description;
    r.lastSoundCopy = lastDailyBackup(backupRoot, key, &r.lastSoundWritten);
}

} // namespace

DailyBackupResult runDailyBackup(const QString &companyName, const QString &dataFolder,
                                 const QString &backupRoot, const QDate &day,
                                 const std::function<bool()> &cancelled)
{
    DailyBackupResult r;
    r.companyName = companyName;
    const QString key = QFileInfo(dataFolder).fileName();
    try {
        bool elsewhere = false;
        r.file =
            takeDailyBackup(dataFolder, backupRoot, companyName, key, day, cancelled, &elsewhere);
        r.kind = !r.file.isEmpty() ? DailyBackupResult::Kind::Taken
                 : elsewhere       ? DailyBackupResult::Kind::Elsewhere
                                   : DailyBackupResult::Kind::Stood;
    } catch (const data::CompanyFileDamaged &e) {
        // The file named damaged; the result tells what became of the copy, and the copy.
        dailyCopyFoundDamage(r, data::companyFileDamaged(e.file(), e.reason()).description(),
                             backupRoot, key);
    } catch (const db::FileInUse &e) {
        r.kind = DailyBackupResult::Kind::Failed;
        r.number = e.number();
        r.description = e.withOutcome(QStringLiteral("No copy was taken today; the next try is "
                                                     "at the next sign-in."))
                            .description();
    } catch (const db::DbError &e) {
        if (e.number() == db::err::NotValidPassword) {
            // The program's own key opens its own company: a first page that is no database
            // is damage.
            dailyCopyFoundDamage(
                r,
                data::companyFileDamaged(QDir(dataFolder).filePath(data::CompanyDatabaseName),
                                         QStringLiteral("it could not be opened as a database"))
                    .description(),
                backupRoot, key);
        } else {
            r.kind = DailyBackupResult::Kind::Failed;
            r.number = e.number();
            r.description = e.description();
        }
    } catch (const std::exception &e) {
        r.kind = DailyBackupResult::Kind::Failed;
        r.number = db::err::Generic;
        r.description = QString::fromLocal8Bit(e.what());
    }
    // A log at the path that was not the file's was set aside on the way: the box names it.
    if (r.kind == DailyBackupResult::Kind::Failed || r.kind == DailyBackupResult::Kind::Damaged)
        for (const QString &note : db::logpath::takeSetAsideNotes())
            r.description += QLatin1Char(' ') + note;
    return r;
}

void startDailyBackup(const QString &companyName, const QString &dataFolder,
                      const QString &backupRoot, const QDate &day,
                      const std::function<void(const DailyBackupResult &)> &done)
{
    cancelDailyBackup();
    // Cancelled with the application object, before the exit handlers (see ApplicationEnd.h).
    platform::atApplicationEnd(cancelDailyBackup);
    DailyRun &run = dailyRun();
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    const auto finished = std::make_shared<std::atomic<bool>>(false);
    run.cancel = cancel;
    run.finished = finished;
    const auto beforeCopy = gate();
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    run.thread = std::thread([=] {
        const std::function<bool()> cancelled = [cancel] { return cancel->load(); };
        if (beforeCopy)
            beforeCopy(cancelled);
        const DailyBackupResult result =
            runDailyBackup(companyName, dataFolder, backupRoot, day, cancelled);
        finished->store(true);
        if (cancel->load() || !app)
            return;
        QMetaObject::invokeMethod(
            app,
            [cancel, result, done] {
                if (!cancel->load() && done)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

void cancelDailyBackup()
{
    DailyRun &run = dailyRun();
    if (!run.thread.joinable())
        return;
    // A copy that has finished keeps its result; one under way stops and removes its file.
    if (!run.finished->load())
        run.cancel->store(true);
    run.thread.join();
}

void waitForDailyBackup()
{
    DailyRun &run = dailyRun();
    if (run.thread.joinable())
        run.thread.join();
}

bool isDailyBackupRunning()
{
    const DailyRun &run = dailyRun();
    return run.thread.joinable() && !run.finished->load();
}

void setDailyBackupGate(const std::function<void(const std::function<bool()> &)> &beforeCopy)
{
    gate() = beforeCopy;
}

} // namespace companies
