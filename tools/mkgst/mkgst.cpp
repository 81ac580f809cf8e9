// mkgst <folder>: writes the return templates into the folder.
#include "gstreturns/Templates.h"

#include <QCoreApplication>

#include <cstdio>

// Exits with 2 for a wrong argument count and 1 when writeTemplates() returns false, printing the
// text it left in error; otherwise with 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkgst <folder>\n");
        return 2;
    }
    QString error;
    if (!gstreturns::writeTemplates(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "mkgst: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
