#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Database;
}

namespace data {

// When the date lies outside the company's financial year (its FinancialYear row), the
// message that says so and how to go on, by the side it falls: after the year's end the shop
// moves its year on; before its start the year it falls in is closed, and only moving the
// year back reopens it. Empty when it is inside (both bounds included), or no year, or a year
// without bounds, is recorded. Every delivery and receipt is checked by it: the date it is
// saved with, and the date a stored one has when it is saved again, deleted or undone.
QString financialYearMessage(db::Database &database, const QDate &date);

// financialYearMessage of the date each voucher is stored with (Voucher.Date), the first
// outside the year in the order given; empty when every one is inside or gone.
QString storedFinancialYearMessage(db::Database &database, const QVector<qint64> &voucherIds);

// For a voucher saved: the words for the date it is stored with (none for a new one, id 0),
// else for the date it is saved with.
QString savedFinancialYearMessage(db::Database &database, qint64 voucherId, const QDate &date);

// Throw platform::Refusal with the words above: for a date outside the year,
// and for a voucher stored with one.
void checkInFinancialYear(db::Database &database, const QDate &date);
void checkStoredInFinancialYear(db::Database &database, const QVector<qint64> &voucherIds);

} // namespace data
