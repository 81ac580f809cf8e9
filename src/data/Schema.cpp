/*
 * Builds a database file from SQL scripts held in the program's Qt resources. schemaScript joins
 * the parts of one kind into a single text, and createDatabaseFromSchema runs that text on a file
 * it has just created.
 */
#include "data/Schema.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QStringList>

namespace data {

QString schemaScript(SchemaKind kind)
{
    // Each schema's script, in the order its parts run.
    static const QStringList parts[] = {
        {QStringLiteral("company"), QStringLiteral("company-masters")},
        {QStringLiteral("companylist")},
        {QStringLiteral("sms")},
        {QStringLiteral("report")},
        {QStringLiteral("package")}};
    QString script;
    // The kind is the index, so the rows of parts must keep the order of SchemaKind.
    for (const QString &part : parts[int(kind)]) {
        QFile f(QStringLiteral(":/schema/%1.sql").arg(part));
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(
                db::err::Generic,
                QStringLiteral("The schema '%1' is missing from the program.").arg(part));
        script += QString::fromUtf8(f.readAll());
    }
    return script;
}

void createDatabaseFromSchema(const QString &path, const QString &password, SchemaKind kind)
{
    // The script and the path are checked before the try: an existing database must not reach the
    // handler below, which would delete it.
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
        // The transaction and the connection are destroyed before the handler runs, so they no
        // longer hold these files.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw;
    }
}

} // namespace data
