// Writes the company template: mkdb APP_FOLDER OUTPUT_FILE
// The password is the one the application folder's settings file holds.
#include "data/Schema.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb APP_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    platform::setAppFolder(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString temp = out + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        data::createDatabaseFromSchema(temp, platform::Settings::companyPassword(),
                                       data::SchemaKind::Company);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "mkdb: %s\n", qPrintable(e.description()));
        return 1;
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out)) {
        std::fprintf(stderr, "mkdb: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
