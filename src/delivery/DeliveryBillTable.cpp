#include "delivery/DeliveryBillTable.h"

#include "delivery/DeliveryAmounts.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/TextHelpers.h"
#include "delivery/DeliveryStore.h"
#include "platform/db/Database.h"
#include "printing/AmountInWords.h"
#include "printing/Barcode39.h"
#include "printing/StagingTables.h"

namespace delivery {

namespace {

// A column of the tax summary as the bill prints it: each row's text ended by a carriage
// return.
QString taxColumn(const QVector<TaxRow> &rows, const std::function<QString(const TaxRow &)> &cell)
{
    QString text;
    for (const TaxRow &r : rows)
        text += cell(r) + QLatin1Char('\r');
    return text;
}

QString plain(double value)
{
    return generalNumber(value);
}

} // namespace

void FillDeliveryBillTable(qint64 orderId, qint64 billId, const BillOnScreen &bill)
{
    const db::Recordset order =
        data::RowOf(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), orderId);
    if (order.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The order was not found.)"));
    const QString code =
        printing::orderCode(qint64(data::NumOrZero(order.value(QStringLiteral("VchNo")))));
    printing::SaveBarcodePicture(code);

    const db::Recordset customer =
        data::RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"),
                    order.id(QStringLiteral("AccountID")));
    if (customer.isEmpty())
        throw db::DbError(
            db::err::NoCurrentRecord,
            QStringLiteral("No current record. (The customer's account was not found.)"));
    const db::Recordset shop = data::CompanyRow();
    if (shop.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The company's row was not found.)"));

    const double received = data::NumOrZero(bill.amountReceived);
    const double discount = data::NumOrZero(bill.discount);
    const QString m1 = taxColumn(bill.taxRows, [](const TaxRow &r) { return r.hsn; });
    const QString m2 = taxColumn(bill.taxRows, [](const TaxRow &r) { return plain(r.taxPercent); });
    const QString m3 = taxColumn(bill.taxRows, [](const TaxRow &r) { return plain(r.amount); });
    const QString m5 = taxColumn(bill.taxRows, [](const TaxRow &r) { return plain(r.sgst); });
    const QString m6 = taxColumn(bill.taxRows, [](const TaxRow &r) { return plain(r.cgst); });
    const QString m10 = taxColumn(bill.taxRows, [](const TaxRow &r) { return plain(r.igst); });

    const db::Recordset jobs = DeliveryStore(data::CompanyDb()).billJobRows(orderId, billId);

    double totalTax = 0, totalNet = 0;
    for (int i = 0; i < jobs.recordCount(); ++i) {
        totalTax += db::variantNumber(jobs.at(i, QStringLiteral("ON1")));
        totalNet += db::variantNumber(jobs.at(i, QStringLiteral("ON2")));
    }
    const QString taxWords = printing::AmountInWords(formatAmount(totalTax));
    const QString netWords = printing::AmountInWords(formatAmount(totalNet));

    QList<printing::StagingRow> rows;
    for (int i = 0; i < jobs.recordCount(); ++i) {
        auto job = [&](const char *c) { return jobs.at(i, QLatin1String(c)); };
        printing::StagingRow row;
        row.set(QStringLiteral("T1"), customer.value(QStringLiteral("AccountName")))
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
            .set(QStringLiteral("T15"), plain(db::variantNumber(job("LineQty"))))
            .set(QStringLiteral("T16"), job("ItemName"))
            .set(QStringLiteral("T17"), job("Remarks"))
            .set(QStringLiteral("T18"), job("Colour"))
            .set(QStringLiteral("T19"), job("JobShortName"))
            .set(QStringLiteral("T20"), job("JobName"))
            .set(QStringLiteral("T21"), bill.name)
            .set(QStringLiteral("T22"), bill.billNo)
            .set(QStringLiteral("T23"), bill.gstin)
            .set(QStringLiteral("T24"), bill.partyType)
            .set(QStringLiteral("T25"), bill.stateCode)
            .set(QStringLiteral("T26"), bill.deliveredTo)
            .set(QStringLiteral("T27"), bill.mobile)
            .set(QStringLiteral("T28"), bill.remarks)
            .set(QStringLiteral("T29"), bill.amountReceived)
            .set(QStringLiteral("T30"), bill.discount)
            .set(QStringLiteral("T31"), bill.date.toString(QStringLiteral("dd-MM-yyyy")))
            .set(QStringLiteral("T32"), bill.billNo)
            .set(QStringLiteral("T33"), plain(order.number(QStringLiteral("TotalQty"))))
            .set(QStringLiteral("T34"), plain(order.number(QStringLiteral("ON3"))))
            .set(QStringLiteral("T35"), bill.ledgerBalance)
            .set(QStringLiteral("T36"), customer.text(QStringLiteral("ITPAN")))
            .set(QStringLiteral("T37"), customer.text(QStringLiteral("OT22")))
            .set(QStringLiteral("T38"), job("JobHsn"))
            .set(QStringLiteral("T39"), job("ItemShortName"))
            .set(QStringLiteral("T40"), order.text(QStringLiteral("VchNo")))
            .set(QStringLiteral("T41"), order.text(QStringLiteral("SeriesName")))
            .set(QStringLiteral("N1"), orderId);
        const char *numbers[] = {"Price", "Amount", "NoOfTags", "ON11", "ON12", "ON1", "ON2", "ON3",
                                 "ON4",   "ON5",    "ON6",      "ON7",  "ON8",  "ON9", "ON10"};
        for (int n = 0; n < 15; ++n)
            row.set(QStringLiteral("N%1").arg(n + 3), job(numbers[n]));
        if (!order.isNull(QStringLiteral("PurchaseBillNo")))
            row.set(QStringLiteral("T10"), order.value(QStringLiteral("PurchaseBillNo")));
        row.set(QStringLiteral("M1"), m1)
            .set(QStringLiteral("M2"), m2)
            .set(QStringLiteral("M3"), m3)
            .set(QStringLiteral("M4"), order.value(QStringLiteral("LongNarration")))
            .set(QStringLiteral("M5"), m5)
            .set(QStringLiteral("M6"), m6)
            .set(QStringLiteral("M7"), printing::AmountInWords(plain(received)))
            .set(QStringLiteral("M8"), printing::AmountInWords(plain(discount)))
            .set(QStringLiteral("M9"), printing::AmountInWords(plain(received + discount)))
            .set(QStringLiteral("M10"), m10)
            .set(QStringLiteral("M11"), taxWords)
            .set(QStringLiteral("M12"), netWords);
        const char *shopColumns[] = {"CompanyName", "Address", "Address2", "City", "Phone",
                                     "Mobile",      "Email",   "GSTNo",    "CSTNo"};
        for (int c = 0; c < 9; ++c)
            row.set(QStringLiteral("C%1").arg(c + 1), shop.value(QLatin1String(shopColumns[c])));
        row.set(QStringLiteral("C15"), printing::barcodeFileName(code));
        rows << row;
    }
    data::OpenCompanyListDatabase();
    printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing2"), rows);
}

} // namespace delivery
