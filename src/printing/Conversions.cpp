/*
 * Turns the text typed into one unit field into the values of the other fields on its tab, and
 * formats them for display or the clipboard. Text is parsed to a count of ten-thousandths, passed
 * as a double through a formula picked by tab and unit pair, and each result is rounded back to
 * four decimals before the whole set is stored. The order of the unit list, the index ranges and
 * the formula tables must agree, since a unit's index alone selects its tab and its row. One set
 * of values is shared by the whole program.
 */
#include "printing/Conversions.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace printing {

namespace {

// Rounds a whole decimal (digits, and fraction digits beyond the fourth) to units, halves to
// the even neighbour. Empty when it does not fit 64 bits.
std::optional<qint64> unitsOfDecimal(bool negative, const QString &whole, const QString &fraction)
{
    // Padding to five digits gives four for the units and at least one to round by: "12" and "5"
    // become "12" and "50000", so the digits are "125000".
    const QString frac = fraction.leftJustified(5, QLatin1Char('0'));
    QString digits = whole + frac.left(4);
    // Leading zeros go first, so that the length test below counts significant digits only; one
    // digit stays, so zero remains "0".
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // The largest magnitude, 9223372036854775808, has 19 digits, so anything longer cannot fit.
    if (digits.size() > 19)
        return std::nullopt;
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The digits after the fourth decimal decide the rounding; the padding above makes sure there
    // is at least one.
    const QString rest = frac.mid(4);
    const int first = rest.at(0).unicode() - '0';
    // A 5 is more than half only when some later digit is not zero: 0.000051 rounds up, while
    // 0.000050 is an exact half.
    const bool beyondHalf =
        first > 5 ||
        (first == 5 && rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
    const bool half = first == 5 && !beyondHalf;
    quint64 rounded = magnitude;
    // An exact half moves only an odd count: 0.00015 goes from 1 to 2 units, while 0.00025 stays
    // at 2.
    if (beyondHalf || (half && magnitude % 2 == 1))
        ++rounded;
    // The negative side reaches one unit further: -922337203685477.5808 fits, but the same number
    // without the sign does not.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    if (rounded > limit || rounded < magnitude)
        return std::nullopt;
    // The subtraction is done unsigned, because the lowest value has no positive counterpart in 64
    // signed bits and could not be negated there.
    return negative ? qint64(0 - rounded) : qint64(rounded);
}

} // namespace

FixedPoint4 FixedPoint4::fromUnits(qint64 units)
{
    return FixedPoint4(units);
}

std::optional<FixedPoint4> FixedPoint4::fromDouble(double value)
{
    // NaN and the infinities have no count of units and must not reach the cast below.
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = std::nearbyint(value * 10000.0); // halves to even
    // Both bounds are powers of two that a double holds exactly. The upper one is already one more
    // than the largest qint64, so it is excluded, while the lower one is the smallest qint64 and
    // is allowed. Casting a double outside this range would be undefined.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        return std::nullopt;
    return FixedPoint4(qint64(scaled));
}

// Plain decimals are converted digit by digit and never pass through a double, so long numbers
// keep their last decimals. Only text of another form takes the slower road through the locale and
// fromDouble.
std::optional<FixedPoint4> FixedPoint4::parse(const QString &text, const QLocale &locale)
{
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    QString t = text.trimmed();
    // Group separators must go before the decimal sign is changed to a point. With German settings
    // "1.234,5" becomes "1234,5" and then "1234.5"; the other order would remove the decimal point
    // too and leave "12345".
    t.remove(locale.groupSeparator());
    t.replace(locale.decimalPoint(), QStringLiteral("."));
    t.replace(locale.negativeSign(), QStringLiteral("-"));
    const auto m = plain.match(t);
    // The pattern also matches empty text, a lone sign and a lone point, so at least one digit is
    // required on either side. "5." and ".5" both pass.
    if (m.hasMatch() && !(m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        const auto units =
            unitsOfDecimal(m.captured(1) == QLatin1String("-"), m.captured(2), m.captured(3));
        // A plain number that is too large fails here and is not tried again as a double.
        if (!units)
            return std::nullopt;
        return FixedPoint4(*units);
    }
    bool ok = false;
    // Starts again from the typed text, because t has been rewritten and may no longer follow the
    // locale's format. This reads forms such as an exponent.
    const double d = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return fromDouble(d);
}

QString FixedPoint4::toText(const QLocale &locale) const
{
    // The magnitude is taken in unsigned arithmetic so that the lowest possible count can be shown
    // as well.
    const quint64 magnitude = m_units < 0 ? quint64(0) - quint64(m_units) : quint64(m_units);
    QString out = QString::number(magnitude / 10000);
    const quint64 fraction = magnitude % 10000;
    if (fraction != 0) {
        // The fraction needs its leading zeros: 12.05 is 120500 units, the remainder 500 becomes
        // "0500", and trimming the end leaves "05".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        out += locale.decimalPoint() + digits;
    }
    return m_units < 0 ? QStringLiteral("-") + out : out;
}

namespace conversions {

namespace {

using Formula = double (*)(double);
// Wraps an expression in x as a lambda that captures nothing, which converts to the plain function
// pointer the tables hold. Expressions run from left to right in double arithmetic.
#define F(expression) [](double x) -> double { return expression; }

// Square miles to acres.
constexpr double A = 640;
// The operands are written as doubles because 9 / 5 in whole numbers would be 1, and 5 / 9 would
// be 0.
const double NineFifths = 9.0 / 5.0;
const double FiveNinths = 5.0 / 9.0;

// Each table: [from][to] within the tab, in the order of the tab's fields.
const Formula Distance[8][8] = {
    {nullptr, F(x / 10), F(x / 1000), F(x / 1000000), F(x / 25.4), F(x / 10 / 30.48),
     F(x / 1000 / 0.9144), F(x / 1000000 / 1.609)},
    {F(x * 10), nullptr, F(x / 100), F(x / 100000), F(x * 10 / 25.4), F(x / 30.48),
     F(x / 100 / 0.9144), F(x / 100000 / 1.609)},
    {F(x * 1000), F(x * 100), nullptr, F(x / 1000), F(x * 1000 / 25.4), F(x * 100 / 30.48),
     F(x / 0.9144), F(x / 1000 / 1.609)},
    {F(x * 1000000), F(x * 100000), F(x * 1000), nullptr, F(x * 1000000 / 25.4),
     F(x * 100000 / 30.48), F(x * 1000 / 0.9144), F(x / 1.609)},
    {F(x * 25.4), F(x * 25.4 / 10), F(x * 25.4 / 1000), F(x * 25.4 / 1000000), nullptr, F(x / 12),
     F(x / 12 / 3), F(x / 12 / 3 / 1760)},
    {F(x * 30.48 * 10), F(x * 30.48), F(x * 30.48 / 100), F(x * 30.48 / 100000), F(x * 12), nullptr,
     F(x / 3), F(x / 3 / 1760)},
    {F(x * 0.9144 * 1000), F(x * 0.9144 * 100), F(x * 0.9144), F(x * 0.9144 / 1000), F(x * 12 * 3),
     F(x * 3), nullptr, F(x / 1760)},
    {F(x * 1.609 * 1000000), F(x * 1.609 * 100000), F(x * 1.609 * 1000), F(x * 1.609),
     F(x * 1760 * 12 * 3), F(x * 1760 * 3), F(x * 1760), nullptr},
};

// The only tab with an offset as well as a factor: 100 centigrade gives 100 * 9/5 + 32 = 212
// fahrenheit, and back, (212 - 32) * 5/9 = 100.
const Formula Temperature[2][2] = {
    {nullptr, F(x *NineFifths + 32)},
    {F((x - 32) * FiveNinths), nullptr},
};

// A year counts as 365 days and a month as a twelfth of that, so 1 month is 365 / 12 days, held as
// 30.4167.
const Formula Time[6][6] = {
    {nullptr, F(x / 60), F(x / 60 / 60), F(x / 60 / 60 / 24), F(x / 60 / 60 / 24 / 365 * 12),
     F(x / 60 / 60 / 24 / 365)},
    {F(x * 60), nullptr, F(x / 60), F(x / 60 / 24), F(x / 60 / 24 / 365 * 12),
     F(x / 60 / 24 / 365)},
    {F(x * 60 * 60), F(x * 60), nullptr, F(x / 24), F(x / 24 / 365 * 12), F(x / 24 / 365)},
    {F(x * 24 * 60 * 60), F(x * 24 * 60), F(x * 24), nullptr, F(x / 365 * 12), F(x / 365)},
    {F(x * 365 / 12 * 24 * 60 * 60), F(x * 365 / 12 * 24 * 60), F(x * 365 / 12 * 24),
     F(x * 365 / 12), nullptr, F(x / 12)},
    {F(x * 365 * 24 * 60 * 60), F(x * 365 * 24 * 60), F(x * 365 * 24), F(x * 365), F(x * 12),
     nullptr},
};

// Each direction has its own rounded factor, so going there and back need not return the same
// number: 1000 g gives 35 oz, but 35 oz gives 992.215 g. Results are therefore worked out straight
// from the typed field, not chained from one field to the next.
const Formula Mass[7][7] = {
    {nullptr, F(x / 1000), F(x / 1000 / 1000), F(x * 0.035), F(x * 0.035 / 16),
     F(x * 0.035 / 16 / 14), F(x * 0.035 / 16 / 14 / 160)},
    {F(x * 1000), nullptr, F(x / 1000), F(x * 1000 * 0.035), F(x * 2.205), F(x * 2.205 / 14),
     F(x / 1000 * 0.984)},
    {F(x * 1000 * 1000), F(x * 1000), nullptr, F(x * 1000 * 1000 * 0.035), F(x * 1000 * 2.205),
     F(x * 1000 * 2.205 / 14), F(x * 0.984)},
    {F(x * 28.349), F(x * 28.349 / 1000), F(x * 28.349 / 1000 / 1000), nullptr, F(x / 16),
     F(x / 16 / 14), F(x / 16 / 14 / 160)},
    {F(x * 0.454 * 1000), F(x * 0.454), F(x * 0.454 / 1000), F(x * 16), nullptr, F(x / 14),
     F(x / 14 / 160)},
    {F(x * 14 * 16 * 28.349), F(x * 14 * 0.454), F(x / 160 * 1.016), F(x * 14 * 16), F(x * 14),
     nullptr, F(x / 160)},
    {F(x * 1.016 * 1000 * 1000), F(x * 1.016 * 1000), F(x * 1.016), F(x * 160 * 14 * 16),
     F(x * 160 * 14), F(x * 160), nullptr},
};

// Within the right-hand units the steps are exact, 2 pints to a quart and 4 quarts to a gallon;
// crossing to litres uses rounded factors, so 2 gallons are 16 pints and 9.092 litres.
const Formula Volume[5][5] = {
    {nullptr, F(x / 1000), F(x / 1000 * 1.76), F(x / 1000 * 0.88), F(x / 1000 * 0.22)},
    {F(x * 1000), nullptr, F(x * 1.76), F(x * 0.88), F(x * 0.22)},
    {F(x * 0.568 * 1000), F(x * 0.568), nullptr, F(x / 2), F(x / 2 / 4)},
    {F(x * 1.136 * 1000), F(x * 1.136), F(x * 2), nullptr, F(x / 4)},
    {F(x * 4.546 * 1000), F(x * 4.546), F(x * 4 * 2), F(x * 4), nullptr},
};

// 6272640 is the number of square inches in an acre, 43560 square feet of 144 square inches each;
// a square mile is A acres.
const Formula Area[8][8] = {
    {nullptr, F(x / 10000), F(x / 1e8), F(x / 1e10), F(x * 0.155), F(x / 10000 * 1.196 * 9),
     F(x / 1e8 * 2.471), F(x / 1e10 * 0.386)},
    {F(x * 10000), nullptr, F(x / 10000), F(x / 1000000), F(x * 10000 * 0.155), F(x * 1.196 * 9),
     F(x / 10000 * 2.471), F(x / 1000000 * 0.386)},
    {F(x * 1e8), F(x * 10000), nullptr, F(x / 100), F(x * 1e8 * 0.155), F(x * 10000 * 1.196 * 9),
     F(x * 2.471), F(x / 100 * 0.386)},
    {F(x * 1e10), F(x * 1000000), F(x * 100), nullptr, F(x * 1e10 * 0.155),
     F(x * 1000000 * 1.196 * 9), F(x * 100 * 2.471), F(x * 0.386)},
    {F(x * 6.452), F(x * 6.452 / 10000), F(x * 6.452 / 1e8), F(x * 6.452 / 1e10), nullptr,
     F(x / 144), F(x / 6272640), F(x / 6272640 / A)},
    {F(x * 144 * 6.452), F(x * 144 * 6.452 / 10000), F(x * 144 * 6.452 / 1e8),
     F(x * 144 * 6.452 / 1e10), F(x * 144), nullptr, F(x / 43560), F(x / 43560 / A)},
    {F(x * 6272640 * 6.452), F(x * 6272640 * 6.452 / 10000), F(x * 0.405), F(x * 0.405 / 100),
     F(x * 6272640), F(x * 6272640 / 144), nullptr, F(x / A)},
    {F(x * 2.59 * 1e10), F(x * 2.59 * 1000000), F(x * 2.59 * 100), F(x * 2.59), F(x * 6272640 * A),
     F(x * 6272640 * A / 144), F(x *A), nullptr},
};

#undef F

// The stretch of Units() that belongs to one tab: the index of its first unit and how many follow
// on from there.
struct TabRange
{
    int first;
    int count;
};
// Indexed by the Tab value. Each start is the sum of the counts before it (0 + 8 = 8, 8 + 2 = 10),
// and the last range ends at 28 + 8 = 36, which is UnitCount. Adding a unit shifts every later
// start.
constexpr TabRange Ranges[6] = {{0, 8}, {8, 2}, {10, 6}, {16, 7}, {23, 5}, {28, 8}};

// Takes positions within the tab, not indexes into Units(), and does not check them. The result is
// null when both are the same unit.
Formula formulaOf(Tab tab, int from, int to)
{
    switch (tab) {
    case Tab::Distance:
        return Distance[from][to];
    case Tab::Temperature:
        return Temperature[from][to];
    case Tab::Time:
        return Time[from][to];
    case Tab::Mass:
        return Mass[from][to];
    case Tab::Volume:
        return Volume[from][to];
    case Tab::Area:
        return Area[from][to];
    }
    return nullptr;
}

// The unit texts contain the degree sign, which takes two bytes in UTF-8 and would be garbled if
// read as Latin-1.
QString utf8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// The position in this list is the unit number used everywhere else. Units of one tab must stay
// together and in the order of that tab's table, or convert would pick the wrong formula.
const std::array<Unit, UnitCount> &Units()
{
    static const std::array<Unit, UnitCount> units{{
        {"Milli", Tab::Distance, false, "Millimetres (mm)", " mm", "millimetres"},
        {"Centi", Tab::Distance, false, "Centimetres (cm)", " cm", "centimetres"},
        {"Metre", Tab::Distance, false, "Metres (m)", " m", "metres"},
        {"Kilo", Tab::Distance, false, "Kilometres (km)", " km", "kilometres"},
        {"Inch", Tab::Distance, true, "Inches (in)", " in", "inches"},
        {"Feet", Tab::Distance, true, "Feet (ft)", " ft", "feet"},
        {"Yard", Tab::Distance, true, "Yards (yd)", " yd", "yards"},
        {"Mile", Tab::Distance, true, "Miles (mi)", " mi", "miles"},
        {"Centig", Tab::Temperature, false, "Centigrade (°c)", " °c", "centigrade"},
        {"Faren", Tab::Temperature, true, "Fahrenheit (°f)", " °f", "fahrenheit"},
        {"Secs", Tab::Time, false, "Seconds (s)", " seconds", "seconds"},
        {"Mins", Tab::Time, false, "Minutes (m)", " minutes", "minutes"},
        {"Hours", Tab::Time, false, "Hours (h)", " hours", "hours"},
        {"Days", Tab::Time, true, "Days", " days", "days"},
        {"Months", Tab::Time, true, "Months", " months", "months"},
        {"Years", Tab::Time, true, "Years", " years", "years"},
        {"Gram", Tab::Mass, false, "Grams (g)", " g", "grams"},
        {"Kilos", Tab::Mass, false, "Kilograms (kg)", " kg", "kilograms"},
        {"Tonne", Tab::Mass, false, "Tonnes (t)", " t", "tonnes"},
        {"Ounce", Tab::Mass, true, "Ounces (oz)", " oz", "ounces"},
        {"Pound", Tab::Mass, true, "Pounds (lb)", " lb", "pounds"},
        {"Stone", Tab::Mass, true, "Stones (st)", " st", "stones"},
        {"Ton", Tab::Mass, true, "Tons (2,240 lb)", " long tons", "tons"},
        {"Millil", Tab::Volume, false, "Milliletres (ml)", " ml", "milliletres"},
        {"Letre", Tab::Volume, false, "Letres (l)", " l", "letres"},
        {"Pint", Tab::Volume, true, "Pints (pt)", " pt", "pints"},
        {"Quart", Tab::Volume, true, "Quarts (qt)", " qt", "quarts"},
        {"Gallon", Tab::Volume, true, "Gallons (gal)", " gal", "gallons"},
        {"Scenti", Tab::Area, false, "Sq Centimetres (sq cm)", " sq cm", "sq centimetres"},
        {"SMetre", Tab::Area, false, "Sq Metres (sq m)", " sq m", "sq metres"},
        {"SHectare", Tab::Area, false, "Hectares (ha)", " ha", "hectares"},
        {"SKilo", Tab::Area, false, "Sq Kilometres (sq km)", " sqkm", "sq kilometres"},
        {"SInch", Tab::Area, true, "Sq Inches (sq in)", " sq in", "sq inches"},
        {"Sfeet", Tab::Area, true, "Sq Feet (sq ft)", " sq ft", "sq feet"},
        {"Sacre", Tab::Area, true, "Acres", " acres", "acres"},
        {"Smile", Tab::Area, true, "Sq Miles (sq mi)", " sq mi", "sq miles"},
    }};
    return units;
}

// The entries follow the order of the Tab values, which index them directly.
const TabInfo &tabInfo(Tab tab)
{
    static const TabInfo tabs[6] = {
        {"&Distance", "Conversion for distance...",
         "The following distances, all have the same value:"},
        {"T&emperature", "Conversion for temperature...",
         "The following temperatures, have the same value:"},
        {"&Time", "Conversion for time...",
         "The following lengths of time, all have the same value:"},
        {"Mass", "Conversion for mass...", "The following masses, all have the same value:"},
        {"&Volume", "Conversion for volume...", "The following volumes, all have the same value:"},
        {"&Area", "Conversion for area...", "The following areas, all have the same value:"},
    };
    return tabs[int(tab)];
}

// The match is exact, including case. Callers must test for -1 before using the result, since the
// index is not checked elsewhere.
int unitIndex(const QString &field)
{
    for (int i = 0; i < UnitCount; ++i)
        if (field == QLatin1String(Units()[size_t(i)].field))
            return i;
    return -1;
}

// Both units must be of the same tab, because only the tab of `from` is looked up. For convert(8,
// 9, 100) the tab is Temperature, its first index 8, and the formula Temperature[0][1] gives 212.
double convert(int from, int to, double x)
{
    const Tab tab = Units()[size_t(from)].tab;
    const TabRange range = Ranges[int(tab)];
    const Formula f = formulaOf(tab, from - range.first, to - range.first);
    return f ? f(x) : x;
}

bool HeldValues::convertFrom(int unit, const QString &text, const QLocale &locale)
{
    const auto typed = FixedPoint4::parse(text, locale);
    if (!typed)
        return false;
    const Tab tab = Units()[size_t(unit)].tab;
    const TabRange range = Ranges[int(tab)];
    // Results are gathered in a copy, so a failure halfway through the tab leaves the held values
    // as they were.
    std::array<FixedPoint4, UnitCount> next = m_values;
    next[size_t(unit)] = *typed;
    // All conversions start from the value already rounded to four decimals, so the fields agree
    // with what the typed field will show.
    const double x = typed->toDouble();
    for (int to = range.first; to < range.first + range.count; ++to) {
        if (to == unit)
            continue;
        const auto result = FixedPoint4::fromDouble(convert(unit, to, x));
        // A number can fit in its own unit and not in a smaller one: 1000000000 km parses, but as
        // 1000000000000000 mm it is over the limit of about 922337203685477.
        if (!result)
            return false;
        next[size_t(to)] = *result;
    }
    m_values = next;
    return true;
}

QString HeldValues::text(int unit, const QLocale &locale) const
{
    return m_values[size_t(unit)].toText(locale);
}

QString HeldValues::copyText(Tab tab, const QLocale &locale) const
{
    const TabInfo &info = tabInfo(tab);
    QStringList lines{utf8(info.firstLine), QString(), utf8(info.headingLine), QString()};
    const TabRange range = Ranges[int(tab)];
    for (int i = range.first; i < range.first + range.count; ++i)
        lines << text(i, locale) + utf8(Units()[size_t(i)].unitText);
    // The line break goes between the lines, so none follows the last value.
    return lines.join(QStringLiteral("\r\n"));
}

// The values are created, all zero, on the first call; every caller gets a reference to the same
// object.
HeldValues &programHeldValues()
{
    static HeldValues values;
    return values;
}

} // namespace conversions
} // namespace printing
