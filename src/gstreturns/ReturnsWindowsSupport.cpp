#include "gstreturns/ReturnsWindowsSupport.h"

#include "gstreturns/ReturnErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/xlsx/Workbook.h"

namespace gstreturns {

void ReportDatabaseError(double number, const QString &description)
{
    ui::message(reportDatabaseErrorText(number, description), ui::Buttons::Ok,
                ui::Icon::Information, reportDatabaseErrorTitle(number));
}

void runTrapped(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::DbError &e) {
        ReportDatabaseError(e.number(), e.description());
    } catch (const xlsx::Error &e) {
        ReportDatabaseError(db::err::Generic, e.message());
    } catch (const std::exception &e) {
        ReportDatabaseError(db::err::Generic, QString::fromLocal8Bit(e.what()));
    }
}

int px(int twips)
{
    return (twips + 7) / 15;
}

} // namespace gstreturns
