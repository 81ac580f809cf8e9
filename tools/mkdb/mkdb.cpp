// Writes a database from its schema: mkdb APP_FOLDER OUTPUT_FILE [company|companylist|sms|report]
// The password is the one the application folder's settings file holds for that database.
#include "data/Schema.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Builds the database under a temporary name and puts it in place only once complete, so a failed
// build leaves an existing output file untouched. Exits with 2 for wrong arguments, 1 when
// building or renaming fails, and 0 on success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: mkdb APP_FOLDER OUTPUT_FILE [company|companylist|sms|report]\n");
        return 2;
    }
    const QString kindName = argc == 4 ? QString::fromLatin1(argv[3]) : QStringLiteral("company");
    data::SchemaKind kind = data::SchemaKind::Company;
    if (kindName == QLatin1String("companylist"))
        kind = data::SchemaKind::CompanyList;
    else if (kindName == QLatin1String("sms"))
        kind = data::SchemaKind::Sms;
    else if (kindName == QLatin1String("report"))
        kind = data::SchemaKind::Report;
    else if (kindName != QLatin1String("company")) {
        std::fprintf(stderr, "mkdb: unknown kind %s\n", argv[3]);
        return 2;
    }
    // Must come before the password is read, since the settings are those of this folder.
    platform::setAppFolder(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString temp = out + QStringLiteral(".new");
    // A run that was interrupted may have left this file behind.
    QFile::remove(temp);
    try {
        // Only the report database has a password of its own; the company, companylist and sms
        // kinds share the company one.
        const QString password = kind == data::SchemaKind::Report
                                     ? platform::Settings::reportPassword()
                                     : platform::Settings::companyPassword();
        data::createDatabaseFromSchema(temp, password, kind);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "mkdb: %s\n", qPrintable(e.description()));
        return 1;
    }
    // QFile::rename refuses a target that exists, so the old output is removed first.
    QFile::remove(out);
    if (!QFile::rename(temp, out)) {
        std::fprintf(stderr, "mkdb: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
