#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace db {

// A read-only, static result: every row is read when the statement runs, so the record
// count is known and the caller can move freely. Field names are matched regardless of
// letter case; an unknown name throws error 3265, reading with no current record 3021.
class Recordset
{
public:
    Recordset();
    Recordset(QStringList names, QVector<QVector<QVariant>> rows);

    int recordCount() const { return int(m_rows->size()); }
    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int index) const { return m_names.value(index); }
    QStringList fieldNames() const { return m_names; }
    bool hasField(const QString &name) const;

    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0 || recordCount() == 0; }
    bool isEmpty() const { return recordCount() == 0; }
    int position() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void moveNext() { if (m_pos < recordCount()) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    void moveTo(int row) { m_pos = row; }

    QVariant value(const QString &name) const;
    // A name written in our code as Latin-1 is found without making a string of it.
    QVariant value(QLatin1String name) const;
    QVariant value(int index) const;
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // Typed reads of the current row; a Null reads as "", 0 or an invalid date.
    QString text(const QString &name) const;
    double number(const QString &name) const;
    double number(QLatin1String name) const;
    qint64 id(const QString &name) const;
    QDate date(const QString &name) const;
    QDateTime dateTime(const QString &name) const;

    // Direct access for loops that do not move the cursor.
    const QVector<QVariant> &row(int index) const { return (*m_rows)[index]; }
    QVariant at(int row, const QString &name) const;

private:
    int indexOf(const QString &name) const;
    QStringList m_names;
    QHash<QString, int> m_index; // folded names
    QHash<QString, int> m_exact; // names as the query gives them
    std::shared_ptr<const QVector<QVector<QVariant>>> m_rows;
    int m_pos = 0;
};

// Conversions shared by the recordset and the callers that read raw values.
QString variantText(const QVariant &v);
double variantNumber(const QVariant &v);
QDate variantDate(const QVariant &v);
QDateTime variantDateTime(const QVariant &v);

} // namespace db
