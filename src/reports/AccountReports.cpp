/*
 * Builds the balance lists, the customer statement, the receipt register and the ledger from the
 * Account, Voucher and Tran tables. The two balance lists pick accounts by name, ask
 * AccountBalances about each one and keep those on the chosen side. The statement and the ledger
 * take just their opening balance from there and work forward through the period's rows
 * themselves. Functions that take a period check it before querying, and their own SQL binds it as
 * a half-open range. Nothing is kept between calls.
 */
#include "reports/AccountReports.h"

#include "data/Days.h"
#include "data/PeriodDefaults.h"
#include "data/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "reports/AccountBalances.h"
#include "reports/ReportSql.h"

namespace reports {

namespace {

using data::Money;

// startsWith returns the condition for the WHERE clause and adds the values it needs to `params`,
// so the text and the parameters must go to the query together. AccountID settles the order of
// accounts with the same name.
QVector<AccountRow> accountsNamed(db::Database &database, const QString &search)
{
    db::Params params;
    const db::Recordset rs = database.query(
        QStringLiteral("SELECT AccountID, AccountName, Area, City, Phone, Mobile1, Mobile2 "
                       "FROM Account WHERE %1 ORDER BY AccountName COLLATE NOCASE, AccountID")
            .arg(startsWith(QStringLiteral("AccountName"), search, params)),
        params);
    QVector<AccountRow> rows;
    rows.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant> &row = rs.row(r);
        // The values fill AccountRow by position, so the SELECT list and the struct's fields must
        // stay in the same order.
        rows.append({row.at(0).toLongLong(), db::variantText(row.at(1)), db::variantText(row.at(2)),
                     db::variantText(row.at(3)), db::variantText(row.at(4)),
                     db::variantText(row.at(5)), db::variantText(row.at(6))});
    }
    return rows;
}

bool onSide(const Money &balance, Side side)
{
    // The balance is compared as it comes, before any rounding.
    return side == Side::Receivable ? balance > Money() : balance < Money();
}

} // namespace

BalanceReport balanceReport(db::Database &database, const QString &search, const QDate &asOn,
                            Book book, Side side)
{
    const AccountBalances balances(database);
    BalanceReport report;
    for (const AccountRow &account : accountsNamed(database, search)) {
        const Money balance = balances.asOn(account.accountId, asOn, book);
        if (!onSide(balance, side))
            continue;
        report.rows.append({account, balance});
        // The row keeps the balance unrounded, while the total takes it rounded, so that it agrees
        // with figures shown to the paisa. Two balances of 10.004 add 10.00 each and give 20.00,
        // where rounding their sum would give 20.01.
        report.total += balance.rounded();
    }
    return report;
}

BalanceDetails balanceDetails(db::Database &database, const QString &search, const QDate &from,
                              const QDate &to, Book book, Side side)
{
    data::checkPeriod(from, to);
    const AccountBalances balances(database);
    BalanceDetails details;
    for (const AccountRow &account : accountsNamed(database, search)) {
        // The closing balance is fetched first because it alone decides whether the account is
        // listed; the other three queries are spared for an account that is skipped. An account
        // with orders and receipts in the period that ends at 0 is therefore left out, of the sums
        // too.
        BalanceDetailRow row{account, {}, {}, {}, balances.asOn(account.accountId, to, book)};
        if (!onSide(row.closing, side))
            continue;
        // The opening stops short of `from`, while the movements include it, so a document dated
        // on the first day is counted once, as a movement.
        row.opening = balances.before(account.accountId, from, book);
        row.orders = balances.ordersBetween(account.accountId, from, to, book);
        row.receipts = balances.receiptsBetween(account.accountId, from, to, book);
        details.opening += row.opening;
        details.orders += row.orders;
        details.receipts += row.receipts;
        details.closing += row.closing;
        details.rows.append(row);
    }
    return details;
}

db::Recordset statementAccounts(db::Database &database)
{
    return database.query(QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY "
                                         "AccountName COLLATE NOCASE, AccountID"));
}

Statement customerStatement(db::Database &database, qint64 accountId, const QDate &from,
                            const QDate &to, Book book)
{
    data::checkPeriod(from, to);
    Statement s;
    s.opening = AccountBalances(database).before(accountId, from, book);

    const QStringList orderTypes = reports::orderTypes(book);
    // The end of the period is bound as the day after `to` and compared with <, so an order stored
    // with a time on the last day still counts: a period to 31 March takes everything before 1
    // April. The type marks stand last in the text, so their values are appended after the account
    // and the two dates.
    const db::Recordset orders = database.query(
        QStringLiteral("SELECT VoucherID, Date, VchNo, OT4, TotalQty, NoOfItems, Total1, "
                       "Discount, NetAmount, Advance, TotalAmount FROM Voucher "
                       "WHERE AccountID = ? AND Date >= ? AND Date < ? "
                       "AND TransactionType IN (%1) ORDER BY Date, VchNo, VoucherID")
            .arg(marks(orderTypes.size())),
        db::Params{accountId, data::dayOf(from), data::dayAfter(to)} +
            QVariantList(orderTypes.cbegin(), orderTypes.cend()));
    // Sums the orders' balances unrounded, to be rounded once after the loop, although each order
    // shows its own rounded balance. Three orders of 10.004 show 10.00 each, but the sum of 30.012
    // becomes 30.01.
    Money balances;
    for (int r = 0; r < orders.recordCount(); ++r) {
        const QVector<QVariant> &row = orders.row(r);
        StatementOrder o{row.at(0).toLongLong(),
                         db::variantDate(row.at(1)),
                         db::variantText(row.at(2)),
                         db::variantText(row.at(3)),
                         Money::fromVariant(row.at(4)),
                         Money::fromVariant(row.at(5)),
                         Money::fromVariant(row.at(6)),
                         Money::fromVariant(row.at(7)),
                         Money::fromVariant(row.at(8)),
                         Money::fromVariant(row.at(9)),
                         Money::fromVariant(row.at(10)).rounded()};
        s.items += o.items;
        s.amount += o.amount;
        s.discount += o.discount;
        s.net += o.net;
        s.advance += o.advance;
        balances += Money::fromVariant(row.at(10));
        s.orders.append(o);
    }
    s.balance = balances.rounded();

    const QStringList receiptTypes = balanceReceiptTypes(book);
    // These are the receipt types that a balance counts, taken from balanceReceiptTypes and not
    // from receiptTypes, which the register uses. The rowid keeps several postings of one voucher
    // in a fixed order.
    const db::Recordset receipts = database.query(
        QStringLiteral("SELECT VoucherID, Date, ShortNarration, Amount FROM Tran "
                       "WHERE AccountID = ? AND Date >= ? AND Date < ? AND TranType IN (%1) "
                       "ORDER BY Date, VoucherID, rowid")
            .arg(marks(receiptTypes.size())),
        db::Params{accountId, data::dayOf(from), data::dayAfter(to)} +
            QVariantList(receiptTypes.cbegin(), receiptTypes.cend()));
    for (int r = 0; r < receipts.recordCount(); ++r) {
        const QVector<QVariant> &row = receipts.row(r);
        const StatementReceipt receipt{row.at(0).toLongLong(), db::variantDate(row.at(1)),
                                       db::variantText(row.at(2)), Money::fromVariant(row.at(3))};
        s.received += receipt.amount;
        s.receipts.append(receipt);
    }
    // The advance is not subtracted here, because each order's TotalAmount is already what
    // remained after it. An opening of 500, order balances of 300 and receipts of 200 close at
    // 600.
    s.closing = s.opening + s.balance - s.received;
    return s;
}

QVector<qint64> receiptRegister(db::Database &database, const QDate &from, const QDate &to,
                                Book book, const QString &search)
{
    data::checkPeriod(from, to);
    const QStringList types = receiptTypes(book);
    // The marks are filled by position: first the types, then the two dates, then whatever
    // startsWith appends for the name. Moving one of these steps without changing the SQL would
    // bind values to the wrong marks.
    db::Params params(types.cbegin(), types.cend());
    params << data::dayOf(from) << data::dayAfter(to);
    const QString name = startsWith(QStringLiteral("AccountName"), search, params);
    return database.queryIds(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType "
                                            "IN (%1) AND Date >= ? AND Date < ? AND %2 "
                                            "ORDER BY Date, VoucherID, ON1")
                                 .arg(marks(types.size()), name),
                             params);
}

QVector<ReceiptRow> receiptRows(db::Database &database, const QVector<qint64> &ids)
{
    // The IN query itself promises no order, so the order of `ids` rests on rowsByKey. The lambda
    // turns one record into a ReceiptRow by column position.
    return db::rowsByKey(
        database, ids,
        QStringLiteral("SELECT VoucherID, Date, VchNo, AccountName, LongNarration, TotalAmount, "
                       "BillSundryAmount FROM Voucher WHERE VoucherID IN (%1)"),
        [](const db::Recordset &rs, int r) {
            const QVector<QVariant> &row = rs.row(r);
            return ReceiptRow{row.at(0).toLongLong(),       db::variantDate(row.at(1)),
                              db::variantText(row.at(2)),   db::variantText(row.at(3)),
                              db::variantText(row.at(4)),   Money::fromVariant(row.at(5)),
                              Money::fromVariant(row.at(6))};
        });
}

QVector<PickAccount> ledgerAccounts(db::Database &database, const QString &search)
{
    // An account without a group is a customer like any other.
    db::Params params;
    // Without IFNULL, a missing group would make the comparison NULL, and the WHERE clause would
    // drop the account.
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT AccountID, AccountName FROM Account "
                                      "WHERE IFNULL(AccountsGroupID, 0) <> 15 AND %1 "
                                      "ORDER BY AccountName COLLATE NOCASE, AccountID")
                           .arg(startsWith(QStringLiteral("AccountName"), search, params)),
                       params);
    QVector<PickAccount> out;
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append({rs.row(r).at(0).toLongLong(), db::variantText(rs.row(r).at(1))});
    return out;
}

QString ledgerNarration(const QString &transactionType, const QString &purchaseBillNo,
                        const QString &purchaseBillDate, const QString &vchNo,
                        const QString &longNarration)
{
    // A purchase bill number wins over the voucher type, so even a Sale that has one shows that
    // number and its date. Order vouchers without one fall through to the long narration.
    if (!purchaseBillNo.isEmpty())
        return QStringLiteral("Bill No. ") + purchaseBillNo + QStringLiteral(" Dated: ") +
               purchaseBillDate;
    if (transactionType == QLatin1String("Sale"))
        return QStringLiteral("Bill No. ") + vchNo;
    return longNarration;
}

Ledger ledger(db::Database &database, qint64 accountId, const QDate &from, const QDate &to)
{
    data::checkPeriod(from, to);
    Ledger l;
    l.opening = AccountBalances(database).before(accountId, from, Book::Standard);
    // An opening below 0 enters the credit total as a positive amount, so that debits minus
    // credits starts out equal to the opening: -50 gives a credit of 50.
    if (l.opening.isNegative())
        l.totalCr = -l.opening;
    else
        l.totalDr = l.opening;

    // The postings a standard-book balance counts, each with its voucher for the narration.
    const QStringList receipts = balanceReceiptTypes(Book::Standard);
    // Orders come in with their own sign and receipt postings negated, so one signed column can
    // drive both sides of the ledger. Seq is 0 for an order and the rowid for a posting, which
    // orders rows of the same date and voucher. The LEFT JOIN keeps a posting whose voucher is
    // gone; an inner join would drop its amount from the totals. The numbered marks let both
    // halves share the account and dates, but leave room for exactly two receipt types.
    const db::Recordset rs = database.query(
        QStringLiteral(
            "SELECT p.Date, p.Type, p.VoucherID, p.Amount, v.TransactionType, v.PurchaseBillNo, "
            "v.PurchaseBillDate, v.VchNo, v.LongNarration FROM ("
            " SELECT Date, TransactionType AS Type, VoucherID, TotalAmount AS Amount, 0 AS Seq"
            " FROM Voucher WHERE AccountID = ?1 AND TransactionType = 'Order Form'"
            " AND Date >= ?2 AND Date < ?3"
            " UNION ALL"
            " SELECT Date, TranType, VoucherID, -Amount, rowid FROM Tran"
            " WHERE AccountID = ?1 AND TranType IN (?4, ?5) AND Date >= ?2 AND Date < ?3"
            ") p LEFT JOIN Voucher v ON v.VoucherID = p.VoucherID "
            "ORDER BY p.Date, p.VoucherID, p.Seq"),
        {accountId, data::dayOf(from), data::dayAfter(to), receipts.at(0), receipts.at(1)});
    l.entries.reserve(rs.recordCount());
    Money balance = l.opening;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant> &row = rs.row(r);
        // An order's balance is owed to the shop; an order paid beyond its amount, like a
        // receipt, is owed by it.
        const Money signedAmount = Money::fromVariant(row.at(3)).rounded();
        LedgerEntry e;
        e.date = db::variantDate(row.at(0));
        e.type = db::variantText(row.at(1));
        e.voucherId = row.at(2).toLongLong();
        // An amount of 0 counts as a debit.
        e.debit = !signedAmount.isNegative();
        e.amount = signedAmount.abs();
        (e.debit ? l.totalDr : l.totalCr) += e.amount;
        // The running balance adds the same rounded amount that went into the totals, which keeps
        // the two in step.
        balance += signedAmount;
        e.balance = balance;
        e.narration = ledgerNarration(db::variantText(row.at(4)), db::variantText(row.at(5)),
                                      db::variantText(row.at(6)), db::variantText(row.at(7)),
                                      db::variantText(row.at(8)));
        l.entries.append(e);
    }
    // Equals the last running balance. With an opening of -50, an order of 300 and a receipt of
    // 200, the balance runs 250, then 50; the totals are 300 debit and 250 credit, which also
    // leaves 50.
    l.closing = l.totalDr - l.totalCr;
    return l;
}

} // namespace reports
