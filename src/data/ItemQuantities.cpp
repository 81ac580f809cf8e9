#include "data/ItemQuantities.h"

#include "data/Databases.h"
#include "data/Days.h"
#include "platform/db/Database.h"

namespace data {

namespace {

// Our own constants, so they stand in the SQL text.
QString types(int book)
{
    switch (book) {
    case 2:
        return QStringLiteral("'My Order'");
    case 3:
        return QStringLiteral("'Order Form', 'My Order'");
    default:
        return QStringLiteral("'Order Form'");
    }
}

// Dates may carry a time of day: "on or before a day" is "before the next day".
// A line whose Qty or ON15 is Null never qualifies, so the sums are never Null.
double pending(db::Database &database, qint64 itemId, int book, const QString &bound,
               const db::Params &dates)
{
    return database
        .scalar(QStringLiteral("SELECT TOTAL(Qty - ON15) FROM [Transaction] WHERE ItemID = ? "
                               "AND TransactionType IN (%1) AND Qty > ON15 AND %2")
                    .arg(types(book), bound),
                db::Params{itemId} + dates)
        .toDouble();
}

} // namespace

ItemQuantities::ItemQuantities(db::Database &database) : m_db(database) {}

double ItemQuantities::pendingBefore(qint64 itemId, const QDate &date, int book) const
{
    return pending(m_db, itemId, book, QStringLiteral("Date < ?"), {dayOf(date)});
}

double ItemQuantities::pendingUpTo(qint64 itemId, const QDate &date, int book) const
{
    return pending(m_db, itemId, book, QStringLiteral("Date < ?"), {dayAfter(date)});
}

double ItemQuantities::pendingBetween(qint64 itemId, const QDate &from, const QDate &to,
                                      int book) const
{
    return pending(m_db, itemId, book, QStringLiteral("Date >= ? AND Date < ?"),
                   {dayOf(from), dayAfter(to)});
}

double ItemQuantities::deliveredBetween(qint64 itemId, const QDate &from, const QDate &to,
                                        int book) const
{
    return m_db
        .scalar(QStringLiteral("SELECT TOTAL(ON15) FROM [Transaction] WHERE ItemID = ? "
                               "AND TransactionType IN (%1) AND ON15 > 0 "
                               "AND Date >= ? AND Date < ?")
                    .arg(types(book)),
                {itemId, dayOf(from), dayAfter(to)})
        .toDouble();
}

} // namespace data
