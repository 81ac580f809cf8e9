#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Destroyed as main returns, `app` first closes every database and ends their threads and
    // the day's copy (platform/core/ApplicationEnd.h), before the exit handlers run.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    return shell::Main();
}
