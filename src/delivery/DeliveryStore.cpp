/*
 * Reads orders and their delivery bills, and prices, saves and undoes those bills. save and
 * chargesFor send one Plan through the same steps: the order, lines and money are checked, a
 * voucher number is taken and the bill's part of the order's amounts is worked out; save alone
 * goes on to write it. BillPieces keeps which of a line's booked pieces a bill took, and
 * BillShares what it charged, so a new bill is priced against the ones before it. For that reason
 * bills are undone latest first, or all at once.
 */
#include "delivery/DeliveryStore.h"

#include "data/Lookups.h"

#include "delivery/BilledParty.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/GstBillNumber.h"

#include "data/Balances.h"
#include "data/DocumentDigest.h"
#include "data/FinancialYear.h"
#include "data/Keys.h"
#include "data/Pieces.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "orders/OrderFormPolicy.h"
#include "orders/StoredOrderCheck.h"
#include "platform/core/Refusal.h"
#include "platform/core/TypedText.h"
#include "platform/db/Database.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>

using data::Money;

namespace delivery {

QString orderTypeOf(bool secondBook)
{
    return secondBook ? MyOrderType : OrderFormType;
}

// The type of a money posting names its book. writePostings writes it and readBillSavedAgain looks
// for it, so both must get it from here, or a bill saved again would not find its own money.
QString receiptTypeOf(bool secondBook)
{
    return secondBook ? QStringLiteral("My Receipt") : QStringLiteral("Receipt");
}

// Either sign is enough: a line with 0 pieces delivered but a name in deliveredTo still has
// details that load can show.
bool OrderLine::hasDelivery() const
{
    return !delivered.isZero() || !deliveredTo.isEmpty();
}

namespace {

Money storedMoney(const QVariant &value)
{
    return Money::fromVariant(value);
}

// readLines takes these columns by position, from ItemName at 0 to Status at 22. A new column goes
// at the end, or the indexes there must move with it. The queries using this list must name the
// line table t, as the jobs subquery refers to it.
const QString LineColumns = QStringLiteral(
    "t.ItemName, t.VoucherID, t.TransactionID, t.Qty, t.ON16, t.ON17, t.ON15, t.Remarks, "
    "t.Colour, t.BasicAmount, t.DiscountRate, t.DiscountAmt, t.Subtotal, t.ON2, t.DeliveredOn, "
    "t.OT2, t.OT3, t.OT4, t.OT5, t.OT6, t.OM1, "
    "(SELECT GROUP_CONCAT(IFNULL(JobName, ''), ', ') FROM Details d "
    "WHERE d.VoucherID = t.VoucherID AND d.TransactionID = t.TransactionID) AS Jobs, "
    "t.Status");

// A line the whole-line delivery handed over has no piece left to deliver on a bill.
const QString NotHandedOverWhole = QStringLiteral("IFNULL(t.Status, '') <> 'Delivered'");

QVector<OrderLine> readLines(const db::Recordset &rs)
{
    QVector<OrderLine> lines;
    lines.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.row(i);
        OrderLine l;
        l.itemName = db::variantText(r[0]);
        l.voucherId = qint64(db::variantNumber(r[1]));
        l.transactionId = qint64(db::variantNumber(r[2]));
        l.booked = storedMoney(r[3]);
        // Example: Qty 5, ON16 2 and ON17 1 give 5 - 2 + 1 = 4 in the shop; with 3 delivered
        // (ON15) the balance is 1. A line with status Delivered has balance 0 whatever its counts
        // say. readTickedLines repeats this sum and has to agree with it.
        l.inShop = l.booked - storedMoney(r[4]) + storedMoney(r[5]);
        l.delivered = storedMoney(r[6]);
        l.balance =
            db::variantText(r[22]) == QLatin1String("Delivered") ? Money() : l.inShop - l.delivered;
        l.remarks = db::variantText(r[7]);
        l.colour = db::variantText(r[8]);
        l.basicAmount = storedMoney(r[9]);
        l.discountRate = storedMoney(r[10]);
        l.discountAmt = storedMoney(r[11]);
        l.subtotal = storedMoney(r[12]);
        l.billId = qint64(db::variantNumber(r[13]));
        l.deliveredOn = db::variantDate(r[14]);
        l.deliveredTo = db::variantText(r[15]);
        l.mobile = db::variantText(r[16]);
        l.deliveryRemarks = db::variantText(r[17]);
        l.amountReceived = db::variantText(r[18]);
        l.discount = db::variantText(r[19]);
        l.photoPath = db::variantText(r[20]);
        l.jobs = db::variantText(r[21]);
        lines << l;
    }
    return lines;
}

// The field is chosen by a member pointer, so one loop serves each amount of a tax row. Rounding
// comes once, after adding: 10.004 twice gives 20.01, where rounding each row first would give
// 20.00.
Money sumOf(const QVector<TaxRow> &rows, Money TaxRow::*field)
{
    Money sum;
    for (const TaxRow &r : rows)
        sum += r.*field;
    return sum.rounded(2);
}

[[noreturn]] void noRecord(const QString &what)
{
    throw db::DbError(db::err::NoCurrentRecord,
                      QStringLiteral("No current record. (%1)").arg(what));
}

// "Delivery" and "Discount on Delivery" amounts as a bill stores them, back in its boxes.
QString typedAgain(const Money &amount)
{
    return amount.isZero() ? QString() : formatAmount(amount);
}

} // namespace

Money checkedReceived(QStringView text)
{
    return data::checkedMoney(text, QStringLiteral("Amount Received"), true);
}

Money checkedDiscount(QStringView text)
{
    return data::checkedMoney(text, QStringLiteral("Discount"));
}

// Only a plain number above the balance gets the message about another counter: 3 typed with 2
// left is refused with "Only 2 of ...". Other texts, blank ones included, go on to checkedPieces.
// A balance below zero is shown as 0 in the message.
Money piecesToDeliver(QStringView toBe, const Money &balance, const QString &item)
{
    // More than is left of a line the window listed: another counter delivered some since.
    if (const std::optional<QString> number = platform::plainNumberText(toBe, false);
        number && !number->isEmpty() && Money::fromText(*number) > balance)
        throw platform::Refusal(
            QStringLiteral("Only %1 of %2 left to deliver, not %3: another counter may have "
                           "delivered them meanwhile. Nothing was saved.")
                .arg(generalNumber(std::max(balance, Money())), item,
                     generalNumber(Money::fromText(*number))),
            QString(), platform::Severity::Exclamation);
    return data::checkedPieces(toBe, balance, item);
}

// Jobs with the same HSN code and the same four rates fall into one row. Two jobs of one code at
// 2.5 % CGST and 2.5 % SGST, taxable 100 and 200, give one row with amount 300 and taxPercent 5.
// The map keeps its keys sorted, so the rows come out by code and then by rates, whatever the
// order of the jobs.
QVector<TaxRow> taxRowsOf(const QVector<BillJob> &jobs)
{
    // HSN code, IGST %, CGST %, SGST %, cess %.
    using Key = std::tuple<QString, Money, Money, Money, Money>;
    std::map<Key, TaxRow> groups;
    for (const BillJob &j : jobs) {
        TaxRow &row = groups[Key{j.hsn, j.igstRate, j.cgstRate, j.sgstRate, j.cessRate}];
        row.amount += j.taxable;
        row.sgst += j.sgst;
        row.cgst += j.cgst;
        row.igst += j.igst;
        row.cess += j.cess;
    }
    QVector<TaxRow> rows;
    for (auto &[key, row] : groups) {
        row.hsn = std::get<0>(key);
        row.igstRate = std::get<1>(key);
        row.cgstRate = std::get<2>(key);
        row.sgstRate = std::get<3>(key);
        row.cessRate = std::get<4>(key);
        // Cess stays out of this percentage and is carried in its own rate; billTaxRows adds up
        // the same three.
        row.taxPercent = row.sgstRate + row.cgstRate + row.igstRate;
        rows << row;
    }
    return rows;
}

// Checks the sums rather than the single jobs, since jobs that are each small enough can add up to
// too much. The tax checked is that of the jobs plus the bill's part of the order's own tax.
void checkBillFigures(const QVector<BillJob> &jobs, const BillCharges &charges)
{
    Money items, tax;
    for (const BillJob &j : jobs) {
        items += j.taxable;
        tax += j.tax();
    }
    data::checkAmount(items, QStringLiteral("The bill's items"));
    data::checkAmount(tax + charges.tax, QStringLiteral("The bill's tax"));
    data::checkAmount(charges.amount(), QStringLiteral("Bill Amt."));
}

// A bill without a stored BillShares row asks for the net amounts of its jobs alone; the discounts
// and the order's tax keep the defaults of BillCharges. savedBill and checkBill both go through
// here, so the amount shown and the amount checked follow one rule.
BillCharges chargesAsked(const std::optional<BillCharges> &saved, const QVector<BillJob> &jobs)
{
    if (saved)
        return *saved;
    BillCharges c;
    for (const BillJob &j : jobs)
        c.jobs += j.net();
    return c;
}

DeliveryStore::DeliveryStore(db::Database &database) : m_db(database) {}

// The SQL condition is the balance of readLines being above zero, written over the columns: ON15 <
// Qty - ON16 + ON17. If one of the two changes, the other must follow. Sorting by rowid gives
// these lines the same relative order as in allLines.
QVector<OrderLine> DeliveryStore::deliverableLines(qint64 orderId) const
{
    return readLines(
        m_db.query(QStringLiteral("SELECT %1 FROM [Transaction] t WHERE t.VoucherID = ? "
                                  "AND t.ON15 < (t.Qty - t.ON16 + t.ON17) AND %2 ORDER BY t.rowid")
                       .arg(LineColumns, NotHandedOverWhole),
                   {orderId}));
}

QVector<OrderLine> DeliveryStore::allLines(qint64 orderId) const
{
    return readLines(m_db.query(
        QStringLiteral("SELECT %1 FROM [Transaction] t WHERE t.VoucherID = ? ORDER BY t.rowid")
            .arg(LineColumns),
        {orderId}));
}

// The %1 in the query is left for rowsByKey, which gets the ids. The LEFT JOIN keeps an order
// whose account is missing, with its address fields empty. The reader takes the fields by
// position, so it must follow the SELECT list.
QVector<OrderSummary> DeliveryStore::orderSummaries(const QVector<qint64> &ids) const
{
    return db::rowsByKey(
        m_db, ids,
        QStringLiteral(
            "SELECT v.VoucherID, v.Date, v.VchNo, v.SeriesName, v.AccountName, "
            "v.DeliveryModeName, v.DeliveryDate, v.NetAmount, v.Advance, v.TotalAmount, "
            "v.TotalQty, v.ON3, v.AccountID, v.TransactionType, a.Address, a.Area, a.City, "
            "a.Phone, a.Mobile1, a.Mobile2, a.CategoryName, a.Occupation "
            "FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.AccountID "
            "WHERE v.VoucherID IN (%1)"),
        [](const db::Recordset &rs, int i) {
            const auto &r = rs.row(i);
            OrderSummary o;
            o.voucherId = qint64(db::variantNumber(r[0]));
            o.date = db::variantDate(r[1]);
            o.vchNo = db::variantText(r[2]);
            o.seriesName = db::variantText(r[3]);
            o.accountName = db::variantText(r[4]);
            o.deliveryModeName = db::variantText(r[5]);
            o.deliveryDate = db::variantDate(r[6]);
            o.netAmount = storedMoney(r[7]);
            o.advance = storedMoney(r[8]);
            o.totalAmount = storedMoney(r[9]);
            o.totalQty = storedMoney(r[10]);
            o.tags = storedMoney(r[11]);
            o.accountId = qint64(db::variantNumber(r[12]));
            o.transactionType = db::variantText(r[13]);
            o.address = db::variantText(r[14]);
            o.area = db::variantText(r[15]);
            o.city = db::variantText(r[16]);
            // One number is enough to fill the text, and both separators are then put in, even
            // beside a missing number. With all three Null the phone stays empty.
            if (!r[17].isNull() || !r[18].isNull() || !r[19].isNull())
                o.phone = db::variantText(r[17]) + QStringLiteral(", ") + db::variantText(r[18]) +
                          QStringLiteral(", ") + db::variantText(r[19]);
            o.category = db::variantText(r[20]);
            o.occupation = db::variantText(r[21]);
            return o;
        });
}

// The account as it stands now. A new bill is made out to it; for a saved bill it is only what
// billedParty is handed along with the bill's id. The values are returned in the member order of
// Party.
Party DeliveryStore::party(qint64 accountId) const
{
    const db::Recordset rs = m_db.query(
        QStringLiteral("SELECT AccountName, OT21, OT23, PartyType, Mobile1, OT22, ITPAN FROM "
                       "Account WHERE AccountID = ?"),
        {accountId});
    if (rs.isEmpty())
        noRecord(QStringLiteral("The customer's account was not found."));
    // Stored as texts, a Null as an empty one: what the bill keeps is never read again from
    // the account.
    const auto text = [&rs](const char *column) {
        const QString t = rs.text(QLatin1String(column));
        return t.isNull() ? QStringLiteral("") : t;
    };
    return {accountId,         text("AccountName"), text("OT21"), text("OT23"),
            text("PartyType"), text("Mobile1"),     text("OT22"), text("ITPAN")};
}

// Prices pieces by their place in the line. Each piece entry covers a slice of the booked pieces,
// and each amount of a job is the share up to the slice's end less the share up to its start.
// Slices that follow on from each other cancel out in between, so bills that together cover a line
// add up to the same amounts as one bill for all of it, with no rounding left over. lineDiscount,
// when given, is reset and then collects the slices of the lines' own discounts.
QVector<BillJob> DeliveryStore::jobsOf(qint64 orderId, const QVector<BillPiece> &pieces,
                                       Money *lineDiscount) const
{
    QVector<BillJob> out;
    if (lineDiscount)
        *lineDiscount = Money();
    const db::Recordset marks =
        m_db.query(QStringLiteral("SELECT OT2, OT3 FROM Voucher WHERE VoucherID = ?"), {orderId});
    const auto mark = [&marks](const char *column) {
        return marks.isEmpty() ? QVariant() : marks.value(QLatin1String(column));
    };
    const orders::OrderFormPolicy &form = *orders::policyOfMarks(mark("OT2"), mark("OT3"));
    for (const BillPiece &p : pieces) {
        const db::Recordset line = m_db.query(
            QStringLiteral("SELECT t.Qty, t.ItemName, t.Remarks, t.Colour, t.ItemShortName, "
                           "t.DiscountAmt FROM [Transaction] t "
                           "WHERE t.VoucherID = ? AND t.TransactionID = ?"),
            {orderId, p.transactionId});
        // A line no longer in the order adds no job and no discount; the caller is not told.
        if (line.isEmpty())
            continue;
        const Money booked = storedMoney(line.value(0));
        // The slice of the line's booked pieces that these pieces are.
        const Money from = std::min(std::max(p.before, Money()), booked);
        // Both ends are held within 0 and the booked count. Booked 5, before 2 and pieces 2 give
        // the slice 2 to 4; with pieces 9 it would end at 5, so j.pieces would be 3 and not 9.
        const Money to = std::min(std::max(p.before + p.pieces, Money()), booked);
        if (lineDiscount) {
            const Money whole = storedMoney(line.value(5));
            *lineDiscount += shareOf(whole, to, booked) - shareOf(whole, from, booked);
        }
        // The job's names and code as the order's row was saved with them, never the job
        // master's as it stands.
        const db::Recordset jobs = m_db.query(
            QStringLiteral("SELECT d.JobID, d.OT3, d.Price, d.NoOfTags, d.ON11, d.ON3, d.ON5, "
                           "d.ON7, d.ON9, d.Amount, d.ON12, d.ON13, d.ON4, d.ON6, d.ON8, d.ON10, "
                           "d.JobShortName, d.JobName FROM Details d "
                           "WHERE d.VoucherID = ? AND d.TransactionID = ? ORDER BY d.rowid"),
            {orderId, p.transactionId});
        for (int i = 0; i < jobs.recordCount(); ++i) {
            const auto &r = jobs.row(i);
            auto share = [&](const Money &whole) {
                return shareOf(whole, to, booked) - shareOf(whole, from, booked);
            };
            BillJob j;
            j.transactionId = p.transactionId;
            j.itemName = line.text(QStringLiteral("ItemName"));
            j.remarks = line.text(QStringLiteral("Remarks"));
            j.colour = line.text(QStringLiteral("Colour"));
            j.itemShortName = line.text(QStringLiteral("ItemShortName"));
            j.booked = booked;
            j.pieces = to - from;
            j.jobId = qint64(db::variantNumber(r[0]));
            j.hsn = db::variantText(r[1]);
            j.price = storedMoney(r[2]);
            j.noOfTags = storedMoney(r[3]);
            j.discountPercent = storedMoney(r[4]);
            j.sgstRate = storedMoney(r[5]);
            j.cgstRate = storedMoney(r[6]);
            j.igstRate = storedMoney(r[7]);
            j.cessRate = storedMoney(r[8]);
            const Money amount = storedMoney(r[9]);
            const Money discount = storedMoney(r[10]);
            // The taxable value as the order's form reads its job back: stored where the form
            // stores it, else its value.
            orders::JobLine loaded;
            loaded.value = amount;
            loaded.discount = discount;
            loaded.taxable = storedMoney(r[11]);
            // The form's policy may set the taxable value here, so it is read only afterwards. The
            // shares and the test for the discount below rest on this completed value.
            form.completeLoadedJob(loaded);
            const Money taxable = loaded.taxable;
            j.amount = share(amount);
            j.taxable = share(taxable);
            // Where the taxable value is the amount less the discount, so is its share.
            j.discount = taxable == amount - discount ? j.amount - j.taxable : share(discount);
            j.sgst = share(storedMoney(r[12]));
            j.cgst = share(storedMoney(r[13]));
            j.igst = share(storedMoney(r[14]));
            j.cess = share(storedMoney(r[15]));
            j.jobShortName = db::variantText(r[16]);
            j.jobName = db::variantText(r[17]);
            out << j;
        }
    }
    return out;
}

// The pieces in the order they were written. PiecesBefore is the line's delivered count when the
// bill was made; with it jobsOf finds the same slice again, even after later bills have raised
// that count.
QVector<BillPiece> DeliveryStore::piecesOf(qint64 billId) const
{
    const db::Recordset rs =
        m_db.query(QStringLiteral("SELECT TransactionID, Pieces, PiecesBefore FROM BillPieces "
                                  "WHERE VoucherID = ? ORDER BY rowid"),
                   {billId});
    QVector<BillPiece> pieces;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.row(i);
        pieces << BillPiece{qint64(db::variantNumber(r[0])), storedMoney(r[1]), storedMoney(r[2])};
    }
    return pieces;
}

// Works out what this bill takes of the order's own discount and tax. The shares follow a running
// total: the net jobs of the order's earlier bills plus this one, measured against Total1, less
// what the earlier bills already took. Differences left by rounding are thus picked up by the next
// bill. Voucher ids give the order of the bills, so billId must be above those of all bills that
// count as earlier.
BillCharges DeliveryStore::chargesOf(qint64 orderId, qint64 billId, const QVector<BillJob> &jobs,
                                     const Money &lineDiscount) const
{
    BillCharges c;
    for (const BillJob &j : jobs)
        c.jobs += j.net();
    c.lineDiscount = lineDiscount;
    const db::Recordset order = m_db.query(
        QStringLiteral("SELECT Total1, Discount, ON2 FROM Voucher WHERE VoucherID = ?"), {orderId});
    // Without the order's row there is nothing to share out: the result holds the jobs and the
    // line discount alone.
    if (order.isEmpty())
        return c;
    // The order's bills before this one, in bill order, and what they took.
    const db::Recordset earlier = m_db.query(
        QStringLiteral("SELECT b.VoucherID, s.VoucherID IS NOT NULL, s.JobsAmount, "
                       "s.LineDiscount, s.BillDiscount, s.TaxAmount "
                       "FROM (SELECT DISTINCT VoucherID FROM BillPieces WHERE OrderID = ?1 "
                       "AND VoucherID < ?2) b "
                       "LEFT JOIN BillShares s ON s.VoucherID = b.VoucherID AND s.OrderID = ?1 "
                       "ORDER BY b.VoucherID"),
        {orderId, billId});
    // running is the net value billed so far, after line discounts; discounted and taxed are the
    // parts of the order's discount and tax that earlier bills have on record.
    Money running, discounted, taxed;
    for (int i = 0; i < earlier.recordCount(); ++i) {
        const auto &r = earlier.row(i);
        if (r[1].toBool()) {
            running += storedMoney(r[2]) - storedMoney(r[3]);
            discounted += storedMoney(r[4]);
            taxed += storedMoney(r[5]);
            continue;
        }
        // A bill saved before charges were kept took no share: its jobs and line discounts
        // still run up the total.
        Money lines;
        for (const BillJob &j : jobsOf(orderId, piecesOf(qint64(db::variantNumber(r[0]))), &lines))
            running += j.net();
        running -= lines;
    }
    running += c.jobs - c.lineDiscount;
    const Money total = storedMoney(order.value(0));
    // Example: Total1 is 1000 and the order's discount 100. An earlier bill of 400 took 40; this
    // one has jobs of 600. running is then 1000, so the share is worked out for the whole order,
    // and this bill gets it less the 40: 60 where the full share is the full 100. The tax goes the
    // same way.
    c.billDiscount = shareOf(storedMoney(order.value(1)), running, total) - discounted;
    c.tax = shareOf(storedMoney(order.value(2)), running, total) - taxed;
    return c;
}

// The join accepts a share row only while its bill is still a sale voucher of the same order.
// SQLite keeps the table order of a CROSS JOIN, so the one bill's share row is looked up first. No
// row means that the bill has no charges on record, which chargesAsked and writeTaxLines handle
// separately.
std::optional<BillCharges> DeliveryStore::storedCharges(qint64 billId) const
{
    const db::Recordset rs = m_db.query(
        QStringLiteral("SELECT s.JobsAmount, s.LineDiscount, s.BillDiscount, s.TaxAmount "
                       "FROM BillShares s CROSS JOIN Voucher b ON b.VoucherID = s.VoucherID "
                       "AND b.TransactionType = 'Sale' AND b.ON2 = s.OrderID "
                       "WHERE s.VoucherID = ?"),
        {billId});
    if (rs.isEmpty())
        return std::nullopt;
    return BillCharges{storedMoney(rs.value(0)), storedMoney(rs.value(1)), storedMoney(rs.value(2)),
                       storedMoney(rs.value(3))};
}

// Tax rows for pieces that are typed but not saved. Each line's slice starts at its delivered
// count as stored now. Entries of zero or less are passed over, and no balance is checked here:
// jobsOf merely cuts the slice at the booked count.
QVector<TaxRow> DeliveryStore::taxRowsFor(qint64 orderId, const QVector<LineDelivery> &lines) const
{
    QVector<BillPiece> pieces;
    for (const LineDelivery &d : lines) {
        const Money toBe = Money::fromText(d.toBe);
        if (toBe <= Money())
            continue;
        const QVariant delivered =
            m_db.scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE VoucherID = ? "
                                       "AND TransactionID = ?"),
                        {orderId, d.transactionId});
        pieces << BillPiece{d.transactionId, toBe, storedMoney(delivered)};
    }
    return taxRowsOf(jobsOf(orderId, pieces));
}

// Reads the bill's tax lines as they were written and does not work them out from the order again,
// so they stay as billed when the order's jobs change.
QVector<TaxRow> DeliveryStore::billTaxRows(qint64 billId) const
{
    const db::Recordset rs = m_db.query(
        QStringLiteral("SELECT HSNCode, TaxableAmt, SGSTAmount, CGSTAmount, IGSTAmount, "
                       "AdditionalTaxAmount, SGSTPercentage, CGSTPercentage, IGSTPercentage, "
                       "AdditionalTaxPercentage FROM VAT WHERE VoucherID = ? ORDER BY rowid"),
        {billId});
    QVector<TaxRow> rows;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.row(i);
        TaxRow row;
        row.hsn = db::variantText(r[0]);
        row.amount = storedMoney(r[1]);
        row.sgst = storedMoney(r[2]);
        row.cgst = storedMoney(r[3]);
        row.igst = storedMoney(r[4]);
        row.cess = storedMoney(r[5]);
        row.sgstRate = storedMoney(r[6]);
        row.cgstRate = storedMoney(r[7]);
        row.igstRate = storedMoney(r[8]);
        row.cessRate = storedMoney(r[9]);
        row.taxPercent = row.sgstRate + row.cgstRate + row.igstRate;
        rows << row;
    }
    return rows;
}

// Works the jobs out again from the stored pieces and the order's present rows. Only the pieces
// are fixed by the bill; the amounts follow what the order holds now.
QVector<BillJob> DeliveryStore::billJobs(qint64 billId) const
{
    const qint64 orderId = qint64(db::variantNumber(m_db.scalar(
        QStringLiteral("SELECT ON2 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
        {billId, SaleType})));
    return jobsOf(orderId, piecesOf(billId));
}

// Gathers the bill from its voucher, its tax lines, its pieces and its charges. The money boxes
// are first filled from the stored amounts, then replaced by the typed texts if a line still names
// this bill as its latest. The photo path comes from such a line alone, so it stays empty when
// later bills have taken over all the lines.
SavedBill DeliveryStore::savedBill(qint64 billId) const
{
    const db::Recordset v =
        m_db.query(QStringLiteral("SELECT ON2, PurchaseBillNo, Date, OT2, OT3, OT4, TotalAmount, "
                                  "BillSundryAmount, AccountID, HeadingID FROM Voucher WHERE "
                                  "VoucherID = ? AND TransactionType = ?"),
                   {billId, SaleType});
    if (v.isEmpty())
        noRecord(QStringLiteral("The delivery bill was not found."));
    SavedBill b;
    b.billId = billId;
    b.orderId = qint64(v.number(QStringLiteral("ON2")));
    b.billNo = v.text(QStringLiteral("PurchaseBillNo"));
    b.received = storedMoney(v.value(QStringLiteral("TotalAmount")));
    b.discount = storedMoney(v.value(QStringLiteral("BillSundryAmount")));
    b.details = {v.date(QStringLiteral("Date")),
                 v.text(QStringLiteral("OT2")),
                 v.text(QStringLiteral("OT3")),
                 v.text(QStringLiteral("OT4")),
                 typedAgain(b.received),
                 typedAgain(b.discount),
                 QString()};
    // A line this bill delivered last still holds the amounts as they were typed, and the
    // photo.
    const db::Recordset typed = m_db.query(
        QStringLiteral("SELECT OT5, OT6, OM1 FROM [Transaction] WHERE VoucherID = ? AND ON2 = ? "
                       "ORDER BY rowid DESC LIMIT 1"),
        {b.orderId, billId});
    if (!typed.isEmpty()) {
        b.details.amountReceived = typed.text(QStringLiteral("OT5"));
        b.details.discount = typed.text(QStringLiteral("OT6"));
        b.details.photoPath = typed.text(QStringLiteral("OM1"));
    }
    b.party = billedParty(m_db, billId, party(qint64(v.number(QStringLiteral("AccountID")))));
    b.headingId = qint64(v.number(QStringLiteral("HeadingID")));
    b.taxRows = billTaxRows(billId);
    b.pieces = piecesOf(billId);
    b.charges = storedCharges(billId);
    b.asked = chargesAsked(b.charges, billJobs(billId));
    return b;
}

// Splits the customer's balance into what is owed apart from this order and what is due on it: a
// balance of 1500 with 600 due here gives 900 and 600. For a saved bill load fills the first
// figure differently, with the whole balance as of that bill. A missing order is looked up with
// account 0.
Balances DeliveryStore::frameBalances(qint64 orderId) const
{
    const db::Recordset order = m_db.query(
        QStringLiteral("SELECT AccountID, TransactionType FROM Voucher WHERE VoucherID = ?"),
        {orderId});
    const qint64 account = order.isEmpty() ? 0 : order.id(QStringLiteral("AccountID"));
    const bool secondBook =
        !order.isEmpty() && order.text(QStringLiteral("TransactionType")) == MyOrderType;
    const data::CustomerBalances balances(m_db);
    const Money customer = balances.asOn(account, QDate(), secondBook);
    const Money due = balances.billBalance(orderId);
    return {(customer - due).rounded(2), due};
}

// MAX over no rows is Null, which comes back as the 0 that load reads as "no bill yet". deletion
// compares with this id to see whether a bill is the order's last.
qint64 DeliveryStore::latestBill(qint64 orderId) const
{
    return qint64(db::variantNumber(m_db.scalar(
        QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = ? AND ON2 = ?"),
        {SaleType, orderId})));
}

// Takes the id of an order or of a bill. An order opens its latest bill if it has one; a bill
// opens itself. With a bill, the ticks, details, party and tax rows come from that bill; without
// one they come from the order's lines and the customer's account. Vouchers of other types are
// refused. out.ticked runs parallel to out.lines, one flag for each line.
LoadedDelivery DeliveryStore::load(qint64 voucherId) const
{
    // A bill's digest is of the very rows the window shows: both are read as of one moment.
    const db::ReadSnapshot read(m_db);
    const db::Recordset passed =
        m_db.query(QStringLiteral("SELECT TransactionType, ON2 FROM Voucher WHERE VoucherID = ?"),
                   {voucherId});
    if (passed.isEmpty())
        noRecord(QStringLiteral("The voucher was not found."));
    const QString type = passed.text(QStringLiteral("TransactionType"));
    LoadedDelivery out;
    if (type == OrderFormType || type == MyOrderType) {
        out.orderId = voucherId;
        out.billId = latestBill(voucherId);
    } else if (type == SaleType) {
        out.orderId = qint64(passed.number(QStringLiteral("ON2")));
        out.billId = voucherId;
    } else {
        throw DeliveryRefused(
            QStringLiteral("This voucher is neither an order nor a delivery bill."));
    }

    const QVector<OrderSummary> orders = orderSummaries({out.orderId});
    if (orders.isEmpty())
        noRecord(QStringLiteral("The order of this bill was not found."));
    out.order = orders.first();
    out.secondBook = out.order.transactionType == MyOrderType;
    out.lines = allLines(out.orderId);
    out.ticked.resize(out.lines.size());

    if (out.billId != 0) {
        // A bill shows its own lines, details and tax lines.
        const SavedBill bill = savedBill(out.billId);
        QSet<qint64> own;
        for (const BillPiece &p : bill.pieces)
            own.insert(p.transactionId);
        for (int i = 0; i < out.lines.size(); ++i)
            out.ticked[i] = own.contains(out.lines.at(i).transactionId);
        out.hasDetails = true;
        out.details = bill.details;
        out.billNo = bill.billNo;
        out.party = bill.party;
        out.taxRows = bill.taxRows;
        out.billAmount = bill.asked.amount();
        out.billDigest = data::documentDigest(m_db, data::DocumentKind::Bill, out.billId);
        // The ledger balance as the bill prints it: every entry of the bill's book up to and
        // including the bill.
        const data::CustomerBalances balances(m_db);
        out.balances = {
            balances.asOfVoucher(out.order.accountId, bill.details.date, out.billId, out.secondBook)
                .rounded(2),
            balances.billBalance(out.orderId)};
        return out;
    }

    // No bill: the details of the last line delivered otherwise, and every line with pieces
    // left is offered.
    for (int i = 0; i < out.lines.size(); ++i) {
        const OrderLine &l = out.lines.at(i);
        out.ticked[i] = l.balance > Money();
        if (!l.hasDelivery())
            continue;
        out.hasDetails = true;
        // Each later line with a delivery overwrites the details, so the last one wins. A line
        // without a valid delivery date shows today.
        out.details = {l.deliveredOn.isValid() ? l.deliveredOn : QDate::currentDate(),
                       l.deliveredTo,
                       l.mobile,
                       l.deliveryRemarks,
                       l.amountReceived,
                       l.discount,
                       l.photoPath};
    }
    out.party = party(out.order.accountId);
    out.balances = frameBalances(out.orderId);
    return out;
}

// What one save works out, step by step, inside its transaction: the delivery read and
// checked, its bill numbered, its shares worked out, then written.
struct DeliveryStore::Plan
{
    // The plan keeps a reference to the input, not a copy, so the input has to outlive it.
    explicit Plan(const DeliveryInput &delivery) : input(delivery) {}

    const DeliveryInput &input;
    Money received;
    Money discount;
    // The order's row.
    QString vchNo;
    QDate orderDate;
    qint64 accountId = 0;
    bool secondBookOrder = false;
    // The bill's party: the account's as it stands for a new bill, as billed for a bill saved
    // again.
    Party party;
    // Each ticked line as it stands now.
    struct Line
    {
        QString item;
        Money balance;
        Money delivered;
    };
    // Keyed by TransactionID and filled by readTickedLines before another step looks a line up.
    QHash<qint64, Line> lines;
    // The bill: the one saved again, or a new one once numbered.
    qint64 billId = 0;
    QString billNo;
    bool taxed = false;
    // The restart date its GST number was drawn after (none while the numbering runs on), and
    // the shop's heading it prints: a new bill's as they stand, kept by a bill saved again.
    QDate numberedFrom;
    QVariant headingId;
    QVector<BillPiece> pieces;
    // Set by share for a new bill, or read from BillShares for one saved again. It stays empty
    // only for a saved bill without such a row, so code that runs for saved bills has to test it
    // first.
    std::optional<BillCharges> charges;
    // What the bill saved again had taken, which the frame's balance counted.
    Money ownMoney;
    QVector<BillJob> jobs;
    QVector<TaxRow> tax;
};

// The order of steps matters: the pieces of a new bill are checked against the balances that
// readTickedLines has just read, and checkMoneyLeft needs the ownMoney that readBillSavedAgain
// finds. A bill saved again takes its pieces from BillPieces and ignores the typed counts.
void DeliveryStore::readAndCheck(Plan &plan) const
{
    readOrder(plan);
    readTickedLines(plan);
    plan.billId = plan.input.billId;
    if (plan.billId != 0) {
        readBillSavedAgain(plan);
    } else {
        for (const LineDelivery &l : plan.input.lines) {
            const Plan::Line &line = plan.lines[l.transactionId];
            plan.pieces << BillPiece{
                l.transactionId, piecesToDeliver(l.toBe, line.balance, line.item), line.delivered};
        }
    }
    checkMoneyLeft(plan);
}

// The typed amounts are checked before the database is read, so a bad entry is reported first. The
// order must still be stored and be of one of the two order types; its type decides the book that
// the money is posted to.
void DeliveryStore::readOrder(Plan &plan) const
{
    const DeliveryInput &input = plan.input;
    if (input.lines.isEmpty())
        throw DeliveryRefused(QStringLiteral("No Items are selected to deliver"));
    plan.received = checkedReceived(input.details.amountReceived);
    plan.discount = checkedDiscount(input.details.discount);

    data::checkDocumentStillStored(m_db, input.orderId, input.openedOrder, QStringLiteral("Order"));
    const db::Recordset order =
        m_db.query(QStringLiteral("SELECT VchNo, AccountID, TransactionType, Date FROM Voucher "
                                  "WHERE VoucherID = ?"),
                   {input.orderId});
    const QString orderType =
        order.isEmpty() ? QString() : order.text(QStringLiteral("TransactionType"));
    if (orderType != OrderFormType && orderType != MyOrderType)
        throw DeliveryRefused(QStringLiteral("The order to deliver was not found."));
    plan.vchNo = order.text(QStringLiteral("VchNo"));
    plan.accountId = order.id(QStringLiteral("AccountID"));
    plan.secondBookOrder = orderType == MyOrderType;
    plan.orderDate = order.date(QStringLiteral("Date"));
    orders::checkStoredOrder(m_db, input.orderId);
}

void DeliveryStore::readTickedLines(Plan &plan) const
{
    // Another counter may have delivered a line's pieces since the window listed them, on a
    // bill or whole.
    for (const LineDelivery &l : plan.input.lines) {
        const db::Recordset rs = m_db.query(
            QStringLiteral("SELECT ItemName, %1, Qty, ON16, ON17, ON15 FROM [Transaction] t "
                           "WHERE VoucherID = ? AND TransactionID = ?")
                .arg(NotHandedOverWhole),
            {plan.input.orderId, l.transactionId});
        if (rs.isEmpty())
            throw DeliveryRefused(QStringLiteral("A garment line does not belong to this order."));
        // Each entry is checked against the same balance, so a line with 3 left, ticked twice at 3
        // pieces, would pass both checks and deliver 6.
        if (plan.lines.contains(l.transactionId))
            throw DeliveryRefused(QStringLiteral("A garment line is ticked twice."));
        // Worked out as the line list works it out, so "all that is left" is the same figure.
        const Money delivered = storedMoney(rs.value(5));
        const Money left = storedMoney(rs.value(2)) - storedMoney(rs.value(3)) +
                           storedMoney(rs.value(4)) - delivered;
        // Column 1 is the result of the "not handed over whole" test, 1 or 0. A line handed over
        // whole gets balance 0, so piecesToDeliver refuses any count above that.
        plan.lines.insert(l.transactionId,
                          {rs.text(QStringLiteral("ItemName")),
                           db::variantNumber(rs.value(1)) != 0 ? left : Money(), delivered});
    }
}

// Checks that the stored bill may be replaced and copies into the plan what has to survive.
// Presence and digest are checked first, then that it is a bill of this order, then the year of
// its stored date; checkDate later looks at the newly typed date. At the end a save that would
// change nothing is refused.
void DeliveryStore::readBillSavedAgain(Plan &plan) const
{
    const DeliveryInput &input = plan.input;
    // Saved again: the bill keeps its number, its pieces and whether it has tax lines.
    data::checkDocumentStillStored(m_db, plan.billId, input.openedBill, QStringLiteral("Bill"),
                                   QStringLiteral("PurchaseBillNo"));
    // Its rows as the window read them: another counter's change is never written over.
    data::checkDocumentUnchanged(m_db, data::DocumentKind::Bill, plan.billId, input.openedBill,
                                 QStringLiteral("Bill"));
    const db::Recordset bill = m_db.query(
        QStringLiteral("SELECT TransactionType, ON2, PurchaseBillNo, Date, OT2, OT3, OT4, "
                       "TotalAmount, BillSundryAmount, NumberedFrom, HeadingID FROM Voucher "
                       "WHERE VoucherID = ?"),
        {plan.billId});
    if (bill.isEmpty() || bill.text(QStringLiteral("TransactionType")) != SaleType ||
        qint64(bill.number(QStringLiteral("ON2"))) != input.orderId)
        throw DeliveryRefused(QStringLiteral("The bill shown does not belong to this order."));
    // A bill of a year outside the company's stays as that year filed it.
    if (const QString outside = data::financialYearMessage(m_db, bill.date(QStringLiteral("Date")));
        !outside.isEmpty())
        throw DeliveryRefused(outside);
    // writeBill deletes the bill's row and inserts it anew, so the number, its restart date, the
    // heading and the party are picked up here. What is not carried over in the plan would be
    // lost.
    plan.billNo = bill.text(QStringLiteral("PurchaseBillNo"));
    plan.numberedFrom = bill.date(QStringLiteral("NumberedFrom"));
    plan.headingId = bill.value(QStringLiteral("HeadingID"));
    // It goes on being made out to whom it was billed.
    plan.party = billedParty(m_db, plan.billId, party(plan.accountId));
    plan.pieces = piecesOf(plan.billId);
    QSet<qint64> own;
    for (const BillPiece &p : plan.pieces)
        own.insert(p.transactionId);
    // The ticked lines may be fewer than the bill's own, but none may be new to it.
    for (const LineDelivery &l : input.lines)
        if (!own.contains(l.transactionId))
            throw DeliveryRefused(
                QStringLiteral("%1 was not delivered on this bill, and a saved bill keeps the "
                               "pieces it delivered. To deliver it, choose the order in the "
                               "list: it goes on a new bill.")
                    .arg(plan.lines.value(l.transactionId).item));
    // The photo is kept on the lines the bill delivered last.
    const QVariant photo =
        m_db.scalar(QStringLiteral("SELECT OM1 FROM [Transaction] WHERE VoucherID = ? AND ON2 = ? "
                                   "ORDER BY rowid DESC LIMIT 1"),
                    {input.orderId, plan.billId});
    const DeliveryDetails &d = input.details;
    if (bill.date(QStringLiteral("Date")) == d.date &&
        bill.text(QStringLiteral("OT2")) == d.deliveredTo &&
        bill.text(QStringLiteral("OT3")) == d.mobile &&
        bill.text(QStringLiteral("OT4")) == d.remarks &&
        storedMoney(bill.value(QStringLiteral("TotalAmount"))) == plan.received &&
        storedMoney(bill.value(QStringLiteral("BillSundryAmount"))) == plan.discount &&
        db::variantText(photo) == d.photoPath)
        throw DeliveryRefused(
            plan.billNo.isEmpty()
                ? QStringLiteral("Nothing was changed on this delivery.")
                : QStringLiteral("Nothing was changed on bill %1.").arg(plan.billNo));
    // Whether the bill is taxed is told by its own VAT rows, not by the shop's present option, so
    // switching GST on or off does not change a saved bill.
    plan.taxed =
        !m_db.scalar(QStringLiteral("SELECT 1 FROM VAT WHERE VoucherID = ? LIMIT 1"), {plan.billId})
             .isNull();
    plan.charges = storedCharges(plan.billId);
    // Counted as the order's balance counts its money: the postings of the order's book.
    plan.ownMoney = storedMoney(m_db.scalar(
        QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE VoucherID = ? AND ON2 = ? AND "
                       "TranType = ?"),
        {plan.billId, input.orderId, receiptTypeOf(plan.secondBookOrder)}));
}

void DeliveryStore::checkMoneyLeft(const Plan &plan) const
{
    // The money may not pass what is left to pay on the order's bill as it stands now, the
    // bill saved again without its own money: another counter may have taken some since the
    // frame showed the balance.
    const Money taken = plan.received + plan.discount;
    if (taken <= Money())
        return;
    const DeliveryInput &input = plan.input;
    // The order's balance already counts the money of the bill being saved again, so that is added
    // back. With 200 left and 300 from this bill, 500 may be taken: 450 passes, 550 is refused.
    // The balance shown gets the same addition, so the message compares like with like. A new bill
    // has ownMoney 0.
    const Money left = data::CustomerBalances(m_db).billBalance(input.orderId) + plan.ownMoney;
    if (taken > left)
        throw platform::Refusal(data::leftToPayRefusal(
            left,
            input.shownBalance ? std::optional<Money>(*input.shownBalance + plan.ownMoney)
                               : std::nullopt,
            plan.discount, QStringLiteral("order")));
}

// The date of the order itself is allowed; only an earlier one is refused. save calls this,
// chargesFor does not, as it prices with today's date.
void DeliveryStore::checkDate(const Plan &plan) const
{
    const QDate date = plan.input.details.date;
    const QString outside = data::financialYearMessage(m_db, date);
    if (!outside.isEmpty())
        throw DeliveryRefused(outside);
    if (date.isValid() && plan.orderDate.isValid() && date < plan.orderDate)
        throw DeliveryRefused(QStringLiteral("The bill can not be dated before its order (%1).")
                                  .arg(plan.orderDate.toString(QStringLiteral("dd-MM-yyyy"))));
}

// Gives a new bill its ids and leaves one saved again alone. A GST number is drawn only if the
// shop has GST on and the caller asks for it; otherwise billNo stays empty. With BillNumber::Left
// no party or heading is set either, which keeps chargesFor from writing, since headingNow may
// insert a row.
void DeliveryStore::number(Plan &plan, BillNumber billNumber) const
{
    if (plan.billId != 0)
        return;
    const data::ShopOptions options = data::loadShopOptions(m_db);
    plan.taxed = options.GstEnabled;
    if (plan.taxed && billNumber == BillNumber::Drawn) {
        plan.billNo = QString::number(nextGstBillNo(m_db, plan.input.details.date, options));
        plan.numberedFrom = gstBillRun(plan.input.details.date, options);
    }
    // The voucher id is needed even when only pricing: chargesOf counts the bills with lower ids
    // as the earlier ones.
    plan.billId = data::NextId(m_db, QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
    // Made out to the customer as he stands, under the shop's heading as it stands.
    if (billNumber == BillNumber::Drawn) {
        plan.party = party(plan.accountId);
        plan.headingId = headingNow();
    }
}

// Returns the id of a BillHeadings row equal to the company's present details, and adds such a row
// only if none exists, so bills share a heading until the details change. The columns selected
// here must match BillHeadingColumns in number and order. Without a company row the result is
// Null. Although const, it can write, so it belongs inside a transaction.
QVariant DeliveryStore::headingNow() const
{
    const db::Recordset company = m_db.query(
        QStringLiteral("SELECT CompanyName, Address, Address2, City, phone, Mobile, email, GSTNo, "
                       "CSTNo FROM Company ORDER BY rowid LIMIT 1"));
    if (company.isEmpty())
        return QVariant();
    db::Params heading;
    for (int c = 0; c < BillHeadingColumns.size(); ++c)
        heading << company.value(c);
    // IS finds a Null equal to a Null, where = would not. With =, a company that has one Null
    // field would never match its own heading, and each bill would add another row.
    const QString same = [] {
        QStringList terms;
        for (const QString &c : BillHeadingColumns)
            terms << QStringLiteral("%1 IS ?").arg(c);
        return terms.join(QStringLiteral(" AND "));
    }();
    const QVariant found = m_db.scalar(
        QStringLiteral("SELECT HeadingID FROM BillHeadings WHERE %1 ORDER BY HeadingID DESC "
                       "LIMIT 1")
            .arg(same),
        heading);
    if (!found.isNull())
        return found;
    const qint64 id = qint64(db::variantNumber(
                          m_db.scalar(QStringLiteral("SELECT max(HeadingID) FROM BillHeadings")))) +
                      1;
    m_db.execute(QStringLiteral("INSERT INTO BillHeadings (HeadingID, %1) VALUES (?, %2)")
                     .arg(BillHeadingColumns.join(QStringLiteral(", ")),
                          QStringList(BillHeadingColumns.size(), QStringLiteral("?"))
                              .join(QStringLiteral(", "))),
                 db::Params{id} + heading);
    return id;
}

// By now plan.billId is set for new bills too, so input.billId has to tell the cases apart. A bill
// saved again keeps the charges it stored, while its jobs and tax rows are worked out from the
// order again. It must run after number, which supplies the bill's id and whether it is taxed.
void DeliveryStore::share(Plan &plan) const
{
    Money lineDiscount;
    plan.jobs = jobsOf(plan.input.orderId, plan.pieces, &lineDiscount);
    // A new bill's charges, after the order's bills as they stand now.
    if (plan.input.billId == 0)
        plan.charges = chargesOf(plan.input.orderId, plan.billId, plan.jobs, lineDiscount);
    plan.tax = plan.taxed ? taxRowsOf(plan.jobs) : QVector<TaxRow>();
}

void DeliveryStore::checkBill(const Plan &plan) const
{
    checkBillFigures(plan.jobs, chargesAsked(plan.charges, plan.jobs));
}

// Needs the charges that share sets for a new bill. Both amounts are rounded to 2 places first, so
// a difference in further decimals does not refuse the bill. A bill saved again is not compared,
// nor is one for which the window showed no amount.
void DeliveryStore::checkShownAmount(const Plan &plan) const
{
    // The bill asks for what the frame showed, or another counter billed the order meanwhile.
    const DeliveryInput &input = plan.input;
    if (input.billId == 0 && input.shownBillAmount &&
        plan.charges->amount().rounded(2) != input.shownBillAmount->rounded(2))
        throw DeliveryRefused(QStringLiteral("This bill now asks %1, not the %2 shown: another "
                                             "counter billed this order meanwhile.")
                                  .arg(plan.charges->amount().rounded(2).toFixed(),
                                       input.shownBillAmount->rounded(2).toFixed()));
}

// A bill saved again is written by deleting its rows and inserting them under the same id.
// writePostings and writeTaxLines must follow, since their old rows go here as well. BillPieces
// and BillShares are left alone: the pieces and charges of a saved bill are fixed.
void DeliveryStore::writeBill(const Plan &plan)
{
    const DeliveryInput &input = plan.input;
    const qint64 billId = plan.billId;
    if (input.billId != 0)
        for (const char *table : {"Voucher", "Tran", "VAT"})
            m_db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?")
                             .arg(db::quoteName(QLatin1String(table))),
                         {billId});
    const QVector<TaxRow> &tax = plan.tax;
    const QDate date = input.details.date;
    // On a bill's row TotalAmount is the money received and BillSundryAmount the discount given at
    // delivery, not the bill's value. VchNo is the order's number, PurchaseBillNo the bill's own,
    // and ON2 the order's id. The item and tax sums come from the tax rows, so they are 0 on an
    // untaxed bill.
    m_db.execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, "
            "EntryDate, LongNarration, OT2, OT3, OT4, AccountID, AccountName, PartyID, PartyName, "
            "GSTIN, StateCode, AdharCardNo, PartyType, ITPAN, NumberedFrom, HeadingID, "
            "TotalAmount, BillSundryAmount, ON2, TaxSystem, ItemsAmount, SGSTAmount, CGSTAmount, "
            "IGSTAmount, AdditionalTaxAmount) "
            "VALUES (?, ?, ?, ?, ?, ?, 'Delivery', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, 'GST', ?, ?, ?, ?, ?)"),
        {billId,
         SaleType,
         plan.vchNo,
         plan.billNo,
         date,
         date,
         input.details.deliveredTo,
         input.details.mobile,
         input.details.remarks,
         plan.accountId,
         plan.party.name,
         plan.accountId,
         plan.party.name,
         plan.party.gstin,
         plan.party.stateCode,
         plan.party.aadhaar,
         plan.party.partyType,
         plan.party.pan,
         plan.numberedFrom.isValid() ? QVariant(plan.numberedFrom) : QVariant(),
         plan.headingId,
         plan.received.toDouble(),
         plan.discount.toDouble(),
         input.orderId,
         sumOf(tax, &TaxRow::amount).toDouble(),
         sumOf(tax, &TaxRow::sgst).toDouble(),
         sumOf(tax, &TaxRow::cgst).toDouble(),
         sumOf(tax, &TaxRow::igst).toDouble(),
         sumOf(tax, &TaxRow::cess).toDouble()});
}

// Money received and discount become separate credit rows, and a zero amount leaves none: 500
// received with no discount writes one row. ON2 holds the order's id, by which readBillSavedAgain
// and both undo methods find the rows again.
void DeliveryStore::writePostings(const Plan &plan)
{
    // The money goes to the book of the order, whatever book the window shows.
    const QString receiptType = receiptTypeOf(plan.secondBookOrder);
    auto post = [&](const Money &amount, const QString &narration) {
        if (amount.isZero())
            return;
        m_db.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, ON1, "
                                    "DC, AccountName, Amount, ShortNarration, ON2) "
                                    "VALUES (?, ?, ?, ?, ?, 'C', ?, ?, ?, ?)"),
                     {plan.billId, plan.input.details.date, receiptType, plan.accountId,
                      data::NumOrZero(plan.vchNo), plan.party.name, amount.toDouble(), narration,
                      plan.input.orderId});
    };
    post(plan.received, QStringLiteral("Delivery"));
    post(plan.discount, QStringLiteral("Discount on Delivery"));
}

// An untaxed bill gets no rows, and that very absence tells readBillSavedAgain later that it is
// untaxed. The bill's total is repeated on each row, so adding up TotalAmount over a bill's rows
// would count it several times.
void DeliveryStore::writeTaxLines(const Plan &plan)
{
    const QVector<TaxRow> &tax = plan.tax;
    if (tax.isEmpty())
        return;
    // The party as the bill is made out to it.
    const QString &name = plan.party.name;
    const QString &gstin = plan.party.gstin;
    // Every tax line carries what the bill asks for: its Bill Amount, or for a bill saved
    // before charges were kept its total, taxes included.
    const Money billTotal = plan.charges ? plan.charges->amount().rounded(2)
                                         : (sumOf(tax, &TaxRow::amount) +
                                            sumOf(tax, &TaxRow::sgst) + sumOf(tax, &TaxRow::cgst) +
                                            sumOf(tax, &TaxRow::igst) + sumOf(tax, &TaxRow::cess))
                                               .rounded(2);
    const QDate date = plan.input.details.date;
    for (const TaxRow &r : tax) {
        // Judged by the amounts, not the rates: one tax amount other than zero, cess included, is
        // enough to clear the mark.
        const bool zero = r.sgst.isZero() && r.cgst.isZero() && r.igst.isZero() && r.cess.isZero();
        m_db.execute(
            QStringLiteral(
                "INSERT INTO VAT (Date, EntryDate, VoucherID, TransactionType, PartyID, "
                "PartyName, AccountID, AccountName, TaxableAmt, SGSTPercentage, SGSTAmount, "
                "CGSTPercentage, CGSTAmount, IGSTPercentage, IGSTAmount, "
                "AdditionalTaxPercentage, AdditionalTaxAmount, TaxationType, Region, "
                "InputTaxCredit, TaxSystem, HSNCode, ZeroTaxType, TaxCategory, StateCode, "
                "GSTIN, AdharCardNo, TotalAmount, PurchaseBillNo, VchNo) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Taxable', ?, ?, "
                "'GST', ?, ?, 'Services', ?, ?, ?, ?, ?, ?)"),
            {date,
             date,
             plan.billId,
             SaleType,
             plan.accountId,
             name,
             plan.accountId,
             name,
             r.amount.toDouble(),
             r.sgstRate.toDouble(),
             r.sgst.toDouble(),
             r.cgstRate.toDouble(),
             r.cgst.toDouble(),
             r.igstRate.toDouble(),
             r.igst.toDouble(),
             r.cessRate.toDouble(),
             r.cess.toDouble(),
             r.igst.isZero() ? QStringLiteral("Local") : QStringLiteral("Central"),
             gstin.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"),
             r.hsn,
             zero ? QStringLiteral("Zero Rated") : QString(""),
             plan.party.stateCode,
             gstin,
             plan.party.aadhaar,
             billTotal.toDouble(),
             plan.billNo,
             data::NumOrZero(plan.billNo)});
    }
}

// A bill saved again only refreshes the delivery details, on ticked lines whose ON2 still names
// it. If bill 10 delivered 2 pieces of a line and bill 12 one more, ON2 is 12 and saving bill 10
// leaves that line as it is. Delivered counts, pieces and charges are written for a new bill
// alone.
void DeliveryStore::writeLines(const Plan &plan)
{
    const DeliveryInput &input = plan.input;
    const qint64 billId = plan.billId;
    const db::Params details{input.details.date,           input.details.deliveredTo,
                             input.details.mobile,         input.details.remarks,
                             input.details.amountReceived, input.details.discount,
                             input.details.photoPath};
    if (input.billId != 0) {
        // The delivery columns describe a line's latest delivery: a line a later bill
        // delivered again keeps that bill's.
        for (const LineDelivery &l : input.lines)
            m_db.execute(
                QStringLiteral("UPDATE [Transaction] SET DeliveredOn = ?, OT2 = ?, OT3 = ?, "
                               "OT4 = ?, OT5 = ?, OT6 = ?, OM1 = ? "
                               "WHERE VoucherID = ? AND TransactionID = ? AND ON2 = ?"),
                db::Params(details) << input.orderId << l.transactionId << billId);
        return;
    }
    m_db.execute(QStringLiteral("INSERT OR REPLACE INTO BillShares (VoucherID, OrderID, "
                                "JobsAmount, LineDiscount, BillDiscount, TaxAmount, "
                                "BillAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {billId, input.orderId, plan.charges->jobs.toDouble(),
                  plan.charges->lineDiscount.toDouble(), plan.charges->billDiscount.toDouble(),
                  plan.charges->tax.toDouble(), plan.charges->amount().toDouble()});
    // The slice is recorded and the line's delivered count raised by the same pieces. With 2
    // delivered before and 3 now, the row keeps Pieces 3 and PiecesBefore 2, and ON15 goes to 5,
    // where the next bill's slice starts. undoBill takes exactly these pieces off again.
    for (const BillPiece &p : plan.pieces) {
        m_db.execute(
            QStringLiteral("INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, "
                           "Pieces, PiecesBefore) VALUES (?, ?, ?, ?, ?)"),
            {billId, input.orderId, p.transactionId, p.pieces.toDouble(), p.before.toDouble()});
        m_db.execute(QStringLiteral("UPDATE [Transaction] SET DeliveredOn = ?, OT2 = ?, OT3 = ?, "
                                    "OT4 = ?, OT5 = ?, OT6 = ?, OM1 = ?, ON2 = ?, ON15 = ON15 + ? "
                                    "WHERE VoucherID = ? AND TransactionID = ?"),
                     db::Params(details)
                         << billId << p.pieces.toDouble() << input.orderId << p.transactionId);
    }
}

// All checks and writes run in one transaction, so the balances checked are those written against,
// and a refusal at any step comes before the commit. A new bill needs the right to add and
// permission to deliver; one saved again needs the right to modify. The steps build on each other
// through the plan: number before share, share before the amount checks, and those before the
// first write of the bill.
qint64 DeliveryStore::save(const QString &position, const DeliveryInput &input,
                           QByteArray *savedDigest)
{
    db::Transaction tx(m_db);
    data::checkRight(m_db, position, data::rights::Sales,
                     input.billId == 0 ? data::rights::Add : data::rights::Modify);
    if (input.billId == 0)
        data::checkMayDeliver(m_db, position);
    Plan plan(input);
    readAndCheck(plan);
    checkDate(plan);
    number(plan);
    share(plan);
    checkBill(plan);
    checkShownAmount(plan);
    writeBill(plan);
    writePostings(plan);
    writeTaxLines(plan);
    writeLines(plan);
    // Taken after the last write and before the commit, so it describes the rows just saved and
    // can serve as the opened digest for the next save.
    if (savedDigest)
        *savedDigest = data::documentDigest(m_db, data::DocumentKind::Bill, plan.billId);
    tx.commit();
    return plan.billId;
}

// Prices a delivery without saving it, through the same checks and sums as save, so it can throw
// the same refusals about the order and its lines. The money boxes are empty and the date is
// today. The input's billId stays that of a new bill, so share sets the charges that are returned.
// No lines give empty charges.
BillCharges DeliveryStore::chargesFor(qint64 orderId, const QVector<LineDelivery> &lines) const
{
    if (lines.isEmpty())
        return {};
    DeliveryInput input;
    input.orderId = orderId;
    input.lines = lines;
    input.details.date = QDate::currentDate();
    Plan plan(input);
    readAndCheck(plan);
    // The charges ask for no GST bill number.
    number(plan, BillNumber::Left);
    share(plan);
    checkBill(plan);
    return *plan.charges;
}

// Tests whether the figures of a whole-line delivery stay within the limits of a bill; nothing is
// written. With PiecesBefore 0 and all booked pieces, a line of 5 gives the slice 0 to 5, its full
// amounts. Ids not found in the order are passed over.
void DeliveryStore::checkWholeLines(qint64 orderId, const QVector<qint64> &transactionIds) const
{
    // Each line whole: all its booked pieces, as one bill after the order's bills.
    QVector<BillPiece> pieces;
    for (const qint64 id : transactionIds) {
        const QVariant booked = m_db.scalar(
            QStringLiteral(
                "SELECT Qty FROM [Transaction] WHERE VoucherID = ? AND TransactionID = ?"),
            {orderId, id});
        if (!booked.isNull())
            pieces << BillPiece{id, storedMoney(booked), Money()};
    }
    if (pieces.isEmpty())
        return;
    Money lineDiscount;
    const QVector<BillJob> jobs = jobsOf(orderId, pieces, &lineDiscount);
    // One above the highest voucher id, so that chargesOf takes each bill the order has as an
    // earlier one.
    const qint64 afterEveryBill =
        qint64(
            db::variantNumber(m_db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")))) +
        1;
    checkBillFigures(jobs, chargesOf(orderId, afterEveryBill, jobs, lineDiscount));
}

namespace {

// A bill as the shop knows it: its GST number, or its voucher number without one.
QString billName(const db::Recordset &bill, qint64 billId)
{
    const QString number = bill.text(QStringLiteral("PurchaseBillNo"));
    return number.isEmpty() ? QString::number(billId) : number;
}

} // namespace

// Checks that a bill may be deleted and collects what the question to the user names. undoBill
// calls it within its transaction, so the same conditions are tested against the rows about to be
// deleted.
BillDeletion DeliveryStore::deletion(qint64 billId) const
{
    const db::Recordset bill =
        m_db.query(QStringLiteral("SELECT b.ON2, b.PurchaseBillNo, b.Date, b.TotalAmount, "
                                  "b.BillSundryAmount, o.VchNo FROM Voucher b "
                                  "LEFT JOIN Voucher o ON o.VoucherID = b.ON2 "
                                  "WHERE b.VoucherID = ? AND b.TransactionType = ?"),
                   {billId, SaleType});
    if (bill.isEmpty())
        throw DeliveryRefused(QStringLiteral("This bill has been deleted meanwhile."));
    BillDeletion d;
    d.billId = billId;
    d.orderId = qint64(bill.number(QStringLiteral("ON2")));
    d.billName = billName(bill, billId);
    d.date = bill.date(QStringLiteral("Date"));
    d.received = storedMoney(bill.value(QStringLiteral("TotalAmount")));
    d.discount = storedMoney(bill.value(QStringLiteral("BillSundryAmount")));
    d.orderNo = bill.text(QStringLiteral("VchNo"));
    if (const QString outside = data::financialYearMessage(m_db, d.date); !outside.isEmpty())
        throw DeliveryRefused(outside);
    // Later bills build on earlier ones. Say bill A took pieces 0 to 2 of a line and bill B 2 to
    // 3, so ON15 is 3. With A deleted first, ON15 would drop to 1, and the next bill of 2 pieces
    // would cover 1 to 3 and charge B's piece again. B's share of the order's discount was worked
    // out after A's as well.
    const qint64 latest = latestBill(d.orderId);
    if (latest != billId) {
        const db::Recordset later = m_db.query(
            QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {latest});
        throw DeliveryRefused(
            QStringLiteral("Delete bill %1 of this order first.").arg(billName(later, latest)));
    }
    return d;
}

QString BillDeletion::question() const
{
    return QStringLiteral("Delete bill %1 of %2, with %3 received and %4 discount? Its pieces go "
                          "back to order %5.")
        .arg(billName, date.toString(QStringLiteral("dd-MM-yyyy")), received.toFixed(),
             discount.toFixed(), orderNo);
}

// Takes back one bill: its pieces return to the lines, the lines' details return to the bill
// before, then its rows go. The pieces must be read and the lines restored before BillPieces is
// cleared, as nothing else records how many pieces the bill took of each line.
void DeliveryStore::undoBill(const QString &position, qint64 billId,
                             const data::OpenedDocument &openedBill)
{
    db::Transaction tx(m_db);
    data::checkRight(m_db, position, data::rights::Sales, data::rights::Delete);
    const BillDeletion d = deletion(billId);
    data::checkDocumentStillStored(m_db, billId, openedBill, QStringLiteral("Bill"),
                                   QStringLiteral("PurchaseBillNo"));
    data::checkDocumentUnchanged(m_db, data::DocumentKind::Bill, billId, openedBill,
                                 QStringLiteral("Bill"));
    // Each line is handled for itself, as its previous bill may differ. The count goes down by
    // this bill's pieces, 5 less 2 leaving 3, and is stopped at 0.
    for (const BillPiece &p : piecesOf(billId)) {
        m_db.execute(QStringLiteral("UPDATE [Transaction] SET ON15 = MAX(ON15 - ?, 0) "
                                    "WHERE VoucherID = ? AND TransactionID = ?"),
                     {p.pieces.toDouble(), d.orderId, p.transactionId});
        // The line's delivery details go back to the bill before it that delivered the line.
        const db::Recordset before = m_db.query(
            QStringLiteral("SELECT v.VoucherID, v.Date, v.OT2, v.OT3, v.OT4, v.TotalAmount, "
                           "v.BillSundryAmount FROM BillPieces p "
                           "JOIN Voucher v ON v.VoucherID = p.VoucherID AND v.TransactionType = ? "
                           "AND v.ON2 = p.OrderID "
                           "WHERE p.OrderID = ? AND p.TransactionID = ? AND p.VoucherID < ? "
                           "ORDER BY p.VoucherID DESC LIMIT 1"),
            {SaleType, d.orderId, p.transactionId, billId});
        // No earlier bill delivered this line, so its details are cleared and ON2 goes back to 0.
        if (before.isEmpty()) {
            m_db.execute(QStringLiteral("UPDATE [Transaction] SET DeliveredOn = NULL, OT2 = '', "
                                        "OT3 = '', OT4 = '', OT5 = '', OT6 = '', OM1 = '', "
                                        "ON2 = 0 WHERE VoucherID = ? AND TransactionID = ?"),
                         {d.orderId, p.transactionId});
            continue;
        }
        // The texts typed for the earlier bill were overwritten on the line, so its stored amounts
        // are formatted anew. The photo path is kept on lines only, so it can't be brought back
        // and is emptied.
        m_db.execute(
            QStringLiteral("UPDATE [Transaction] SET DeliveredOn = ?, OT2 = ?, OT3 = ?, OT4 = ?, "
                           "OT5 = ?, OT6 = ?, OM1 = '', ON2 = ? "
                           "WHERE VoucherID = ? AND TransactionID = ?"),
            {before.value(1), before.text(QStringLiteral("OT2")),
             before.text(QStringLiteral("OT3")), before.text(QStringLiteral("OT4")),
             typedAgain(storedMoney(before.value(QStringLiteral("TotalAmount")))),
             typedAgain(storedMoney(before.value(QStringLiteral("BillSundryAmount")))),
             before.value(0), d.orderId, p.transactionId});
    }
    m_db.execute(QStringLiteral("DELETE FROM VAT WHERE VoucherID = ?"), {billId});
    m_db.execute(QStringLiteral("DELETE FROM Tran WHERE VoucherID = ? AND ON2 = ?"),
                 {billId, d.orderId});
    m_db.execute(QStringLiteral("DELETE FROM BillPieces WHERE VoucherID = ?"), {billId});
    m_db.execute(QStringLiteral("DELETE FROM BillShares WHERE VoucherID = ?"), {billId});
    m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {billId});
    tx.commit();
}

// Takes back all deliveries of an order at once, so no latest-first order is needed. Each line's
// delivered count goes to 0, including pieces that are on no bill. One bill outside the company's
// year refuses the whole undo before anything is changed.
void DeliveryStore::undo(const QString &position, qint64 orderId)
{
    db::Transaction tx(m_db);
    data::checkRight(m_db, position, data::rights::Sales, data::rights::Delete);
    // Every bill of the order goes: none may be of a year outside the company's.
    const QVector<qint64> billIds = m_db.queryIds(
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = ? "
                       "ORDER BY VoucherID"),
        {orderId});
    if (const QString outside = data::storedFinancialYearMessage(m_db, billIds); !outside.isEmpty())
        throw DeliveryRefused(outside);
    m_db.execute(QStringLiteral("UPDATE [Transaction] SET ON15 = 0, DeliveredOn = NULL, OT2 = '', "
                                "OT3 = '', OT4 = '', OT5 = '', OT6 = '', OM1 = '', ON2 = 0 "
                                "WHERE VoucherID = ?"),
                 {orderId});
    // The deletes below find the bills through this subquery on Voucher, so the Voucher rows must
    // go last; without them the other deletes would match no bill. The order's id is bound twice
    // where the statement also tests the order itself.
    const QString bills =
        QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = ?");
    m_db.execute(QStringLiteral("DELETE FROM VAT WHERE VoucherID IN (%1)").arg(bills), {orderId});
    m_db.execute(QStringLiteral("DELETE FROM Tran WHERE ON2 = ? AND VoucherID IN (%1)").arg(bills),
                 {orderId, orderId});
    m_db.execute(
        QStringLiteral("DELETE FROM BillPieces WHERE OrderID = ? OR VoucherID IN (%1)").arg(bills),
        {orderId, orderId});
    m_db.execute(
        QStringLiteral("DELETE FROM BillShares WHERE OrderID = ? OR VoucherID IN (%1)").arg(bills),
        {orderId, orderId});
    m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = ?"),
                 {orderId});
    tx.commit();
}

} // namespace delivery
