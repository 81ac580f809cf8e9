#include "receipts/QuickReceiptStore.h"

#include "data/Balances.h"
#include "data/DocumentDigest.h"
#include "data/Lookups.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/Transaction.h"
#include "receipts/CombinedReceiptStore.h"

namespace receipts {

using data::Money;

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw ReceiptRefused(message);
}

// The customer's name as the master holds it, read inside the save: a customer deleted
// meanwhile is refused by the name the account list showed.
QString quickReceiptCustomerName(db::Database &database, const QuickReceipt &r)
{
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {r.accountId});
    if (rs.isEmpty())
        refuse(data::noLongerMasterText(data::Master::Customer,
                                        r.accountText.section(QStringLiteral(" : "), 0, 0)));
    return rs.text(QStringLiteral("AccountName"));
}

// The amount received may be any a shop can hold, the discount given no negative one.
std::optional<QString> refusedReceiptAmount(const QuickReceipt &r)
{
    try {
        data::checkAmount(r.amount, QStringLiteral("Receipt Amt"), true);
        data::checkAmount(r.discount, QStringLiteral("Discount Amt."));
    } catch (const platform::Refusal &refusal) {
        return refusal.text;
    }
    return std::nullopt;
}

// The receipt as it is kept: every amount rounded to the paisa, halves away from zero, so
// what the day list and the print show is what the books hold.
QuickReceipt toPaisa(QuickReceipt r)
{
    r.amount = r.amount.roundedAway(2);
    r.discount = r.discount.roundedAway(2);
    for (BillRow &row : r.adjustments)
        row.adjAmt = row.adjAmt.roundedAway(2);
    return r;
}

// A receipt of nothing received and nothing given.
bool isZeroReceipt(const QuickReceipt &r)
{
    return r.amount.isZero() && r.discount.isZero();
}
const QString ZeroReceiptText = QStringLiteral("Amount can not be zero");

// The number a stored receipt is kept under, as every row of it holds it, in its book.
struct StoredQuickNo
{
    QString vchNo;
    QString billNo; // PurchaseBillNo, as typed when it was given
    QVariant on1;   // the postings' and the adjustments' number
};
std::optional<StoredQuickNo> storedQuickNo(db::Database &database, const QuickReceipt &r)
{
    if (r.voucherId == 0)
        return std::nullopt;
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT v.VchNo, v.PurchaseBillNo, (SELECT t.ON1 FROM Tran t WHERE "
                       "t.VoucherID = v.VoucherID ORDER BY t.rowid LIMIT 1) AS ON1 "
                       "FROM Voucher v WHERE v.VoucherID = ? AND v.TransactionType = ?"),
        {r.voucherId, receiptType(r.book)});
    if (rs.isEmpty())
        return std::nullopt;
    StoredQuickNo stored{rs.text(QStringLiteral("VchNo")),
                         rs.text(QStringLiteral("PurchaseBillNo")),
                         rs.value(QStringLiteral("ON1"))};
    if (stored.on1.isNull())
        stored.on1 = numberText(stored.vchNo).toDouble();
    return stored;
}

// What the number of a receipt meets in its book. A stored receipt keeps its own number,
// whatever other receipt shares it (books from before the numbers were checked hold such).
// Any other number is free, or taken: the clerk's is refused, the window's proposal drawn
// again unless the numbering is the clerk's ("Manual").
struct QuickNumberCheck
{
    std::optional<StoredQuickNo> kept;
    std::optional<NumberUse> taken;
    bool redraw = false;
};
QuickNumberCheck checkQuickNumber(db::Database &database, const QuickReceipt &r,
                                  const QString &numbering)
{
    QuickNumberCheck check;
    if (auto stored = storedQuickNo(database, r);
        stored && keepsStoredNumber(r.number, stored->vchNo)) {
        check.kept = stored;
        return check;
    }
    check.taken = receiptNumberUse(database, r.number.trimmed(), r.book, r.voucherId);
    check.redraw = check.taken && numbering != QLatin1String("Manual") &&
                   isProposedNumber(r.number, r.proposed);
    return check;
}

std::optional<QString> quickReceiptNumberTaken(db::Database &database, const QuickReceipt &r)
{
    const QuickNumberCheck check = checkQuickNumber(database, r, receiptNumbering(database));
    if (check.taken && !check.redraw)
        return receiptNumberUsedText(r.number.trimmed(), *check.taken);
    return std::nullopt;
}

} // namespace

std::optional<SaveRefusal> checkQuickReceipt(db::Database &database, const QuickReceipt &typed)
{
    const QuickReceipt r = toPaisa(typed);
    // A receipt changed at another counter since it was opened is told as such, before its
    // number is looked at: its old number may be another receipt's by now.
    if (r.voucherId != 0) {
        try {
            data::checkDocumentStillStored(database, r.voucherId, r.opened,
                                           QStringLiteral("Receipt"));
        } catch (const platform::Refusal &gone) {
            return SaveRefusal{SaveRefusal::NoLongerStored, gone.text, QString()};
        }
    }
    const QString outside = data::savedFinancialYearMessage(database, r.voucherId, r.date);
    if (!outside.isEmpty())
        return SaveRefusal{SaveRefusal::DateOutsideYear, outside, QString()};
    if (const auto refused = refusedReceiptAmount(r))
        return SaveRefusal{SaveRefusal::Amount, *refused, QString()};
    if (isZeroReceipt(r))
        return SaveRefusal{SaveRefusal::ZeroAmount, ZeroReceiptText, QString()};
    if (r.accountId == 0)
        return SaveRefusal{SaveRefusal::NoCustomer, QStringLiteral("Select a valid account name"),
                           QString()};
    const AdjustmentCheck adj = checkAdjustments(r.adjustments, r.amount + r.discount);
    if (!adj.ok())
        return SaveRefusal{SaveRefusal::Adjustment, adj.message, adj.title, adj.row};
    if (const auto taken = quickReceiptNumberTaken(database, r))
        return SaveRefusal{SaveRefusal::DuplicateNumber, *taken, QString()};
    return std::nullopt;
}

qint64 saveQuickReceipt(db::Database &database, const QString &position, const QuickReceipt &typed,
                        QByteArray *digest)
{
    QuickReceipt r = toPaisa(typed);
    r.number = r.number.trimmed();
    if (const auto refused = refusedReceiptAmount(r))
        refuse(*refused);
    if (isZeroReceipt(r))
        refuse(ZeroReceiptText);
    const QString type = receiptType(r.book);
    db::Transaction tx(database);
    data::checkRight(database, position, data::rights::AccountVouchers,
                     r.voucherId == 0 ? data::rights::Add : data::rights::Modify);
    // A receipt saved again is still stored as it was opened, its rows as the window read them.
    if (r.voucherId != 0) {
        try {
            data::checkDocumentStillStored(database, r.voucherId, r.opened,
                                           QStringLiteral("Receipt"));
            data::checkDocumentUnchanged(database, data::DocumentKind::Receipt, r.voucherId,
                                         r.opened, QStringLiteral("Receipt"));
        } catch (const platform::Refusal &changed) {
            refuse(changed.text);
        }
    }
    // Dated within the company's year, and stored within it when saved again.
    if (const QString outside = data::savedFinancialYearMessage(database, r.voucherId, r.date);
        !outside.isEmpty())
        refuse(outside);
    // The number as it stands now: another counter may have stored it since the window
    // proposed it. A stored receipt keeps its own; a new number is a whole one from 1 up, and
    // an empty one is drawn here, refused under "Manual" and kept empty under "Not Required".
    const QString numbering = receiptNumbering(database);
    const QuickNumberCheck check = checkQuickNumber(database, r, numbering);
    if (!check.kept) {
        if (!r.number.isEmpty() || emptyReceiptNo(numbering) == EmptyReceiptNo::Refused)
            checkedReceiptNo(r.number);
        else if (emptyReceiptNo(numbering) == EmptyReceiptNo::Drawn)
            r.number = QString::number(drawnReceiptNo(nextReceiptNo(database, r.book)));
        if (check.taken && !check.redraw)
            refuseTakenReceiptNo(receiptNumberUsedText(r.number, *check.taken));
        if (check.redraw)
            r.number = QString::number(drawnReceiptNo(nextReceiptNo(database, r.book)));
    }
    const QString number = check.kept ? check.kept->vchNo : numberText(r.number);
    const QString billNo = check.kept ? check.kept->billNo : r.number;
    const QVariant on1 = check.kept ? check.kept->on1 : QVariant(number.toDouble());
    qint64 id = r.voucherId;
    if (id == 0) {
        id = data::NextId(database, QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
    } else {
        for (const char *table : {"Voucher", "Tran", "Ref", "Ref1"})
            database.execute(
                QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                {id});
    }
    const QString name = quickReceiptCustomerName(database, r);
    database.execute(
        QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, "
                       "GRRRNo, Date, AccountID, AccountName, TotalAmount, BillSundryAmount, "
                       "LongNarration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, type, number, billNo, r.orderNos, r.date, r.accountId, name, r.amount.toDouble(),
         r.discount.toDouble(), r.remark});
    const QString tranSql = QStringLiteral(
        "INSERT INTO Tran (VoucherID, Date, AccountID, ON1, AccountName, Amount, ShortNarration, "
        "DC, TranType) VALUES (?, ?, ?, ?, ?, ?, ?, 'C', ?)");
    if (!r.amount.isZero())
        database.execute(tranSql,
                         {id, r.date, r.accountId, on1, name, r.amount.toDouble(), r.remark, type});
    if (!r.discount.isZero())
        database.execute(tranSql, {id, r.date, r.accountId, on1, name, r.discount.toDouble(),
                                   QStringLiteral("Discount Given"), type});

    // Each adjustment is checked against the bill as it stands without this receipt, so a
    // bill can never be paid beyond its amount, nor by a negative payment.
    Money adjusted;
    Money owed; // on the bills the receipt settles, before it
    for (const BillRow &row : r.adjustments) {
        if (row.adjAmt.isZero())
            continue;
        if (row.adjAmt.isNegative())
            refuse(QStringLiteral("Adjusted amount can not be negative"));
        // The bill must be one of this customer's, in the receipt's book.
        const db::Recordset owner = database.query(
            QStringLiteral("SELECT AccountID, TransactionType FROM Ref WHERE RefID = ? "
                           "AND Method = 'New Ref'"),
            {row.refId});
        const bool secondBookBill =
            !owner.isEmpty() && owner.text(QStringLiteral("TransactionType")) == "My Order";
        if (owner.isEmpty() || owner.id(QStringLiteral("AccountID")) != r.accountId ||
            secondBookBill != (r.book == Book::Second))
            refuse(QStringLiteral("The bill %1 is not a bill of this customer.").arg(row.billNo));
        const Money before = data::CustomerBalances(database).billBalance(row.refId);
        // The grid showed the balance when it was filled (refAmt); another counter may have
        // taken some of it since.
        if (row.adjAmt > before)
            refuse(data::leftToPayRefusal(before, row.refAmt));
        adjusted += row.adjAmt;
        owed += before;
        database.execute(
            QStringLiteral("INSERT INTO %1 (VoucherID, Date, VchNo, AccountID, AccountName, RefID, "
                           "Method, RefNo, RefAmount, DueDate, ON1, ON2, ON4, DC, "
                           "TransactionType, OT5) VALUES (?, ?, ?, ?, ?, ?, 'Adjustment', ?, ?, "
                           "?, ?, ?, ?, 'C', ?, 'Grid')")
                .arg(adjustmentTable(r.book)),
            {id, r.date, on1, r.accountId, r.accountText, row.refId,
             Money::fromText(row.billNo).toDouble(), row.adjAmt.toDouble(), row.date,
             row.adjAmt.toDouble(), before.toDouble(), (before - row.adjAmt).toDouble(), type});
    }
    if (adjusted > r.amount + r.discount)
        refuse(QStringLiteral("Amount can be adjusted upto %1 Only ")
                   .arg((r.amount + r.discount).toText()));
    // A discount settles what is left to pay on these bills after the money received; money
    // beyond the bills stays with the customer, a discount beyond them would be a gift.
    const Money received = r.amount.isNegative() ? Money() : r.amount;
    const Money left = owed > received ? owed - received : Money();
    if (r.discount > left)
        refuse(received.isZero()
                   ? QStringLiteral("The discount of %1 is more than the %2 left to pay on "
                                    "these bills.")
                         .arg(r.discount.toFixed(), left.toFixed())
                   : QStringLiteral("The discount of %1 is more than the %2 left to pay after "
                                    "the %3 received.")
                         .arg(r.discount.toFixed(), left.toFixed(), received.toFixed()));
    if (digest)
        *digest = data::documentDigest(database, data::DocumentKind::Receipt, id);
    tx.commit();
    return id;
}

QString quickReceiptNo(db::Database &database, qint64 voucherId)
{
    return db::variantText(database.scalar(
        QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {voucherId}));
}

QuickReceipt loadQuickReceipt(db::Database &database, qint64 voucherId)
{
    // The rows shown and their digest, at one moment.
    const db::ReadSnapshot reading(database);
    const db::Recordset v = database.query(
        QStringLiteral("SELECT v.*, a.AccountID AS Found, a.City AS City FROM Voucher v "
                       "LEFT JOIN Account a ON a.AccountID = v.AccountID "
                       "AND a.AccountName IS NOT NULL WHERE v.VoucherID = ?"),
        {voucherId});
    if (v.isEmpty())
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
    QuickReceipt r;
    r.voucherId = voucherId;
    r.book = bookOfType(v.text(QStringLiteral("TransactionType")));
    r.opened = {v.text(QStringLiteral("TransactionType")), v.text(QStringLiteral("VchNo"))};
    // A receipt stored without a number holds 0: it shows none.
    r.number = r.opened.number == QLatin1String("0") ? QString() : r.opened.number;
    r.date = v.date(QStringLiteral("Date"));
    // A customer deleted since is chosen by nobody: the receipt waits for a customer.
    r.accountId = v.id(QStringLiteral("Found"));
    if (r.accountId != 0)
        r.accountText = v.text(QStringLiteral("AccountName")) + QStringLiteral(" : ") +
                        v.text(QStringLiteral("City"));
    r.amount = Money::fromVariant(v.value(QStringLiteral("TotalAmount")));
    r.discount = Money::fromVariant(v.value(QStringLiteral("BillSundryAmount")));
    r.remark = v.text(QStringLiteral("LongNarration"));
    r.orderNos = v.text(QStringLiteral("GRRRNo"));
    r.adjustments = receiptAdjustments(database, voucherId, r.book);
    r.opened.digest = data::documentDigest(database, data::DocumentKind::Receipt, voucherId);
    return r;
}

void deleteReceipts(db::Database &database, const QString &position,
                    const QVector<qint64> &voucherIds, const QVector<data::OpenedDocument> &opened)
{
    db::Transaction tx(database);
    data::checkRight(database, position, data::rights::AccountVouchers, data::rights::Delete);
    // Each one still stored as the window opened it, its rows as it read them.
    for (qsizetype i = 0; i < opened.size() && i < voucherIds.size(); ++i) {
        if (opened[i].book.isEmpty())
            continue;
        data::checkDocumentStillStored(database, voucherIds[i], opened[i],
                                       QStringLiteral("Receipt"));
        data::checkDocumentUnchanged(database, data::DocumentKind::Receipt, voucherIds[i],
                                     opened[i], QStringLiteral("Receipt"));
    }
    data::checkStoredInFinancialYear(database, voucherIds);
    for (qint64 id : voucherIds)
        for (const char *table : {"Voucher", "Tran", "Ref", "Ref1"})
            database.execute(
                QStringLiteral("DELETE FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)),
                {id});
    tx.commit();
}

namespace {

// The day list's receipts of the book on the day: dates may carry a time, so the day is
// [date, date + 1). `oneVoucher` keeps the one receipt of that id alone.
db::Recordset quickDayRows(db::Database &database, const QDate &date, Book book,
                           qint64 oneVoucher = 0)
{
    return database.query(
        QStringLiteral("SELECT v.VoucherID, v.VchNo, v.PurchaseBillNo, v.AccountName, a.City, "
                       "v.TotalAmount, v.BillSundryAmount, v.LongNarration, v.GRRRNo "
                       "FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.AccountID "
                       "WHERE v.Date >= ? AND v.Date < ? AND v.TransactionType = ?%1 "
                       "ORDER BY v.Date, v.VchNo, v.VoucherID")
            .arg(oneVoucher != 0 ? QStringLiteral(" AND v.VoucherID = ?") : QString()),
        oneVoucher != 0 ? db::Params{date, date.addDays(1), receiptType(book), oneVoucher}
                        : db::Params{date, date.addDays(1), receiptType(book)});
}

DayRow quickDayRow(const db::Recordset &rs, int i, Book book)
{
    DayRow row;
    row.voucherId = rs.at(i, QStringLiteral("VoucherID")).toLongLong();
    row.receiptNo = db::variantText(rs.at(i, QStringLiteral("PurchaseBillNo")));
    const QVariant name = rs.at(i, QStringLiteral("AccountName"));
    if (!name.isNull())
        row.account = db::variantText(name) + QStringLiteral(" : ") +
                      db::variantText(rs.at(i, QStringLiteral("City")));
    row.amount = Money::fromVariant(rs.at(i, QStringLiteral("TotalAmount")));
    row.discount = Money::fromVariant(rs.at(i, QStringLiteral("BillSundryAmount")));
    row.remark = db::variantText(rs.at(i, QStringLiteral("LongNarration")));
    row.orderNo = db::variantText(rs.at(i, QStringLiteral("GRRRNo")));
    row.opened = {receiptType(book), db::variantText(rs.at(i, QStringLiteral("VchNo")))};
    return row;
}

bool sameDayRowFigures(const DayRow &a, const DayRow &b)
{
    return a.receiptNo == b.receiptNo && a.account == b.account && a.amount == b.amount &&
           a.discount == b.discount && a.remark == b.remark && a.orderNo == b.orderNo &&
           a.opened.number == b.opened.number;
}

// No digest of stored rows is this: what the day list showed is no longer so.
const QByteArray DayRowChangedDigest = QByteArrayLiteral("changed since the day list was read");

} // namespace

DayList dayList(db::Database &database, const QDate &date, Book book)
{
    const db::Recordset rs = quickDayRows(database, date, book);
    DayList list;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const DayRow row = quickDayRow(rs, i, book);
        list.totalAmount += row.amount;
        list.totalDiscount += row.discount;
        list.rows.append(row);
    }
    return list;
}

data::OpenedDocument dayRowOpened(db::Database &database, const DayRow &row, const QDate &date,
                                  Book book)
{
    data::OpenedDocument opened = row.opened;
    const db::ReadSnapshot reading(database);
    const db::Recordset now = quickDayRows(database, date, book, row.voucherId);
    opened.digest =
        now.isEmpty() || !sameDayRowFigures(quickDayRow(now, 0, book), row)
            ? DayRowChangedDigest
            : data::documentDigest(database, data::DocumentKind::Receipt, row.voucherId);
    return opened;
}

StepResult stepDate(db::Database &database, Book book, Step step, const QDate &shown)
{
    QString sql;
    db::Params params{receiptType(book)};
    switch (step) {
    case Step::First:
        sql = QStringLiteral("SELECT min(Date) FROM Voucher WHERE TransactionType = ?");
        break;
    case Step::Last:
        sql = QStringLiteral("SELECT max(Date) FROM Voucher WHERE TransactionType = ?");
        break;
    case Step::Previous:
        sql =
            QStringLiteral("SELECT max(Date) FROM Voucher WHERE TransactionType = ? AND Date < ?");
        params << shown;
        break;
    case Step::Next:
        // After the whole shown day, whatever time a document carries.
        sql =
            QStringLiteral("SELECT min(Date) FROM Voucher WHERE TransactionType = ? AND Date >= ?");
        params << shown.addDays(1);
        break;
    }
    StepResult result;
    const QDate found = db::variantDate(database.scalar(sql, params));
    if (!found.isValid()) {
        result.message = QStringLiteral("No More Records");
        result.title = QStringLiteral("That's All");
    } else if (step == Step::First && found == shown) {
        result.message = QStringLiteral("You are at starting date");
        result.title = QStringLiteral("No Back entries");
    } else if (step == Step::Last && found == shown) {
        result.message = QStringLiteral("You are at Last date");
        result.title = QStringLiteral("No more entries");
    } else {
        result.date = found;
    }
    return result;
}

} // namespace receipts
