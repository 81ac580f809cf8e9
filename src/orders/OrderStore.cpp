#include "orders/OrderStore.h"

#include "data/Databases.h"
#include "data/DocumentDigest.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "orders/BilledOrder.h"
#include "orders/DeliveredLines.h"
#include "orders/LineNames.h"
#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>

using data::Money;

namespace orders {

namespace {

// What deliveries and transfers write on a garment line; an update keeps it.
const QStringList &deliveryColumns()
{
    static const QStringList columns{
        QStringLiteral("ON15"), QStringLiteral("ON16"),        QStringLiteral("ON17"),
        QStringLiteral("ON2"),  QStringLiteral("DeliveredOn"), QStringLiteral("OT2"),
        QStringLiteral("OT3"),  QStringLiteral("OT4"),         QStringLiteral("OT5"),
        QStringLiteral("OT6"),  QStringLiteral("OM1"),         QStringLiteral("Status")};
    return columns;
}

QString marks(int count)
{
    return QStringLiteral("?, ").repeated(count - 1) + QStringLiteral("?");
}

// Amounts of the lines are stored as their "0.00" figure.
double storedAmount(const Money &amount)
{
    return amount.roundedAway(2).toDouble();
}

Money amountOf(const QVariant &v)
{
    return Money::fromVariant(v);
}

void removeOrderRows(db::Database &db, qint64 id)
{
    for (const char *table :
         {"Voucher", "\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                   {id});
}

// Garment-line ids stay apart across orders and are never the id of a line that is gone. A
// line this order stored keeps its id (what deliveries wrote on it follows the id) unless another
// order holds it too; a new line keeps the id its form handed out only while that is still the
// next key or above (another counter may have stored lines since, and deleted some); a line
// without one (0) and one repeated in the order get a fresh id. The line's jobs go with it.
void keepLineIdsApart(db::Database &db, qint64 voucherId, OrderRecord &r,
                      const QSet<qint64> &storedLines)
{
    const qint64 first =
        data::NextId(db, QStringLiteral("Transaction"), QStringLiteral("TransactionID"));
    qint64 next = first;
    QSet<qint64> used;
    QList<GarmentLine *> fresh;
    for (GarmentLine &line : r.lines) {
        const qint64 id = line.transactionId;
        bool kept = id > 0 && !used.contains(id);
        if (kept && storedLines.contains(id))
            kept = db.scalar(QStringLiteral("SELECT 1 FROM \"Transaction\" WHERE TransactionID = ? "
                                            "AND VoucherID <> ? LIMIT 1"),
                             {id, voucherId})
                       .isNull();
        else if (kept)
            kept = id >= first;
        if (!kept) {
            fresh << &line;
            continue;
        }
        used.insert(id);
        next = std::max(next, id + 1);
    }
    for (GarmentLine *line : std::as_const(fresh))
        line->transactionId = next++;
    qint64 highest = 0;
    for (const GarmentLine &line : std::as_const(r.lines))
        highest = std::max(highest, line.transactionId);
    // The lines' inserts raise no mark: the keys are marked given here, once for the order.
    if (highest > 0)
        data::markKeysGiven(db, QStringLiteral("Transaction"), highest);
}

// A stored order keeps the names of its series and delivery mode as it was stored with them
// while it names the same ones, whatever they are called in their masters now.
void keepStoredMasterNames(db::Database &db, OrderRecord &r)
{
    if (r.voucherId == 0)
        return;
    const db::Recordset v = db.query(QStringLiteral("SELECT SeriesID, SeriesName, DeliveryModeID, "
                                                    "DeliveryModeName FROM Voucher WHERE "
                                                    "VoucherID = ?"),
                                     {r.voucherId});
    if (v.isEmpty())
        return;
    if (v.id(QStringLiteral("SeriesID")) == r.seriesId)
        r.seriesName = v.text(QStringLiteral("SeriesName"));
    if (v.id(QStringLiteral("DeliveryModeID")) == r.deliveryModeId)
        r.deliveryModeName = v.text(QStringLiteral("DeliveryModeName"));
}

// The masters the order names, each read inside the save: its series and delivery mode, and the
// item and jobs of its garment lines. What the stored order already named is not read again (a
// delivered line keeps its item and jobs, whatever became of them in the masters).
void checkOrderMasters(db::Database &db, const OrderRecord &r)
{
    QHash<qint64, qint64> storedItems;
    QHash<qint64, QSet<qint64>> storedJobs;
    std::optional<qint64> storedSeries, storedMode;
    if (r.voucherId != 0) {
        const db::Recordset v =
            db.query(QStringLiteral("SELECT SeriesID, DeliveryModeID FROM Voucher WHERE "
                                    "VoucherID = ?"),
                     {r.voucherId});
        if (!v.isEmpty()) {
            storedSeries = v.id(QStringLiteral("SeriesID"));
            storedMode = v.id(QStringLiteral("DeliveryModeID"));
        }
        const db::Recordset lines =
            db.query(QStringLiteral("SELECT TransactionID, ItemID FROM \"Transaction\" WHERE "
                                    "VoucherID = ?"),
                     {r.voucherId});
        for (int i = 0; i < lines.recordCount(); ++i)
            storedItems.insert(qint64(db::variantNumber(lines.row(i).at(0))),
                               qint64(db::variantNumber(lines.row(i).at(1))));
        const db::Recordset jobs =
            db.query(QStringLiteral("SELECT TransactionID, JobID FROM Details WHERE VoucherID = ?"),
                     {r.voucherId});
        for (int i = 0; i < jobs.recordCount(); ++i)
            storedJobs[qint64(db::variantNumber(jobs.row(i).at(0)))].insert(
                qint64(db::variantNumber(jobs.row(i).at(1))));
    }
    if (storedSeries != r.seriesId)
        data::checkMasterStillExists(db, data::Master::Series, r.seriesId, r.seriesName);
    if (storedMode != r.deliveryModeId)
        data::checkMasterStillExists(db, data::Master::DeliveryMode, r.deliveryModeId,
                                     r.deliveryModeName);
    QSet<qint64> itemsRead, jobsRead; // each read once
    for (const GarmentLine &line : r.lines) {
        const auto item = storedItems.constFind(line.transactionId);
        if ((item == storedItems.cend() || *item != line.itemId) &&
            !itemsRead.contains(line.itemId)) {
            itemsRead.insert(line.itemId);
            data::checkMasterStillExists(db, data::Master::Item, line.itemId, line.itemName);
        }
        const QSet<qint64> jobsBefore =
            item == storedItems.cend() ? QSet<qint64>() : storedJobs.value(line.transactionId);
        for (const JobLine &job : line.jobs)
            if (!jobsBefore.contains(job.jobId) && !jobsRead.contains(job.jobId)) {
                jobsRead.insert(job.jobId);
                data::checkMasterStillExists(db, data::Master::Job, job.jobId, job.jobName);
            }
    }
}

// The masters' names of the items and jobs put on an order, each read once inside the save.
class MasterNames
{
public:
    explicit MasterNames(db::Database &db) : m_db(db) {}

    // Name and short name of an item; none for an item no longer in the master.
    std::optional<std::pair<QVariant, QVariant>> item(qint64 id)
    {
        auto it = m_items.constFind(id);
        if (it == m_items.cend()) {
            const db::Recordset rs = m_db.query(
                QStringLiteral("SELECT ItemName, ItemShortName FROM Items WHERE ItemID = ?"), {id});
            it = m_items.insert(id, rs.isEmpty()
                                        ? std::nullopt
                                        : std::optional(std::pair{rs.value(0), rs.value(1)}));
        }
        return *it;
    }
    // Name, short name and HSN/SAC code of a job; none for a job no longer in the master.
    std::optional<JobNames> job(qint64 id)
    {
        auto it = m_jobs.constFind(id);
        if (it == m_jobs.cend()) {
            const db::Recordset rs = m_db.query(
                QStringLiteral("SELECT JobName, JobShortName, OT3 FROM Job WHERE JobID = ?"), {id});
            it = m_jobs.insert(id, rs.isEmpty() ? std::nullopt
                                                : std::optional(JobNames{
                                                      id, rs.value(0), rs.value(1), rs.value(2)}));
        }
        return *it;
    }

private:
    db::Database &m_db;
    QHash<qint64, std::optional<std::pair<QVariant, QVariant>>> m_items;
    QHash<qint64, std::optional<JobNames>> m_jobs;
};

} // namespace

OrderFoot orderFoot(const OrderFormPolicy &policy, const OrderRecord &r)
{
    return policy.foot(r);
}

void checkOrderParty(const OrderRecord &r)
{
    if (r.accountId == 0)
        throw platform::Refusal(QStringLiteral("Party Name is not Valid"), QString(),
                                platform::Severity::Information);
}

void checkOrderHasItems(const OrderRecord &r)
{
    if (r.lines.isEmpty())
        throw platform::Refusal(QStringLiteral("No Items to Save"), QString(),
                                platform::Severity::None);
}

void checkOrderNumber(const OrderRecord &r)
{
    if (r.vchNo.trimmed().isEmpty())
        throw platform::Refusal(QStringLiteral("Order No. is Empty"), QString(),
                                platform::Severity::Information);
}

void checkOrderDeliveryDate(const OrderRecord &r)
{
    if (r.date.isValid() && r.deliveryDate.isValid() && r.deliveryDate < r.date)
        throw platform::Refusal(QStringLiteral("Delivery Date can not be less than order date"),
                                QString(), platform::Severity::Information);
}

void checkOrderAmounts(const OrderFormPolicy &policy, const OrderRecord &r)
{
    checkOrderAmounts(policy, r, policy.foot(r));
}

void checkMayAddOrder(const QString &position)
{
    data::checkRight(data::CompanyDb(), position, data::rights::Purchase, data::rights::Add);
}

void checkBillDiscountPercent(const Money &percent)
{
    const QString caption = QStringLiteral("Disc %");
    data::checkAmount(percent, caption, false);
    if (percent > Money(100))
        throw platform::Refusal(caption + QStringLiteral(" cannot be more than 100."), QString(),
                                platform::Severity::Exclamation);
}

void checkBillDiscountAmount(const Money &discount, const Money &total)
{
    if (discount > total && discount > Money())
        throw platform::Refusal(QStringLiteral("Discount Amt cannot be more than the Total Amt."),
                                QString(), platform::Severity::Exclamation);
}

void checkOrderAmounts(const OrderFormPolicy &policy, const OrderRecord &r, const OrderFoot &foot)
{
    // The discount first: one above 100 % would otherwise be reported as the negative amounts
    // it works out to.
    checkBillDiscountPercent(r.discountPercent);
    const LineCaptions captions = policy.lineCaptions();
    for (const GarmentLine &line : r.lines)
        checkGarmentLine(line, captions);
    data::checkAmount(r.typedDiscount, QStringLiteral("Discount Amt"), false);
    checkBillDiscountAmount(foot.discount, foot.total1);
    data::checkAmount(r.carriedTax, QStringLiteral("Tax Amt."), false);
    data::checkAmount(r.received, QStringLiteral("Amt. Received"), true);
    data::checkAmount(r.payment.cash, QStringLiteral("Cash Amt."), true);
    data::checkAmount(r.payment.card, QStringLiteral("Card Amt"), true);
    data::checkAmount(r.payment.wallet, QStringLiteral("e-Wallet Amt"), true);
    data::checkAmount(r.payment.cheque, QStringLiteral("Cheque Amt"), true);
    // Amounts each within bounds can still add up beyond them; the balance alone may fall
    // below 0 (more received than asked).
    data::checkAmount(foot.total1, QStringLiteral("Total Amt"));
    data::checkAmount(foot.discount, QStringLiteral("Discount Amt"));
    data::checkAmount(foot.tax, QStringLiteral("Tax Amt."));
    data::checkAmount(foot.netAmount, QStringLiteral("Net Amount"));
    data::checkAmount(foot.balance, QStringLiteral("Bal. Amt."), true);
}

SaveResult saveOrder(db::Database &db, const QString &position, const OrderFormPolicy &policy,
                     const OrderRecord &in, bool numberWasProposed)
{
    checkOrderParty(in);
    checkOrderHasItems(in);
    checkOrderDeliveryDate(in);
    OrderRecord r = in;
    // Blanks at the ends are no part of a number or a name: " " is no number.
    r.vchNo = r.vchNo.trimmed();
    r.accountName = r.accountName.trimmed();
    // Money received is kept to the paisa, as its boxes show it.
    for (Money *amount :
         {&r.received, &r.payment.cash, &r.payment.card, &r.payment.wallet, &r.payment.cheque})
        *amount = amount->roundedAway(2);

    db::Transaction tx(db); // BEGIN IMMEDIATE: the write lock comes before any key is read
    data::checkRight(db, position, data::rights::Purchase,
                     r.voucherId == 0 ? data::rights::Add : data::rights::Modify);
    // A garment line put on a stored order is added work.
    if (r.voucherId != 0)
        for (const GarmentLine &line : std::as_const(r.lines))
            if (db.scalar(QStringLiteral("SELECT 1 FROM \"Transaction\" WHERE VoucherID = ? AND "
                                         "TransactionID = ?"),
                          {r.voucherId, line.transactionId})
                    .isNull()) {
                data::checkRight(db, position, data::rights::Purchase, data::rights::Add);
                break;
            }
    // An order opened again is the one stored under its id, still in its book under its number,
    // and its rows are still as the form read them.
    if (r.voucherId != 0) {
        data::checkDocumentStillStored(db, r.voucherId, r.opened, QStringLiteral("Order"));
        data::checkDocumentUnchanged(db, data::DocumentKind::Order, r.voucherId, r.opened,
                                     QStringLiteral("Order"));
    }
    data::checkCustomerStillExists(db, r.accountId, r.accountName);
    checkOrderMasters(db, r);
    if (!numberWasProposed) // else the number is taken below
        checkOrderNumberGiven(db, policy, r);
    keepStoredMasterNames(db, r);
    // What the foot relies on (the service tax rate: the one the order was stored with, the
    // options' for a new order) is read inside the transaction.
    r.serviceTaxRate = serviceTaxRateToStore(db, r.voucherId);
    checkOrderAmounts(policy, r, policy.footIn(db, r));
    qint64 id = r.voucherId;
    QHash<qint64, QVariantList> carried;
    QHash<qint64, LineNames> stored;
    QVariant referenceName; // the customer's name on the order's bill reference, as stored
    if (id == 0) {
        id = data::NextId(db, QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        if (numberWasProposed)
            if (const auto next = proposedOrderNo(db, r.transactionType, r.seriesId))
                r.vchNo = *next;
        // Another counter may have stored this number since the box was left.
        checkOrderNumberIsFree(db, r);
    } else {
        checkOrderBookKept(db, r);
        // A document made out to the order keeps it on its customer and number.
        checkBilledOrderKept(db, r);
        checkOrderNumberIsFree(db, r);
        // What was delivered of its lines as it stands now: another counter may have
        // delivered since the form opened the order.
        checkDeliveredLinesKept(db, id, r.lines);
        checkBillDiscountKept(db, r, policy.footIn(db, r), policy.taxFollowsLines(db, r));
        checkOrderDatedBeforeBills(db, r);
        checkBillSharesLeft(db, r, policy.footIn(db, r));
        const db::Recordset old = db.query(
            QStringLiteral("SELECT TransactionID, %1 FROM \"Transaction\" WHERE VoucherID = ?")
                .arg(deliveryColumns().join(QStringLiteral(", "))),
            {id});
        for (int i = 0; i < old.recordCount(); ++i) {
            QVariantList values = QList<QVariant>(old.row(i).begin() + 1, old.row(i).end());
            carried.insert(qint64(db::variantNumber(old.row(i).value(0))), values);
        }
        stored = savedLineNames(db, id);
        referenceName = db.scalar(QStringLiteral("SELECT AccountName FROM Ref WHERE VoucherID = ? "
                                                 "AND RefID = ? AND AccountID = ? LIMIT 1"),
                                  {id, id, r.accountId});
        removeOrderRows(db, id);
    }
    keepLineIdsApart(db, id, r, QSet<qint64>(carried.keyBegin(), carried.keyEnd()));
    const OrderFoot foot = policy.footIn(db, r);
    const PaymentRecord &pay = r.payment;

    const QVariantList header{id,          r.date,       r.vchNo,          r.transactionType,
                              r.seriesId,  r.seriesName, r.deliveryModeId, r.deliveryModeName,
                              r.accountId, r.accountName};
    const QString headerColumns = QStringLiteral(
        "VoucherID, Date, VchNo, TransactionType, SeriesID, SeriesName, DeliveryModeID, "
        "DeliveryModeName, AccountID, AccountName");

    QVariantList voucher = header;
    voucher << r.deliveryDate << foot.totalQty.toDouble() << double(r.lines.size())
            << foot.total1.toDouble() << r.discountPercent.toDouble() << foot.discount.toDouble()
            << foot.tax.toDouble() << foot.totalTags.toDouble() << foot.netAmount.toDouble()
            << r.received.toDouble() << foot.balance.toDouble() << r.narration << r.process
            << pay.cash.toDouble() << pay.card.toDouble() << pay.wallet.toDouble()
            << pay.cheque.toDouble() << pay.cardTransactionNo << pay.walletTransactionNo
            << pay.chequeNo << pay.chequeDate << policy.markOT2() << policy.markOT3()
            << r.serviceTaxRate->toDouble();
    QString formColumns;
    for (const VoucherColumn &c : policy.formVoucherColumns(r)) {
        formColumns += QStringLiteral(", ") + QLatin1String(c.column);
        voucher << c.value;
    }
    db.execute(QStringLiteral("INSERT INTO Voucher (%1, DeliveryDate, TotalQty, NoOfItems, "
                              "Total1, TotalDiscountPercentage, Discount, ON2, ON3, NetAmount, "
                              "Advance, TotalAmount, LongNarration, OT1, CashAmt, CardAmt, "
                              "WalletAmt, ChequeAmt, CardTransactionNo, WalletTransactionNo, "
                              "ChequeNo, ChequeDate, OT2, OT3, ServiceTaxRate%2) VALUES (%3)")
                   .arg(headerColumns, formColumns, marks(int(voucher.size()))),
               voucher);

    // The names each line and job is stored with: a line of the same item and a job it already
    // had keep theirs (a delivered line can change neither, checkDeliveredLinesKept); a line put
    // on the order or given another item, and a job put on a line, take the masters'.
    MasterNames masters(db);
    QHash<qint64, LineNames> names;
    for (const GarmentLine &line : std::as_const(r.lines)) {
        const auto kept = stored.constFind(line.transactionId);
        const LineNames *had = kept != stored.cend() ? &*kept : nullptr;
        LineNames named;
        named.itemId = line.itemId;
        if (had && had->itemId == line.itemId) {
            named.itemName = kept->itemName;
            named.itemShortName = kept->itemShortName;
        } else if (const auto item = masters.item(line.itemId)) {
            named.itemName = item->first;
            named.itemShortName = item->second;
        } else {
            named.itemName = line.itemName;
        }
        const QList<std::optional<JobNames>> jobsHad = savedJobsOf(had, line.jobs);
        for (qsizetype k = 0; k < line.jobs.size(); ++k) {
            const JobLine &job = line.jobs.at(k);
            if (jobsHad.at(k))
                named.jobs.append(*jobsHad.at(k));
            else if (const auto master = masters.job(job.jobId))
                named.jobs.append(*master);
            else
                named.jobs.append({job.jobId, job.jobName, QVariant(), QVariant()});
        }
        names.insert(line.transactionId, named);
    }

    const QString lineSql =
        QStringLiteral("INSERT INTO \"Transaction\" (%1, Qty, ItemID, ItemName, ItemShortName, "
                       "Colour, Remarks, BasicAmount, DiscountRate, DiscountAmt, Subtotal, "
                       "NoOfTags, ON3, TransactionID, %2) VALUES (%3)")
            .arg(headerColumns, deliveryColumns().join(QStringLiteral(", ")),
                 marks(10 + 13 + int(deliveryColumns().size())));
    for (const GarmentLine &line : std::as_const(r.lines)) {
        const LineNames &named = names[line.transactionId];
        QVariantList values = header;
        values << line.qty.toDouble() << line.itemId << named.itemName << named.itemShortName
               << line.colour << line.remarks << storedAmount(line.basicAmount)
               << storedAmount(line.discountRate) << storedAmount(line.discountAmt)
               << storedAmount(line.subtotal) << line.noOfTags.toDouble()
               << (line.qty * line.noOfTags).toDouble() << line.transactionId;
        const auto kept = carried.constFind(line.transactionId);
        if (kept != carried.cend()) {
            values += *kept;
        } else {
            // a new line: nothing delivered, sent or brought back yet
            values << 0.0 << 0.0 << 0.0 << 0.0 << QVariant() << QVariant() << QVariant()
                   << QVariant() << QVariant() << QVariant() << QVariant() << QStringLiteral("Due");
        }
        if (kept != carried.cend() && values.last().toString().isEmpty())
            values.last() = QStringLiteral("Due");
        db.execute(lineSql, values);
    }

    // The grid keeps every digit; a form that stores its job figures to the paisa rounds each
    // amount (its percentages stand as they are).
    const bool toPaisa = policy.storesJobFiguresToPaisa();
    const auto jobFigure = [toPaisa](const Money &m, bool percent) {
        return toPaisa && !percent ? m.rounded(2).toDouble() : m.toDouble();
    };
    const QList<DetailsField> fields = policy.detailsFields();
    QStringList fieldColumns;
    QList<bool> percentField;
    for (const DetailsField &f : fields) {
        fieldColumns << QLatin1String(f.column);
        percentField << (f.amount == &JobLine::discountPercent ||
                         f.amount == &JobLine::sgstPercent || f.amount == &JobLine::cgstPercent ||
                         f.amount == &JobLine::igstPercent ||
                         f.amount == &JobLine::additionalPercent);
    }
    const bool withCode = policy.storesJobCode();
    if (withCode)
        fieldColumns << QStringLiteral("OT3");
    const QString jobSql =
        QStringLiteral("INSERT INTO Details (%1, Qty, ItemID, ItemName, Colour, Remarks, JobID, "
                       "JobName, JobShortName, Qty1, Price, Amount, BasicAmount, DiscountRate, "
                       "DiscountAmt, Subtotal, NoOfTags, TransactionID%2) VALUES (%3)")
            .arg(headerColumns,
                 fieldColumns.isEmpty()
                     ? QString()
                     : QStringLiteral(", ") + fieldColumns.join(QStringLiteral(", ")),
                 marks(10 + 17 + int(fieldColumns.size())));
    for (const GarmentLine &line : std::as_const(r.lines)) {
        const LineNames &named = names[line.transactionId];
        for (qsizetype k = 0; k < line.jobs.size(); ++k) {
            const JobLine &job = line.jobs.at(k);
            const JobNames &jobNamed = named.jobs.at(k);
            QVariantList values = header;
            values << line.qty.toDouble() << line.itemId << named.itemName << line.colour
                   << line.remarks << job.jobId << jobNamed.name << jobNamed.shortName
                   << job.qty.toDouble() << job.rate.toDouble() << jobFigure(job.value, false)
                   << storedAmount(line.basicAmount) << storedAmount(line.discountRate)
                   << storedAmount(line.discountAmt) << storedAmount(line.subtotal)
                   << line.noOfTags.toDouble() << line.transactionId;
            for (int f = 0; f < fields.size(); ++f)
                values << jobFigure(job.*fields.at(f).amount, percentField.at(f));
            // A job removed from the master before it was put on the line has no code.
            if (withCode)
                values << jobNamed.code;
            db.execute(jobSql, values);
        }
    }

    if (!r.received.isZero())
        db.execute(
            QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                           "AccountName, Amount, DC) VALUES (?, ?, ?, ?, ?, ?, 'C')"),
            {id, r.date, r.transactionType, r.accountId, r.accountName, r.received.toDouble()});

    const QString orderDate = r.date.toString(QStringLiteral("dd-MM-yyyy"));
    for (const Photo &p : std::as_const(r.photos))
        db.execute(QStringLiteral("INSERT INTO BillSundryTransaction1 (VoucherID, OT1, OT2, OT3, "
                                  "OT4, OM1) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, p.title, r.vchNo, r.accountName, orderDate, p.path});

    const Money balance = foot.balance;
    if (policy.writesBillReference() && !balance.isZero()) {
        // The bill carries the customer's name as the master holds it when it is first
        // written, and keeps it when the order is saved again for the same customer.
        QVariant name = !referenceName.isNull()
                            ? referenceName
                            : db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE "
                                                       "AccountID = ?"),
                                        {r.accountId});
        if (name.isNull())
            name = r.accountName;
        const double refNo = Money::fromText(r.vchNo).toDouble();
        db.execute(QStringLiteral("INSERT INTO Ref (VoucherID, Date, VchNo, TransactionType, "
                                  "AccountID, AccountName, RefID, Method, RefNo, RefAmount, DC, "
                                  "DueDate) VALUES (?, ?, ?, ?, ?, ?, ?, 'New Ref', ?, ?, 'D', ?)"),
                   {id, r.date, refNo, r.transactionType, r.accountId, name, id, refNo,
                    balance.toDouble(), r.date});
    }
    // The form stays on the order: its next save compares the rows as written here.
    const QByteArray digest = data::documentDigest(db, data::DocumentKind::Order, id);
    tx.commit();
    return {id, r.vchNo, *r.serviceTaxRate, digest};
}

void deleteOrder(db::Database &db, const QString &position, qint64 voucherId,
                 const data::OpenedDocument &opened)
{
    if (voucherId == 0)
        return;
    db::Transaction tx(db);
    data::checkRight(db, position, data::rights::Purchase, data::rights::Delete);
    data::checkDocumentStillStored(db, voucherId, opened, QStringLiteral("Order"));
    data::checkDocumentUnchanged(db, data::DocumentKind::Order, voucherId, opened,
                                 QStringLiteral("Order"));
    removeOrderRows(db, voucherId);
    tx.commit();
}

std::optional<LoadedOrder> loadOrder(db::Database &db, const OrderFormPolicy &policy, qint64 id)
{
    const db::Recordset v =
        db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
    if (v.isEmpty())
        return std::nullopt;
    LoadedOrder out;
    OrderRecord &r = out.record;
    r.voucherId = id;
    r.transactionType = v.text(QStringLiteral("TransactionType"));
    r.date = v.date(QStringLiteral("Date"));
    r.seriesId = v.id(QStringLiteral("SeriesID"));
    r.seriesName = v.text(QStringLiteral("SeriesName"));
    r.vchNo = v.text(QStringLiteral("VchNo"));
    r.accountId = v.id(QStringLiteral("AccountID"));
    r.accountName = v.text(QStringLiteral("AccountName"));
    r.deliveryDate = v.date(QStringLiteral("DeliveryDate"));
    r.deliveryModeId = v.id(QStringLiteral("DeliveryModeID"));
    r.deliveryModeName = v.text(QStringLiteral("DeliveryModeName"));
    r.discountPercent = amountOf(v.value(QStringLiteral("TotalDiscountPercentage")));
    r.typedDiscount = amountOf(v.value(QStringLiteral("Discount")));
    r.carriedTax = amountOf(v.value(QStringLiteral("ON2")));
    if (!v.isNull(QStringLiteral("ServiceTaxRate")))
        r.serviceTaxRate = amountOf(v.value(QStringLiteral("ServiceTaxRate")));
    r.received = amountOf(v.value(QStringLiteral("Advance")));
    PaymentRecord &pay = r.payment;
    pay.cash = amountOf(v.value(QStringLiteral("CashAmt")));
    pay.card = amountOf(v.value(QStringLiteral("CardAmt")));
    pay.wallet = amountOf(v.value(QStringLiteral("WalletAmt")));
    pay.cheque = amountOf(v.value(QStringLiteral("ChequeAmt")));
    pay.cardTransactionNo = v.text(QStringLiteral("CardTransactionNo"));
    pay.walletTransactionNo = v.text(QStringLiteral("WalletTransactionNo"));
    pay.chequeNo = v.text(QStringLiteral("ChequeNo"));
    pay.chequeDate = v.date(QStringLiteral("ChequeDate"));
    if (!pay.chequeDate.isValid() || pay.chequeDate == QDate(1899, 12, 30))
        pay.chequeDate = r.date;
    r.refNo = v.text(QStringLiteral("OT4"));
    r.narration = v.text(QStringLiteral("LongNarration"));
    if (!v.isNull(QStringLiteral("OT1")))
        r.process = v.text(QStringLiteral("OT1"));
    out.process = r.process;
    if (const OrderFormPolicy *form =
            policyOfMarks(v.value(QStringLiteral("OT2")), v.value(QStringLiteral("OT3"))))
        out.formName = form->formName();

    const db::Recordset lines = db.query(
        QStringLiteral("SELECT Qty, ItemID, ItemName, Colour, Remarks, BasicAmount, "
                       "DiscountRate, DiscountAmt, Subtotal, NoOfTags, TransactionID, Status FROM "
                       "\"Transaction\" WHERE VoucherID = ? ORDER BY rowid"),
        {id});
    QHash<qint64, int> lineOfId;
    for (int i = 0; i < lines.recordCount(); ++i) {
        const QVector<QVariant> &row = lines.row(i);
        GarmentLine g;
        g.qty = amountOf(row.at(0));
        g.itemId = qint64(db::variantNumber(row.at(1)));
        g.itemName = db::variantText(row.at(2));
        g.colour = db::variantText(row.at(3));
        g.remarks = db::variantText(row.at(4));
        g.basicAmount = amountOf(row.at(5));
        g.discountRate = amountOf(row.at(6));
        g.discountAmt = amountOf(row.at(7));
        g.subtotal = amountOf(row.at(8));
        // An older row stored without its tags per piece counts the item's as it stands.
        g.noOfTags = row.at(9).isNull()
                         ? amountOf(db.scalar(QStringLiteral("SELECT NoOfTags FROM Items WHERE "
                                                             "ItemID = ?"),
                                              {g.itemId}))
                         : amountOf(row.at(9));
        g.transactionId = qint64(db::variantNumber(row.at(10)));
        if (db::variantText(row.at(11)) == QLatin1String("Delivered"))
            out.deliveredLines.append(g.transactionId);
        if (!lineOfId.contains(g.transactionId))
            lineOfId.insert(g.transactionId, int(r.lines.size()));
        r.lines.append(g);
    }

    const QList<DetailsField> fields = policy.detailsFields();
    QStringList fieldColumns;
    for (const DetailsField &f : fields)
        fieldColumns << QLatin1String(f.column);
    const db::Recordset jobs =
        db.query(QStringLiteral("SELECT TransactionID, JobID, JobName, Qty1, Price, "
                                "Amount%1 FROM Details WHERE VoucherID = ? ORDER BY rowid")
                     .arg(fieldColumns.isEmpty()
                              ? QString()
                              : QStringLiteral(", ") + fieldColumns.join(QStringLiteral(", "))),
                 {id});
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVector<QVariant> &row = jobs.row(i);
        const auto line = lineOfId.constFind(qint64(db::variantNumber(row.at(0))));
        if (line == lineOfId.cend())
            continue; // a job whose garment line is gone belongs to nothing the form shows
        JobLine j;
        j.jobId = qint64(db::variantNumber(row.at(1)));
        j.jobName = db::variantText(row.at(2));
        j.qty = amountOf(row.at(3));
        j.rate = amountOf(row.at(4));
        j.value = amountOf(row.at(5));
        for (int f = 0; f < fields.size(); ++f)
            j.*fields.at(f).amount = amountOf(row.at(6 + f));
        policy.completeLoadedJob(j);
        r.lines[*line].jobs.append(j);
    }

    const db::Recordset photos = db.query(QStringLiteral("SELECT OT1, OM1 FROM "
                                                         "BillSundryTransaction1 WHERE VoucherID "
                                                         "= ? ORDER BY rowid"),
                                          {id});
    for (int i = 0; i < photos.recordCount(); ++i)
        r.photos.append(
            {db::variantText(photos.row(i).at(0)), db::variantText(photos.row(i).at(1))});
    r.opened = {r.transactionType, r.vchNo};
    return out;
}

qint64 pageOrder(db::Database &db, const QString &type, qint64 current, PageMove move)
{
    const bool backwards = move == PageMove::First || move == PageMove::Previous;
    // First and Next take the earliest by date, Previous and Last the latest.
    const bool earliest = move == PageMove::First || move == PageMove::Next;
    const QString order = earliest ? QStringLiteral("ORDER BY Date, VoucherID")
                                   : QStringLiteral("ORDER BY Date DESC, VoucherID DESC");
    QVariant found;
    if (current == 0)
        found = db.scalar(
            QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? %1 LIMIT 1")
                .arg(order),
            {type});
    else
        found = db.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherID %1 ? AND "
                                         "TransactionType = ? %2 LIMIT 1")
                              .arg(backwards ? QStringLiteral("<") : QStringLiteral(">"), order),
                          {current, type});
    return found.isNull() ? 0 : qint64(db::variantNumber(found));
}

} // namespace orders
