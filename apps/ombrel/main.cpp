#include "gstreturns/MDIForm1.h"
#include "gstreturns/Windows.h"
#include "platform/core/Settings.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombrel"));
    platform::Settings::ensureExists();
    gstreturns::registerReturnsWindows();
    gstreturns::MDIForm1 window;
    window.show();
    window.startUp();
    return app.exec();
}
