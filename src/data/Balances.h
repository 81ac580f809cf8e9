#pragma once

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
// Every result is rounded to the paisa, so a settled account or bill is exactly 0.
namespace data {

// The queries themselves, GUI-free; errors reach the caller as DbError (a standard-book
// balance of an account without an Account row throws the no-current-record error 3021).
// For callers that sum many accounts and report one error for all of them.
class CustomerBalances
{
public:
    explicit CustomerBalances(db::Database &database);

    // Standard book, whole history.
    double balance(qint64 accountId) const;
    // Documents dated on or before the day; an invalid date means the whole history.
    double asOn(qint64 accountId, const QDate &date, bool secondBook) const;
    // Documents dated before the day: the opening balance of a period.
    double before(qint64 accountId, const QDate &date, bool secondBook) const;
    // Standard book, the documents entered before the voucher (lower VoucherID).
    double beforeVoucher(qint64 accountId, qint64 voucherId) const;
    // The movements of a period, both days included; no opening balance.
    double ordersBetween(qint64 accountId, const QDate &from, const QDate &to,
                         bool secondBook) const;
    double receiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                           bool secondBook) const;
    // What is still due on a standard-book order: its TotalAmount (after the advance) less
    // the quick bills raised on it, the money taken on its deliveries (receipt and discount
    // postings) and the receipts adjusted against its bill.
    double orderBalanceDue(qint64 voucherId) const;
    // What is still to be received on a bill reference (Ref, or Ref1 for the second book):
    // its "D" amounts less its "C" amounts.
    double billRefBalance(qint64 refId) const;
    double billRef1Balance(qint64 refId) const;

private:
    double opening(qint64 accountId) const;
    db::Database &m_db;
};

#ifndef LORVANE_CORE
// The shared operations of the windows, on the company database: the same sums, each
// trapping its own error. After an error they show the error box ("Error No. : ", or the
// shared error reporter for the bill references) and return nothing.
std::optional<double> CustomerBalance(qint64 accountId);
std::optional<double> CustomerBalanceAsOn(qint64 accountId, const QDate &date, bool secondBook);
std::optional<double> CustomerBalanceBefore(qint64 accountId, const QDate &date, bool secondBook);
std::optional<double> CustomerBalanceBeforeVoucher(qint64 accountId, qint64 voucherId);
std::optional<double> OrdersBetween(qint64 accountId, const QDate &from, const QDate &to,
                                    bool secondBook);
std::optional<double> ReceiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                      bool secondBook);
std::optional<double> OrderBalanceDue(qint64 voucherId);
std::optional<double> BillRefBalance(qint64 refId);
std::optional<double> BillRef1Balance(qint64 refId);
#endif

} // namespace data
