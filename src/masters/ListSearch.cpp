#include "masters/ListSearch.h"

#include "data/Databases.h"
#include "masters/MastersText.h"
#include "platform/db/Rows.h"

#include <QRegularExpression>

namespace masters {

namespace {

// Above every character a name can hold: the upper end of a prefix range.
QString highest()
{
    return QString::fromUcs4(U"\U0010FFFF");
}

struct SearchColumn
{
    QString entry;   // as offered in the list
    QString compare; // SQL expression searched, from our own code
};

// A prefix condition on `expression`. The range (compared without regard to case, as the
// column's index is built) lets the engine use the index; LIKE decides.
QString prefixCondition(const QString &expression, const QString &typed, db::Params &params,
                        bool indexed)
{
    QString sql = expression + QStringLiteral(" LIKE ? ESCAPE '\\'");
    params << startsWithPattern(typed);
    const QString prefix = literalPrefix(typed);
    if (indexed && !prefix.isEmpty()) {
        sql +=
            QStringLiteral(" AND %1 >= ? COLLATE NOCASE AND %1 < ? COLLATE NOCASE").arg(expression);
        params << prefix << prefix + highest();
    }
    return sql;
}

// Reads rows by key in chunks and returns them in the order of `ids`.
template <typename Map>
QVector<QStringList> rowsByKey(const QVector<qint64> &ids, const QString &select, Map map)
{
    return db::rowsByKey(data::CompanyDb(), ids, select, map);
}

QString cellText(const db::Recordset &rs, int row, const QString &name)
{
    return db::variantText(rs.at(row, name));
}

QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : plainNumber(db::variantNumber(v));
}

} // namespace

ListResult ListResult::ofKeys(QVector<qint64> keys)
{
    const int count = int(keys.size());
    return {count, [keys = std::move(keys)](int first, int n) { return keys.mid(first, n); }};
}

// ---- address book ------------------------------------------------------------------

namespace {

const QVector<SearchColumn> &accountColumns()
{
    static const QVector<SearchColumn> c{{"Customer Name", "AccountName"},
                                         {"Address", "Address"},
                                         {"Area", "Area"},
                                         {"City", "City"},
                                         {"Phone", "Phone"},
                                         {"Mobile1", "Mobile1"},
                                         {"Mobile2", "Mobile2"},
                                         {"CategoryName", "CategoryName"},
                                         {"Occupation", "Occupation"},
                                         {"Remarks", "Remarks"},
                                         {"Ref. By", "Reference"}};
    return c;
}

} // namespace

const QStringList &accountSearchFields()
{
    static const QStringList fields = [] {
        QStringList f;
        for (const SearchColumn &c : accountColumns())
            f << c.entry;
        return f;
    }();
    return fields;
}

const QStringList &dateFilterEntries()
{
    static const QStringList entries{QStringLiteral("Anniversaries This Month"),
                                     QStringLiteral("Birthdays This Month"),
                                     QStringLiteral("Show All")};
    return entries;
}

QVector<qint64> searchAccounts(const QString &field, const QString &text, DateFilter filter,
                               int month)
{
    const int i = int(accountSearchFields().indexOf(field));
    if (i < 0)
        return {};
    const QString column = accountColumns().at(i).compare;
    // The name, phone and mobile columns have indexes built without regard to case.
    static const QStringList indexed{"AccountName", "Phone", "Mobile1", "Mobile2"};
    db::Params params;
    QString sql = QStringLiteral("SELECT AccountID FROM Account WHERE ") +
                  prefixCondition(column, text, params, indexed.contains(column));
    if (filter != DateFilter::ShowAll) {
        sql += QStringLiteral(" AND CAST(strftime('%m', %1) AS INTEGER) = ?")
                   .arg(filter == DateFilter::BirthdaysThisMonth ? QStringLiteral("DOB")
                                                                 : QStringLiteral("DOA"));
        params << month;
    }
    sql += QStringLiteral(" ORDER BY AccountName COLLATE NOCASE, AccountID");
    // A search may find every customer of a large shop: keys only, without a recordset.
    return data::CompanyDb().queryIds(sql, params);
}

ListResult searchAccountPages(const QString &field, const QString &text, DateFilter filter,
                              int month)
{
    const bool everyName = field == accountSearchFields().constFirst() &&
                           filter == DateFilter::ShowAll &&
                           text.count(QLatin1Char('*')) == text.size();
    if (!everyName)
        return ListResult::ofKeys(searchAccounts(field, text, filter, month));
    db::Database &d = data::CompanyDb();
    // Every account but the nameless ones: the engine counts a table without reading its
    // rows, and the nameless ones are found in the index of names.
    const qint64 count =
        d.scalar(QStringLiteral("SELECT count(*) FROM Account")).toLongLong() -
        d.scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountName IS NULL"))
            .toLongLong();
    return {int(count), [](int first, int n) {
                // The index of names is in this order, the key last: a page reads its own
                // entries.
                return data::CompanyDb().queryIds(
                    QStringLiteral("SELECT AccountID FROM Account WHERE AccountName IS NOT NULL "
                                   "ORDER BY AccountName COLLATE NOCASE, AccountID LIMIT ? "
                                   "OFFSET ?"),
                    {n, first});
            }};
}

QVector<QStringList> accountRows(const QVector<qint64> &ids)
{
    return rowsByKey(
        ids,
        QStringLiteral("SELECT AccountID, AccountName, Address, Area, City, Phone, Mobile1, "
                       "Mobile2, DOB, DOA FROM Account WHERE AccountID IN (%1)"),
        [](const db::Recordset &rs, int r) {
            QStringList row{QString::number(rs.row(r).at(0).toLongLong())};
            for (const char *name :
                 {"AccountName", "Address", "Area", "City", "Phone", "Mobile1", "Mobile2"})
                row << cellText(rs, r, QString::fromLatin1(name));
            for (const char *name : {"DOB", "DOA"})
                row << shownDate(db::variantDate(rs.at(r, QString::fromLatin1(name))));
            return row;
        });
}

// ---- items list ----------------------------------------------------------------------

namespace {

// A whole number of tags compares as "2", not as the engine's "2.0".
const QString TagsText = QStringLiteral(
    "(CASE WHEN NoOfTags = CAST(NoOfTags AS INTEGER) THEN CAST(CAST(NoOfTags AS INTEGER) AS TEXT) "
    "ELSE CAST(NoOfTags AS TEXT) END)");

} // namespace

const QStringList &itemSearchFields()
{
    static const QStringList fields{QStringLiteral("ItemName"), QStringLiteral("ItemShortName"),
                                    QStringLiteral("NoOfTags")};
    return fields;
}

QVector<qint64> searchItems(const QString &field, const QString &text)
{
    db::Params params;
    QString sql = QStringLiteral("SELECT ItemID FROM Items WHERE ");
    if (field == QLatin1String("ItemName"))
        sql += prefixCondition(QStringLiteral("ItemName"), text, params, false) +
               QStringLiteral(" ORDER BY ItemName COLLATE NOCASE, ItemID");
    else if (field == QLatin1String("ItemShortName"))
        sql += prefixCondition(QStringLiteral("ItemShortName"), text, params, false) +
               QStringLiteral(" ORDER BY ItemShortName COLLATE NOCASE, ItemID");
    else if (field == QLatin1String("NoOfTags"))
        sql += prefixCondition(TagsText, text, params, false) +
               QStringLiteral(" ORDER BY NoOfTags, ItemID");
    else
        return {};
    return data::CompanyDb().queryIds(sql, params);
}

QVector<QStringList> itemRows(const QVector<qint64> &ids)
{
    return rowsByKey(ids,
                     QStringLiteral("SELECT ItemID, ItemName, ItemShortName, NoOfTags FROM Items "
                                    "WHERE ItemID IN (%1)"),
                     [](const db::Recordset &rs, int r) {
                         return QStringList{QString::number(rs.row(r).at(0).toLongLong()),
                                            cellText(rs, r, QStringLiteral("ItemName")),
                                            cellText(rs, r, QStringLiteral("ItemShortName")),
                                            numberText(rs.at(r, QStringLiteral("NoOfTags")))};
                     });
}

} // namespace masters
