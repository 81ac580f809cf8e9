#pragma once

#include "data/Money.h"
#include "platform/db/Recordset.h"
#include "reports/Books.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Database;
}

// The account reports: who owes the shop on a day and how the balances moved over a
// period, one customer's statement, the receipt register and the ledger of one account.
// Every balance comes from the customers' balances of data_core (AccountBalances); search
// texts are prefix matches ("*" and "?" the shop's wildcards) bound as values. Errors reach
// the caller as DbError.
namespace reports {

// The columns of an account that the balance lists show.
struct AccountRow
{
    qint64 accountId = 0;
    QString name;
    QString area;
    QString city;
    QString phone;
    QString mobile1;
    QString mobile2;
};

// Which balances a balance list keeps: owed to the shop (above 0) or owed by it (below 0).
enum class Side { Receivable, Payable };

struct BalanceRow
{
    AccountRow account;
    data::Money balance;
};
struct BalanceReport
{
    QVector<BalanceRow> rows;
    data::Money total; // the listed balances, each rounded to the paisa
};
// The accounts whose name begins with `search`, in name order, with their balance as on the
// day on the chosen side; a balance of 0 is on neither.
BalanceReport balanceReport(db::Database &database, const QString &search, const QDate &asOn,
                            Book book, Side side);

struct BalanceDetailRow
{
    AccountRow account;
    data::Money opening; // before the period
    data::Money orders;  // of the period
    data::Money receipts;
    data::Money closing; // at the end of the period
};
struct BalanceDetails
{
    QVector<BalanceDetailRow> rows;
    data::Money opening, orders, receipts, closing; // sums over the rows
};
// The same over a period: the side is that of the closing balance.
BalanceDetails balanceDetails(db::Database &database, const QString &search, const QDate &from,
                              const QDate &to, Book book, Side side);

struct StatementOrder
{
    qint64 voucherId = 0;
    QDate date;
    QString vchNo;
    QString refNo;
    data::Money qty;
    data::Money items;
    data::Money amount; // Total1
    data::Money discount;
    data::Money net;
    data::Money advance;
    data::Money balance; // TotalAmount: what was left due after the advance
};
struct StatementReceipt
{
    qint64 voucherId = 0; // the voucher that made the posting
    QDate date;
    QString narration;
    data::Money amount;
};
struct Statement
{
    QVector<StatementOrder> orders;
    QVector<StatementReceipt> receipts;
    data::Money opening;
    data::Money items, amount, discount, net, advance;
    data::Money balance; // the orders' balances summed, rounded to the paisa
    data::Money received;
    data::Money closing; // opening + balance - received
};
// Every account, id and name, in name order: the statement's choice of account.
db::Recordset statementAccounts(db::Database &database);

// One customer's orders and receipt postings of the period side by side, by date, with the
// balance before the period and at its end.
Statement customerStatement(db::Database &database, qint64 accountId, const QDate &from,
                            const QDate &to, Book book);

struct ReceiptRow
{
    qint64 voucherId = 0;
    QDate date;
    QString receiptNo;
    QString customer;
    QString remarks;
    data::Money amount;
    data::Money discount;
};
// The receipt vouchers of a book (Standard or Second) dated in the period whose customer's
// name begins with `search` (a receipt without a name never), by date and entry.
QVector<qint64> receiptRegister(db::Database &database, const QDate &from, const QDate &to,
                                Book book, const QString &search);
// Their rows, in the order of `ids`.
QVector<ReceiptRow> receiptRows(db::Database &database, const QVector<qint64> &ids);

// The ledger's pick list: the accounts outside group 15 whose name begins with the text.
struct PickAccount
{
    qint64 accountId = 0;
    QString name;
};
QVector<PickAccount> ledgerAccounts(db::Database &database, const QString &search);

// One posting of the ledger: the account's orders of the standard book as debits (what was
// left due after the advance), its receipt postings (receipts, and the money and discount
// taken at delivery) as credits.
struct LedgerEntry
{
    QDate date;
    QString type;
    qint64 voucherId = 0;
    bool debit = true;
    data::Money amount;  // rounded to the paisa, as the list shows it
    data::Money balance; // running: positive when the customer owes
    QString narration;
};
struct Ledger
{
    data::Money opening; // before the period
    QVector<LedgerEntry> entries;
    data::Money totalDr; // the entries' debits, and the opening balance when it is owed
    data::Money totalCr; // the credits, and the opening balance when the shop owes it
    data::Money closing; // totalDr - totalCr: the balance at the end of the period
};
Ledger ledger(db::Database &database, qint64 accountId, const QDate &from, const QDate &to);

// The narration of a ledger entry's voucher: its bill number and date, a delivery bill's
// number, or its remark.
QString ledgerNarration(const QString &transactionType, const QString &purchaseBillNo,
                        const QString &purchaseBillDate, const QString &vchNo,
                        const QString &longNarration);

} // namespace reports
