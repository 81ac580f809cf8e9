#include "shell/Startup.h"

#include "companies/DataFiles.h"
#include "data/Databases.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramIcon.h"
#include "shell/Globals.h"
#include "shell/Windows.h"
#include "shell/frmSplash.h"

#include <QApplication>

namespace shell {

bool startUp()
{
    try {
        SoftwareId = QStringLiteral("lorvane");
        ui::installProgramIcon(QLatin1Char('L'), QColor(0x1F, 0x5F, 0x9F));
        // Its own databases and the companies are worked on only on a disk of this computer.
        if (const QString shared = platform::appFolderInSharedFolder(); !shared.isEmpty()) {
            ui::message(shared, ui::Buttons::Ok, ui::Icon::Critical);
            return false;
        }
        // Without the passwords nothing can be opened, and nothing is made without them.
        if (!platform::Settings::exists()) {
            ui::message(platform::Settings::missingMessage(), ui::Buttons::Ok, ui::Icon::Critical);
            return false;
        }
        data::EnsureProgramDatabases();
        // A company list that cannot be opened has shown its own box; start-up goes on.
        if (data::OpenCompanyListDatabase()) {
            data::UpgradeCompanyListDatabase();
            // A restore killed part-way left its new folder: it goes now, or at a later start
            // when the list cannot be read.
            try {
                companies::removeRestoresThatDied(data::CompanyListDb());
            } catch (const db::DbError &) {
            }
        }
        auto *splash = new frmSplash;
        splash->show();
        splash->repaint();
        return true;
    } catch (const db::DbError &e) {
        ui::informationMessageBox(e.number(), e.description());
    } catch (const std::exception &e) {
        ui::informationMessageBox(0, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

int Main()
{
    registerAllWindows();
    if (!startUp())
        return 1;
    return QApplication::exec();
}

} // namespace shell
