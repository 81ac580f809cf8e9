#pragma once

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace db {

// One column of rows kept a column at a time: its distinct values once, and for each row the
// place of its value among them. A long result whose columns repeat few values (a report's
// staged lines: one title, a few hundred days, some thousand names) takes a few bytes a value
// instead of a variant (PooledRows.h gathers them).
struct PooledColumn
{
    QVector<QVariant> values; // the column's distinct values, Null first
    QVector<quint32> cells;   // a row's value: its place in `values`
};
// A run of rows so kept, a column at a time.
using PooledColumns = QVector<PooledColumn>;

// Runs of pooled rows still coming from work under way (a long fill of a staging table on a
// thread of its own), taken by the thread that reads the recordset.
class RowFeed
{
public:
    virtual ~RowFeed() = default;
    // Waits until a run has come, the rows have ended or the deadline has passed, and moves
    // the runs come so far into `runs`; true once no more will come.
    virtual bool take(QVector<PooledColumns> &runs, const QDeadlineTimer &deadline) = 0;
};

// A read-only, static result: every row is read when the statement runs, so the record
// count is known and the caller can move freely (a fed result, below, is the exception). Field
// names are matched regardless of letter case; an unknown name throws error 3265, reading with
// no current record 3021.
class Recordset
{
public:
    Recordset();
    Recordset(QStringList names, QVector<QVector<QVariant>> rows);
    // Rows kept a column at a time, each distinct value once: `first`, and with a feed what it
    // brings, in runs of `runRows` rows (the last may be shorter). A fed result's count grows
    // as rows are fetched (fetchMore), in every copy alike.
    static Recordset pooled(QStringList names, PooledColumns first, int runRows = 0,
                            std::shared_ptr<RowFeed> feed = nullptr);

    int recordCount() const { return m_pooled ? m_pooled->count : int(m_rows->size()); }
    // No more rows come: true but for a fed result whose rows have not all come.
    bool isWhole() const { return !m_pooled || !m_pooled->feed; }
    // Of a fed result: takes the rows come so far, waiting for some until the deadline; true
    // when rows were added or the rows have ended. Every copy of the result sees them.
    bool fetchMore(const QDeadlineTimer &deadline) const;
    // Of a fed result: waits for every row.
    void fetchAll() const;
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

    // Direct access for loops that do not move the cursor. Of pooled rows the row is made
    // afresh, valid until the next call on this recordset.
    const QVector<QVariant> &row(int index) const;
    QVariant at(int row, const QString &name) const;
    // The value in one row and column, both in range; no row is made for it.
    QVariant cell(int row, int column) const;

private:
    void indexNames();
    int indexOf(const QString &name) const;
    QStringList m_names;
    QHash<QString, int> m_index; // folded names
    QHash<QString, int> m_exact; // names as the query gives them
    // Pooled rows, in runs of runRows rows, shared by the copies of a result.
    struct PooledRows
    {
        QVector<PooledColumns> runs;
        int runRows = 1;
        int count = 0;
        std::shared_ptr<RowFeed> feed; // until the rows have ended
        void add(PooledColumns run);
    };
    std::shared_ptr<const QVector<QVector<QVariant>>> m_rows;
    std::shared_ptr<PooledRows> m_pooled; // instead of m_rows when set
    mutable QVector<QVariant> m_made;     // the pooled row row() made
    int m_pos = 0;
};

// Conversions shared by the recordset and the callers that read raw values.
QString variantText(const QVariant &v);
double variantNumber(const QVariant &v);
QDate variantDate(const QVariant &v);
QDateTime variantDateTime(const QVariant &v);

} // namespace db
