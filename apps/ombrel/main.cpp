#include "platform/core/Settings.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombrel"));
    platform::Settings::ensureExists();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ombrel"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
