#include "data/Databases.h"
#include "data/Upgrade.h"
#include "platform/core/Settings.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    platform::Settings::ensureExists();
    try {
        data::EnsureProgramDatabases();
        data::UpgradeCompanyListDatabase();
    } catch (const db::DbError &e) {
        ui::informationMessageBox(e.number(), e.description());
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lorvane"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
