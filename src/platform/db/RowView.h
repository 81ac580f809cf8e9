#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QtGlobal>

struct sqlite3_stmt;

namespace db {

// A value as the engine holds it. Values order as the engine orders one column's values
// under its default (binary) collation: Null first, then numbers by value, then texts byte
// by byte (UTF-8), then blobs. Two values are one group of a GROUP BY exactly when they
// compare equal.
struct Value
{
    enum class Type : quint8 { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;  // for texts and blobs too: the number the engine reads them as
    QByteArray bytes; // texts and blobs (for other types it may hold an earlier text)

    // As a recordset gives the value: qlonglong, double, QString, QByteArray or null.
    QVariant toVariant() const;
};
int compare(const Value &a, const Value &b);
inline bool operator<(const Value &a, const Value &b)
{
    return compare(a, b) < 0;
}
inline bool operator==(const Value &a, const Value &b)
{
    return compare(a, b) == 0;
}

// The engine's sum() of a column: Null when no value was added, a whole number while only
// whole numbers were, else the sum of the values as doubles in the order they came (a text
// counts as the number it starts with, "12abc" as 12).
class EngineSum
{
public:
    void add(const Value &v);
    // Adds the values another sum took, as one: the sum of the two parts.
    void add(const EngineSum &other);
    QVariant result() const;

private:
    double m_real = 0;
    qint64 m_integer = 0;
    qint64 m_count = 0;
    bool m_approximate = false;
};

// One row of a statement being stepped, read in place; valid only inside the call that
// hands it over.
class RowView
{
public:
    explicit RowView(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    Value value(int column) const;
    // Reads the column into `into`; a text or blob equal to the one `into` holds keeps its
    // bytes, so a value repeated down a long result costs no new copy.
    void read(int column, Value &into) const;
    // The column's type as the engine holds it in this row.
    Value::Type type(int column) const;
    // A text column's characters read in place, with no copy of its bytes on the way and no
    // reading of it as a number: for long lists of names. Empty for a value of another type.
    QString text(int column) const;
    // A text column's bytes (UTF-8) as the engine holds them, valid only inside the call that
    // hands the row over; empty for a value of another type.
    QByteArrayView textBytes(int column) const;
    // A column's value as the engine holds it, read with one call into the connection (the
    // others a bare read of the row's own value): its type, the number of an integer or a
    // real, the bytes of a text or blob in place (valid only inside the call that hands the
    // row over). For the long lists read on a connection of their own, whose every cell the
    // calls above would each enter the connection for.
    struct Cell
    {
        Value::Type type = Value::Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    Cell cell(int column) const;
    // Whether a condition holds: false for false and for Null (an unknown condition).
    bool isTrue(int column) const;
    // The row's columns and each one's name as the statement gives it (UTF-8).
    int columnCount() const;
    QByteArrayView name(int column) const;

private:
    sqlite3_stmt *m_stmt;
};

} // namespace db
