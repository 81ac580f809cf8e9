/*
 * Runs the database lookups and small writes behind an order form, and fills job grid rows from
 * what they find. Most reads run one SQL statement and turn the records into plain structs or rows
 * of text; the lookups that can miss return an empty optional. Searches return ids alone, and
 * separate calls read the display rows for those ids. The job placement functions join both sides:
 * they find the job and its rate here, then leave the amounts to the form's policy object. Writes
 * to customers and photos each run in their own transaction, committed as the last step.
 */
#include "orders/OrderLookups.h"
#include "orders/OrderFormPolicy.h"

#include "data/Keys.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "data/TaxCodes.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QMutex>

namespace orders {

using data::Money;

namespace {

// A prefix condition; with `indexed`, a NOCASE range lets the engine walk the column's index
// while LIKE decides.
QString prefixCondition(const QString &column, const QString &typed, db::Params &params,
                        bool indexed)
{
    // Values go into params in the order their question marks appear in the SQL: the LIKE pattern
    // first, then the two range bounds. A caller joining conditions must keep its text and params
    // in step in the same way.
    QString sql = column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    params << data::startsWithPattern(typed);
    const QString prefix = data::literalPrefix(typed);
    // The range runs from the prefix up to the prefix followed by the highest Unicode code point.
    // For a literal prefix of "ram" it spans "ram" to "ram" plus that character, so "Ramesh" falls
    // inside and "Ravi" outside. An empty prefix gives nothing to narrow by, so LIKE stands alone.
    if (indexed && !prefix.isEmpty()) {
        sql += QStringLiteral(" AND %1 >= ? COLLATE NOCASE AND %1 < ? COLLATE NOCASE").arg(column);
        params << prefix << prefix + QString::fromUcs4(U"\U0010FFFF");
    }
    return sql;
}

QString text(const db::Recordset &rs, int row, int col)
{
    return db::variantText(rs.row(row).value(col));
}

// Reads the rows of `select` (with "%1" for the key marks) for the ids, in the ids' order.
QVector<QStringList> rowsByKey(db::Database &db, const QVector<qint64> &ids, const QString &select)
{
    // Each record becomes a list of texts in the column order of the select. Callers then address
    // cells by position, so reordering a select's columns changes what they read.
    return db::rowsByKey(db, ids, select, [](const db::Recordset &rs, int r) {
        QStringList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << text(rs, r, c);
        return row;
    });
}

// Reads the columns by name, so a select feeding it must carry all five. No record gives an empty
// optional, which callers can tell from a customer with blank fields.
std::optional<Customer> customerFrom(const db::Recordset &rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    return Customer{rs.id(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName")),
                    rs.text(QStringLiteral("Remarks")), rs.text(QStringLiteral("Mobile1")),
                    rs.id(QStringLiteral("CategoryID"))};
}

// The trailing space matters: callers append their WHERE directly to this text. The same holds for
// the item and job selects below.
const QString CustomerColumns =
    QStringLiteral("SELECT AccountID, AccountName, Remarks, Mobile1, CategoryID FROM Account ");

std::optional<Item> itemFrom(const db::Recordset &rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    return Item{rs.id(QStringLiteral("ItemID")), rs.text(QStringLiteral("ItemName")),
                rs.text(QStringLiteral("ItemShortName")),
                Money::fromVariant(rs.value(QStringLiteral("NoOfTags")))};
}

const QString ItemColumns =
    QStringLiteral("SELECT ItemID, ItemName, ItemShortName, NoOfTags FROM Items ");

// The three rates are filled by position from ON1, ON2 and ON4, in that order. Code taking a job's
// rates depends on this order, not on the column names.
std::optional<Job> jobFrom(const db::Recordset &rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    return Job{rs.id(QStringLiteral("JobID")),
               rs.text(QStringLiteral("JobName")),
               rs.text(QStringLiteral("JobShortName")),
               {Money::fromVariant(rs.value(QStringLiteral("ON1"))),
                Money::fromVariant(rs.value(QStringLiteral("ON2"))),
                Money::fromVariant(rs.value(QStringLiteral("ON4")))}};
}

const QString JobColumns =
    QStringLiteral("SELECT JobID, JobName, JobShortName, ON1, ON2, ON4 FROM Job ");

} // namespace

// With no stored options, the defaults of OrderOptions stand, except that customers are searched
// by name.
OrderOptions readOrderOptions(db::Database &db)
{
    OrderOptions o;
    const std::optional<data::ShopOptions> found = data::findShopOptions(db);
    if (!found) {
        o.customerSearchField = QStringLiteral("AccountName");
        return o;
    }
    const data::ShopOptions &s = *found;
    // The stored flag is a prohibition and the option a permission, hence the negation.
    o.mayChangeBook = !s.PersonalAccountsDisabled;
    o.gstInclusive = s.GstInclusive;
    o.showJobLines = s.JobLinesInOrderList;
    o.noPiecesDefault = s.SkipSeriesModeColour;
    o.deliveryDays = s.DaysToDelivery;
    o.printAfterSave = s.OrderPrintMode;
    o.startOnPrint = s.PrintOrderDirect;
    o.jobsOfItemOnly = s.JobsOfItemOnly;
    o.freeColourText = s.ManualRemarksColour;
    // There is no separate switch for messages: having a first part of the SMS address turns them
    // on.
    o.sendSms = !s.SmsUrlPart1.isEmpty();
    o.unmatchedCustomer = s.CreateCustomerMode;
    const QString &field = s.CustomerSearchField;
    // A null field means nothing was chosen and falls back to the name. A listed field other than
    // Reference is taken over. Anything else, including an empty text that is not null, leaves
    // customerSearchField at its default in OrderOptions.
    if (field.isNull())
        o.customerSearchField = QStringLiteral("AccountName");
    else if (customerSearchFields().contains(field) && field != QLatin1String("Reference"))
        o.customerSearchField = field;
    o.itemSearchField = s.ItemSearchField;
    return o;
}

// Besides offering choices, this list decides which column names searchCustomers may put into its
// SQL text, so each entry must be a real column of Account. It is built once, on the first call.
const QStringList &customerSearchFields()
{
    static const QStringList fields{"AccountName", "Address",    "Area",        "City",
                                    "Phone",       "Mobile1",    "Mobile2",     "Remarks",
                                    "Reference",   "Occupation", "CategoryName"};
    return fields;
}

// Several customers may share a name, so all their ids come back, lowest first. Only the typed
// name is trimmed, not the stored one, and NOCASE ignores case for ASCII letters only.
QVector<qint64> customersNamed(db::Database &db, const QString &name)
{
    return db.queryIds(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = ? "
                                      "COLLATE NOCASE ORDER BY AccountID"),
                       {name.trimmed()});
}

std::optional<Customer> customerById(db::Database &db, qint64 id)
{
    return customerFrom(db.query(CustomerColumns + QStringLiteral("WHERE AccountID = ?"), {id}));
}

// An empty optional means the category does not exist. A category with an unusable rate still
// comes back, with a rate of zero and the reason in notGiven, so the caller can go on with the
// order and show the message.
std::optional<CategoryDiscount> categoryDiscount(db::Database &db, qint64 categoryId)
{
    const db::Recordset rs = db.query(
        QStringLiteral("SELECT DiscountRate, CategoryName FROM Category WHERE CategoryID = ?"),
        {categoryId});
    if (rs.isEmpty())
        return std::nullopt;
    CategoryDiscount category{Money::fromVariant(rs.value(0)),
                              rs.text(QStringLiteral("CategoryName")), QString()};
    // Both ends are allowed: 0 and 100 pass, while -1 or 100.5 is replaced by zero. The message
    // has to be built before the rate is cleared, because it quotes the stored figure. Passing
    // both texts to one arg call keeps a "%2" inside a category name from being replaced.
    if (category.rate.isNegative() || category.rate > Money(100)) {
        category.notGiven = QStringLiteral("The category %1 is stored with a discount of %2 %, "
                                           "not from 0 to 100: this order gets no discount from "
                                           "it. Put the discount right in the category's master.")
                                .arg(category.name, category.rate.toText());
        category.rate = Money();
    }
    return category;
}

QString balanceLine(const Money &balance)
{
    return QStringLiteral("(Bal. = Rs. ") + balance.toBalance() + QLatin1Char(')');
}

// An aggregate without GROUP BY yields one record even when no order matches. A customer without
// orders therefore gets a count of 0, and since SUM is then NULL, the total is left off the line.
QString earlierOrdersLine(db::Database &db, qint64 accountId)
{
    const db::Recordset rs = db.query(
        QStringLiteral("SELECT COUNT(VoucherID), SUM(TotalAmount) FROM Voucher WHERE AccountID = ? "
                       "AND TransactionType = 'Order Form'"),
        {accountId});
    if (rs.isEmpty())
        return {};
    QString line = QStringLiteral("No. of Orders already done = ") + text(rs, 0, 0);
    if (!rs.value(1).isNull())
        line += QStringLiteral(" : Total Value = ") + Money::fromVariant(rs.value(1)).toFixed();
    return line;
}

// Returns the new customer's id, or 0 for a blank name, in which case no transaction is opened and
// no right is checked. The name is stored trimmed, which suits customersNamed, since that trims
// what it looks for.
qint64 createQuickCustomer(db::Database &db, const QString &position, const QString &typedName,
                           const QString &mobile)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return 0;
    // The right check, the choice of the next id and the insert share one transaction, so the id
    // is taken and used in the same unit of work.
    db::Transaction tx(db);
    data::checkRight(db, position, data::rights::Customer, data::rights::Add);
    const qint64 id = data::NextId(db, QStringLiteral("Account"), QStringLiteral("AccountID"));
    const QString empty;
    // The values follow the fourteen question marks, not the eighteen columns: OpBal, DC,
    // CategoryID and Tag are literals in the SQL. The mobile is the ninth value because Mobile1 is
    // the ninth mark. Adding a column means recounting both lists.
    db.execute(QStringLiteral(
                   "INSERT INTO Account (AccountID, AccountName, OpBal, DC, Address, Address2, "
                   "Area, City, CategoryID, CategoryName, Phone, Mobile1, Mobile2, Email, Tag, "
                   "Reference, Remarks, Occupation) VALUES (?, ?, 0, 'D', ?, ?, ?, ?, 0, ?, ?, ?, "
                   "?, ?, 'Y', ?, ?, ?)"),
               {id, name, empty, empty, empty, empty, empty, empty, mobile, empty, empty, empty,
                empty, empty});
    tx.commit();
    return id;
}

// The customer must already exist: for an unknown id the UPDATE matches no row and changes
// nothing. This needs the right to modify customers, where createQuickCustomer needs the right to
// add them.
void updateCustomerMobile(db::Database &db, const QString &position, qint64 accountId,
                          const QString &mobile)
{
    db::Transaction tx(db);
    data::checkRight(db, position, data::rights::Customer, data::rights::Modify);
    db.execute(QStringLiteral("UPDATE Account SET Mobile1 = ? WHERE AccountID = ?"),
               {mobile, accountId});
    tx.commit();
}

QVector<qint64> searchCustomers(db::Database &db, const QString &column, const QString &text)
{
    // A column name cannot be bound as a parameter and is pasted into the SQL, so a name outside
    // the list ends here with no results.
    if (!customerSearchFields().contains(column))
        return {};
    db::Params params;
    // Only these four columns get the extra range condition; the others are matched by LIKE alone.
    const bool indexed = column == QLatin1String("AccountName") ||
                         column == QLatin1String("Phone") || column == QLatin1String("Mobile1") ||
                         column == QLatin1String("Mobile2");
    const QString where = prefixCondition(column, text, params, indexed);
    return db.queryIds(QStringLiteral("SELECT AccountID FROM Account WHERE ") + where +
                           QStringLiteral(" ORDER BY AccountName COLLATE NOCASE, AccountID"),
                       params);
}

QVector<QStringList> customerRows(db::Database &db, const QVector<qint64> &ids)
{
    return rowsByKey(
        db, ids,
        QStringLiteral("SELECT AccountID, AccountName, Address, Mobile1, Area, City, "
                       "Remarks, Phone, Mobile2 FROM Account WHERE AccountID IN (%1)"));
}

// A short name wins over a full name: if the text is one item's short name and another's full
// name, the first is returned. Within each step the lowest ItemID decides between equal names.
std::optional<Item> findItem(db::Database &db, const QString &text)
{
    if (auto item = itemFrom(db.query(
            ItemColumns +
                QStringLiteral("WHERE ItemShortName = ? COLLATE NOCASE ORDER BY ItemID LIMIT 1"),
            {text})))
        return item;
    return itemFrom(db.query(
        ItemColumns + QStringLiteral("WHERE ItemName = ? COLLATE NOCASE ORDER BY ItemID LIMIT 1"),
        {text}));
}

std::optional<Item> itemById(db::Database &db, qint64 id)
{
    return itemFrom(db.query(ItemColumns + QStringLiteral("WHERE ItemID = ?"), {id}));
}

QVector<qint64> searchItems(db::Database &db, const QString &field, const QString &text)
{
    db::Params params;
    QString where;
    // Any field other than the two names searches both columns. The two conditions then add the
    // same pattern to params, so it does not matter which of them the compiler evaluates first.
    if (field == QLatin1String("ItemName")) {
        where = prefixCondition(QStringLiteral("ItemName"), text, params, false);
    } else if (field == QLatin1String("ItemShortName")) {
        where = prefixCondition(QStringLiteral("ItemShortName"), text, params, false);
    } else {
        where = QLatin1Char('(') +
                prefixCondition(QStringLiteral("ItemShortName"), text, params, false) +
                QStringLiteral(") OR (") +
                prefixCondition(QStringLiteral("ItemName"), text, params, false) + QLatin1Char(')');
    }
    return db.queryIds(QStringLiteral("SELECT ItemID FROM Items WHERE ") + where +
                           QStringLiteral(" ORDER BY ItemName COLLATE NOCASE, ItemID"),
                       params);
}

QVector<QStringList> itemRows(db::Database &db, const QVector<qint64> &ids)
{
    QVector<QStringList> rows = rowsByKey(
        db, ids,
        QStringLiteral(
            "SELECT ItemID, ItemName, ItemShortName, NoOfTags FROM Items WHERE ItemID IN (%1)"));
    // The tag count passes through Money so that it is shown in the program's own number format.
    // An empty cell is skipped and stays empty instead of being turned into a number.
    for (QStringList &row : rows)
        if (!row.value(3).isEmpty())
            row[3] = Money::fromText(row[3]).toText();
    return rows;
}

std::optional<Job> findJobByShortName(db::Database &db, const QString &text)
{
    return jobFrom(db.query(
        JobColumns + QStringLiteral("WHERE JobShortName = ? COLLATE NOCASE ORDER BY JobID LIMIT 1"),
        {text}));
}

std::optional<Job> findJobByName(db::Database &db, const QString &text)
{
    return jobFrom(db.query(
        JobColumns + QStringLiteral("WHERE JobName = ? COLLATE NOCASE ORDER BY JobID LIMIT 1"),
        {text}));
}

std::optional<Job> jobById(db::Database &db, qint64 id)
{
    return jobFrom(db.query(JobColumns + QStringLiteral("WHERE JobID = ?"), {id}));
}

// An empty optional means that no rate is recorded for this item and job, which differs from a
// recorded rate of zero: placeTypedJob fills the row in another way when there is none.
std::optional<Money> jobRate(db::Database &db, qint64 itemId, qint64 jobId)
{
    const db::Recordset rs =
        db.query(QStringLiteral("SELECT Rate FROM JobRate WHERE ItemID = ? AND JobID = ? LIMIT 1"),
                 {itemId, jobId});
    if (rs.isEmpty())
        return std::nullopt;
    return Money::fromVariant(rs.value(0));
}

// Stops at the first job with unacceptable rates by throwing a Refusal that names it; returning
// normally means that no such job was met. The rates are read afresh from the job table, so a
// correction there counts at once.
void checkJobRatesTaken(db::Database &db, const QList<JobRow> &grid)
{
    for (const JobRow &row : grid) {
        // Rows without a quantity are passed over, so an empty or unused grid row does not block
        // the order. A row whose id matches no job is passed over below as well.
        if (Money::fromText(row[ColQty]).isZero())
            continue;
        const db::Recordset rs =
            db.query(QStringLiteral("SELECT JobName, ON1, ON2, ON3 FROM Job WHERE JobID = ?"),
                     {qint64(Money::fromText(row[ColId]).toDouble())});
        if (rs.isEmpty())
            continue;
        const auto rate = [&rs](const char *column) {
            return db::variantNumber(rs.value(QLatin1String(column)));
        };
        // The fault comes back as text, and an empty text means the rates are accepted.
        if (data::jobRatesFault(rate("ON1"), rate("ON2"), rate("ON3")).isEmpty())
            continue;
        throw platform::Refusal(QStringLiteral("%1's tax rates are not ones the GST return "
                                               "takes: correct them in the job master first.")
                                    .arg(rs.text(QStringLiteral("JobName"))),
                                QString(), platform::Severity::Exclamation);
    }
}

// The name and rate come from the item's JobRate record, while the tax rates come from the job
// itself. No default job gives an empty optional, but a default pointing to a job that does not
// exist throws. With several defaults, the lowest JobRateID is taken.
std::optional<DefaultJob> defaultJob(db::Database &db, qint64 itemId)
{
    const db::Recordset rs =
        db.query(QStringLiteral("SELECT JobID, JobName, Rate FROM JobRate WHERE ItemID = ? AND "
                                "DefaultJob = 'Y' ORDER BY JobRateID LIMIT 1"),
                 {itemId});
    if (rs.isEmpty())
        return std::nullopt;
    const auto job = jobById(db, rs.id(QStringLiteral("JobID")));
    if (!job)
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The default job was not found.)"));
    return DefaultJob{*job, rs.text(QStringLiteral("JobName")),
                      Money::fromVariant(rs.value(QStringLiteral("Rate")))};
}

QVector<QStringList> jobPickList(db::Database &db, qint64 itemId, bool jobsOfItemOnly)
{
    // The numbered mark ?1 lets one bound item id serve each place it appears, so both forms of
    // the query take the same single parameter. LIMIT 1 keeps the subquery to one value when an
    // item has several rates for a job.
    const QString rate = QStringLiteral(
        "(SELECT r.Rate FROM JobRate r WHERE r.ItemID = ?1 AND r.JobID = j.JobID LIMIT 1)");
    const QString sql =
        jobsOfItemOnly
            ? QStringLiteral("SELECT j.JobID, j.JobName, j.JobShortName, %1 FROM JobRate j "
                             "WHERE j.ItemID = ?1 ORDER BY j.JobName COLLATE NOCASE")
                  .arg(rate)
            : QStringLiteral("SELECT j.JobID, j.JobName, j.JobShortName, %1 FROM Job j "
                             "ORDER BY j.JobName COLLATE NOCASE")
                  .arg(rate);
    const db::Recordset rs = db.query(sql, {itemId});
    QVector<QStringList> rows;
    rows.reserve(rs.recordCount());
    // The order of these cells (id, name, short name, rate) is what placePickedJob expects in its
    // pick.
    for (int r = 0; r < rs.recordCount(); ++r)
        rows.append({text(rs, r, 0), text(rs, r, 1), text(rs, r, 2),
                     Money::fromVariant(rs.row(r).value(3)).toFixed()});
    return rows;
}

qint64 nextTransactionId(db::Database &db)
{
    // Ids handed out to lines not saved yet, per company file: the table alone does not
    // know them.
    static QMutex mutex;
    static QHash<QString, qint64> issued;
    // This read happens before the lock is taken. Two threads may get the same number here, yet
    // the step under the lock still gives them different ids.
    const qint64 next =
        data::NextId(db, QStringLiteral("Transaction"), QStringLiteral("TransactionID"));
    QMutexLocker lock(&mutex);
    // Looking up a path for the first time inserts 0. The reference points into the hash, so it
    // may be used only while the lock is held, as another thread's insert could move the entries.
    qint64 &last = issued[db.path()];
    // If the table gives 501 and nothing was issued yet, the result is 501. A second call before
    // any save still reads 501 but returns 502. Once the table has moved on to 601, the larger
    // number wins. Ids of lines never saved leave gaps.
    last = std::max(last + 1, next);
    return last;
}

// Ordering by rowid returns the photos in the order writePhotos inserted them.
QList<Photo> readPhotos(db::Database &db, qint64 voucherId)
{
    const db::Recordset rs =
        db.query(QStringLiteral("SELECT OT1, OM1 FROM BillSundryTransaction1 WHERE VoucherID = ? "
                                "ORDER BY rowid"),
                 {voucherId});
    QList<Photo> photos;
    for (int r = 0; r < rs.recordCount(); ++r)
        photos.append({text(rs, r, 0), text(rs, r, 1)});
    return photos;
}

// Replaces the order's whole set of photos, so the caller must pass the ones to keep as well as
// the new ones; an empty list removes them all. The shared transaction keeps the delete from
// taking effect without the inserts.
void writePhotos(db::Database &db, qint64 voucherId, const QString &orderNo,
                 const QString &customerName, const QDate &orderDate, const QList<Photo> &photos)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM BillSundryTransaction1 WHERE VoucherID = ?"),
               {voucherId});
    const QString date = orderDate.toString(QStringLiteral("dd-MM-yyyy"));
    for (const Photo &p : photos)
        db.execute(QStringLiteral("INSERT INTO BillSundryTransaction1 (VoucherID, OT1, OT2, OT3, "
                                  "OT4, OM1) VALUES (?, ?, ?, ?, ?, ?)"),
                   {voucherId, p.title, orderNo, customerName, date, p.path});
    tx.commit();
}

} // namespace orders

namespace orders {

namespace {

// Compares ids as text, so a cell must hold the plain decimal form: "12" matches job 12, "12.00"
// does not. Returns -1 when no row holds the job.
int rowHoldingJob(const QList<JobRow> &rows, qint64 jobId)
{
    const QString id = QString::number(jobId);
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)[ColId] == id)
            return i;
    return -1;
}

} // namespace

// Works on the text already in the row's job cell. A row outside the grid returns the untouched
// default result, as does a text matching no job. For a repeated job the row is left as it was,
// and the result names the job and the row holding it.
JobPlacement placeTypedJob(db::Database &db, QList<JobRow> &rows, int row, qint64 itemId,
                           const Money &qty, TaxMode mode, const OrderFormPolicy &policy)
{
    JobPlacement out;
    if (row < 0 || row >= rows.size())
        return out;
    JobRow &r = rows[row];
    const QString typed = r[ColJob];
    // Records which lookup succeeded, because the policy is told how the job was found and may
    // fill the row differently.
    Placement how = Placement::ShortName;
    std::optional<Job> job = findJobByShortName(db, typed);
    if (job) {
        const int held =
            policy.jobGridKeys().refusesRepeatedJob ? rowHoldingJob(rows, job->id) : -1;
        if (held >= 0) {
            out.result = JobPlacement::Duplicate;
            out.jobName = job->name;
            out.duplicateRow = held;
            return out;
        }
    } else {
        job = findJobByName(db, typed);
        how = Placement::FullName;
    }
    if (!job) {
        // An unknown job still gets its value worked out from the cells: a quantity of 3 at a rate
        // of 20 gives 60. The typed text stays in the job cell.
        r[ColValue] = (cellNumber(r, ColQty) * cellNumber(r, ColRate)).toText();
        return out;
    }
    r[ColId] = QString::number(job->id);
    r[ColQty] = qty.toText();
    if (const auto rate = jobRate(db, itemId, job->id))
        policy.placeJob(r, qty, rate->toText(), job->rates, mode, how);
    else
        placeWithoutRate(r);
    // Written after the policy has filled the row, so the cell ends up with the job's full name in
    // place of the typed short name.
    r[ColJob] = job->name;
    out.result = JobPlacement::Placed;
    out.jobName = job->name;
    return out;
}

// Expects a pick laid out as jobPickList returns it: id, name, short name, rate. A shorter pick or
// a row outside the grid changes nothing and returns the default result.
JobPlacement placePickedJob(db::Database &db, QList<JobRow> &rows, int row, const QStringList &pick,
                            const Money &qty, TaxMode mode, const OrderFormPolicy &policy)
{
    JobPlacement out;
    if (row < 0 || row >= rows.size() || pick.size() < 4)
        return out;
    const qint64 jobId = qint64(Money::fromText(pick.at(0)).toDouble());
    const int held = policy.jobGridKeys().refusesRepeatedJob ? rowHoldingJob(rows, jobId) : -1;
    if (held >= 0) {
        out.result = JobPlacement::Duplicate;
        out.jobName = pick.at(1);
        out.duplicateRow = held;
        return out;
    }
    // The job is read again because the pick carries no tax rates. A job that is gone throws here,
    // before any cell of the row is changed.
    const auto job = jobById(db, jobId);
    if (!job)
        throw db::DbError(db::err::NoCurrentRecord,
                          QStringLiteral("No current record. (The job was not found.)"));
    JobRow &r = rows[row];
    r[ColId] = pick.at(0);
    r[ColJob] = pick.at(1);
    policy.placeJob(r, qty, pick.at(3), job->rates, mode, Placement::PickList);
    out.result = JobPlacement::Placed;
    out.jobName = pick.at(1);
    return out;
}

// Gives a grid of one row, or an empty list when the item has no default job. An error from
// defaultJob about a missing job passes through to the caller.
QList<JobRow> defaultJobRows(db::Database &db, qint64 itemId, const Money &qty, TaxMode mode,
                             const OrderFormPolicy &policy)
{
    const auto d = defaultJob(db, itemId);
    if (!d)
        return {};
    JobRow row = emptyJobRow();
    row[ColId] = QString::number(d->job.id);
    row[ColJob] = d->jobName;
    policy.placeDefaultJob(row, qty, d->rate, d->job.rates, mode);
    return {row};
}

db::Recordset seriesChoices(db::Database &db)
{
    return db.query(QStringLiteral("SELECT SeriesID, SeriesName FROM Series ORDER BY SeriesName"));
}

db::Recordset deliveryModeChoices(db::Database &db)
{
    return db.query(QStringLiteral(
        "SELECT DeliveryModeID, DeliveryModeName FROM DeliveryMode ORDER BY DeliveryModeName"));
}

QStringList usedLineTexts(db::Database &db, LineText which)
{
    // Kept by the lines' triggers (see LineTexts in the schema): a few rows, however many
    // orders the company holds.
    QStringList texts;
    // Kind 1 holds remarks and Kind 0 the other line texts. Kind 2 is not a text at all but the
    // record whose count lineTextsChanges reads.
    db.forEachRow(QStringLiteral("SELECT Text FROM LineTexts WHERE Kind = ? ORDER BY Text"),
                  {which == LineText::Remarks ? 1 : 0},
                  [&](const db::RowView &row) { texts << QString::fromUtf8(row.value(0).bytes); });
    return texts;
}

qint64 lineTextsChanges(db::Database &db)
{
    const QVariant changes =
        db.scalar(QStringLiteral("SELECT Lines FROM LineTexts WHERE Kind = 2"));
    // A null result becomes -1, which keeps it apart from a stored count of 0.
    return changes.isNull() ? -1 : changes.toLongLong();
}

QString orderNumberingScheme(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT Purchase FROM VoucherNumbering")).toString();
}

} // namespace orders
