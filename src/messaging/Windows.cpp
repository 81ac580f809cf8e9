#include "messaging/Windows.h"

#include "data/ErrorReporter.h"
#include "messaging/SaveHooks.h"
#include "messaging/frmSMSTemplate.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"

void registerMessagingWindows()
{
    // The right is asked here, so the ribbon and the address book's link are refused alike.
    ui::registerWindow(QStringLiteral("frmSMSTemplate"), []() -> QWidget * {
        try {
            if (!frmSMSTemplate::mayOpen()) {
                ui::message(QStringLiteral("No Rights"), ui::Buttons::Ok, ui::Icon::Critical);
                return nullptr;
            }
        } catch (const db::DbError &e) {
            data::ReportDatabaseError(e.number(), e.description());
            return nullptr;
        }
        return new frmSMSTemplate;
    });
    messaging::installMessagingHooks();
}
