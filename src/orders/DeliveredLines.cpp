/*
 * Holds a saved order to what its deliveries already charged. deliveredLines reads the stored
 * garment lines with delivered pieces, together with their jobs and bills; the two line checks
 * compare each with what it is to become through keepsWhatWasCharged, and refuse throws the
 * message. checkBillDiscountKept does the like for the discount and tax at the foot of the order.
 * All of them compare with the rows in the database, so they have to run before the new figures
 * are written. The functions that word bills, days and orders also serve the refusals in
 * orders/BilledOrder.cpp.
 */
#include "orders/DeliveredLines.h"

#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <optional>

using data::Money;

namespace orders {

namespace {

// A stored garment line with delivered pieces, as its deliveries charged it.
struct DeliveredLine
{
    qint64 transactionId = 0;
    qint64 itemId = 0;
    QString itemName;
    QString colour, remarks; // as its bills print them beside the item
    // Its tags per piece, which its tags, labels and stock check count; none for an older row
    // stored without them.
    std::optional<Money> noOfTags;
    // Always above 0, since deliveredLines skips a line without delivered pieces. It is the least
    // quantity the line may be saved with.
    Money pieces; // delivered
    Money discountRate;
    Money discountAmt;
    Money subtotal;
    struct Job
    {
        qint64 jobId = 0;
        Money rate;
        Money value;
        Money sgstPercent, cgstPercent, igstPercent, additionalPercent;
    };
    QList<Job> jobs;
    // Numbers of the bills the pieces went out on, in the order of the bills' VoucherID. A bill
    // without a number puts its date into `dates` instead.
    QStringList billNumbers;
    QList<QDate> dates; // of deliveries without a bill number
};

Money storedFigure(const QVariant &v)
{
    return Money::fromVariant(v);
}

// Amounts go through the file as doubles: they stand unchanged within half a paisa.
bool sameFigure(const Money &a, const Money &b)
{
    // Money::ratio(1, 200) is 0.005, and the difference has to be below it: 100.00 and 100.004 are
    // the same figure, 100.00 and 100.01 are not. Rates, percentages and tags per piece are
    // compared this way too.
    return (a - b).abs() < Money::ratio(1, 200);
}

// The order's lines with delivered pieces, `only` one of them when not 0, each with its jobs
// and deliveries, in stored order.
QList<DeliveredLine> deliveredLines(db::Database &db, qint64 voucherId, qint64 only)
{
    // The condition and its parameters are built once and shared: the Transaction and Details
    // queries use both, and the BillPieces query binds the same parameters to its own columns. Its
    // placeholders must therefore keep this order, the order id first and the line id second.
    QString where = QStringLiteral("VoucherID = ?");
    db::Params params{voucherId};
    if (only != 0) {
        where += QStringLiteral(" AND TransactionID = ?");
        params << only;
    }
    // A line the whole-line delivery handed over is delivered whole.
    const db::Recordset rs = db.query(
        QStringLiteral("SELECT TransactionID, ItemName, CASE WHEN Status = 'Delivered' THEN "
                       "MAX(IFNULL(Qty, 0), IFNULL(ON15, 0)) ELSE IFNULL(ON15, 0) END, "
                       "DiscountRate, DiscountAmt, Subtotal, Status = 'Delivered', DeliveredOn, "
                       "ItemID, Colour, Remarks, NoOfTags FROM \"Transaction\" WHERE %1 ORDER "
                       "BY rowid")
            .arg(where),
        params);
    QList<DeliveredLine> lines;
    QHash<qint64, int> lineOfId;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant> &r = rs.row(i);
        DeliveredLine l;
        // ON15 holds the pieces delivered so far, but a line with status Delivered counts with its
        // quantity if that is larger. Quantity 5 with ON15 at 0 gives 5 pieces when delivered
        // whole, and otherwise 0, which skips the line.
        l.pieces = storedFigure(r[2]);
        if (l.pieces <= Money())
            continue;
        l.transactionId = qint64(db::variantNumber(r[0]));
        l.itemName = db::variantText(r[1]);
        l.itemId = qint64(db::variantNumber(r[8]));
        l.colour = db::variantText(r[9]);
        l.remarks = db::variantText(r[10]);
        // NULL has to stay apart from 0 here: keepsWhatWasCharged leaves the tags unchecked for a
        // line stored without them, but holds a stored 0 to 0.
        if (!r[11].isNull())
            l.noOfTags = storedFigure(r[11]);
        l.discountRate = storedFigure(r[3]);
        l.discountAmt = storedFigure(r[4]);
        l.subtotal = storedFigure(r[5]);
        const QDate handed = db::variantDate(r[7]);
        // Only a line delivered whole takes its own DeliveredOn as a delivery date. For the others
        // the dates come from their bills below.
        if (r[6].toBool() && handed.isValid())
            l.dates << handed;
        // The size before the append is the index the line is about to get. Indexes are kept, not
        // pointers, because the list can move its elements as it grows.
        lineOfId.insert(l.transactionId, int(lines.size()));
        lines << l;
    }
    if (lines.isEmpty())
        return lines;

    const db::Recordset jobs =
        db.query(QStringLiteral("SELECT TransactionID, JobID, Price, Amount, ON3, ON5, ON7, ON9 "
                                "FROM Details WHERE %1 ORDER BY rowid")
                     .arg(where),
                 params);
    for (int i = 0; i < jobs.recordCount(); ++i) {
        const QVector<QVariant> &r = jobs.row(i);
        const auto line = lineOfId.constFind(qint64(db::variantNumber(r[0])));
        // Details also holds jobs of lines without delivered pieces. Those lines were skipped
        // above and are not in the hash, so their jobs are passed over.
        if (line != lineOfId.cend())
            lines[*line].jobs << DeliveredLine::Job{qint64(db::variantNumber(r[1])),
                                                    storedFigure(r[2]),
                                                    storedFigure(r[3]),
                                                    storedFigure(r[4]),
                                                    storedFigure(r[5]),
                                                    storedFigure(r[6]),
                                                    storedFigure(r[7])};
    }

    // One bill can carry pieces of several lines, and one line can be spread over several bills,
    // so each row adds its bill's number or date to the one line it belongs to.
    const db::Recordset bills = db.query(
        QStringLiteral("SELECT p.TransactionID, b.PurchaseBillNo, b.Date FROM BillPieces p "
                       "JOIN Voucher b ON b.VoucherID = p.VoucherID AND b.TransactionType = "
                       "'Sale' WHERE p.OrderID = ?%1 ORDER BY b.VoucherID")
            .arg(only != 0 ? QStringLiteral(" AND p.TransactionID = ?") : QString()),
        params);
    for (int i = 0; i < bills.recordCount(); ++i) {
        const QVector<QVariant> &r = bills.row(i);
        const auto line = lineOfId.constFind(qint64(db::variantNumber(r[0])));
        if (line == lineOfId.cend())
            continue;
        DeliveredLine &l = lines[*line];
        const QString number = db::variantText(r[1]).trimmed();
        const QDate date = db::variantDate(r[2]);
        if (!number.isEmpty())
            l.billNumbers << number;
        else if (date.isValid())
            l.dates << date;
    }
    return lines;
}

// "14", "14 and 15", "14, 15 and 16".
QString listed(QStringList items)
{
    // Repeats go first so that the last item, split off for the "and", is a different one: 14, 15,
    // 14 reads "14 and 15". An empty list gives an empty text.
    items.removeDuplicates();
    if (items.size() < 2)
        return items.join(QString());
    const QString last = items.takeLast();
    return items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// "bill 14", "bills 14 and 15".
QString billsNumbered(const QStringList &numbers)
{
    return (numbers.size() == 1 ? QStringLiteral("bill ") : QStringLiteral("bills ")) +
           listed(numbers);
}

// Never returns, so callers need no code after it. Bills and dates are joined into one phrase, as
// in "Shirt has pieces delivered on bills 14 and 15 and on 15-12-2026"; with neither known, the
// sentence simply leaves out where.
[[noreturn]] void refuse(const DeliveredLine &l)
{
    QStringList where;
    if (!l.billNumbers.isEmpty())
        where << billsNumbered(l.billNumbers);
    if (!l.dates.isEmpty()) {
        // Sorted as dates before they become text, since day-first text does not sort by time.
        QList<QDate> dates = l.dates;
        std::sort(dates.begin(), dates.end());
        QStringList days;
        for (const QDate &d : dates)
            days << d.toString(QStringLiteral("dd-MM-yyyy"));
        where << listed(days);
    }
    const QString on = where.isEmpty()
                           ? QString()
                           : QStringLiteral(" on ") + where.join(QStringLiteral(" and on "));
    throw platform::Refusal(QStringLiteral("%1 has pieces delivered%2: undo those deliveries to "
                                           "change the line.")
                                .arg(l.itemName, on),
                            QString(), platform::Severity::Exclamation);
}

// Job ids must match exactly, the figures within the tolerance of sameFigure. Value is compared
// besides the rate, so a job whose rate stands but whose amount moved counts as changed.
bool chargesAsDelivered(const DeliveredLine::Job &was, const JobLine &now)
{
    return now.jobId == was.jobId && sameFigure(now.rate, was.rate) &&
           sameFigure(now.value, was.value) && sameFigure(now.sgstPercent, was.sgstPercent) &&
           sameFigure(now.cgstPercent, was.cgstPercent) &&
           sameFigure(now.igstPercent, was.igstPercent) &&
           sameFigure(now.additionalPercent, was.additionalPercent);
}

// True only if nothing that was charged or printed has changed. Colour and remarks are compared
// letter for letter, blanks included. The quantity has only a lower bound, the pieces delivered:
// with 3 delivered, 3 satisfies it and 2 does not. The discount and the net amount still have to
// stay as they were.
bool keepsWhatWasCharged(const DeliveredLine &was, const GarmentLine &now)
{
    // Its item, colour and remarks too: its bills print them as the line was saved with them;
    // and its tags per piece.
    if (now.itemId != was.itemId || now.colour != was.colour || now.remarks != was.remarks ||
        (was.noOfTags && !sameFigure(now.noOfTags, *was.noOfTags)) || now.qty < was.pieces ||
        !sameFigure(now.discountRate, was.discountRate) ||
        !sameFigure(now.discountAmt, was.discountAmt) || !sameFigure(now.subtotal, was.subtotal))
        return false;
    // Every job it had, at its rate, value and tax rates, and no other.
    if (now.jobs.size() != was.jobs.size())
        return false;
    // Marks the new jobs already matched, so that one of them cannot stand for two old ones. If
    // the line had the same job twice at 100 and now has it at 100 and 120, the first old job
    // takes the 100, the second finds no partner and the line counts as changed. The order of the
    // jobs does not matter.
    QList<bool> taken(now.jobs.size(), false);
    for (const DeliveredLine::Job &job : was.jobs) {
        bool found = false;
        for (int i = 0; i < now.jobs.size() && !found; ++i)
            if (!taken.at(i) && chargesAsDelivered(job, now.jobs.at(i)))
                taken[i] = found = true;
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// Walks the stored lines, not the new ones, so a line left out of `lines` is noticed as deleted,
// and new lines or lines without deliveries are never questioned. The first line that fails, in
// stored order, is the one reported.
void checkDeliveredLinesKept(db::Database &db, qint64 voucherId, const QList<GarmentLine> &lines)
{
    if (voucherId == 0)
        return;
    for (const DeliveredLine &was : deliveredLines(db, voucherId, 0)) {
        const GarmentLine *now = nullptr;
        for (const GarmentLine &l : lines)
            if (l.transactionId == was.transactionId) {
                now = &l;
                break;
            }
        // A null `now` means the saved order no longer has the line.
        if (!now || !keepsWhatWasCharged(was, *now))
            refuse(was);
    }
}

// Compares first and looks for bills only when something differs, so an unchanged foot needs no
// second query. The tax is compared with ON2 of the order's own voucher; on a sale voucher the
// same column holds the order's id.
void checkBillDiscountKept(db::Database &db, const OrderRecord &r, const OrderFoot &foot,
                           bool taxFollowsLines)
{
    if (r.voucherId == 0)
        return;
    const db::Recordset stored =
        db.query(QStringLiteral("SELECT TotalDiscountPercentage, Discount, ON2 FROM Voucher "
                                "WHERE VoucherID = ?"),
                 {r.voucherId});
    if (stored.isEmpty())
        return;
    const Money percent = storedFigure(stored.value(0));
    // A percentage must stay as it was, and while it is not zero the amount may move with the
    // lines: at 10 percent, a discount going from 50 to 60 is kept. With no percentage the typed
    // amount itself must stand. Tax that follows the lines is not compared here;
    // checkBillSharesLeft keeps it from falling below what the bills took.
    const bool kept =
        sameFigure(r.discountPercent, percent) &&
        (!percent.isZero() || sameFigure(foot.discount, storedFigure(stored.value(1)))) &&
        (taxFollowsLines || sameFigure(foot.tax, storedFigure(stored.value(2))));
    if (kept)
        return;
    const OrderBills bills = orderBills(db, r.voucherId);
    // Without a bill, the discount and tax may change freely.
    if (bills.count == 0)
        return;
    throw platform::Refusal(
        QStringLiteral("%1 has %2: its discount cannot change. Undo the %3 first.")
            .arg(orderCalled(r), bills.text, bills.undone()),
        QString(), platform::Severity::Exclamation);
}

// Finds the bills by the order id in ON2 of the sale vouchers, whether or not they have pieces
// recorded. With none, the count is 0 and the text empty, so callers look at the count before they
// use the text.
OrderBills orderBills(db::Database &db, qint64 voucherId)
{
    const db::Recordset bills =
        db.query(QStringLiteral("SELECT PurchaseBillNo, Date FROM Voucher WHERE "
                                "TransactionType = 'Sale' AND ON2 = ? ORDER BY VoucherID"),
                 {voucherId});
    QStringList numbers, days;
    for (int i = 0; i < bills.recordCount(); ++i) {
        const QString number = db::variantText(bills.row(i).at(0)).trimmed();
        if (!number.isEmpty())
            numbers << number;
        else
            days << db::variantDate(bills.row(i).at(1)).toString(QStringLiteral("dd-MM-yyyy"));
    }
    return {bills.recordCount(), documentsNamed(QStringLiteral("bill"), numbers, days)};
}

QString listedWithAnd(QStringList items)
{
    return listed(std::move(items));
}

// Numbered and unnumbered documents form two phrases, each with its own singular or plural, and an
// empty list adds none. The plural is made by adding "s", so `kind` has to be a word that allows
// it, such as "bill" or "receipt".
QString documentsNamed(const QString &kind, const QStringList &numbers, const QStringList &days)
{
    QStringList which;
    if (!numbers.isEmpty())
        which << (numbers.size() == 1 ? kind : kind + QLatin1Char('s')) + QLatin1Char(' ') +
                     listed(numbers);
    if (!days.isEmpty())
        which << (days.size() == 1 ? QStringLiteral("a %1 of ").arg(kind)
                                   : QStringLiteral("%1s of ").arg(kind)) +
                     listed(days);
    return which.join(QStringLiteral(" and "));
}

QString OrderBills::undone() const
{
    return count == 1 ? QStringLiteral("delivery") : QStringLiteral("deliveries");
}

// Tests the number as it is given, without trimming it.
QString orderCalled(const OrderRecord &r)
{
    return r.vchNo.isEmpty() ? QStringLiteral("This order") : QStringLiteral("Order ") + r.vchNo;
}

void checkDeliveredLineKept(db::Database &db, qint64 voucherId, qint64 transactionId,
                            const GarmentLine *changed)
{
    // A line id of 0 has to stop here: deliveredLines takes 0 as "all lines", and the one changed
    // line would then be held against each delivered line of the order.
    if (voucherId == 0 || transactionId == 0)
        return;
    // The loop runs at most once for a line id that is unique in the order, and not at all if the
    // line has no delivered pieces, which leaves such a line free to be changed or deleted.
    for (const DeliveredLine &was : deliveredLines(db, voucherId, transactionId))
        if (!changed || !keepsWhatWasCharged(was, *changed))
            refuse(was);
}

} // namespace orders
