#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
}

// The keys of the company file. A new key is one above both the largest present and the
// largest ever given (kept per table in KeyMarks by the schema's insert triggers, and for the
// garment lines by the order's save through markKeysGiven), so a key once given is never given
// again: a window, a second program or a document still holding the key of a customer, job,
// item, document or line that is gone finds it missing, never another row.
// Take a key inside the transaction that stores it. Errors reach the caller as DbError.
namespace data {

// A table whose key the program takes: the mark is kept under `table`; `alsoIn` names another
// table whose rows carry the same key (the jobs of a garment line), or is empty.
struct KeyedTable
{
    QString table;
    QString key;
    QString alsoIn;
};
// Every key the program takes, customers, masters, users, documents and their lines alike.
const QList<KeyedTable> &keyedTables();

// The next key of `column` in `table`, which must be one of keyedTables(): the one function
// that takes every key.
qint64 NextId(const QString &table, const QString &column);
// The same on a connection of the caller's to the company file.
qint64 NextId(db::Database &database, const QString &table, const QString &column);
// Marks the keys of `table` up to `highest` as given, where the mark is lower: for keys the
// caller gave itself from NextId's and stored, in a table whose inserts raise no mark (the
// garment lines). Inside the transaction that stored them.
void markKeysGiven(db::Database &database, const QString &table, qint64 highest);
qint64 NextAccountID();
qint64 NextVoucherID();

} // namespace data
