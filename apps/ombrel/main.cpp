#include "gstreturns/MDIForm1.h"
#include "gstreturns/Windows.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/ui/ProgramIcon.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    // Destroyed as main returns, `app` first closes every database and ends their threads
    // (platform/core/ApplicationEnd.h), before the exit handlers run.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombrel"));
    ui::installProgramIcon(QLatin1Char('O'), QColor(0x2E, 0x7D, 0x32));
    if (const QString shared = platform::appFolderInSharedFolder(); !shared.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Ombrel"), shared);
        return 1;
    }
    if (!platform::Settings::exists()) {
        QMessageBox::critical(nullptr, QStringLiteral("Ombrel"),
                              platform::Settings::missingMessage());
        return 1;
    }
    gstreturns::registerReturnsWindows();
    gstreturns::MDIForm1 window;
    window.show();
    // Nothing handed over (or nothing that opens): the box has said so, and the program, with
    // nothing to show, ends.
    if (!window.startUp())
        return 1;
    return app.exec();
}
