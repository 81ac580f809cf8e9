/*
 * Serves reads from one of two stores: a plain vector of rows, or runs of pooled columns that a
 * feed may still lengthen. A name is resolved to a column by indexOf(), value() checks the cursor,
 * and cell() picks the store. The typed reads pass the resulting variant through the free
 * conversions at the end. Copies share the stored rows and the feed, but each moves its own
 * cursor.
 */
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"

#include <cmath>

namespace db {

Recordset::Recordset() : m_rows(std::make_shared<const QVector<QVector<QVariant>>>()) {}

Recordset::Recordset(QStringList names, QVector<QVector<QVariant>> rows)
    : m_names(std::move(names)),
      m_rows(std::make_shared<const QVector<QVector<QVariant>>>(std::move(rows)))
{
    indexNames();
}

Recordset Recordset::pooled(QStringList names, PooledColumns first, int runRows,
                            std::shared_ptr<RowFeed> feed)
{
    Recordset rows;
    rows.m_names = std::move(names);
    rows.m_pooled = std::make_shared<PooledRows>();
    const int firstRows = first.isEmpty() ? 0 : int(first.constFirst().cells.size());
    // cell() divides by this, so it is never below 1. Without a given size the first run's length
    // serves, which puts all of its rows in run 0.
    rows.m_pooled->runRows = std::max(1, runRows > 0 ? runRows : firstRows);
    rows.m_pooled->feed = std::move(feed);
    rows.m_pooled->add(std::move(first));
    rows.indexNames();
    return rows;
}

void Recordset::PooledRows::add(PooledColumns run)
{
    const int rows = run.isEmpty() ? 0 : int(run.constFirst().cells.size());
    // An empty run is not kept: it would take an index in `runs` and shift the rows after it away
    // from where cell() looks.
    if (rows == 0)
        return;
    runs.append(std::move(run));
    count += rows;
}

bool Recordset::fetchMore(const QDeadlineTimer &deadline) const
{
    if (!m_pooled || !m_pooled->feed)
        return false;
    QVector<PooledColumns> runs;
    const bool ended = m_pooled->feed->take(runs, deadline);
    for (PooledColumns &run : runs)
        m_pooled->add(std::move(run));
    // The last runs may come together with the end, so they are added first. Dropping the feed is
    // what makes isWhole() true, for every copy at once.
    if (ended)
        m_pooled->feed.reset();
    return ended || !runs.isEmpty();
}

void Recordset::fetchAll() const
{
    while (!isWhole())
        fetchMore(QDeadlineTimer(QDeadlineTimer::Forever));
}

void Recordset::indexNames()
{
    // Going backwards lets the lowest index overwrite the others: for "Id", "Name", "ID" the
    // folded name ends at 0, and both spellings then read column 0. The third column is reached
    // only by its index.
    for (int i = m_names.size() - 1; i >= 0; --i)
        m_index.insert(m_names.at(i).toLower(), i); // the first of equal names wins
    // Each name as the query spells it, to the field its folded name finds.
    for (const QString &name : std::as_const(m_names))
        m_exact.insert(name, m_index.value(name.toLower()));
}

bool Recordset::hasField(const QString &name) const
{
    return m_index.contains(name.toLower());
}

int Recordset::indexOf(const QString &name) const
{
    // Callers mostly spell a name as the query does; only other spellings are folded,
    // which costs a new string on every read of a field.
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return exact.value();
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw DbError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return it.value();
}

QVariant Recordset::value(int index) const
{
    // The cursor is checked before the column, so an empty result reports no current record even
    // for a bad index. By name the order is reversed, since indexOf() runs first.
    if (m_pos < 0 || m_pos >= recordCount())
        throw DbError(err::NoCurrentRecord, QStringLiteral("No current record."));
    if (index < 0 || index >= m_names.size())
        throw DbError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return cell(m_pos, index);
}

QVariant Recordset::cell(int row, int column) const
{
    if (m_pooled) {
        // Relies on every run but the last being full: with runs of 1000 rows, row 2345 is cell
        // 345 of run 2.
        const PooledColumn &pool = m_pooled->runs[row / m_pooled->runRows][column];
        return pool.values.at(pool.cells.at(row % m_pooled->runRows));
    }
    return (*m_rows)[row].at(column);
}

const QVector<QVariant> &Recordset::row(int index) const
{
    if (!m_pooled)
        return (*m_rows)[index];
    m_made.resize(m_names.size());
    for (int c = 0; c < m_names.size(); ++c)
        m_made[c] = cell(index, c);
    return m_made;
}

QVariant Recordset::value(const QString &name) const
{
    return value(indexOf(name));
}

QVariant Recordset::value(QLatin1String name) const
{
    // A result has a few dozen fields at most: a look along the names spelled as the query
    // spells them costs less than making a string to look up.
    for (const QString &spelled : m_names) {
        // The comparison minds letter case; other spellings fall through to the folding lookup.
        // The column comes from m_exact rather than the loop's position, so names differing only
        // in case read the same field here as in the other overload.
        if (spelled == name)
            return value(m_exact.value(spelled));
    }
    return value(QString(name));
}

QVariant Recordset::at(int row, const QString &name) const
{
    const int i = indexOf(name);
    // Checked here because cell() does no range check of its own.
    if (row < 0 || row >= recordCount())
        throw DbError(err::NoCurrentRecord, QStringLiteral("No current record."));
    return cell(row, i);
}

QString Recordset::text(const QString &name) const { return variantText(value(name)); }
double Recordset::number(const QString &name) const { return variantNumber(value(name)); }
double Recordset::number(QLatin1String name) const { return variantNumber(value(name)); }
// Passes through a double, so whole numbers are exact only up to 2^53; Null or text that is no
// number gives 0.
qint64 Recordset::id(const QString &name) const { return qint64(std::llround(number(name))); }
QDate Recordset::date(const QString &name) const { return variantDate(value(name)); }
QDateTime Recordset::dateTime(const QString &name) const { return variantDateTime(value(name)); }

QString variantText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers read as "12", not "12.0".
        const double d = v.toDouble();
        // The bounds keep the cast within qint64 and keep infinities and NaN out. Other values get
        // 15 significant digits, so 0.1 + 0.2 reads "0.3".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

double variantNumber(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toDouble();
    default: {
        bool ok = false;
        // The whole trimmed text must be a number: " 12.5 " gives 12.5, but "12 kg" gives 0.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    }
}

QDate variantDate(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // Only the first ten characters count, so "2024-03-05 14:30:00" gives 5 March 2024; text not
    // in that form gives an invalid date.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime variantDateTime(const QVariant &v)
{
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    // Too short to hold a time after a full date, so it is read as a date at midnight.
    if (s.size() <= 10)
        return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    // The form with a space is tried first; ISO parsing then takes others, such as
    // "2024-03-05T14:30:00". If both fail the result is invalid.
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    return dt;
}

} // namespace db
