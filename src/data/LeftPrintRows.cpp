#include "data/LeftPrintRows.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace data {

namespace {

// The rows deleted in one piece: a few milliseconds of work, like a save.
constexpr int kLeftPrintRowsPiece = 500;

} // namespace

void emptyLeftPrintRows(db::Database &database)
{
    try {
        for (const char *name : {"Printing", "Printing2"}) {
            const QString table = QLatin1String(name);
            if (!database.hasTable(table))
                continue;
            const QString quoted = db::quoteName(table);
            if (!database.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(quoted))
                     .toBool())
                continue;
            const QString piece = QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid "
                                                 "FROM %1 ORDER BY rowid LIMIT ?)")
                                      .arg(quoted);
            for (;;) {
                db::Transaction transaction(database, db::Transaction::Durability::Scratch);
                const int deleted = database.execute(piece, {kLeftPrintRowsPiece});
                transaction.commit();
                if (deleted < kLeftPrintRowsPiece)
                    break;
            }
        }
    } catch (const db::DbError &) {
        // Busy or read-only: what is left stays till a later opening; no print reads it.
    }
}

} // namespace data
