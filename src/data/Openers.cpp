#include "data/Databases.h"

#include "data/ErrorReporter.h"
#include "platform/ui/Dialogs.h"

namespace data {

bool OpenCompanyDatabase()
{
    try {
        openCompany();
        return true;
    } catch (const db::DbError &e) {
        ui::informationMessageBox(e.number(), e.description());
        return false;
    }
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
        return openPackage();
    } catch (const db::DbError &e) {
        ui::message(QString::number(e.number()) + QLatin1Char('\n') + e.description());
        return false;
    }
}

} // namespace data
