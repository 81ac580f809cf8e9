/*
 * Each opener runs its open call and turns a db::DbError into something the user sees, so callers
 * get a bool and need no handler for it. The company opener does more: it treats a damaged file as
 * a case of its own, can add a note to the error, and shows the notes on logs set aside whether or
 * not the open worked. How an error is shown differs from one database to another.
 */
#include "data/Databases.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/SoundCopies.h"
#include "platform/ui/Dialogs.h"

namespace data {

bool OpenCompanyDatabase()
{
    return OpenCompanyDatabase(&lastSoundCopyNote);
}

bool OpenCompanyDatabase(QString (*damagedNote)(const QString &dataFolder))
{
    // A log found at the path that was not the file's is set aside: named, opened or not.
    const auto nameLogsSetAside = [] {
        for (const QString &note : db::logpath::takeSetAsideNotes())
            ui::informationMessageBox(db::err::DiskOrNetwork, note);
    };
    try {
        openCompany();
        nameLogsSetAside();
        return true;
    } catch (const CompanyFileDamaged &e) {
        // A null damagedNote is allowed and leaves the note empty. The exception is built again
        // from the same file and reason only for its description, which then carries the outcome
        // and the note.
        const QString note = damagedNote ? damagedNote(DataPath) : QString();
        ui::informationMessageBox(
            e.number(), CompanyFileDamaged(e.file(), e.reason(),
                                           QStringLiteral("The company was not opened."), note)
                            .description());
    } catch (const db::DbError &e) {
        // A first page that is no database (a wrong key looks the same) names the copy to
        // restore too.
        const QString note = e.number() == db::err::NotValidPassword && damagedNote
                                 ? damagedNote(DataPath)
                                 : QString();
        ui::informationMessageBox(e.number(), note.isEmpty()
                                                  ? e.description()
                                                  : e.description() + QLatin1Char(' ') + note);
    }
    // Both handlers fall through to here, so the logs are named after the error box; the success
    // path has named them already.
    nameLogsSetAside();
    return false;
}

bool OpenCompanyListDatabase()
{
    try {
        openCompanyList();
        return true;
    } catch (const db::DbError &e) {
        ui::informationMessageBox(e.number(), e.description());
        return false;
    }
}

bool OpenSmsDatabase()
{
    try {
        openSms();
        return true;
    } catch (const db::DbError &e) {
        ReportDatabaseError(e.number(), e.description());
        return false;
    }
}

bool OpenReportDatabase()
{
    try {
        openReport();
        return true;
    } catch (const db::DbError &e) {
        ui::message(e.description(), ui::Buttons::Ok, ui::Icon::Exclamation,
                    QString::number(e.number()));
        return false;
    }
}

bool OpenPackageDatabase()
{
    try {
        // This is openPackage's own answer, so false can come back without a message.
        return openPackage();
    } catch (const db::DbError &e) {
        ui::message(QString::number(e.number()) + QLatin1Char('\n') + e.description());
        return false;
    }
}

} // namespace data
