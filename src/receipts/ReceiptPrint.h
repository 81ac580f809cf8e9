#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

#include "platform/db/Recordset.h"

namespace db {
class Database;
}

// The receipt print: one staging row per receipt for the report file "Tran.rpt".
namespace receipts {

using PrintRow = QList<QPair<QString, QVariant>>;
// Turns an amount in plain decimal text into words (the printing subsystem's AmountInWords).
using AmountWords = std::function<QString(const QString &)>;

// The receipts to print: the ticked rows of the day list, in list order, or, when none is
// ticked, the receipt open in the window (0: none).
QVector<qint64> receiptsToPrint(const QVector<qint64> &ticked, qint64 openVoucherId);

// The staging row of one receipt; empty when the voucher is gone. `shownDate` is the date of
// the window, printed on every receipt.
PrintRow receiptPrintRow(db::Database &company, qint64 voucherId, const QDate &shownDate,
                         const AmountWords &words);

// Stages the rows of the receipts as the company list's Printing table defines them
// (printing::FillStagingTable: nothing is written to the file). Returns the rows read back,
// which the receipt's print takes whatever another print stages meanwhile. Refuses
// first (data::checkRight) a `position` whose right "Print" on "Account Vouchers" is "N", read
// on `company` now.
db::Recordset fillReceiptPrintTable(db::Database &company, db::Database &companyList,
                                    const QString &position, const QVector<qint64> &voucherIds,
                                    const QDate &shownDate, const AmountWords &words);

} // namespace receipts
