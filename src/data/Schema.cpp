#include "data/Schema.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QFile>

namespace data {

QString schemaScript(SchemaKind kind)
{
    static const char *const names[] = {"company", "companylist", "sms", "report", "package"};
    QFile f(QStringLiteral(":/schema/%1.sql").arg(QLatin1String(names[int(kind)])));
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(db::err::Generic,
                          QStringLiteral("The schema '%1' is missing from the program.")
                              .arg(QLatin1String(names[int(kind)])));
    return QString::fromUtf8(f.readAll());
}

void createDatabaseFromSchema(const QString &path, const QString &password, SchemaKind kind)
{
    const QString script = schemaScript(kind);
    if (QFile::exists(path))
        throw db::DbError(db::err::CannotOpenFile,
                          QStringLiteral("Database '%1' already exists.").arg(path));
    try {
        auto database = db::Database::create(path, password);
        db::Transaction tx(*database);
        database->executeScript(script);
        tx.commit();
        database->close();
    } catch (...) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw;
    }
}

} // namespace data
