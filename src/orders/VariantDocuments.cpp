/*
 * Turns a VariantOrder into staging rows for the bill, the garment tags, the barcode tags and the
 * stickers, and stores them in the tables the documents print from. The row builders take names
 * and figures from the order, look up customer, item, job, settings and company rows at print
 * time, and only return lists. The Fill functions open the target database and pass a builder to
 * fillVariantTable, which writes the rows or empties the table when building fails. For the
 * TaxOnGross form, barcode tags and stickers go through the shared order builders instead.
 * variantDocuments wraps the Fill functions as callbacks that take an OrderRecord.
 */
#include "orders/VariantDocuments.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "orders/OrderDocuments.h"
#include "printing/AmountInWords.h"

#include <QHash>

using data::Money;
using printing::StagingRow;

namespace orders {

namespace {

const QString VariantDateFormat = QStringLiteral("dd-MM-yyyy");

// A null or invalid date gives an empty string, so its column prints blank.
QString variantDate(const QDate &d)
{
    return d.toString(VariantDateFormat);
}

// The customer row is required: when the account is gone this throws, and no row of the document
// is built. A missing job is tolerated by the builders here, so callers need no emptiness check
// for the customer only.
db::Recordset variantCustomer(const VariantOrder &o)
{
    const db::Recordset rs =
        data::RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"), o.accountId);
    if (rs.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
    return rs;
}

// Items and jobs by id, read once each.
class VariantMasters
{
public:
    const db::Recordset &item(qint64 id)
    {
        return fetch(m_items, id, QStringLiteral("Items"), QStringLiteral("ItemID"));
    }
    const db::Recordset &job(qint64 id)
    {
        return fetch(m_jobs, id, QStringLiteral("Job"), QStringLiteral("JobID"));
    }
    // The line's tags: its pieces times the item's tags per piece as the master has them
    // now. An item no longer in the master stops the print.
    Money tagsOf(const VariantLine &line)
    {
        const db::Recordset &it = item(line.itemId);
        if (it.isEmpty())
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        // Three pieces of an item with 2 tags per piece give 6 tags.
        return line.qty * Money::fromVariant(it.value(QStringLiteral("NoOfTags")));
    }
    // A job no longer in the master gives an empty short name and the tag still prints, whereas a
    // missing item throws in tagsOf.
    QString jobShortName(qint64 id)
    {
        const db::Recordset &j = job(id);
        return j.isEmpty() ? QString() : j.text(QStringLiteral("JobShortName"));
    }

private:
    // A missing id is cached as an empty recordset, so it too is looked up once. The reference
    // returned points into the hash, and fetching another id from the same hash may move it. Items
    // and jobs have separate hashes, which lets the builders hold an item while they look up jobs,
    // or a job while they look up its item.
    const db::Recordset &fetch(QHash<qint64, db::Recordset> &cache, qint64 id, const QString &table,
                               const QString &key)
    {
        auto it = cache.find(id);
        if (it == cache.end())
            it = cache.insert(id, data::RowOf(table, key, id));
        return *it;
    }
    QHash<qint64, db::Recordset> m_items, m_jobs;
};

// The tag date: the delivery date less the grace days of the settings.
QString variantTagDate(const VariantOrder &o)
{
    // The grace days are read from the settings column BillFooter2, whatever its name suggests.
    // Without a settings row, or with Null there, the tag date is the delivery date itself.
    const db::Recordset options = data::OptionsRow();
    const QVariant grace =
        options.isEmpty() ? QVariant() : options.value(QStringLiteral("BillFooter2"));
    if (grace.isNull())
        return variantDate(o.deliveryDate);
    // The figure is rounded to whole days before it is subtracted: delivery on the 15th with 2
    // grace days prints the 13th, and a grace of 1.8 counts as 2.
    const qint64 days = qint64(Money::fromVariant(grace).rounded(0).toDouble());
    return variantDate(o.deliveryDate.addDays(-days));
}

// The foot is worked out afresh for each document, with the service tax percentage read from the
// company database at that moment. Bill rows and the shared documents both take it from here, so
// they agree on the figures.
VariantFoot printedFoot(const VariantOrder &o, VariantForm form)
{
    return variantFoot(o, form, serviceTaxPercent(data::CompanyDb()));
}

// A job's figure on the bill: to the paisa, as the order stores it.
QString billFigure(const Money &m)
{
    return m.rounded(2).toText();
}

// Chooses the job's name for the bill by the print mode: 0 or Null gives the short name, or the
// full name when there is no short one; 1 the short name even if empty; 2 the full name; 3 an
// empty text. With any other mode `write` is false and the caller leaves the column unset.
// Decimals are cut off, so 2.7 counts as mode 2.
QString jobNameToPrint(const QVariant &printMode, const db::Recordset &job, const QString &name,
                       bool *write)
{
    const QString shortName = job.text(QStringLiteral("JobShortName"));
    const qint64 mode = printMode.isNull() ? 0 : qint64(Money::fromVariant(printMode).toDouble());
    *write = mode >= 0 && mode <= 3;
    if (mode == 0)
        return shortName.isEmpty() ? name : shortName;
    if (mode == 1)
        return shortName;
    if (mode == 2)
        return name;
    return QString();
}

// The order as the other order form's documents take it (barcode tags and stickers).
OrderRecord sharedDocumentRecord(const VariantOrder &o, VariantForm form)
{
    return toOrderRecord(o, form, printedFoot(o, form));
}

} // namespace

// Any form other than TaxOnGross gets the report without GST; slipReportOf must choose the same
// way, since variantDocuments pairs the two.
QString billReportOf(VariantForm form)
{
    return form == VariantForm::TaxOnGross ? QStringLiteral("Order.rpt")
                                           : QStringLiteral("Order Without GST.rpt");
}

QString slipReportOf(VariantForm form)
{
    return form == VariantForm::TaxOnGross ? QStringLiteral("Order Slip.rpt")
                                           : QStringLiteral("Order Slip Without GST.rpt");
}

// Gives one row per job, not per garment line: a line with three jobs takes three rows that repeat
// the line's columns, and a line without jobs gives none. The foot, payments and company heading
// are the same on every row.
QList<StagingRow> variantBillRows(const VariantOrder &o, VariantForm form)
{
    const bool gst = form == VariantForm::TaxOnGross;
    const VariantFoot foot = printedFoot(o, form);
    const db::Recordset customer = variantCustomer(o);
    const db::Recordset options = data::OptionsRow();
    const QVariant printMode =
        options.isEmpty() ? QVariant() : options.value(QStringLiteral("ON3"));
    const db::Recordset company = data::CompanyRow();
    QVariant before;
    // Only the GST form looks up the customer's earlier balance. When the lookup returns nothing,
    // `before` stays an invalid QVariant, and N13 is set to that rather than to 0.
    if (gst)
        if (const auto b = data::CustomerBalanceBeforeVoucher(o.accountId, o.voucherId))
            before = b->toDouble();
    const QString picture = orderBarcodePictureName(o.vchNo);
    // The words spell out the balance, the same figure as T30, not the net amount in T28.
    const QString words = printing::AmountInWords(foot.balance.toText());
    VariantMasters masters;
    QString footnote;
    QList<StagingRow> rows;
    for (const VariantLine &line : o.lines) {
        for (const VariantJob &j : line.jobs) {
            StagingRow r;
            for (const auto &[column, field] : {std::pair{"T1", "AccountName"},
                                                {"T2", "Address"},
                                                {"T3", "Address2"},
                                                {"T4", "Area"},
                                                {"T5", "City"},
                                                {"T6", "Phone"},
                                                {"T8", "Mobile1"}})
                r.set(QLatin1String(column), customer.value(QLatin1String(field)));
            r.set(QStringLiteral("T7"), o.deliveryModeName);
            if (gst)
                for (const auto &[column, field] :
                     {std::pair{"T36", "OT21"}, {"T37", "OT22"}, {"T38", "OT23"}})
                    r.set(QLatin1String(column), customer.text(QLatin1String(field)));
            // N1 counts the rows already appended, so it numbers the jobs through the whole order:
            // two lines of two jobs each are numbered 1 to 4. The row must therefore be appended
            // only after this is set.
            r.set(QStringLiteral("T9"), variantDate(o.date))
                .set(QStringLiteral("T12"), variantDate(o.deliveryDate))
                .set(QStringLiteral("T10"), o.vchNo)
                .set(QStringLiteral("T11"), o.categoryName)
                .set(QStringLiteral("N1"), int(rows.size()) + 1)
                .set(QStringLiteral("T15"), line.qty.toText())
                .set(QStringLiteral("T16"), line.itemName)
                .set(QStringLiteral("T17"), line.remarks)
                .set(QStringLiteral("T18"), line.colour);
            // When the job is no longer in the master, its name column stays unset and it adds
            // nothing to the footnote, but its quantity, rate and value from the order still
            // print.
            const db::Recordset &job = masters.job(j.jobId);
            if (!job.isEmpty()) {
                bool write = false;
                const QString name = jobNameToPrint(printMode, job, j.jobName, &write);
                if (write)
                    r.set(QStringLiteral("T19"), name);
                // A job marked "Y" in OT1 is added to the footnote with the job's own quantity,
                // not the line's: item short name SH, quantity 2 and job short name DC add
                // "SH(2)DC" and two blanks.
                if (job.text(QStringLiteral("OT1")) == QLatin1String("Y")) {
                    const db::Recordset &item = masters.item(line.itemId);
                    if (!item.isEmpty())
                        footnote += item.text(QStringLiteral("ItemShortName")) + QLatin1Char('(') +
                                    j.qty.toText() + QLatin1Char(')') +
                                    job.text(QStringLiteral("JobShortName")) + QStringLiteral("  ");
                }
            }
            r.set(QStringLiteral("N7"), o.cashAmt.toDouble())
                .set(QStringLiteral("N8"), o.cardAmt.toDouble())
                .set(QStringLiteral("N9"), o.walletAmt.toDouble())
                .set(QStringLiteral("N10"), o.chequeAmt.toDouble())
                .set(QStringLiteral("T13"), o.cardTransactionNo)
                .set(QStringLiteral("T20"), o.walletTransactionNo)
                .set(QStringLiteral("T21"), o.chequeNo)
                .set(QStringLiteral("T22"), variantDate(o.chequeDate))
                .set(QStringLiteral("N2"), j.qty.toDouble())
                .set(QStringLiteral("N3"), j.rate.toDouble())
                .set(QStringLiteral("N4"), j.value.rounded(2).toDouble())
                .set(QStringLiteral("N5"), double(line.transactionId));
            // C6 to C14 hold tax figures only on the GST form. The other form uses C6 to C9 and
            // C13 for company details, so a column added to either set has to be checked against
            // the heading below.
            if (gst)
                r.set(QStringLiteral("C6"), billFigure(j.tax))
                    .set(QStringLiteral("C7"), billFigure(j.netAmount))
                    .set(QStringLiteral("C8"), j.sgstPercent.toText())
                    .set(QStringLiteral("C9"), billFigure(j.sgstAmount))
                    .set(QStringLiteral("C10"), j.cgstPercent.toText())
                    .set(QStringLiteral("C11"), billFigure(j.cgstAmount))
                    .set(QStringLiteral("C12"), j.igstPercent.toText())
                    .set(QStringLiteral("C13"), billFigure(j.igstAmount))
                    .set(QStringLiteral("C14"), j.additionalPercent.toText());
            // T35 is the whole reduction given: line discounts of 30 and a bill discount of 20
            // print as 50. T32 and T27 carry the two parts.
            r.set(QStringLiteral("T33"), foot.totalQty.toText())
                .set(QStringLiteral("T34"), foot.totalTags.toText())
                .set(QStringLiteral("T31"), foot.totalBasic.toFixed())
                .set(QStringLiteral("T32"), foot.totalLineDiscount.toFixed())
                .set(QStringLiteral("T25"), foot.total1.toFixed())
                .set(QStringLiteral("T26"), o.discountPercent.toFixed())
                .set(QStringLiteral("T27"), foot.discount.toFixed())
                .set(QStringLiteral("T35"), (foot.discount + foot.totalLineDiscount).toFixed())
                .set(QStringLiteral("T28"), foot.netAmount.toFixed())
                .set(QStringLiteral("T29"), o.advance.toFixed())
                .set(QStringLiteral("T30"), foot.balance.toFixed())
                .set(QStringLiteral("N6"), foot.taxAmount.toDouble())
                .set(QStringLiteral("M7"), words)
                .set(QStringLiteral("M10"), o.narration)
                .set(QStringLiteral("C15"), picture);
            if (gst)
                r.set(QStringLiteral("N13"), before);
            // The GST heading ends at C5 because this runs after the tax columns are set and would
            // overwrite them if it went further. Without a company row the heading columns stay
            // unset.
            if (!company.isEmpty()) {
                // The GST bill heads with the company's GST number, as the other GST bill.
                const QList<std::pair<const char *, const char *>> heading =
                    gst ? QList<std::pair<const char *, const char *>>{{"C1", "CompanyName"},
                                                                       {"C2", "Address"},
                                                                       {"C3", "Address2"},
                                                                       {"C4", "City"},
                                                                       {"C5", "GSTNo"}}
                        : QList<std::pair<const char *, const char *>>{
                              {"C1", "CompanyName"}, {"C2", "Address"}, {"C3", "Address2"},
                              {"C4", "City"},        {"C5", "phone"},   {"C6", "Mobile"},
                              {"C7", "email"},       {"C8", "TINNo"},   {"C9", "CSTNo"},
                              {"C13", "DealsIn"}};
                for (const auto &[column, field] : heading)
                    r.set(QLatin1String(column),
                          db::variantText(company.value(QLatin1String(field))));
            }
            rows.append(r);
        }
    }
    // The footnote is gathered over every job and printed on every row.
    for (StagingRow &r : rows)
        r.set(QStringLiteral("M1"), footnote);
    return rows;
}

// Gives one row per tag. Lines of 6 tags and 1 tag give seven rows: T8 holds the line's count (6
// or 1), T9 the order's (7) and N1 runs from 1 to 7 across the lines.
QList<StagingRow> variantTagRows(const VariantOrder &o, VariantForm form)
{
    VariantMasters masters;
    Money orderTags;
    QString itemList;
    // Each tag carries the order's total, so all lines are counted before the first row is built.
    // An item missing from the master also throws here, so the item rows used further down are not
    // empty.
    for (const VariantLine &line : o.lines) {
        orderTags += masters.tagsOf(line);
        itemList += line.itemName + QStringLiteral(", ");
    }
    const db::Recordset customer = variantCustomer(o);
    const QString tagDay = variantTagDate(o);
    QList<StagingRow> rows;
    int tagNo = 0;
    for (const VariantLine &line : o.lines) {
        const Money tags = masters.tagsOf(line);
        const db::Recordset &item = masters.item(line.itemId);
        // Each name is followed by a comma and a blank, the last one included, so a single job
        // prints as "Wash, ".
        QString names, shortNames;
        for (const VariantJob &j : line.jobs) {
            names += j.jobName + QStringLiteral(", ");
            shortNames += masters.jobShortName(j.jobId) + QStringLiteral(", ");
        }
        // Only whole tags are printed: a count of 2.5 gives two rows, though T8 still shows 2.5,
        // and a count below 1 gives none.
        for (int k = 1; Money(k) <= tags; ++k) {
            StagingRow r;
            r.set(QStringLiteral("T1"), customer.text(QStringLiteral("AccountName")))
                .set(QStringLiteral("T2"), customer.text(QStringLiteral("Phone")))
                .set(QStringLiteral("T3"), variantDate(o.date))
                .set(QStringLiteral("T4"), o.vchNo)
                .set(QStringLiteral("T5"), variantDate(o.deliveryDate))
                .set(QStringLiteral("T10"), tagDay)
                .set(QStringLiteral("M1"), line.itemName + QStringLiteral(", "))
                .set(QStringLiteral("M2"),
                     item.text(QStringLiteral("ItemShortName")) + QStringLiteral(", "))
                .set(QStringLiteral("M3"), names)
                .set(QStringLiteral("M4"), shortNames)
                .set(QStringLiteral("M5"), line.remarks + QStringLiteral(", "))
                .set(QStringLiteral("M6"), line.remarks + QStringLiteral(", "));
            // The list of all the order's items goes on the tags of the form without GST only; M1
            // holds just this line's item on both.
            if (form == VariantForm::WithoutGst)
                r.set(QStringLiteral("M7"), itemList);
            r.set(QStringLiteral("T6"), o.deliveryModeName)
                .set(QStringLiteral("T7"), o.vchNo)
                .set(QStringLiteral("T8"), tags.toText())
                .set(QStringLiteral("T9"), orderTags.toText())
                .set(QStringLiteral("N1"), ++tagNo);
            rows.append(r);
        }
    }
    return rows;
}

// The rows built here serve only the form without GST; the TaxOnGross form returns early with the
// shared builder's rows, so a change to the columns below does not reach it.
QList<StagingRow> variantBarcodeTagRows(const VariantOrder &o, VariantForm form)
{
    if (form == VariantForm::TaxOnGross)
        return barcodeTagRows(sharedDocumentRecord(o, form));
    VariantMasters masters;
    Money orderTags;
    for (const VariantLine &line : o.lines)
        orderTags += masters.tagsOf(line);
    const db::Recordset customer = variantCustomer(o);
    const QString tagDay = variantTagDate(o);
    const db::Recordset company = data::CompanyRow();
    QList<StagingRow> rows;
    for (const VariantLine &line : o.lines) {
        const Money tags = masters.tagsOf(line);
        const db::Recordset &item = masters.item(line.itemId);
        QString names, shortNames;
        for (const VariantJob &j : line.jobs) {
            names += j.jobName + QStringLiteral(", ");
            shortNames += masters.jobShortName(j.jobId) + QStringLiteral(", ");
        }
        // N1 takes k here, so the numbering starts again at 1 on each garment line, unlike the
        // running number of variantTagRows.
        for (int k = 1; Money(k) <= tags; ++k) {
            StagingRow r;
            r.set(QStringLiteral("T1"), customer.value(QStringLiteral("AccountName")))
                .set(QStringLiteral("T2"), customer.value(QStringLiteral("Phone")))
                .set(QStringLiteral("T3"), variantDate(o.date))
                .set(QStringLiteral("T4"), orderBarcodeText(o.vchNo))
                .set(QStringLiteral("T5"), variantDate(o.deliveryDate))
                .set(QStringLiteral("T10"), tagDay)
                .set(QStringLiteral("Filename"), orderBarcodePictureName(o.vchNo))
                .set(QStringLiteral("M1"), line.itemName + QStringLiteral(", "))
                .set(QStringLiteral("M2"),
                     item.text(QStringLiteral("ItemShortName")) + QStringLiteral(", "))
                .set(QStringLiteral("M3"), names)
                .set(QStringLiteral("M4"), shortNames)
                .set(QStringLiteral("T6"), o.deliveryModeName)
                .set(QStringLiteral("T7"), o.vchNo)
                .set(QStringLiteral("T8"), tags.toText())
                .set(QStringLiteral("T9"), orderTags.toText())
                .set(QStringLiteral("N1"), k);
            if (!company.isEmpty())
                r.set(QStringLiteral("T11"), company.value(QStringLiteral("CompanyName")));
            rows.append(r);
        }
    }
    return rows;
}

// Gives as many identical stickers as the answer asks for, apart from their number: "3" gives
// three rows with N1 from 1 to 3, and T9 repeats the answer as typed. No garment or job is read,
// so the lines do not affect the count. The TaxOnGross form takes the shared builder's rows.
QList<StagingRow> variantStickerRows(const VariantOrder &o, VariantForm form, const QString &answer)
{
    if (form == VariantForm::TaxOnGross)
        return stickerRows(sharedDocumentRecord(o, form), answer);
    const Money count = Money::fromText(answer);
    const db::Recordset customer = variantCustomer(o);
    const QString tagDay = variantTagDate(o);
    const db::Recordset company = data::CompanyRow();
    QList<StagingRow> rows;
    for (int n = 1; Money(n) <= count; ++n) {
        StagingRow r;
        r.set(QStringLiteral("T1"), customer.value(QStringLiteral("AccountName")))
            .set(QStringLiteral("T2"), customer.value(QStringLiteral("Phone")))
            .set(QStringLiteral("T3"), variantDate(o.date))
            .set(QStringLiteral("T4"), orderBarcodeText(o.vchNo))
            .set(QStringLiteral("T5"), variantDate(o.deliveryDate))
            .set(QStringLiteral("T10"), tagDay)
            .set(QStringLiteral("Filename"), orderBarcodePictureName(o.vchNo))
            .set(QStringLiteral("T6"), o.deliveryModeName)
            .set(QStringLiteral("T7"), o.vchNo)
            .set(QStringLiteral("T9"), answer)
            .set(QStringLiteral("N1"), n);
        if (!company.isEmpty())
            r.set(QStringLiteral("T11"), company.value(QStringLiteral("CompanyName")));
        rows.append(r);
    }
    return rows;
}

namespace {

// Empties the table before a failing fill, so an older document can never be printed as
// this order's.
template <typename Build>
void fillVariantTable(db::Database &target, const QString &table, Build &&build)
{
    // The rows are built in full before the table is written, so a build that fails halfway never
    // leaves part of a document there. The error is passed on after the emptying, so the caller
    // still learns why nothing can be printed.
    QList<StagingRow> rows;
    try {
        rows = build();
    } catch (...) {
        printing::FillStagingTable(target, table, {});
        throw;
    }
    printing::FillStagingTable(target, table, rows);
}

} // namespace

void FillVariantBillTable(const VariantOrder &o, VariantForm form)
{
    // An order without lines returns before a database is opened and leaves the staging table
    // untouched.
    if (o.lines.isEmpty())
        return;
    data::OpenCompanyListDatabase();
    // The barcode picture is saved inside the build step, before the rows that name it. If saving
    // it throws, the table is emptied as for any other failed build.
    fillVariantTable(data::CompanyListDb(), QStringLiteral("Printing2"), [&] {
        SaveOrderBarcode(o.vchNo);
        return variantBillRows(o, form);
    });
}

void FillVariantTagsTable(const VariantOrder &o, VariantForm form)
{
    if (o.lines.isEmpty())
        return;
    data::OpenCompanyListDatabase();
    // These rows name no barcode picture, so none is saved first.
    fillVariantTable(data::CompanyListDb(), QStringLiteral("Printing"),
                     [&] { return variantTagRows(o, form); });
}

void FillVariantBarcodeTagTable(const VariantOrder &o, VariantForm form)
{
    // When the report database cannot be opened this returns without an error, and the table is
    // not touched.
    if (o.lines.isEmpty() || !data::OpenReportDatabase())
        return;
    fillVariantTable(data::ReportConn(), QStringLiteral("Cake"), [&] {
        SaveOrderBarcode(o.vchNo);
        return variantBarcodeTagRows(o, form);
    });
}

void FillVariantStickerTable(const VariantOrder &o, VariantForm form, const QString &answer)
{
    if (o.lines.isEmpty() || !data::OpenReportDatabase())
        return;
    // The stickers share the table "Cake" with the barcode tags, so it holds whichever of the two
    // was filled last; print one before filling the other.
    fillVariantTable(data::ReportConn(), QStringLiteral("Cake"), [&] {
        // An answer below 1 yields an empty list, which clears the table and saves no barcode
        // picture.
        if (Money::fromText(answer) < Money(1))
            return QList<StagingRow>();
        SaveOrderBarcode(o.vchNo);
        return variantStickerRows(o, form, answer);
    });
}

// The values are matched to OrderDocumentSet by position, so their order must follow its members.
// Each callback copies `form`, so the set can outlive this call, and converts the record when it
// is run, so it prints the order as passed then.
OrderDocumentSet variantDocuments(VariantForm form)
{
    return {billReportOf(form),
            slipReportOf(form),
            [form](const OrderRecord &o) { FillVariantBillTable(toVariantOrder(o), form); },
            [form](const OrderRecord &o) { FillVariantTagsTable(toVariantOrder(o), form); },
            [form](const OrderRecord &o) { FillVariantBarcodeTagTable(toVariantOrder(o), form); },
            [form](const OrderRecord &o, const QString &answer) {
                FillVariantStickerTable(toVariantOrder(o), form, answer);
            }};
}

} // namespace orders
