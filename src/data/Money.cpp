/*
 * Holds an amount as a reduced 64-bit fraction and reads, adds, rounds, writes and splits it for
 * GST in that form. Sums and products pass through make, which reduces the fraction and bounds its
 * denominator. Where a step would overflow, it is redone in long double and approximate turns the
 * result back into a fraction over a power of ten. fromText takes what it can from a text and
 * stops quietly at the first character it cannot read, so the checked readers near the end first
 * pass typed text through platform::plainNumberText and throw a platform::Refusal for what does
 * not belong.
 */
#include "data/Money.h"

#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/core/TypedText.h"

#include <QRegularExpression>
#include <QtNumeric>

#include <cmath>
#include <limits>
#include <numeric>

namespace data {

namespace {

// Denominators stay at or below 10^17, so that a remainder times 10 fits in 64 bits while
// the digits are written.
constexpr qint64 MaxDenominator = 100'000'000'000'000'000LL;

// The index is the number of decimal places, 0 to 18; 10^18 is the last power of ten that fits in
// a qint64.
constexpr qint64 Pow10[] = {1LL,
                            10LL,
                            100LL,
                            1'000LL,
                            10'000LL,
                            100'000LL,
                            1'000'000LL,
                            10'000'000LL,
                            100'000'000LL,
                            1'000'000'000LL,
                            10'000'000'000LL,
                            100'000'000'000LL,
                            1'000'000'000'000LL,
                            10'000'000'000'000LL,
                            100'000'000'000'000LL,
                            1'000'000'000'000'000LL,
                            10'000'000'000'000'000LL,
                            100'000'000'000'000'000LL,
                            1'000'000'000'000'000'000LL};

// True when the result fits, the reverse of qMulOverflow, so that callers can chain steps with &&
// and fall back to long double when one fails. `r` may be used only after true.
bool mul(qint64 a, qint64 b, qint64 &r)
{
    return !qMulOverflow(a, b, &r);
}
bool add(qint64 a, qint64 b, qint64 &r)
{
    return !qAddOverflow(a, b, &r);
}

// Beyond what 64-bit fractions hold (amounts far past any shop's): the nearest decimal with
// as many places as fit.
Money approximate(long double value)
{
    if (!std::isfinite(value))
        return Money();
    // Starting at 17 keeps the denominator within MaxDenominator, so the call through ratio to
    // make cannot come back here.
    int places = 17;
    // Gives up decimals until the scaled value fits in 64 bits: 1234.5 ends at 15 places, scaled
    // to about 1.23e18.
    while (places > 0 && std::fabs(value) * Pow10[places] >= 9.0e18L)
        --places;
    const long double scaled = value * Pow10[places];
    // Reached only with no places left. The value is held at the largest qint64 of its sign; the
    // negative limit is -max, not min, so that it can still be negated.
    if (std::fabs(scaled) >= 9.2e18L)
        return Money(qint64(value > 0 ? std::numeric_limits<qint64>::max()
                                      : -std::numeric_limits<qint64>::max()));
    return Money::ratio(qint64(std::llroundl(scaled)), Pow10[places]);
}

} // namespace

// Brings a fraction to the form the class relies on: lowest terms, positive denominator, zero as
// 0/1. Equality compares the two fields directly, so an unreduced fraction would compare unequal
// to its own value.
Money Money::make(qint64 num, qint64 den)
{
    if (den == 0 || num == 0)
        return Money();
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const qint64 g = std::gcd(num, den);
    num /= g;
    den /= g;
    if (den > MaxDenominator)
        return approximate(static_cast<long double>(num) / den);
    return Money(num, den, true);
}

Money Money::ratio(qint64 numerator, qint64 denominator)
{
    return make(numerator, denominator);
}

Money Money::fromText(QStringView text)
{
    // Blanks are dropped wherever they stand, so "1 234" reads as 1234.
    QString s;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    // Prefixed texts are left to NumOrZero, and any fraction of its result is cut off by the cast.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return Money(qint64(NumOrZero(s)));

    int i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        negative = s.at(i++) == QLatin1Char('-');
    // Up to 18 significant digits are kept; the digits beyond them only round.
    qint64 mantissa = 0;
    // The value read is mantissa x 10^-scale. "0.05" gives mantissa 5 and scale 2, hence 5/100,
    // reduced to 1/20.
    int kept = 0, scale = 0;
    bool digits = false, dropped = false, point = false;
    int firstDropped = -1;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, which the subtraction of '0' below would
        // misread; they end the number instead.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        digits = true;
        const int d = c.unicode() - '0';
        // Leading zeros do not use up the 18 digits. Eighteen digits stay below 10^18, so the
        // mantissa cannot overflow, even when rounding adds 1.
        if (kept < 18 && (kept > 0 || d != 0)) {
            mantissa = mantissa * 10 + d;
            ++kept;
            if (point)
                ++scale;
        } else if (kept == 0) {
            if (point)
                ++scale; // a leading zero after the point
        } else {
            // The first digit beyond the kept ones decides the rounding; a later non-zero digit
            // only shows that a 5 is more than an exact half.
            if (firstDropped < 0)
                firstDropped = d;
            else if (d != 0)
                dropped = true;
            if (!point)
                --scale; // a whole-number digit beyond the kept ones
        }
    }
    if (!digits)
        return Money();
    // An exact half goes to the even mantissa, as in rounded().
    if (firstDropped > 5 || (firstDropped == 5 && (dropped || mantissa % 2 == 1)))
        ++mantissa;
    // Both E and D mark an exponent. A marker without digits after it is ignored: "5E" reads as 5.
    if (i < s.size() &&
        (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            expNegative = s.at(j++) == QLatin1Char('-');
        int exponent = 0;
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() <= '9') {
            // The cap keeps a long run of exponent digits from overflowing the int.
            exponent = qMin(exponent * 10 + (s.at(j++).unicode() - '0'), 1000);
            expDigits = true;
        }
        // "1.5E3" has mantissa 15 and scale 1, which becomes -2: 15 x 100 = 1500.
        if (expDigits)
            scale += expNegative ? exponent : -exponent;
    }
    if (negative)
        mantissa = -mantissa;
    if (mantissa == 0)
        return Money();
    if (scale >= 0 && scale <= 18)
        return make(mantissa, Pow10[scale]);
    // A negative scale means whole zeros to append. If the product overflows, control falls
    // through to the approximation below.
    if (scale < 0 && scale >= -18) {
        qint64 r = 0;
        if (mul(mantissa, Pow10[-scale], r))
            return Money(r);
    }
    return approximate(static_cast<long double>(mantissa) * std::pow(10.0L, -scale));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    // Fifteen digits drop the binary noise of the double. The 'g' format may write an exponent,
    // which fromText reads.
    return fromText(QString::number(value, 'g', 15));
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return Money(value.toLongLong());
    // An unsigned value can pass the qint64 range, so it goes through double and keeps 15
    // significant digits.
    case QMetaType::ULongLong:
        return fromDouble(value.toDouble());
    case QMetaType::Bool:
        // True counts as -1, not 1.
        return Money(value.toBool() ? -1 : 0);
    default:
        return fromText(value.toString());
    }
}

double Money::toDouble() const
{
    return double(static_cast<long double>(m_num) / m_den);
}

// Scales by 10^places, divides in integers and corrects the quotient by the remainder. With 9/8
// (1.125) at 2 places, 900 / 8 gives 112 remainder 4, an exact half: halfEven keeps 112 (1.12),
// otherwise it becomes 113 (1.13).
Money Money::roundedTo(int places, bool halfEven) const
{
    places = qBound(0, places, 9);
    qint64 scaled = 0;
    if (!mul(m_num, Pow10[places], scaled)) {
        const long double v = static_cast<long double>(m_num) / m_den * Pow10[places];
        const long double r = halfEven ? std::nearbyintl(v) : std::roundl(v);
        return approximate(r / Pow10[places]);
    }
    qint64 q = scaled / m_den;
    const qint64 rem = scaled % m_den;
    if (rem != 0) {
        const qint64 twice = 2 * (rem < 0 ? -rem : rem);
        // The direction comes from `scaled` because the quotient may have lost its sign: -0.006
        // gives q = 0 and must become -0.01.
        if (twice > m_den || (twice == m_den && (!halfEven || q % 2 != 0)))
            q += scaled < 0 ? -1 : 1;
    }
    return make(q, Pow10[places]);
}

Money Money::rounded(int places) const
{
    return roundedTo(places, true);
}

Money Money::roundedAway(int places) const
{
    return roundedTo(places, false);
}

QString Money::toText() const
{
    if (m_num == 0)
        return QStringLiteral("0");
    const qint64 a = m_num < 0 ? -m_num : m_num;
    const qint64 whole = a / m_den;
    qint64 rem = a % m_den;
    QString digits = whole == 0 ? QString() : QString::number(whole);
    int wholeDigits = int(digits.size());
    int significant = wholeDigits;
    // Fraction digits by long division; leading zeros of a value below 1 do not count.
    while (rem != 0 && significant < 15 && digits.size() - wholeDigits < 40) {
        // The remainder is below the denominator, at most 10^17, so ten times it still fits.
        rem *= 10;
        const qint64 d = rem / m_den;
        rem %= m_den;
        digits += QChar('0' + int(d));
        if (significant > 0 || d != 0)
            ++significant;
    }
    // Something is left after the last digit written, so that digit is rounded, an exact half to
    // even.
    if (rem != 0) {
        const qint64 twice = 2 * rem;
        const bool odd = !digits.isEmpty() && (digits.back().unicode() - '0') % 2 == 1;
        if (twice > m_den || (twice == m_den && odd)) {
            // Carries through trailing nines. Sixteen nines after the point leave fifteen in
            // `digits`; all turn to 0, a 1 is put in front, and the text is "1".
            int k = int(digits.size()) - 1;
            while (k >= 0 && digits[k] == QLatin1Char('9'))
                digits[k--] = QLatin1Char('0');
            if (k >= 0) {
                digits[k] = QChar(digits[k].unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1')); // "9.99..." became "10.0..."
                ++wholeDigits;
            }
        }
    }
    QString intPart = digits.left(wholeDigits);
    QString fraction = digits.mid(wholeDigits);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    QString text = m_num < 0 ? QStringLiteral("-") : QString();
    text += intPart;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString Money::fixedText(bool grouped) const
{
    const Money r = roundedAway(2);
    qint64 cents = 0;
    // After exact rounding the denominator divides 100, so 100 / den is whole: 5/2 gives 5 x 50 =
    // 250 cents. A count too large for 64 bits is written from the double.
    if (!mul(r.m_num, 100 / r.m_den, cents))
        return QString::number(double(r.toDouble()), 'f', 2);
    const bool negative = cents < 0;
    const qint64 a = negative ? -cents : cents;
    QString whole = QString::number(a / 100);
    // Works from the right so that earlier insertions do not shift later ones: "1234567" becomes
    // "1234,567", then "1,234,567".
    if (grouped)
        for (int k = int(whole.size()) - 3; k > 0; k -= 3)
            whole.insert(k, QLatin1Char(','));
    const qint64 c = a % 100;
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QChar('0' + int(c / 10)) + QChar('0' + int(c % 10));
}

QString Money::toFixed() const
{
    return fixedText(false);
}

QString Money::toGrouped() const
{
    return fixedText(true);
}

QString Money::toBalance() const
{
    // The side follows what is shown: -0.001 shows as a settled "0.00 Dr.".
    const Money shown = roundedAway(2);
    return shown.abs().toGrouped() +
           (shown.isNegative() ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

Money Money::operator-() const
{
    return Money(-m_num, m_den, true);
}

Money &Money::operator+=(const Money &other)
{
    // Uses the least common denominator to keep the products small: 1/100 + 1/40 has g = 20 and
    // becomes (2 + 5) / 200.
    const qint64 g = std::gcd(m_den, other.m_den);
    qint64 a = 0, b = 0, num = 0, den = 0;
    if (mul(m_num, other.m_den / g, a) && mul(other.m_num, m_den / g, b) && add(a, b, num) &&
        mul(m_den / g, other.m_den, den))
        return *this = make(num, den);
    return *this = approximate(static_cast<long double>(m_num) / m_den +
                               static_cast<long double>(other.m_num) / other.m_den);
}

Money &Money::operator-=(const Money &other)
{
    return *this += -other;
}

Money &Money::operator*=(const Money &other)
{
    // Cross-reduce first so that the products stay small.
    const qint64 g1 = std::gcd(m_num, other.m_den);
    // For 3/4 x 2/9, g1 is 3 and g2 is 2, leaving 1/2 x 1/3 = 1/6.
    const qint64 g2 = std::gcd(other.m_num, m_den);
    const qint64 d1 = g1 == 0 ? 1 : g1, d2 = g2 == 0 ? 1 : g2;
    qint64 num = 0, den = 0;
    if (mul(m_num / d1, other.m_num / d2, num) && mul(m_den / d2, other.m_den / d1, den))
        return *this = make(num, den);
    return *this = approximate(static_cast<long double>(m_num) / m_den *
                               (static_cast<long double>(other.m_num) / other.m_den));
}

Money &Money::operator/=(const Money &other)
{
    if (other.m_num == 0)
        return *this = Money();
    // Multiplies by the reciprocal, moving the sign to the numerator because this constructor does
    // not normalise: dividing by -2/5 multiplies by -5/2.
    return *this *= Money(other.m_num < 0 ? -other.m_den : other.m_den,
                          other.m_num < 0 ? -other.m_num : other.m_num, true);
}

// Cross-multiplying needs no sign handling because both denominators are positive.
bool operator<(const Money &a, const Money &b)
{
    qint64 l = 0, r = 0;
    if (mul(a.m_num, b.m_den, l) && mul(b.m_num, a.m_den, r))
        return l < r;
    return static_cast<long double>(a.m_num) / a.m_den <
           static_cast<long double>(b.m_num) / b.m_den;
}

GstSplit splitGst(const Money &amount, const Money &ratePercent, Supply supply, bool inclusive)
{
    const Money hundred(100);
    const Money base = inclusive ? hundred + ratePercent : hundred;
    GstSplit split;
    Money unrounded;
    if (supply == Supply::IntraState) {
        const Money half = amount * (ratePercent / Money(2)) / base;
        split.sgst = half.rounded();
        split.cgst = half.rounded();
        unrounded = half + half;
    } else {
        unrounded = amount * ratePercent / base;
        split.igst = unrounded.rounded();
    }
    split.tax = unrounded.rounded();
    if (inclusive) {
        split.total = amount.rounded();
        split.taxable = (amount - unrounded).rounded();
    } else {
        // An exclusive amount is kept as given, with its decimals beyond the paisa.
        split.taxable = amount;
        split.total = (amount + unrounded).rounded();
    }
    return split;
}

// Rounds before each addition: 10.15 with two taxes of 0.25375 gives 10.15 + 0.25 + 0.25 = 10.65,
// where rounding the sum once gives 10.66.
Money invoicedJobAmount(const Money &taxable, const Money &value, const Money &discount,
                        std::initializer_list<Money> taxes)
{
    Money amount = (taxable.isZero() ? value - discount : taxable).rounded();
    for (const Money &tax : taxes)
        amount += tax.rounded();
    return amount;
}

Money maxShopAmount()
{
    return Money(qint64(10'000'000'000LL));
}

void checkAmount(const Money &amount, const QString &what, bool mayBeNegative)
{
    // Size is tested first, so a hugely negative amount is refused as too large. Exactly the
    // maximum passes.
    if (amount.abs() > maxShopAmount())
        throw platform::Refusal(QStringLiteral("%1 is too large: an amount may not pass %2.")
                                    .arg(what, maxShopAmount().toGrouped()),
                                QString(), platform::Severity::Exclamation);
    if (!mayBeNegative && amount.isNegative())
        throw platform::Refusal(QStringLiteral("%1 cannot be less than 0.").arg(what), QString(),
                                platform::Severity::Exclamation);
}

platform::Refusal notANumber(const QString &what)
{
    return platform::Refusal(QStringLiteral("%1 must be a number.").arg(what), QString(),
                             platform::Severity::Exclamation);
}

Money checkedAmount(QStringView text, const QString &what, bool mayBeNegative)
{
    const std::optional<QString> number = platform::plainNumberText(text, true);
    if (!number)
        throw notANumber(what);
    // Money reads a number past 64-bit fractions approximately, and one past a double as 0:
    // the double tells the second case apart.
    if (!std::isfinite(LeadingNumber(*number)))
        checkAmount(maxShopAmount() + Money(1), what);
    // The check above throws whenever it is reached, since one more than the maximum is past the
    // limit; the number here is finite.
    const Money amount = Money::fromText(*number);
    checkAmount(amount, what, mayBeNegative);
    return amount;
}

Money checkedMoney(QStringView text, const QString &what, bool mayBeNegative)
{
    // The sign is judged before rounding, so -0.001 is refused where negatives are not allowed,
    // although it would round to 0.
    const Money amount = checkedAmount(text, what, mayBeNegative).roundedAway(2);
    checkAmount(amount, what, mayBeNegative);
    return amount;
}

namespace {

platform::Refusal exclamation(const QString &text)
{
    return platform::Refusal(text, QString(), platform::Severity::Exclamation);
}

} // namespace

void checkPercentage(double percent, const QString &what)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(percent >= 0 && percent <= 100))
        throw exclamation(QStringLiteral("%1 must be a number from 0 to 100.").arg(what));
}

double checkedPercentage(QStringView text, const QString &what)
{
    const std::optional<QString> number = platform::plainNumberText(text, false);
    // -1 is out of range, so this call throws and the empty optional is not read below.
    if (!number)
        checkPercentage(-1, what);
    const double percent = number->isEmpty() ? 0 : number->toDouble();
    checkPercentage(percent, what);
    return percent;
}

void checkWholeNumber(qint64 number, const QString &what, int low, int high)
{
    if (number < low || number > high)
        throw exclamation(QStringLiteral("%1 must be a whole number from %2 to %3.")
                              .arg(what)
                              .arg(low)
                              .arg(high));
}

int checkedWholeNumber(QStringView text, const QString &what, int low, int high)
{
    const QString trimmed = text.trimmed().toString();
    // Nine digits at most fit in an int, and a sign, point or comma does not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{0,9}$"));
    // One below `low` forces the range refusal; the subtraction is done in 64 bits so that it
    // cannot wrap at the lowest int.
    if (!digits.match(trimmed).hasMatch())
        checkWholeNumber(qint64(low) - 1, what, low, high);
    // An empty text still goes through the range check as 0, so it is refused where `low` is 1.
    const qint64 number = trimmed.isEmpty() ? 0 : trimmed.toLongLong();
    checkWholeNumber(number, what, low, high);
    return int(number);
}

} // namespace data
