#pragma once

#include <QDate>

namespace data {
struct ShopOptions;
}
namespace db {
class Database;
}

namespace delivery {

// The GST bill number proposed for a delivery dated `deliveryDate`: the highest number of
// the delivery bills so far plus 1, or 1. Bills are numbered by the number their text
// begins with ("17/A" counts as 17, an empty or lettered text as 0). When the options
// restart the numbering from a date (ResetBillNumbers with its date set) and the delivery
// is dated on or after it, only the bills from that date on count. Nothing is reserved.
int nextGstBillNo(db::Database &database, const QDate &deliveryDate);
// The same with the options already read.
int nextGstBillNo(db::Database &database, const QDate &deliveryDate,
                  const data::ShopOptions &options);

// The run of numbers a GST bill dated `deliveryDate` is numbered in: the restart date of the
// options when the numbering restarts from it and the bill is dated on or after it (its number
// is then counted from that date on, as nextGstBillNo counts it), else none (invalid): the
// numbering runs on.
QDate gstBillRun(const QDate &deliveryDate, const data::ShopOptions &options);

} // namespace delivery
