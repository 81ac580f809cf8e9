#include "platform/core/Settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ombrel"));
    if (!platform::Settings::exists()) {
        QMessageBox::critical(nullptr, QStringLiteral("Ombrel"),
                              platform::Settings::missingMessage());
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ombrel"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
