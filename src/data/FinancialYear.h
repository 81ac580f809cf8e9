#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}

namespace data {

// When the date lies outside the company's financial year (its FinancialYear row), the
// message that says so; empty when it is inside (both bounds included), or no year, or a
// year without bounds, is recorded. Every document dated by the counter is checked by it.
QString financialYearMessage(db::Database &database, const QDate &date);

} // namespace data
