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

// A tax line that charged integrated tax: an amount of it other than 0 (some writers keep a
// local line's whole rate in its IGST % beside the CGST and SGST they charged). A document
// that charged it on any of its lines is a supply to another state in all its rows; every
// other document (nil-rated lines only included) is a supply inside the shop's own state.
inline QString igstLine(const QString &prefix = QString())
{
    return QStringLiteral("(IFNULL(%1IGSTAmount, 0) <> 0)").arg(prefix);
}

// A party's state code as two digits: "7" and "07" are one place of supply.
inline QString twoDigitState(const QString &column)
{
    return QStringLiteral("CASE WHEN length(%1) = 1 AND %1 GLOB '[1-9]' THEN '0' || %1 ELSE %1 END")
        .arg(column);
}

// A party's GST number or state as its document was made out to it: from the document's first
// tax line (a bill keeps its party's name, GST number and state on each), else from the
// document's own row of the same column (a bill keeps its party there too, with or without tax
// lines), or its account's as it stands today where neither says. `voucher` is the key column of
// the document's Voucher row in the statement ("v.VoucherID"): the tax line is looked up by it.
inline QString billedParty(const QString &voucher, const QString &taxLineColumn,
                           const QString &accountColumn)
{
    const QString alias = voucher.section(QLatin1Char('.'), 0, 0);
    return QStringLiteral("coalesce((SELECT bp.%2 FROM VAT bp WHERE bp.VoucherID = %1 ORDER BY "
                          "bp.rowid LIMIT 1), %4.%2, %3)")
        .arg(voucher, taxLineColumn, accountColumn, alias);
}

// A tax line that charged no tax at a rate of 0 (or that its writer marked zero rated or
// exempt). Unless it belongs to an export, it is a nil-rated or exempt supply, reported with
// those alone and never as a rate-0 row among the taxed supplies. True or false, never Null.
inline QString untaxedLine(const QString &prefix = QString())
{
    return QStringLiteral(
               "(IFNULL(%1ZeroTaxType, '') IN ('Zero Rated', 'Exempt') OR (IFNULL(%1TaxSystem, "
               "'') = 'GST' AND IFNULL(%1IGSTPercentage, 0) = 0 AND IFNULL(%1CGSTPercentage, 0) "
               "= 0 AND IFNULL(%1SGSTPercentage, 0) = 0 AND IFNULL(%1IGSTAmount, 0) = 0 AND "
               "IFNULL(%1CGSTAmount, 0) = 0 AND IFNULL(%1SGSTAmount, 0) = 0 AND "
               "IFNULL(%1AdditionalTaxAmount, 0) = 0))")
        .arg(prefix);
}

// Whether the bill of a sale line (a row of VAT, not aliased) charged integrated tax, 1 or 0:
// the line did; or another line of the bill did, where the line is nil-rated or exempt
// (untaxedLine()) or the party is not in the shop's state (the one mark). A taxed line of a
// party in the shop's state is placed there whatever the bill's other lines charged; a nil row
// goes where its bill goes. The other lines are looked up by the bill's key alone: the unary
// "+" keeps the engine off the type and date index, on which it would read the sale lines of
// every year for each line it asks about.
inline QString saleLineOfIgstBill()
{
    return QStringLiteral("CASE WHEN %1 THEN 1 WHEN %2 = ? AND NOT %4 THEN 0 ELSE EXISTS (SELECT 1 "
                          "FROM VAT w WHERE w.VoucherID = VAT.VoucherID AND +w.TransactionType = "
                          "'Sale' AND %3) END")
        .arg(igstLine(), twoDigitState(QStringLiteral("StateCode")), igstLine(QStringLiteral("w.")),
             untaxedLine());
}

// The condition that a note or return amends an export, by the test a bill is classed by: its
// sale type is the export type (exportSaleLine), or a debit or credit note carries a purchase
// type of imports. A place of supply abroad alone makes no export. True or false, never Null.
inline QString noteOnExport(const QString &prefix = QString())
{
    return QStringLiteral("(%1 OR (%2TransactionType IN ('Debit.Note', 'Credit.Note') AND "
                          "IFNULL(%2PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType "
                          "WHERE TypeOfCentralTransaction = 'Import'), 0)))")
        .arg(exportSaleLine(prefix + QStringLiteral("SaleTypeID")), prefix);
}

// Transaction types and regions as the documents store them.
namespace stored {
inline const QString Sale = QStringLiteral("Sale");
inline const QString Purchase = QStringLiteral("Purchase");
inline const QString Central = QStringLiteral("Central");
} // namespace stored

} // namespace gstreturns
