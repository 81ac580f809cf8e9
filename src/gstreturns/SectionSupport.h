#pragma once

// What the section queries of the returns share inside the library.

#include "gstreturns/Amounts.h"
#include "gstreturns/SectionGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace gstreturns {

// Dates are bound as days; the upper bound is the next day, so a line stored with a time
// of day on the last day still counts.
inline db::Params periodParams(const Period &period)
{
    return {period.from, period.to.addDays(1)};
}

// A sum over no lines comes back empty; the returns show it as 0.
inline QString orZero(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : plainText(v);
}

// The rate and amount cells of a tax line: IGST, CGST, SGST and additional tax.
inline QStringList taxCells(const db::Recordset &rs)
{
    QStringList cells;
    for (const char *name :
         {"IGSTPercentage", "IGSTAmount", "CGSTPercentage", "CGSTAmount", "SGSTPercentage",
          "SGSTAmount", "AdditionalTaxPercentage", "AdditionalTaxAmount"})
        cells << plainText(rs.value(QLatin1String(name)));
    return cells;
}

// The taxable value and the taxes of a section's lines, each line's amount rounded to paise.
struct LineTaxSums
{
    qint64 taxable = 0, igst = 0, cgst = 0, sgst = 0, cess = 0;

    void add(const db::Recordset &rs)
    {
        auto paise = [&rs](const char *name) {
            return toPaise(rs.number(QLatin1String(name)), Rounding::HalfEven);
        };
        taxable += paise("TaxableAmt");
        igst += paise("IGSTAmount");
        cgst += paise("CGSTAmount");
        sgst += paise("SGSTAmount");
        cess += paise("AdditionalTaxAmount");
    }
    qint64 tax() const { return igst + cgst + sgst + cess; }
};

// The condition that a tax line belongs to an export sale: its sale type is interstate and
// of the kind "Export". True or false, never Null (a line without a sale type is none).
inline QString exportSaleLine(const QString &saleTypeColumn = QStringLiteral("SaleTypeID"))
{
    return QStringLiteral("IFNULL(%1 IN (SELECT SaleTypeID FROM SaleType WHERE Region = "
                          "'Central' AND TypeOfCentralTransaction = 'Export'), 0)")
        .arg(saleTypeColumn);
}

// Transaction types and regions as the documents store them.
namespace stored {
inline const QString Sale = QStringLiteral("Sale");
inline const QString Purchase = QStringLiteral("Purchase");
inline const QString Central = QStringLiteral("Central");
} // namespace stored

} // namespace gstreturns
