/*
 * Gathers a saved delivery bill from the company database and stages it in Printing2 of the
 * company list database. FillDeliveryBillTable opens the list database and has billRows build the
 * rows in memory; billRows reads the bill, its order, customer, heading and jobs, and throws when
 * one is missing. Values that belong to the whole bill are worked out once and repeated on each
 * job's row. The rows are handed to printing::FillStagingTable only when complete; on a failure
 * the table is emptied and the error passed on.
 */
#include "delivery/DeliveryBillTable.h"

#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "orders/OrderDocuments.h"
#include "platform/db/Database.h"
#include "printing/AmountInWords.h"
#include "printing/StagingTables.h"

#include <functional>

using data::Money;

namespace delivery {

namespace {

// A column of the tax lines as the bill prints it: each line's text ended by a carriage
// return.
QString billTaxColumn(const QVector<TaxRow> &rows,
                      const std::function<QString(const TaxRow &)> &cell)
{
    // A line with an empty cell still adds its carriage return, so line n of one column stands
    // beside line n of the others. Rates of 5 and 12 give "5\r12\r".
    QString text;
    for (const TaxRow &r : rows)
        text += cell(r) + QLatin1Char('\r');
    return text;
}

// Builds the rows without touching Printing2. The checks run in the order the records depend on
// each other: the bill names the order, the order names the customer.
QList<printing::StagingRow> billRows(qint64 billId)
{
    if (billId == 0)
        throw DeliveryRefused(
            QStringLiteral("This delivery has no bill yet: save it with \"Done\" first."));
    DeliveryStore store(data::CompanyDb());
    const SavedBill bill = store.savedBill(billId);
    const db::Recordset order =
        data::RowOf(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), bill.orderId);
    if (order.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The order was not found.)"));
    // The account comes from the order, not from the bill; it supplies the contact details, while
    // name, GSTIN and the like are taken from bill.party.
    const db::Recordset customer =
        data::RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"),
                    order.id(QStringLiteral("AccountID")));
    if (customer.isEmpty())
        throw db::DbError(
            db::err::NoCurrentRecord,
            QStringLiteral("No current record. (The customer's account was not found.)"));
    // The shop's heading as the bill printed it at its first save; the company's row as it
    // stands for a bill without one.
    const db::Recordset shop = bill.headingId != 0
                                   ? data::RowOf(QStringLiteral("BillHeadings"),
                                                 QStringLiteral("HeadingID"), bill.headingId)
                                   : data::CompanyRow();
    if (shop.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The company's row was not found.)"));
    // The order's barcode, as the order's own documents draw it.
    const QString vchNo = order.text(QStringLiteral("VchNo"));
    // Drawn before the jobs are checked, so a bill refused below may already have had its picture
    // made.
    const QString picture = orders::SaveOrderBarcode(bill.orderId, vchNo);

    const QVector<TaxRow> &tax = bill.taxRows;
    // The m names match the columns they fill, m3 going to M3 and m10 to M10; cess goes to C10.
    // The columns must all run over the same tax lines in the same order, or the printed lines no
    // longer match.
    const QString m1 = billTaxColumn(tax, [](const TaxRow &r) { return r.hsn; });
    const QString m2 =
        billTaxColumn(tax, [](const TaxRow &r) { return generalNumber(r.taxPercent); });
    const QString m3 = billTaxColumn(tax, [](const TaxRow &r) { return formatAmount(r.amount); });
    const QString m5 = billTaxColumn(tax, [](const TaxRow &r) { return formatAmount(r.sgst); });
    const QString m6 = billTaxColumn(tax, [](const TaxRow &r) { return formatAmount(r.cgst); });
    const QString m10 = billTaxColumn(tax, [](const TaxRow &r) { return formatAmount(r.igst); });
    const QString cess = billTaxColumn(tax, [](const TaxRow &r) { return formatAmount(r.cess); });

    const QVector<BillJob> jobs = store.billJobs(billId);
    // A bill without its delivered pieces would go out as an empty document.
    if (jobs.isEmpty())
        throw DeliveryRefused(QStringLiteral("Bill No. %1 lists no delivered pieces, so it was "
                                             "neither printed nor sent.")
                                  .arg(bill.billNo));
    // Summed over the jobs, the same j.tax() that each row prints in N8, and not over
    // bill.taxRows. Jobs taxed 1.25 and 2.50 give the words for 3.75.
    Money totalTax;
    for (const BillJob &j : jobs)
        totalTax += j.tax();
    const BillCharges &charges = bill.asked;
    // formatAmount rounds to the paisa first, so the words agree with an amount printed through
    // the same format.
    const QString taxWords = printing::AmountInWords(formatAmount(totalTax));
    const QString billWords = printing::AmountInWords(formatAmount(charges.amount()));
    const QString date = bill.details.date.toString(QStringLiteral("dd-MM-yyyy"));
    // The customer's balance as it stood with this bill, summed afresh at each print.
    const QString ledgerBalance = formatBalance(
        data::CustomerBalances(data::CompanyDb())
            .asOfVoucher(order.id(QStringLiteral("AccountID")), bill.details.date, billId,
                         order.text(QStringLiteral("TransactionType")) == MyOrderType));

    QList<printing::StagingRow> rows;
    for (const BillJob &j : jobs) {
        // Some values are staged under two names: the party's name in T1 and T21, the bill number
        // in T22 and T32. Change both of a pair together.
        printing::StagingRow row;
        // The party as billed; how to reach it (its address, numbers and e-mail) as the
        // account holds it now.
        row.set(QStringLiteral("T1"), bill.party.name)
            .set(QStringLiteral("T2"), customer.value(QStringLiteral("Address")))
            .set(QStringLiteral("T3"), customer.value(QStringLiteral("Address2")))
            .set(QStringLiteral("T4"), customer.value(QStringLiteral("Area")))
            .set(QStringLiteral("T5"), customer.value(QStringLiteral("City")))
            .set(QStringLiteral("T6"), customer.value(QStringLiteral("Phone")))
            .set(QStringLiteral("T7"), customer.value(QStringLiteral("Mobile1")))
            .set(QStringLiteral("T8"), customer.value(QStringLiteral("Mobile2")))
            .set(QStringLiteral("T9"),
                 order.date(QStringLiteral("Date")).toString(QStringLiteral("dd-MM-yyyy")))
            .set(QStringLiteral("T12"), customer.text(QStringLiteral("Email")))
            .set(QStringLiteral("T15"), generalNumber(j.pieces))
            .set(QStringLiteral("T16"), j.itemName)
            .set(QStringLiteral("T17"), j.remarks)
            .set(QStringLiteral("T18"), j.colour)
            .set(QStringLiteral("T19"), j.jobShortName)
            .set(QStringLiteral("T20"), j.jobName)
            .set(QStringLiteral("T21"), bill.party.name)
            .set(QStringLiteral("T22"), bill.billNo)
            .set(QStringLiteral("T23"), bill.party.gstin)
            .set(QStringLiteral("T24"), bill.party.partyType)
            .set(QStringLiteral("T25"), bill.party.stateCode)
            .set(QStringLiteral("T26"), bill.details.deliveredTo)
            .set(QStringLiteral("T27"), bill.details.mobile)
            .set(QStringLiteral("T28"), bill.details.remarks)
            .set(QStringLiteral("T29"), formatAmount(bill.received))
            .set(QStringLiteral("T30"), formatAmount(bill.discount))
            .set(QStringLiteral("T31"), date)
            .set(QStringLiteral("T32"), bill.billNo)
            .set(QStringLiteral("T33"),
                 generalNumber(Money::fromVariant(order.value(QStringLiteral("TotalQty")))))
            .set(QStringLiteral("T34"),
                 generalNumber(Money::fromVariant(order.value(QStringLiteral("ON3")))))
            .set(QStringLiteral("T35"), ledgerBalance)
            .set(QStringLiteral("T36"), bill.party.pan)
            .set(QStringLiteral("T37"), bill.party.aadhaar)
            .set(QStringLiteral("T38"), j.hsn)
            .set(QStringLiteral("T39"), j.itemShortName)
            .set(QStringLiteral("T40"), vchNo)
            .set(QStringLiteral("T41"), order.text(QStringLiteral("SeriesName")))
            .set(QStringLiteral("N1"), bill.orderId);
        // The position in this list decides the column: price is N3, tax N8, net N9 and cess, the
        // fifteenth, N17. An entry put in the middle would shift all later ones to other columns
        // than the report reads.
        const Money numbers[] = {j.price,    j.amount,   j.noOfTags, j.discountPercent,
                                 j.discount, j.tax(),    j.net(),    j.sgstRate,
                                 j.sgst,     j.cgstRate, j.cgst,     j.igstRate,
                                 j.igst,     j.cessRate, j.cess};
        // The bound must equal the length of the list above. N1 is the order's id and N2 is not
        // set here, hence the 3.
        for (int n = 0; n < 15; ++n)
            row.set(QStringLiteral("N%1").arg(n + 3), numbers[n].toDouble());
        // T10 is left out of the row when the order has no PurchaseBillNo.
        if (!order.isNull(QStringLiteral("PurchaseBillNo")))
            row.set(QStringLiteral("T10"), order.value(QStringLiteral("PurchaseBillNo")));
        // M1 to M3, M5, M6, M10 and C10 hold the whole tax table, so each job's row repeats it in
        // full. M7, M8 and M9 are the received amount, the discount and their sum in words: 100
        // received with 20 discount gives M9 for 120.
        row.set(QStringLiteral("M1"), m1)
            .set(QStringLiteral("M2"), m2)
            .set(QStringLiteral("M3"), m3)
            .set(QStringLiteral("M4"), order.value(QStringLiteral("LongNarration")))
            .set(QStringLiteral("M5"), m5)
            .set(QStringLiteral("M6"), m6)
            .set(QStringLiteral("M7"), printing::AmountInWords(bill.received.toText()))
            .set(QStringLiteral("M8"), printing::AmountInWords(bill.discount.toText()))
            .set(QStringLiteral("M9"),
                 printing::AmountInWords((bill.received + bill.discount).toText()))
            .set(QStringLiteral("M10"), m10)
            .set(QStringLiteral("M11"), taxWords)
            .set(QStringLiteral("M12"), billWords)
            .set(QStringLiteral("C10"), cess)
            .set(QStringLiteral("C11"), formatAmount(charges.lineDiscount))
            .set(QStringLiteral("C12"), formatAmount(charges.billDiscount))
            .set(QStringLiteral("C13"),
                 charges.tax.isZero() ? QString() : formatAmount(charges.tax))
            .set(QStringLiteral("C14"), formatAmount(charges.amount()));
        // The heading fills C1 onwards in the order of BillHeadingColumns. C10 to C14 are set
        // above and C15 below, so there is room for nine heading columns. The names are read from
        // either the BillHeadings row or the company's row, so both must have them.
        for (int c = 0; c < BillHeadingColumns.size(); ++c)
            row.set(QStringLiteral("C%1").arg(c + 1), shop.value(BillHeadingColumns.at(c)));
        row.set(QStringLiteral("C15"), picture);
        rows << row;
    }
    return rows;
}

} // namespace

db::Recordset FillDeliveryBillTable(qint64 billId)
{
    // Must come before CompanyListDb() is used: the rows are read from the company database but
    // staged in this other one.
    data::OpenCompanyListDatabase();
    db::Database &list = data::CompanyListDb();
    const QString table = QStringLiteral("Printing2");
    try {
        // billRows runs as an argument, before FillStagingTable starts, so when it throws the
        // table still holds the document staged earlier; the handler below clears that.
        return printing::FillStagingTable(list, table, billRows(billId));
    } catch (...) {
        // Nothing of the document staged before may go out as this bill.
        printing::FillStagingTable(list, table, {});
        // Passes on the original DeliveryRefused or DbError, so the caller can show its reason.
        // Should the emptying itself throw, that error goes out instead.
        throw;
    }
}

} // namespace delivery
