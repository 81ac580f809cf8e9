#pragma once

#include "data/Money.h"

#include <QDate>

#include <optional>

namespace db {
class Database;
}

// Customer balances, summed afresh from the documents at every call and never stored.
//
// A balance above zero means the customer owes the shop (shown with " Dr."), below zero
// that the shop owes the customer (" Cr."). The standard book sums the orders "Order Form"
// and the receipts "Receipt" and "Combined Receipt" and starts from the account's opening
// balance (OpBal, owed by the customer when DC is "D"); the second book sums "My Order" and
// "My Receipt" and has no opening balance. A view of both books adds the two results.
//
// Every amount is added exactly, as Money, and every result is rounded to the paisa, so a
// settled account or bill is exactly 0.
namespace data {

// The queries themselves, GUI-free; errors reach the caller as DbError (a standard-book
// balance of an account without an Account row throws the no-current-record error 3021).
// For callers that sum many accounts and report one error for all of them.
class CustomerBalances
{
public:
    explicit CustomerBalances(db::Database &database);

    // Standard book, whole history.
    Money balance(qint64 accountId) const;
    // Documents dated on or before the day; an invalid date means the whole history.
    Money asOn(qint64 accountId, const QDate &date, bool secondBook) const;
    // Documents dated before the day: the opening balance of a period.
    Money before(qint64 accountId, const QDate &date, bool secondBook) const;
    // Standard book, the documents entered before the voucher (lower VoucherID).
    Money beforeVoucher(qint64 accountId, qint64 voucherId) const;
    // The balance as it stood with a voucher: the documents dated on or before the day whose
    // VoucherID is not above the voucher's own (its own money included). What a bill prints,
    // the same on every reprint whatever came after it.
    Money asOfVoucher(qint64 accountId, const QDate &date, qint64 voucherId, bool secondBook) const;
    // The movements of a period, both days included; no opening balance.
    Money ordersBetween(qint64 accountId, const QDate &from, const QDate &to,
                        bool secondBook) const;
    Money receiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                          bool secondBook) const;

    // What is still to be received on an order's bill (its RefID is the order's VoucherID),
    // in the book of the order: the bill's "D" amounts in Ref less its "C" amounts (a
    // second-book bill is paid through Ref1 as well), less the quick bills raised on the
    // order and the money taken as its pieces went home (the postings of the book's receipt
    // type that name the order in ON2). An order with no bill reference starts from the
    // balance it left at booking (Voucher TotalAmount). The one balance of a bill: the receipt
    // grid, the delivery window and the order's balance due all read it.
    Money billBalance(qint64 orderId) const;

private:
    db::Database &m_db;
};

// The refusal of money beyond a bill's balance as a save found it in its transaction: names
// what is left to pay (never below 0), "Only 300.22 is left to pay on this bill.", and where
// the window showed more (`shown`, the balance it read), what another counter took meanwhile:
// "Only 120.00 is left to pay on this bill: another counter took 80.00 meanwhile." With a
// discount given beside the money, what may still be received after it: "Only 2117.44 is left
// to pay on this bill after the discount of 10.00." A discount that alone passes what is left
// is named: "The discount of 200.00 is more than the 160.00 left to pay on this order." The
// noun names what the balance is of: the delivery windows' limit is the order's.
QString leftToPayRefusal(const Money &balance, const std::optional<Money> &shown,
                         const Money &discount = Money(),
                         const QString &noun = QStringLiteral("bill"));

// What quick delivery puts into the amount received for a balance (at most what is left to
// pay on the bill, which the caller has taken into it): the balance when the customer owes
// it, nothing when the customer is in credit (a delivery takes no negative amount, so a
// negative one would only be refused at the save).
Money amountToCollect(const Money &balance);

#ifndef LORVANE_CORE
// The shared operations of the windows, on the company database: the same sums, each
// trapping its own error. After an error they show the error box ("Error No. : ", or the
// shared error reporter for the bill references) and return nothing.
std::optional<Money> CustomerBalance(qint64 accountId);
std::optional<Money> CustomerBalanceAsOn(qint64 accountId, const QDate &date, bool secondBook);
std::optional<Money> CustomerBalanceBefore(qint64 accountId, const QDate &date, bool secondBook);
std::optional<Money> CustomerBalanceBeforeVoucher(qint64 accountId, qint64 voucherId);
std::optional<Money> OrdersBetween(qint64 accountId, const QDate &from, const QDate &to,
                                   bool secondBook);
std::optional<Money> ReceiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                     bool secondBook);
// The bill's balance (CustomerBalances::billBalance) by the name each caller knows it by:
// the order's balance due, the bill reference's balance in either book.
std::optional<Money> OrderBalanceDue(qint64 voucherId);
std::optional<Money> BillRefBalance(qint64 refId);
std::optional<Money> BillRef1Balance(qint64 refId);
#endif

} // namespace data
