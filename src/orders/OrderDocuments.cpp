/*
 * Turns one order into the rows its printed documents read: a bill, garment tags, barcode tags and
 * stickers. The row builders fetch the customer, options, company row and masters through a
 * DocumentSources, put the columns common to a document in one row, then copy that row for each
 * job, tag or sticker. The Fill functions open the target database, draw the barcode picture where
 * the rows name one, run the builder and write the result to a staging table, which is emptied if
 * the build fails. FillSavedOrderTables stages bill, garment tags and barcode tags together from
 * one DocumentSources. The hooks at the end each hand out one shared static object.
 */
#include "orders/OrderDocuments.h"

#include "data/Balances.h"
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/ShopOptions.h"
#include "orders/LineNames.h"
#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "orders/VariantJobs.h"
#include "platform/core/AppFolder.h"
#include "platform/core/FileOps.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "printing/AmountInWords.h"
#include "printing/Barcode39.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>

using data::Money;
using printing::StagingRow;

namespace orders {

namespace {

const QString DateFormat = QStringLiteral("dd-MM-yyyy");

Money num(const QString &text)
{
    return Money::fromText(text);
}

// An invalid QDate gives an empty string, so a cheque date that was never entered prints as blank.
QString date(const QDate &d)
{
    return d.toString(DateFormat);
}

// Items and jobs by id, read once each.
class Masters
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

private:
    // A row that comes back empty is cached like any other, so a missing id is looked up once as
    // well. The reference points into the hash and holds only until the next insert into the same
    // cache. Items and jobs have separate hashes, which is why billRows can keep a job row while
    // it fetches an item.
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

// Tags of a garment line: its pieces times the tags per piece it was stored with (the item's
// for a line entered since, or an older row stored without them, as the form reads it).
Money lineTags(const GarmentLine &line)
{
    // Three pieces with 2 tags each make 6 tags. The product stays a Money and may have a
    // fraction; the loops that make the tags decide how many whole ones come of it.
    return line.qty * line.noOfTags;
}

// A job no longer in the master gives an empty name instead of stopping the print, unlike a
// missing item in printedShortNames. Code that needs some text falls back to the job's full name.
QString jobShortName(Masters &m, const JobLine &job)
{
    const db::Recordset &j = m.job(job.jobId);
    return j.isEmpty() ? QString() : j.text(QStringLiteral("JobShortName"));
}

// What an order's documents read besides the order: its customer, the options, the
// company's own row and the masters of its lines. Each is read when a document first needs
// it and kept for the documents staged with it, so a Save's three documents read each once.
class DocumentSources
{
public:
    // Order and policy are kept by reference, so both must outlive this object, and the order must
    // not change while it is in use: what was worked out from it is not worked out again.
    DocumentSources(const OrderRecord &o, const OrderFormPolicy &policy)
        : m_order(o), m_policy(policy)
    {}

    // A customer no longer in the master stops the document.
    const db::Recordset &customer()
    {
        if (!m_customer) {
            db::Recordset rs = data::RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"),
                                           m_order.accountId);
            // Checked before the row is kept, so a missing customer is never cached and the next
            // call looks again and throws again.
            if (rs.isEmpty())
                throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
            m_customer = std::move(rs);
        }
        return *m_customer;
    }
    const std::optional<data::ShopOptions> &options()
    {
        // The outer optional tells whether the options have been read, the inner one whether there
        // were any. Without the two levels, a shop with no options would be read again on each
        // call.
        if (!m_options)
            m_options = data::findShopOptions(data::CompanyDb());
        return *m_options;
    }
    const data::CompanyRecord &company()
    {
        if (!m_company)
            m_company = data::loadCompanyRecord();
        return *m_company;
    }
    QVariant companyName()
    {
        const data::CompanyRecord &c = company();
        // A null QVariant stands for both no company row and a row without a name, so labelRow has
        // one case to test before it sets the column.
        return !c.Found || c.CompanyName.isNull() ? QVariant() : QVariant(c.CompanyName);
    }
    // The tag date: the delivery date less the grace days of the settings.
    const QString &tagDay()
    {
        // Delivery on the 10th with 2 grace days gives the 8th. With no options, or no grace days
        // in them, the tag date is the delivery date itself.
        if (!m_tagDay) {
            const std::optional<data::ShopOptions> &o = options();
            if (!o || o->GraceDays.isNull()) {
                m_tagDay = date(m_order.deliveryDate);
            } else {
                // Rounded before the conversion, because addDays takes whole days and a plain cast
                // would cut the fraction off.
                const qint64 days = qint64(Money::fromText(o->GraceDays).rounded(0).toDouble());
                m_tagDay = date(m_order.deliveryDate.addDays(-days));
            }
        }
        return *m_tagDay;
    }
    // The form's foot, at the service tax rate the order was stored with (a new one's at the
    // options' read here).
    const OrderFoot &foot()
    {
        // The options' rate is passed as a callback, so the options are read here only if
        // serviceTaxPercentOf asks for that rate.
        if (!m_foot)
            m_foot = m_policy.footAtRate(m_order, serviceTaxPercentOf(m_order, [this] {
                                             return serviceTaxPercent(options());
                                         }));
        return *m_foot;
    }
    Masters &masters() { return m_masters; }
    // The names and codes the saved order's rows carry, by TransactionID.
    const QHash<qint64, LineNames> &savedNames()
    {
        if (!m_saved)
            m_saved = savedLineNames(data::CompanyDb(), m_order.voucherId);
        return *m_saved;
    }

private:
    const OrderRecord &m_order;
    const OrderFormPolicy &m_policy;
    std::optional<OrderFoot> m_foot;
    std::optional<db::Recordset> m_customer;
    // Outer level: read or not. Inner level: found or not.
    std::optional<std::optional<data::ShopOptions>> m_options;
    std::optional<data::CompanyRecord> m_company;
    std::optional<QString> m_tagDay;
    std::optional<QHash<qint64, LineNames>> m_saved;
    Masters m_masters;
};

// Names as tags and labels list them: each followed by ", ".
QString listedNames(const QStringList &names)
{
    // The separator also follows the last name, so "Wash" and "Iron" give "Wash, Iron, " and an
    // empty list gives an empty string.
    QString listed;
    for (const QString &name : names)
        listed += name + QStringLiteral(", ");
    return listed;
}

QString jobNamesOf(const GarmentLine &line)
{
    QStringList names;
    for (const JobLine &j : line.jobs)
        names << j.jobName;
    return listedNames(names);
}

// The short names a garment line's tags, labels and summary print: those its rows were saved
// with, the masters' for a line or a job put on the order since. An item no longer in the
// master stops the print of a line not saved with it.
struct PrintedShortNames
{
    QString item;
    QStringList jobs; // one for each of the line's jobs
};
PrintedShortNames printedShortNames(DocumentSources &sources, const GarmentLine &line)
{
    Masters &masters = sources.masters();
    // Both calls to savedNames() return the same cached hash, so the iterator may be compared with
    // its end, and the pointer taken from it stays good as long as the sources do.
    const auto savedLine = sources.savedNames().constFind(line.transactionId);
    const LineNames *saved = savedLine != sources.savedNames().cend() ? &*savedLine : nullptr;
    PrintedShortNames names;
    // The saved item name counts only while the line still has the item it was saved with. After a
    // change of item the name comes from the master.
    if (saved && saved->itemId == line.itemId) {
        names.item = db::variantText(saved->itemShortName);
    } else {
        const db::Recordset &item = masters.item(line.itemId);
        if (item.isEmpty())
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        names.item = item.text(QStringLiteral("ItemShortName"));
    }
    // The saved row is passed on even when its item differs from the line's, so jobs kept from the
    // saved line keep their saved names. The result is read by the job's index, one entry for each
    // job, empty where nothing was saved.
    const QList<std::optional<JobNames>> savedJobs = savedJobsOf(saved, line.jobs);
    for (qsizetype k = 0; k < line.jobs.size(); ++k)
        names.jobs << (savedJobs.at(k) ? db::variantText(savedJobs.at(k)->shortName)
                                       : jobShortName(masters, line.jobs.at(k)));
    return names;
}

} // namespace

// Pads a number of digits only with zeros to five places: "42" becomes "00042", while "123456" and
// "A42" stay as they are apart from trimming. Blank input stays blank instead of becoming "00000",
// because digitsOnly starts as false for it.
QString orderBarcodeText(const QString &vchNo)
{
    const QString text = vchNo.trimmed();
    bool digitsOnly = !text.isEmpty();
    // Compared with the characters 0 to 9 directly; QChar::isDigit would also accept the digits of
    // other scripts.
    for (const QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digitsOnly && text.size() < 5)
        return QString(5 - text.size(), QLatin1Char('0')) + text;
    return text;
}

// The limit is tested on the padded text, since that is what gets drawn.
bool orderBarcodeDrawable(const QString &vchNo)
{
    const QString text = orderBarcodeText(vchNo);
    return !text.isEmpty() && text.size() <= MaxOrderNoLength;
}

// The file is named after the voucher id, not the order number: voucher 17 gives "17.jpg" whatever
// its number is. An empty name means no picture, either because the order has no positive id yet
// or because its number is blank or too long. Rows take their picture name from here without
// checking that the file exists, so SaveOrderBarcode has to run before they are printed.
QString orderBarcodePictureName(qint64 voucherId, const QString &vchNo)
{
    if (voucherId <= 0 || !orderBarcodeDrawable(vchNo))
        return {};
    return QString::number(voucherId) + QStringLiteral(".jpg");
}

// The number itself is cut to the permitted length and marked with "..." so that a very long one
// does not fill the message.
QString orderBarcodeLeftOutText(const QString &vchNo)
{
    const QString text = orderBarcodeText(vchNo);
    return QStringLiteral("Order No. %1 is too long for a barcode: its documents print without "
                          "the barcode picture.")
        .arg(text.size() > MaxOrderNoLength ? text.left(MaxOrderNoLength) + QStringLiteral("...")
                                            : text);
}

// Makes sure the order's picture is in "Bar" and returns its file name, or an empty name when
// there is none to draw. A number that is too long is reported to the user and does not stop the
// document, but a picture that cannot be encoded throws.
QString SaveOrderBarcode(qint64 voucherId, const QString &vchNo)
{
    const QString name = orderBarcodePictureName(voucherId, vchNo);
    if (name.isEmpty()) {
        // An older order's number too long for its barcode: the documents go without it.
        if (voucherId > 0 && !orderBarcodeText(vchNo).isEmpty())
            ui::message(orderBarcodeLeftOutText(vchNo), ui::Buttons::Ok, ui::Icon::Information);
        return name;
    }
    // A save stages the bill and the barcode tags, each with the picture: the same order and
    // number draw the same picture, so one still in "Bar" is not drawn again.
    static QString lastDrawn;
    const QString text = orderBarcodeText(vchNo);
    const QString path = platform::appPath(QStringLiteral("Bar/") + name);
    // The text belongs in the key because the path depends on the voucher id alone: an order given
    // a new number keeps its path but needs a new picture.
    const QString drawn = path + QLatin1Char('\n') + text;
    // QFileInfo gives size 0 for a file that is missing, so a picture deleted or left empty since
    // the last call is drawn again.
    if (drawn == lastDrawn && QFileInfo(path).size() > 0)
        return name;
    // Forgotten before the drawing starts and set again only after the write, so a failure in
    // between makes the next call draw afresh.
    lastDrawn.clear();
    printing::BarcodeSurface surface;
    surface.font = QFont(QStringLiteral("Arial"));
    surface.font.setPointSizeF(8);
    printing::DrawCode39(text, surface);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole through a temporary file: a label printed meanwhile never reads half.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture is encoded in memory first. If that fails, the exception leaves before the file
    // on disk has been touched.
    if (surface.picture.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !surface.picture.save(&buffer, "JPG", 100))
        throw db::DbError(75, QStringLiteral("Path/File access error: ") + path);
    platform::writeFileAtomically(path, bytes);
    lastDrawn = drawn;
    return name;
}

namespace {

// A job's figure on a bill of a form that stores them to the paisa.
QString billFigure(const Money &m)
{
    return m.rounded(2).toText();
}

// The bill's rows: every row carries the whole order and its own job line.
QList<StagingRow> billRows(const OrderRecord &o, const OrderFormPolicy &policy,
                           DocumentSources &sources)
{
    const DocumentFields d = policy.documentFields();
    const bool toPaisa = policy.storesJobFiguresToPaisa();
    const OrderFoot &foot = sources.foot();
    const db::Recordset &customer = sources.customer();
    const std::optional<data::ShopOptions> &options = sources.options();
    // Without options the mode is 0, the short name with the full name as its fallback.
    const qint64 printMode = options ? options->JobNamePrintMode : 0;
    const data::CompanyRecord &company = sources.company();
    // Stays null when no earlier balance is found; N13 is then set to null, not to zero.
    QVariant before;
    if (d.gst)
        if (const auto b = data::CustomerBalanceBeforeVoucher(o.accountId, o.voucherId))
            before = b->toDouble();

    // What every row carries alike, set once.
    StagingRow whole;
    // The customer's name as the order stores it; how to reach him as his account has it now.
    whole.set(QStringLiteral("T1"), o.accountName);
    for (const auto &[column, field] : {std::pair{"T2", "Address"},
                                        {"T3", "Address2"},
                                        {"T4", "Area"},
                                        {"T5", "City"},
                                        {"T6", "Phone"},
                                        {"T8", "Mobile1"}})
        whole.set(QLatin1String(column), customer.text(QLatin1String(field)));
    if (d.gst)
        for (const auto &[column, field] :
             {std::pair{"T36", "OT21"}, {"T37", "OT22"}, {"T38", "OT23"}})
            whole.set(QLatin1String(column), customer.text(QLatin1String(field)));
    if (d.referenceAndSummary)
        whole.set(QStringLiteral("T39"), o.refNo).set(QStringLiteral("T14"), o.seriesName);
    else
        whole.set(QStringLiteral("T11"), o.categoryName);
    // T35 adds the two discounts that T32 and T27 show apart: 20 and 50 print as 70. M7 puts into
    // words the balance of T30, not the net amount of T28.
    whole.set(QStringLiteral("T7"), o.deliveryModeName)
        .set(QStringLiteral("T9"), date(o.date))
        .set(QStringLiteral("T12"), date(o.deliveryDate))
        .set(QStringLiteral("T10"), o.vchNo)
        .set(QStringLiteral("N7"), o.payment.cash.toDouble())
        .set(QStringLiteral("N8"), o.payment.card.toDouble())
        .set(QStringLiteral("N9"), o.payment.wallet.toDouble())
        .set(QStringLiteral("N10"), o.payment.cheque.toDouble())
        .set(QStringLiteral("T13"), o.payment.cardTransactionNo)
        .set(QStringLiteral("T20"), o.payment.walletTransactionNo)
        .set(QStringLiteral("T21"), o.payment.chequeNo)
        .set(QStringLiteral("T22"), date(o.payment.chequeDate))
        .set(QStringLiteral("T33"), foot.totalQty.toText())
        .set(QStringLiteral("T34"), foot.totalTags.toText())
        .set(QStringLiteral("T31"), foot.totalBasic.toFixed())
        .set(QStringLiteral("T32"), foot.totalDiscount.toFixed())
        .set(QStringLiteral("T25"), foot.total1.toFixed())
        .set(QStringLiteral("T26"), o.discountPercent.toFixed())
        .set(QStringLiteral("T27"), foot.discount.toFixed())
        .set(QStringLiteral("T35"), (foot.discount + foot.totalDiscount).toFixed())
        .set(QStringLiteral("T28"), foot.netAmount.toFixed())
        .set(QStringLiteral("T29"), o.received.toFixed())
        .set(QStringLiteral("T30"), foot.balance.toFixed())
        .set(QStringLiteral("N6"), foot.tax.toDouble())
        .set(QStringLiteral("M7"), printing::AmountInWords(foot.balance.toText()))
        .set(QStringLiteral("M10"), o.narration)
        .set(QStringLiteral("C15"), orderBarcodePictureName(o.voucherId, o.vchNo));
    if (d.gst)
        whole.set(QStringLiteral("N13"), before);
    // Without a company row the heading columns stay unset and the bill is still made.
    if (company.Found) {
        // A GST bill heads with the company's GST number; the bill without GST with more of
        // the company's particulars.
        using C = data::CompanyRecord;
        using Heading = QList<std::pair<const char *, QString C::*>>;
        // Each pair ties a column to a member of CompanyRecord, so one loop fills either heading.
        // C5 holds the GST number in the first and the phone in the second, so a report has to
        // match the form it is printed for.
        const Heading heading =
            d.gst ? Heading{{"C1", &C::CompanyName},
                            {"C2", &C::Address},
                            {"C3", &C::Address2},
                            {"C4", &C::City},
                            {"C5", &C::GSTNo}}
                  : Heading{{"C1", &C::CompanyName}, {"C2", &C::Address}, {"C3", &C::Address2},
                            {"C4", &C::City},        {"C5", &C::phone},   {"C6", &C::Mobile},
                            {"C7", &C::email},       {"C8", &C::TINNo},   {"C9", &C::CSTNo},
                            {"C13", &C::DealsIn}};
        for (const auto &[column, field] : heading)
            whole.set(QLatin1String(column), company.*field);
    }

    Masters &masters = sources.masters();
    QList<StagingRow> rows;
    QString footnote;
    for (const GarmentLine &g : o.lines) {
        // The short names and codes the line's rows were saved with, as its bills print them;
        // the masters' for a line or job not saved yet.
        // (A job the line had keeps its names when the line is given another item, as the
        // order's save keeps them; the item's short name is the new item's.)
        const auto savedLine = sources.savedNames().constFind(g.transactionId);
        const LineNames *savedRow =
            savedLine != sources.savedNames().cend() ? &*savedLine : nullptr;
        // Two pointers on purpose: savedRow serves the jobs whatever the item is, while saved is
        // set only if the item is unchanged and serves the item's short name in the footnote.
        const LineNames *saved = savedRow && savedRow->itemId == g.itemId ? savedRow : nullptr;
        const QList<std::optional<JobNames>> savedJobs = savedJobsOf(savedRow, g.jobs);
        // One row for each job, so a garment with two jobs takes two rows and a line without jobs
        // does not appear on the bill.
        for (qsizetype k = 0; k < g.jobs.size(); ++k) {
            const JobLine &jl = g.jobs.at(k);
            const QStringList j = jobListRow(g, jl);
            StagingRow r = whole;
            // Numbered through the whole order, not within the garment: rows holds those already
            // added, so the first job of the second garment follows on from the last job of the
            // first.
            r.set(QStringLiteral("N1"), int(rows.size()) + 1)
                .set(QStringLiteral("T15"), j.value(JQty))
                .set(QStringLiteral("T16"), j.value(JItemName))
                .set(QStringLiteral("T17"), j.value(JRemarks))
                .set(QStringLiteral("T18"), j.value(JColour));
            const db::Recordset &job = masters.job(jl.jobId);
            // For a job no longer in the master, T19 and T23 stay unset and nothing goes into the
            // footnote; its quantity and amounts are still printed.
            if (!job.isEmpty()) {
                const std::optional<JobNames> &savedJob = savedJobs.at(k);
                const QString shortName = savedJob ? db::variantText(savedJob->shortName)
                                                   : job.text(QStringLiteral("JobShortName"));
                const QString lineName = jl.jobName;
                const qint64 mode = printMode;
                // Mode 0 prints the short name, or the full name if that is blank; 1 prints the
                // short name even when blank; 2 prints the full name; 3 prints an empty string.
                // With another value the column is left unset.
                if (mode == 0)
                    r.set(QStringLiteral("T19"), shortName.isEmpty() ? lineName : shortName);
                else if (mode == 1)
                    r.set(QStringLiteral("T19"), shortName);
                else if (mode == 2)
                    r.set(QStringLiteral("T19"), lineName);
                else if (mode == 3)
                    r.set(QStringLiteral("T19"), QString());
                if (d.referenceAndSummary)
                    r.set(QStringLiteral("T23"), savedJob ? db::variantText(savedJob->code)
                                                          : job.text(QStringLiteral("OT3")));
                // Jobs marked "Y" in OT1 are also listed in the footnote. Item "SH", quantity 2
                // and job "DC" add "SH(2)DC" and two spaces. The short name is used here whatever
                // the print mode, and an item missing from the master is passed over without
                // stopping the bill.
                if (job.text(QStringLiteral("OT1")) == QLatin1String("Y")) {
                    const db::Recordset &item = masters.item(g.itemId);
                    if (!item.isEmpty())
                        footnote += (saved ? db::variantText(saved->itemShortName)
                                           : item.text(QStringLiteral("ItemShortName"))) +
                                    QLatin1Char('(') + jl.qty.toText() + QLatin1Char(')') +
                                    shortName + QStringLiteral("  ");
                }
            }
            // N4 is rounded to two places only for forms that store their job figures that way;
            // the others pass the value on as it stands.
            r.set(QStringLiteral("N2"), jl.qty.toDouble())
                .set(QStringLiteral("N3"), jl.rate.toDouble())
                .set(QStringLiteral("N4"), (toPaisa ? jl.value.rounded(2) : jl.value).toDouble())
                .set(QStringLiteral("N5"), double(g.transactionId));
            // The two branches fill the same columns from C6 to C14 with different things, so only
            // one may run. A form with both flags set takes this one.
            if (d.referenceAndSummary) {
                r.set(QStringLiteral("N11"), num(j.value(17)).toDouble())
                    .set(QStringLiteral("N12"), num(j.value(18)).toDouble());
                static const QStringList jobColumns{
                    QStringLiteral("C6"),  QStringLiteral("C7"),  QStringLiteral("C8"),
                    QStringLiteral("C9"),  QStringLiteral("C10"), QStringLiteral("C11"),
                    QStringLiteral("C12"), QStringLiteral("C13"), QStringLiteral("C14")};
                // Positions 19 to 27 of the job's list row go to C6 to C14 in order: 19 lands in
                // C6 and 27 in C14. jobColumns must keep nine entries for these nine positions.
                // QStringList::value gives an empty string for a position past the end of a
                // shorter row.
                for (int c = 19; c <= 27; ++c)
                    r.set(jobColumns[c - 19], j.value(c));
                r.set(QStringLiteral("M2"), j.value(28));
            } else if (d.gst) {
                // The GST heading ends at C5, which leaves C6 to C14 free for the job's tax
                // figures.
                r.set(QStringLiteral("C6"), billFigure(jl.tax))
                    .set(QStringLiteral("C7"), billFigure(jl.netAmount))
                    .set(QStringLiteral("C8"), jl.sgstPercent.toText())
                    .set(QStringLiteral("C9"), billFigure(jl.sgstAmount))
                    .set(QStringLiteral("C10"), jl.cgstPercent.toText())
                    .set(QStringLiteral("C11"), billFigure(jl.cgstAmount))
                    .set(QStringLiteral("C12"), jl.igstPercent.toText())
                    .set(QStringLiteral("C13"), billFigure(jl.igstAmount))
                    .set(QStringLiteral("C14"), jl.additionalPercent.toText());
            }
            rows.append(r);
        }
    }
    // The footnote is gathered over every job and printed on every row.
    for (StagingRow &r : rows)
        r.set(QStringLiteral("M1"), footnote);
    return rows;
}

// Garment tags: one per tag, numbered through the order.
QList<StagingRow> garmentTagRows(const OrderRecord &o, const OrderFormPolicy &policy,
                                 DocumentSources &sources)
{
    // Works in two passes, because each tag carries the tag total and item lists of the entire
    // order: the first pass gathers them, the second makes the rows.
    const DocumentFields d = policy.documentFields();
    Money orderTags;
    QString itemList, summary;
    QList<PrintedShortNames> shortNames;
    for (const GarmentLine &line : o.lines) {
        // Kept at the same index as the order's lines, which the second pass relies on. An item
        // that stops the print does so here, before a single row is made.
        shortNames << printedShortNames(sources, line);
        orderTags += lineTags(line);
        itemList += line.itemName + QStringLiteral(", ");
        // Two shirts with jobs DC and IR add "[2]Shirt(DC, IR, )". Lines follow one another
        // without a separator, and a line without jobs gets no round brackets.
        summary += QLatin1Char('[') + line.qty.toText() + QLatin1Char(']') + line.itemName;
        QString jobs;
        for (qsizetype k = 0; k < line.jobs.size(); ++k) {
            const QString &shortName = shortNames.last().jobs.at(k);
            jobs +=
                (shortName.isEmpty() ? line.jobs.at(k).jobName : shortName) + QStringLiteral(", ");
        }
        if (!jobs.isEmpty())
            summary += QLatin1Char('(') + jobs + QLatin1Char(')');
    }
    const db::Recordset &customer = sources.customer();
    StagingRow whole;
    whole.set(QStringLiteral("T1"), o.accountName)
        .set(QStringLiteral("T2"), customer.text(QStringLiteral("Phone")))
        .set(QStringLiteral("T3"), date(o.date))
        .set(QStringLiteral("T4"), o.vchNo)
        .set(QStringLiteral("T5"), date(o.deliveryDate))
        .set(QStringLiteral("T6"), o.deliveryModeName)
        .set(QStringLiteral("T7"), o.vchNo)
        .set(QStringLiteral("T9"), orderTags.toText())
        .set(QStringLiteral("T10"), sources.tagDay());
    // M7 holds the summary with quantities and jobs on one kind of form and the plain item list on
    // the other. Forms with neither flag leave it unset.
    if (d.referenceAndSummary)
        whole.set(QStringLiteral("T11"), o.seriesName)
            .set(QStringLiteral("M7"), summary)
            .set(QStringLiteral("M8"), itemList);
    else if (d.plainLabels)
        whole.set(QStringLiteral("M7"), itemList);
    QList<StagingRow> rows;
    // Declared outside the loop over the lines so that the count carries on: lines of 3 and 2 tags
    // are numbered 1 to 5.
    int tagNo = 0;
    for (qsizetype l = 0; l < o.lines.size(); ++l) {
        const GarmentLine &line = o.lines.at(l);
        const Money tags = lineTags(line);
        StagingRow ofLine = whole;
        ofLine.set(QStringLiteral("T8"), tags.toText())
            .set(QStringLiteral("M1"), line.itemName + QStringLiteral(", "))
            .set(QStringLiteral("M2"), shortNames.at(l).item + QStringLiteral(", "))
            .set(QStringLiteral("M3"), jobNamesOf(line))
            .set(QStringLiteral("M4"), listedNames(shortNames.at(l).jobs))
            .set(QStringLiteral("M5"), line.remarks + QStringLiteral(", "))
            .set(QStringLiteral("M6"), line.remarks + QStringLiteral(", "));
        // Counts whole tags up to the line's figure: 2.5 gives tags 1 and 2, and zero gives none.
        for (int k = 1; Money(k) <= tags; ++k) {
            StagingRow r = ofLine;
            r.set(QStringLiteral("N1"), ++tagNo);
            rows.append(r);
        }
    }
    return rows;
}

// The columns barcode tags and stickers share: the customer's name as the order stores it, the
// order's pieces. Plain labels carry the customer's phone besides and no other totals.
StagingRow labelRow(const OrderRecord &o, const OrderFoot &foot, DocumentSources &sources,
                    bool blankMissing, bool plain)
{
    const db::Recordset &customer = sources.customer();
    StagingRow r;
    // Pairs of a column and the customer field that fills it. Plain labels take the phone alone.
    const QList<std::pair<const char *, const char *>> fields =
        plain ? QList<std::pair<const char *, const char *>>{{"T2", "Phone"}}
              : QList<std::pair<const char *, const char *>>{
                    {"T2", "Phone"},       {"M5", "Address"},    {"M6", "Address2"},
                    {"M7", "Area"},        {"T12", "City"},      {"T13", "Mobile1"},
                    {"T14", "Mobile2"},    {"T15", "Reference"}, {"T16", "Remarks"},
                    {"T17", "Occupation"}, {"T18", "Email"},     {"T19", "OT21"},
                    {"T20", "OT22"},       {"M8", "OT23"},       {"M9", "State"}};
    r.set(QStringLiteral("T1"), o.accountName);
    for (const auto &[column, field] : fields) {
        // With blankMissing a null field becomes an empty string; otherwise the null is passed on.
        // Barcode tags ask for this unless they are plain, stickers do not.
        const QVariant v = customer.value(QLatin1String(field));
        r.set(QLatin1String(column), blankMissing && v.isNull() ? QVariant(QString()) : v);
    }
    // T4 has the number as the barcode encodes it, padded and trimmed, while T7 has it as the
    // order stores it. Filename is empty for an order without a picture.
    r.set(QStringLiteral("T3"), date(o.date))
        .set(QStringLiteral("T4"), orderBarcodeText(o.vchNo))
        .set(QStringLiteral("T5"), date(o.deliveryDate))
        .set(QStringLiteral("T10"), sources.tagDay())
        .set(QStringLiteral("Filename"), orderBarcodePictureName(o.voucherId, o.vchNo))
        .set(QStringLiteral("T6"), o.deliveryModeName)
        .set(QStringLiteral("T7"), o.vchNo)
        .set(QStringLiteral("N2"), foot.totalQty.toDouble());
    if (!plain)
        r.set(QStringLiteral("N3"), foot.totalTags.toDouble())
            .set(QStringLiteral("N4"), foot.total1.toDouble())
            .set(QStringLiteral("N5"), o.discountPercent.toDouble())
            .set(QStringLiteral("N6"), foot.discount.toDouble())
            .set(QStringLiteral("N7"), foot.netAmount.toDouble())
            .set(QStringLiteral("N8"), o.received.toDouble())
            .set(QStringLiteral("N9"), double(o.lines.size()));
    const QVariant company = sources.companyName();
    if (!company.isNull())
        r.set(QStringLiteral("T11"), company);
    return r;
}

// Barcode tags: one per garment tag, numbered within its line.
QList<StagingRow> labelTagRows(const OrderRecord &o, const OrderFormPolicy &policy,
                               DocumentSources &sources)
{
    const bool plain = policy.documentFields().plainLabels;
    const OrderFoot &foot = sources.foot();
    // Added up ahead of the rows, because T9 shows the tags of the entire order on each tag, next
    // to the line's own in T8.
    Money orderTags;
    for (const GarmentLine &line : o.lines)
        orderTags += lineTags(line);
    const StagingRow label = labelRow(o, foot, sources, !plain, plain);
    QList<StagingRow> rows;
    for (const GarmentLine &line : o.lines) {
        const Money tags = lineTags(line);
        const PrintedShortNames shortNames = printedShortNames(sources, line);
        StagingRow ofLine = label;
        ofLine.set(QStringLiteral("M1"), line.itemName + QStringLiteral(", "))
            .set(QStringLiteral("M2"), shortNames.item + QStringLiteral(", "))
            .set(QStringLiteral("M3"), jobNamesOf(line))
            .set(QStringLiteral("M4"), listedNames(shortNames.jobs))
            .set(QStringLiteral("T8"), tags.toText())
            .set(QStringLiteral("T9"), orderTags.toText());
        for (int k = 1; Money(k) <= tags; ++k) {
            StagingRow r = ofLine;
            // Starts again at 1 for each line, so lines of 3 and 2 tags are numbered 1, 2, 3 and
            // 1, 2. Garment tags count on through the order instead.
            r.set(QStringLiteral("N1"), k);
            rows.append(r);
        }
    }
    return rows;
}

} // namespace

QList<StagingRow> orderBillRows(const OrderRecord &o, const OrderFormPolicy &policy)
{
    // Sources made for this call alone, so the bill shows the customer, options and masters as
    // they are now. The same holds for the two functions that follow.
    DocumentSources sources(o, policy);
    return billRows(o, policy, sources);
}

QList<StagingRow> tagRows(const OrderRecord &o, const OrderFormPolicy &policy)
{
    DocumentSources sources(o, policy);
    return garmentTagRows(o, policy, sources);
}

QList<StagingRow> barcodeTagRows(const OrderRecord &o, const OrderFormPolicy &policy)
{
    DocumentSources sources(o, policy);
    return labelTagRows(o, policy, sources);
}

// The answer is the number of stickers: "3" gives three rows alike except for N1, which runs from
// 1 to 3. T9 carries the answer as it was typed. The rows describe the order as a whole, so no
// garment's names are set.
QList<StagingRow> stickerRows(const OrderRecord &o, const QString &answer,
                              const OrderFormPolicy &policy)
{
    const bool plain = policy.documentFields().plainLabels;
    const Money count = num(answer);
    DocumentSources sources(o, policy);
    const StagingRow label = labelRow(o, sources.foot(), sources, false, plain);
    QList<StagingRow> rows;
    for (int i = 1; Money(i) <= count; ++i) {
        StagingRow r = label;
        r.set(QStringLiteral("T9"), answer).set(QStringLiteral("N1"), i);
        rows.append(r);
    }
    return rows;
}

namespace {

// The first two tables are filled in the company list database and the third in the report
// database. Barcode tags and stickers share that third one, so filling it for either replaces the
// other.
const QString BillTable = QStringLiteral("Printing2");
const QString TagsTable = QStringLiteral("Printing");
const QString LabelsTable = QStringLiteral("Cake");

// Empties the table before a failing fill, so an older document can never be printed as
// this order's. Returns the rows staged, read back.
template <typename Build>
db::Recordset fill(db::Database &target, const QString &table, Build &&build)
{
    QList<StagingRow> rows;
    try {
        // The rows are complete before the table is written, so a builder that throws halfway
        // leaves no partial document behind.
        rows = build();
    } catch (...) {
        printing::FillStagingTable(target, table, {});
        throw;
    }
    return printing::FillStagingTable(target, table, rows);
}

} // namespace

db::Recordset FillOrderBillTable(const OrderRecord &o, const OrderFormPolicy &policy)
{
    data::OpenCompanyListDatabase();
    if (o.lines.isEmpty())
        return printing::emptyStagingRows(data::CompanyListDb(), BillTable);
    return fill(data::CompanyListDb(), BillTable, [&] {
        // Drawn inside the builder so that a failed picture empties the table too, just as a
        // failed row does.
        SaveOrderBarcode(o.voucherId, o.vchNo);
        return orderBillRows(o, policy);
    });
}

db::Recordset FillTagsTable(const OrderRecord &o, const OrderFormPolicy &policy)
{
    data::OpenCompanyListDatabase();
    if (o.lines.isEmpty())
        return printing::emptyStagingRows(data::CompanyListDb(), TagsTable);
    // Garment tags name no picture file, so no barcode is drawn for them.
    return fill(data::CompanyListDb(), TagsTable, [&] { return tagRows(o, policy); });
}

db::Recordset FillBarcodeTagTable(const OrderRecord &o, const OrderFormPolicy &policy)
{
    // When the report database does not open, the caller gets an empty recordset and no exception.
    if (!data::OpenReportDatabase())
        return {};
    if (o.lines.isEmpty())
        return printing::emptyStagingRows(data::ReportConn(), LabelsTable);
    return fill(data::ReportConn(), LabelsTable, [&] {
        SaveOrderBarcode(o.voucherId, o.vchNo);
        return barcodeTagRows(o, policy);
    });
}

db::Recordset FillStickerTable(const OrderRecord &o, const QString &answer,
                               const OrderFormPolicy &policy)
{
    if (!data::OpenReportDatabase())
        return {};
    if (o.lines.isEmpty())
        return printing::emptyStagingRows(data::ReportConn(), LabelsTable);
    return fill(data::ReportConn(), LabelsTable, [&] {
        // An answer below 1 is not an error: the empty list clears the table, and no picture is
        // drawn or message shown.
        if (num(answer) < Money(1))
            return QList<StagingRow>();
        SaveOrderBarcode(o.voucherId, o.vchNo);
        return stickerRows(o, answer, policy);
    });
}

// Stages the documents that follow a Save. Bill and garment tags are built first and written in
// one call; the barcode tags come last, in their own database. A failure leaves as an exception,
// but what was staged before it stays: if the barcode tags fail, bill and garment tags are already
// in their tables.
SavedOrderDocuments FillSavedOrderTables(const OrderRecord &o, const OrderFormPolicy &policy)
{
    SavedOrderDocuments staged;
    if (o.lines.isEmpty())
        return staged;
    data::OpenCompanyListDatabase();
    db::Database &list = data::CompanyListDb();
    // Must stay in place until the labels are built, since all three builders read from it.
    DocumentSources sources(o, policy);
    QList<StagingRow> bill, tags;
    try {
        SaveOrderBarcode(o.voucherId, o.vchNo);
        bill = billRows(o, policy, sources);
    } catch (...) {
        // Only the bill's table is emptied here; the tags have not been built and their table is
        // left alone.
        printing::FillStagingTable(list, BillTable, {});
        throw;
    }
    try {
        tags = garmentTagRows(o, policy, sources);
    } catch (...) {
        // The bill was built without trouble, so it is still staged; only the tags' table is
        // emptied before the exception goes on.
        printing::FillStagingTables(list, {{BillTable, bill}, {TagsTable, {}}});
        throw;
    }
    const QList<db::Recordset> read =
        printing::FillStagingTables(list, {{BillTable, bill}, {TagsTable, tags}});
    // The recordsets come back in the order the tables were passed, so the two lists must be
    // changed together.
    staged.bill = read.at(0);
    staged.tags = read.at(1);
    // Without the report database the bill and tags are still returned, and the labels stay empty.
    if (!data::OpenReportDatabase())
        return staged;
    // The picture was drawn for the bill.
    staged.labels =
        fill(data::ReportConn(), LabelsTable, [&] { return labelTagRows(o, policy, sources); });
    return staged;
}

// The callbacks hold the policy by reference, so it must live as long as the returned set. The
// order is passed at each call, which lets one set serve many orders.
OrderDocumentSet documentsOf(const OrderFormPolicy &policy)
{
    const DocumentFields d = policy.documentFields();
    return {QLatin1String(d.billReport),
            QLatin1String(d.slipReport),
            [&policy](const OrderRecord &o) { return FillOrderBillTable(o, policy); },
            [&policy](const OrderRecord &o) { return FillTagsTable(o, policy); },
            [&policy](const OrderRecord &o) { return FillBarcodeTagTable(o, policy); },
            [&policy](const OrderRecord &o, const QString &answer) {
                return FillStickerTable(o, answer, policy);
            },
            [&policy](const OrderRecord &o) { return FillSavedOrderTables(o, policy); }};
}

// Returns the object itself and not a copy, so a sender assigned through the reference is seen by
// later calls. Being local to the function, it is created at the first call and does not depend on
// the order in which other statics are set up.
BillSender &emailBillHook()
{
    static BillSender hook;
    return hook;
}

BillSender &whatsAppBillHook()
{
    static BillSender hook;
    return hook;
}

BookingSms &bookingSmsHook()
{
    static BookingSms hook;
    return hook;
}

} // namespace orders
