/*
 * Turns a job row's cell texts into numbers, works out discount, tax and net amount in
 * data::Money, and writes the results back as text. The two placing computations take quantity and
 * rates as arguments and store the rates in the row. The rate-commit and key computations later
 * read those cells back and finish in putTaxOn, so a row has to be placed or filled before them.
 * Typed figures take another way in: the cell is checked and stored, then the rate or discount is
 * adjusted so that a later recomputation arrives at the same figure. The totals at the end read
 * the finished rows and change nothing.
 */
#include "orders/JobArithmetic.h"

namespace orders {

using data::Money;

namespace {

const QString Zero = QStringLiteral("0");

// Stores the number as it comes; a caller that wants paisa rounds before the call.
void put(JobRow &row, int column, const Money &value)
{
    row[column] = value.toText();
}

// Leaves ColTax alone, so each second-book branch sets that cell to "0" itself.
void zeroTaxAmounts(JobRow &row)
{
    row[ColSgstAmount] = Zero;
    row[ColCgstAmount] = Zero;
    row[ColAdditionalTaxAmount] = Zero;
}

// The percentages stored here are what ratesOf reads back when the row is recomputed. Both IGST
// cells become "0", so a figure left by an earlier job can't enter invoicedAmount.
void putRates(JobRow &row, const JobRates &rates)
{
    put(row, ColSgstPercent, rates.sgst);
    put(row, ColCgstPercent, rates.cgst);
    put(row, ColAdditionalTaxPercent, rates.additional);
    row[ColIgstPercent] = Zero;
    row[ColIgstAmount] = Zero;
}

// Counterpart of putRates; the braces fill JobRates by position, so they must keep the order SGST,
// CGST, additional.
JobRates ratesOf(const JobRow &row)
{
    return {cellNumber(row, ColSgstPercent), cellNumber(row, ColCgstPercent),
            cellNumber(row, ColAdditionalTaxPercent)};
}

Money sum(const JobRates &r)
{
    return r.sgst + r.cgst + r.additional;
}

// The tax on B at the three rates, each part rounded, the total the rounded sum of the
// unrounded parts: the rate-commit and key computations share it.
void putTaxOn(JobRow &row, const Money &base, const JobRates &rates, TaxMode mode)
{
    // ColTaxable isn't written here or in the exclusive mode: both callers write it first for
    // every mode but the inclusive.
    if (mode == TaxMode::SecondBook) {
        zeroTaxAmounts(row);
        row[ColTax] = Zero;
        put(row, ColNetAmount, base.rounded());
        return;
    }
    const Money hundred(100);
    // Inclusive tax is already inside the base. At 2.5 + 2.5 a base of 105 is divided by 105,
    // giving 2.5 for each part, tax 5 and taxable 100. The exclusive mode divides by 100, so a
    // base of 100 gives tax 5 and net 105.
    const Money divisor = mode == TaxMode::Inclusive ? hundred + sum(rates) : hundred;
    const Money s = base * rates.sgst / divisor;
    const Money c = base * rates.cgst / divisor;
    const Money a = base * rates.additional / divisor;
    // The total can differ by a paisa from the parts shown: 13.32 exclusive at 2.5 + 2.5 gives
    // 0.333 twice, shown as 0.33 and 0.33, while the tax of 0.666 shows as 0.67.
    const Money tax = s + c + a;
    put(row, ColSgstAmount, s.rounded());
    put(row, ColCgstAmount, c.rounded());
    put(row, ColAdditionalTaxAmount, a.rounded());
    put(row, ColTax, tax.rounded());
    if (mode == TaxMode::Exclusive) {
        put(row, ColNetAmount, (base + tax).rounded());
    } else {
        put(row, ColNetAmount, base.rounded());
        put(row, ColTaxable, (base - tax).rounded());
    }
}

} // namespace

JobRow emptyJobRow()
{
    return JobRow{};
}

// A short text leaves the remaining cells empty, and cells past the last column are dropped.
JobRow jobRowFromTabText(const QString &text)
{
    JobRow row;
    const QStringList cells = text.split(QLatin1Char('\t'));
    for (int i = 0; i < JobColumnCount && i < cells.size(); ++i)
        row[i] = cells.at(i);
    return row;
}

// Empty cells keep their tabs, so every cell returns to its own column in jobRowFromTabText,
// provided no cell text contains a tab itself.
QString jobRowTabText(const JobRow &row)
{
    return QStringList(row.begin(), row.end()).join(QLatin1Char('\t'));
}

// The index isn't checked; the column must lie from 0 to JobColumnCount - 1.
Money cellNumber(const JobRow &row, int column)
{
    return Money::fromText(row[column]);
}

// Everything is taken on the full value, with the discount cells reset. Inclusive example: 2
// pieces at 52.50 make 105, and at 2.5 + 2.5 the tax is 105 / 105 * 5 = 5, leaving 100 taxable.
void computeDefaultJob(JobRow &row, const Money &qty, const Money &rate, const JobRates &rates,
                       TaxMode mode)
{
    const Money value = qty * rate;
    put(row, ColQty, qty);
    put(row, ColRate, rate);
    put(row, ColValue, value);
    row[ColDiscountPercent] = Zero;
    row[ColDiscount] = Zero;
    putRates(row, rates);
    const Money r = sum(rates);
    const Money hundred(100);
    if (mode == TaxMode::SecondBook) {
        put(row, ColTaxable, value);
        row[ColTax] = Zero;
        put(row, ColNetAmount, value);
        zeroTaxAmounts(row);
    } else if (mode == TaxMode::Exclusive) {
        const Money tax = r * value / hundred;
        put(row, ColTaxable, value);
        put(row, ColTax, tax);
        put(row, ColNetAmount, tax + value);
        put(row, ColSgstAmount, rates.sgst / hundred * value);
        put(row, ColCgstAmount, rates.cgst / hundred * value);
        put(row, ColAdditionalTaxAmount, rates.additional / hundred * value);
    } else {
        const Money tax = value / (hundred + r) * r;
        const Money taxable = value - tax;
        put(row, ColTaxable, taxable);
        put(row, ColTax, tax);
        put(row, ColNetAmount, value);
        // The parts are taken on the taxable value, from which the tax is already removed, so they
        // divide by 100 and not by 100 + r: 2.5 / 100 * 100 = 2.5.
        put(row, ColSgstAmount, rates.sgst / hundred * taxable);
        put(row, ColCgstAmount, rates.cgst / hundred * taxable);
        put(row, ColAdditionalTaxAmount, rates.additional / hundred * taxable);
    }
}

void computePlacement(JobRow &row, const Money &qty, const QString &rateText, const JobRates &rates,
                      TaxMode mode, Placement how)
{
    const Money rate = Money::fromText(rateText);
    const Money value = qty * rate;
    put(row, ColQty, qty);
    // The rate cell keeps the text exactly as given; the parsed number serves the arithmetic.
    row[ColRate] = rateText;
    put(row, ColValue, value);
    if (how == Placement::PickList) {
        row[ColDiscountPercent] = Zero;
        row[ColDiscount] = Zero;
    }
    putRates(row, rates);
    const Money r = sum(rates);
    const Money hundred(100);
    if (mode == TaxMode::SecondBook) {
        put(row, ColTaxable, value.rounded());
        row[ColTax] = Zero;
        put(row, ColNetAmount, value.rounded());
        zeroTaxAmounts(row);
    } else if (mode == TaxMode::Exclusive) {
        const Money tax = value / hundred * r;
        // The pick list keeps every digit of the taxable value: 1.5 at 33.33 stays 49.995, where
        // the other placements round it.
        put(row, ColTaxable, how == Placement::PickList ? value : value.rounded());
        put(row, ColTax, tax.rounded());
        put(row, ColNetAmount, (tax + value).rounded());
        put(row, ColSgstAmount, (rates.sgst / hundred * value).rounded());
        put(row, ColCgstAmount, (rates.cgst / hundred * value).rounded());
        put(row, ColAdditionalTaxAmount, (rates.additional / hundred * value).rounded());
    } else {
        const Money divisor = hundred + r;
        Money tax = value / divisor * r;
        // A full name subtracts the tax already rounded, the others the exact tax. With 0.4 at
        // 25.01 the value is 10.004 and the tax at 5 in all is 0.47638: a full name gives 10.004 -
        // 0.48 = 9.52, the others 9.53.
        const Money taken = how == Placement::FullName ? tax.rounded() : tax;
        put(row, ColTaxable, (value - taken).rounded());
        put(row, ColTax, tax.rounded());
        put(row, ColNetAmount, value.rounded());
        put(row, ColSgstAmount, (rates.sgst / divisor * value).rounded());
        put(row, ColCgstAmount, (rates.cgst / divisor * value).rounded());
        put(row, ColAdditionalTaxAmount, (rates.additional / divisor * value).rounded());
    }
}

void placeWithoutRate(JobRow &row)
{
    // Relies on the order of JobColumn: id, job and quantity stand before ColRate and are kept,
    // while everything from the rate on is zeroed, percentages included.
    for (int c = ColRate; c < JobColumnCount; ++c)
        row[c] = Zero;
}

void computeRateCommit(JobRow &row, const QString &newRate, TaxMode mode)
{
    row[ColRate] = newRate;
    const Money value = cellNumber(row, ColQty) * Money::fromText(newRate);
    const Money discount = value * cellNumber(row, ColDiscountPercent) / Money(100);
    put(row, ColValue, value);
    put(row, ColDiscount, discount);
    const Money base = value - discount;
    // The taxable cell subtracts the rounded discount, but the tax is worked on the exact one. For
    // 10.05 at 5 % the discount is 0.5025, so the cell shows 9.55 while the tax base is 9.5475. In
    // the inclusive mode the taxable value needs the tax first, so putTaxOn writes it.
    if (mode != TaxMode::Inclusive)
        put(row, ColTaxable, value - discount.rounded());
    putTaxOn(row, base, ratesOf(row), mode);
}

// "Disc." is a result here, always worked out again from "D.%"; an amount put only in "Disc."
// would be overwritten. Quantity, rate and percentages are read and left as they are.
void computeKeyRecomputation(JobRow &row, TaxMode mode)
{
    const Money value = cellNumber(row, ColQty) * cellNumber(row, ColRate);
    const Money discount = value * cellNumber(row, ColDiscountPercent) / Money(100);
    put(row, ColValue, value.rounded());
    put(row, ColDiscount, discount.rounded());
    const Money base = value - discount;
    if (mode != TaxMode::Inclusive)
        put(row, ColTaxable, base.rounded());
    putTaxOn(row, base, ratesOf(row), mode);
}

bool isTypedMoneyColumn(int column)
{
    return column == ColRate || column == ColValue || column == ColDiscount || column == ColTaxable;
}

void takeTypedCell(JobRow &row, int column, QStringView text, const QString &what)
{
    // The check comes before the write, so if it throws the row keeps its old text. No other cell
    // follows yet; that is left to the caller.
    const Money number = isTypedMoneyColumn(column) ? data::checkedMoney(text, what)
                                                    : data::checkedAmount(text, what);
    put(row, column, number);
}

void rateFromTypedValue(JobRow &row)
{
    const Money qty = cellNumber(row, ColQty);
    // The test avoids dividing by zero. The quotient isn't rounded, since a rounded rate times the
    // quantity could miss the typed value.
    if (!qty.isZero())
        put(row, ColRate, cellNumber(row, ColValue) / qty);
}

void discountFromTypedTaxable(JobRow &row, TaxMode mode)
{
    const Money hundred(100);
    // Worked from quantity and rate, not read from ColValue, because computeKeyRecomputation
    // starts from the same product and must arrive at the typed figure.
    const Money value = cellNumber(row, ColQty) * cellNumber(row, ColRate);
    Money base = cellNumber(row, ColTaxable);
    // Puts the tax back on top. For a value of 210 at 5 in all, a typed 100 becomes a base of 105,
    // so the discount is 105 or 50 %; recomputing takes 5 of tax out of 105 and gives 100 again.
    if (mode == TaxMode::Inclusive)
        base = base * (hundred + sum(ratesOf(row))) / hundred;
    const Money discount = value - base;
    put(row, ColDiscount, discount);
    // A value of zero would divide by zero, so the percentage falls back to a default Money. A
    // taxable above the value gives a negative discount: 120 typed on 100 makes -20 %.
    put(row, ColDiscountPercent, value.isZero() ? Money() : discount * hundred / value);
}

Money invoicedAmount(const JobRow &row)
{
    // A job without a taxable value is taxed on its value less its discount, as the delivery
    // takes it.
    return data::invoicedJobAmount(
        cellNumber(row, ColTaxable), cellNumber(row, ColValue), cellNumber(row, ColDiscount),
        {cellNumber(row, ColSgstAmount), cellNumber(row, ColCgstAmount),
         cellNumber(row, ColIgstAmount), cellNumber(row, ColAdditionalTaxAmount)});
}

QString jobGridTotal(const QList<JobRow> &rows)
{
    Money total;
    // Each job is rounded before it is added: two untaxed jobs of 10.004 come to 20.00, not the
    // 20.01 that rounding their sum would give.
    for (const JobRow &row : rows)
        total += invoicedAmount(row);
    return total.toText();
}

} // namespace orders
