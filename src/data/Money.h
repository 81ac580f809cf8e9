#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <initializer_list>

// Amounts of money, exact: every rounding, amount format and GST split of the programs goes
// through here.
//
// A Money is an exact rational number (numerator and denominator), so sums of decimal
// amounts never pick up binary noise (0.1 + 0.2 is 0.3, 1.015 is 1.015) and a value such as
// 300 / 118 x 18 keeps its digits until it is rounded or written. Two roundings exist:
// rounded() takes an exact half to the even neighbour (1.125 gives 1.12, 1.375 gives 1.38),
// the rule wherever an amount is "rounded"; the "0.00" formats take an exact half away from
// zero (1.125 shows 1.13, -1.125 shows -1.13).
namespace platform {
class Refusal;
}

namespace data {

class Money
{
public:
    constexpr Money() = default;
    Money(int units) : m_num(units) {}
    Money(qint64 units) : m_num(units) {}
    // A double is never taken silently: say how it is read (fromDouble).
    Money(double) = delete;

    // The number a text begins with, read as NumOrZero reads it (blanks skipped, "." as the
    // decimal point, an exponent allowed); 0 for empty text or text without a leading number.
    // Read exactly: "1.015" is 1015 / 1000.
    static Money fromText(QStringView text);
    // NumOrZero of a field or cell: Null counts as 0, a number stored as REAL is taken at
    // its 15 significant digits (the REAL 24.3 is 24.3, not its binary neighbour).
    static Money fromVariant(const QVariant &value);
    static Money fromDouble(double value);
    // numerator / denominator; a zero denominator gives 0.
    static Money ratio(qint64 numerator, qint64 denominator);

    // The nearest double, for storing in a REAL column.
    double toDouble() const;

    // Halves to the even neighbour, at `places` decimals (0 to 9).
    Money rounded(int places = 2) const;
    // Halves away from zero.
    Money roundedAway(int places = 2) const;

    // Plain number text: "." as the point, at most 15 significant digits, no trailing zeros,
    // no grouping ("300", "24.3", "254.237288135593", "-0.5", "0").
    QString toText() const;
    // "0.00": two decimals, halves away from zero, never "-0.00".
    QString toFixed() const;
    // "#,##0.00": the same, with the thousands grouped by ",".
    QString toGrouped() const;
    // A balance: the grouped absolute value with " Dr." when the amount is 0 or more (owed to
    // the shop) and " Cr." when it is below 0: "1,234.50 Cr.".
    QString toBalance() const;

    bool isZero() const { return m_num == 0; }
    bool isNegative() const { return m_num < 0; }
    Money abs() const { return isNegative() ? -*this : *this; }

    Money operator-() const;
    Money &operator+=(const Money &other);
    Money &operator-=(const Money &other);
    Money &operator*=(const Money &other);
    // Division by zero gives 0: a rate base of 0 leaves nothing to take out.
    Money &operator/=(const Money &other);
    friend Money operator+(Money a, const Money &b) { return a += b; }
    friend Money operator-(Money a, const Money &b) { return a -= b; }
    friend Money operator*(Money a, const Money &b) { return a *= b; }
    friend Money operator/(Money a, const Money &b) { return a /= b; }

    friend bool operator==(const Money &a, const Money &b)
    {
        return a.m_num == b.m_num && a.m_den == b.m_den;
    }
    friend bool operator!=(const Money &a, const Money &b) { return !(a == b); }
    friend bool operator<(const Money &a, const Money &b);
    friend bool operator>(const Money &a, const Money &b) { return b < a; }
    friend bool operator<=(const Money &a, const Money &b) { return !(b < a); }
    friend bool operator>=(const Money &a, const Money &b) { return !(a < b); }

private:
    Money(qint64 num, qint64 den, bool) : m_num(num), m_den(den) {}
    static Money make(qint64 num, qint64 den);
    Money roundedTo(int places, bool halfEven) const;
    QString fixedText(bool grouped) const;

    // Always reduced, with a positive denominator.
    qint64 m_num = 0;
    qint64 m_den = 1;
};

// The tax on an amount at a GST rate: within the state the rate is shared equally by SGST
// and CGST, between states it is all IGST.
enum class Supply { IntraState, InterState };

struct GstSplit
{
    Money taxable; // the value the tax is charged on
    Money sgst;    // each part rounded to the paisa, halves to even
    Money cgst;
    Money igst;
    Money tax;   // the unrounded parts summed, rounded once: may differ by 0.01 from their sum
    Money total; // what the customer pays: taxable + tax, rounded
};

// Exclusive: the amount is the taxable value and the tax comes on top. Inclusive: the amount
// holds the tax, which is taken out (a part is amount x rate / (100 + the whole rate)) and
// the total is the amount rounded.
GstSplit splitGst(const Money &amount, const Money &ratePercent, Supply supply,
                  bool inclusive = false);

// What a job adds to its order and to its tax invoices: its taxable value (its value less its
// discount where it has none) and each of its taxes, every one rounded to the paisa, halves to
// even, before they are added. Its own net amount, rounded once, can differ by a paisa.
Money invoicedJobAmount(const Money &taxable, const Money &value, const Money &discount,
                        std::initializer_list<Money> taxes);

// The most an amount of a shop's document may be, either way: 10,000,000,000. Beyond it an
// amount is refused with a message, never clamped.
Money maxShopAmount();

// Refuses (platform::Refusal, naming the amount by `what`) an amount above maxShopAmount()
// either way, and a negative one unless `mayBeNegative`.
void checkAmount(const Money &amount, const QString &what, bool mayBeNegative = false);

// The refusal of a text where a number belongs: "<what> must be a number.".
platform::Refusal notANumber(const QString &what);

// An amount typed or pasted into a box, read by the rule of every amount and quantity box
// (platform::plainNumberText: blanks around trimmed, digits with at most one point, commas
// only between thousands grouped in threes or the Indian way, a leading minus); an empty text
// is 0. Any other text ("NaN", "inf", "1e5", "1.2.3", "1,0") is refused as notANumber; the
// number is refused as checkAmount refuses it, also when it is too long to hold.
Money checkedAmount(QStringView text, const QString &what, bool mayBeNegative = false);

// Money typed or pasted into a money box (an amount received, a discount amount, an advance,
// a receipt line): read and refused as checkedAmount reads it, then rounded to the paisa,
// halves away from zero, so what the box shows is what is stored. Rates, quantities and
// percentages keep their decimals and are read with checkedAmount.
Money checkedMoney(QStringView text, const QString &what, bool mayBeNegative = false);

// A tax percentage (a job's SGST, CGST, IGST or additional tax, the service tax): a number
// from 0 to 100, refused otherwise as "<what> must be a number from 0 to 100.".
void checkPercentage(double percent, const QString &what);
// A typed percentage, by the rule of the amount boxes without a minus (an empty text is 0),
// refused by checkPercentage's words when it is no such number or out of range.
double checkedPercentage(QStringView text, const QString &what);

// A whole number from `low` to `high`, refused otherwise as "<what> must be a whole number
// from <low> to <high>."; checkedWholeNumber reads it typed (an empty text is 0).
void checkWholeNumber(qint64 number, const QString &what, int low, int high);
int checkedWholeNumber(QStringView text, const QString &what, int low, int high);

} // namespace data
