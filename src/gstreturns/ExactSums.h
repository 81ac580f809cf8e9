#pragma once

#include "data/Money.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

// The sums of the returns, kept exact: every stored amount is read as its decimal value (a
// REAL at its 15 significant digits, a text as the number it starts with) and added as
// money, never as doubles, so a year of amounts adds up to the paisa whatever their order.
namespace gstreturns {

class ExactSum
{
public:
    void add(const db::Value &value);
    void add(const QVariant &value);
    void add(const data::Money &amount);
    // A number as a stored REAL is read: at its 15 significant digits.
    void addNumber(double value);
    // The values another sum took (a later run of days of the same group).
    void add(const ExactSum &other);

    // Nothing but Null was added: the database's sum() would be Null.
    bool isNull() const { return !m_any; }
    // Whether the sum is a whole number of paise, as the sum of amounts stored to the paisa is,
    // and that number: value() without working it out as a fraction.
    bool inPaise(qint64 &paise) const
    {
        if (!m_rest.isZero())
            return false;
        paise = m_paise;
        return true;
    }
    data::Money value() const;
    // Null when nothing was added, else the sum as the double nearest to it, which reads
    // back (at 15 significant digits, as Money and plainText read it) as the exact sum.
    QVariant result() const;

private:
    void addReal(double value);

    // Most stored amounts are whole paise; they are added as such, the others as money.
    qint64 m_paise = 0;
    data::Money m_rest;
    bool m_any = false;
};

// A stored value as money: Null, empty or a text without a number is 0.
data::Money moneyOf(const QVariant &value);

// Runs `select`, whose first `keys` columns are the grouping and whose other columns are
// amounts, and sums the amounts of each group exactly: what "SELECT keys, Sum(...) ...
// GROUP BY keys ORDER BY keys" gives, the groups in the engine's order of their keys and
// each sum Null over no value. Without keys the result is one row, as an aggregate without
// GROUP BY gives. `names` names the result's columns, keys first.
db::Recordset groupedSums(db::Database &company, const QString &select, const db::Params &params,
                          int keys, const QStringList &names);

// The value of each document (a bill, a note) that `documents` selects (SQL of our own whose
// one column is the VoucherID, with `params` for its marks), as its tax invoice prints it:
// for a delivery bill saved with what it asks for, its Bill Amount (storedBillAmounts);
// otherwise the taxable value, taxes and cess of all its own tax lines, summed exactly. The
// voucher's TotalAmount is not read: for a sale bill it holds the money received at delivery.
// A document without tax lines has no value.
QHash<qint64, data::Money> documentValues(db::Database &company, const QString &documents,
                                          const db::Params &params);

// The Bill Amount of each of these delivery bills that was saved with what it asks for (its
// jobs less its line discounts and its share of the order's discount, plus its share of the
// order's separate tax): the invoice value the returns file for it. Bills saved before such
// amounts were kept are left out, as is every other document.
QHash<qint64, data::Money> storedBillAmounts(db::Database &company, const QVector<qint64> &bills);

} // namespace gstreturns
