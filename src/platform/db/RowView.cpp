/*
 * Turns the columns of a stepped SQLite row into values, orders those values and adds them up.
 * read() copies a column into a Value, which compare() ranks, EngineSum totals and toVariant()
 * hands on; cell() and textBytes() return views of SQLite's own memory instead. The readers ask
 * for a column's type before they fetch its contents, because a fetch in another form may convert
 * the value and leave its type undefined.
 */
#include "platform/db/RowView.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db {

namespace {

int typeRank(Value::Type t)
{
    switch (t) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Integer:
    case Value::Type::Real:
        return 1;
    case Value::Type::Text:
        return 2;
    case Value::Type::Blob:
        return 3;
    }
    return 0;
}

} // namespace

QVariant Value::toVariant() const
{
    switch (type) {
    case Type::Integer:
        return QVariant(qlonglong(integer));
    case Type::Real:
        return QVariant(real);
    case Type::Text:
        return QVariant(QString::fromUtf8(bytes));
    case Type::Blob:
        return QVariant(bytes);
    case Type::Null:
        break;
    }
    return QVariant();
}

int compare(const Value &a, const Value &b)
{
    const int ra = typeRank(a.type), rb = typeRank(b.type);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0)
        return 0;
    if (ra == 1) {
        // Two integers are compared as integers, since doubles can't tell all neighbours beyond
        // 2^53 apart.
        if (a.type == Value::Type::Integer && b.type == Value::Type::Integer)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        const double x = a.type == Value::Type::Integer ? double(a.integer) : a.real;
        const double y = b.type == Value::Type::Integer ? double(b.integer) : b.real;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // The shared length decides first, then the shorter value sorts first: "ab" against "abc"
    // gives n = 2, memcmp 0, then 2 < 3 and so -1.
    const qsizetype n = std::min(a.bytes.size(), b.bytes.size());
    const int c = n ? std::memcmp(a.bytes.constData(), b.bytes.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
}

void EngineSum::add(const Value &v)
{
    switch (v.type) {
    case Value::Type::Null:
        return;
    case Value::Type::Integer:
        // The double total runs along from the first integer, so it is complete when a later value
        // or an overflow makes result() switch to it.
        m_real += double(v.integer);
        // On overflow the builtin leaves a wrapped number in m_integer; the flag keeps that number
        // from being used again.
        if (!m_approximate && __builtin_add_overflow(m_integer, v.integer, &m_integer))
            m_approximate = true;
        break;
    case Value::Type::Real:
    case Value::Type::Text:
    case Value::Type::Blob:
        // real must already hold the number read from the text or blob, as read() leaves it. One
        // such value makes the result a double for good: 1 and then "12abc" give 13.0.
        m_real += v.real;
        m_approximate = true;
        break;
    }
    ++m_count;
}

void EngineSum::add(const EngineSum &other)
{
    if (other.m_count == 0)
        return;
    m_real += other.m_real;
    // Two exact parts can still overflow when joined, as 2^62 and 2^62 do, and then the total of
    // doubles takes over.
    if (other.m_approximate)
        m_approximate = true;
    else if (!m_approximate && __builtin_add_overflow(m_integer, other.m_integer, &m_integer))
        m_approximate = true;
    m_count += other.m_count;
}

QVariant EngineSum::result() const
{
    if (m_count == 0)
        return QVariant();
    return m_approximate ? QVariant(m_real) : QVariant(qlonglong(m_integer));
}

Value RowView::value(int column) const
{
    Value v;
    read(column, v);
    return v;
}

void RowView::read(int column, Value &into) const
{
    // The sizes are compared first, so memcmp runs on buffers of equal length.
    const auto keepOrCopy = [&into](const char *data, int size) {
        if (into.bytes.size() != size ||
            (size && std::memcmp(into.bytes.constData(), data, size_t(size))))
            into.bytes = QByteArray(data, size);
    };
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        // Members that don't go with the type are not reset: an integer read after a text leaves
        // real and bytes as they were, so look at type first.
        into.type = Value::Type::Integer;
        into.integer = sqlite3_column_int64(m_stmt, column);
        break;
    case SQLITE_FLOAT:
        into.type = Value::Type::Real;
        into.real = sqlite3_column_double(m_stmt, column);
        break;
    case SQLITE_TEXT: {
        into.type = Value::Type::Text;
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // The length is asked for after the text, because fetching the text may convert it to
        // UTF-8 and so change its byte count.
        keepOrCopy(text, sqlite3_column_bytes(m_stmt, column));
        into.real = sqlite3_column_double(m_stmt, column);
        break;
    }
    case SQLITE_BLOB: {
        into.type = Value::Type::Blob;
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        keepOrCopy(blob, sqlite3_column_bytes(m_stmt, column));
        into.real = sqlite3_column_double(m_stmt, column);
        break;
    }
    default:
        into.type = Value::Type::Null;
        break;
    }
}

Value::Type RowView::type(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Value::Type::Integer;
    case SQLITE_FLOAT:
        return Value::Type::Real;
    case SQLITE_TEXT:
        return Value::Type::Text;
    case SQLITE_BLOB:
        return Value::Type::Blob;
    default:
        return Value::Type::Null;
    }
}

QString RowView::text(int column) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return QString();
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

RowView::Cell RowView::cell(int column) const
{
    // The value is fetched once and then taken apart. A text's number is not worked out here, so
    // real stays 0 where read() would fill it.
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    Cell c;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        c.type = Value::Type::Integer;
        c.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        c.type = Value::Type::Real;
        c.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT: {
        c.type = Value::Type::Text;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        c.bytes = QByteArrayView(text, sqlite3_value_bytes(value));
        break;
    }
    case SQLITE_BLOB: {
        c.type = Value::Type::Blob;
        const auto *blob = static_cast<const char *>(sqlite3_value_blob(value));
        c.bytes = QByteArrayView(blob, sqlite3_value_bytes(value));
        break;
    }
    default:
        break;
    }
    return c;
}

QByteArrayView RowView::textBytes(int column) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

bool RowView::isTrue(int column) const
{
    return sqlite3_column_type(m_stmt, column) != SQLITE_NULL &&
           sqlite3_column_int64(m_stmt, column) != 0;
}

int RowView::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QByteArrayView RowView::name(int column) const
{
    // The view's length comes from the terminating zero, and its bytes belong to the statement.
    return QByteArrayView(sqlite3_column_name(m_stmt, column));
}

} // namespace db
