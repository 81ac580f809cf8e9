#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

// Unit conversions: distance, temperature, time, mass, volume and area.
namespace printing {

// A held value: a signed fixed-point number with four decimals, kept as a 64-bit count of
// ten-thousandths. Whatever enters it is rounded to the nearest ten-thousandth, a half to
// the even neighbour.
class FixedPoint4
{
public:
    FixedPoint4() = default;
    static FixedPoint4 fromUnits(qint64 units);
    // Empty when the value is outside the range (or not a number).
    static std::optional<FixedPoint4> fromDouble(double value);
    // A number typed in the user's number format: digits, one decimal separator, a leading
    // sign, thousands separators; other forms as the locale reads them. Empty when it is
    // not a number or outside the range.
    static std::optional<FixedPoint4> parse(const QString &text, const QLocale &locale);

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / 10000.0; }
    // The whole part without grouping, then the decimal separator and at most four
    // decimals without trailing zeros when there is a fraction; "0" for zero.
    QString toText(const QLocale &locale) const;

    bool operator==(const FixedPoint4 &other) const = default;

private:
    explicit FixedPoint4(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

namespace conversions {

enum class Tab { Distance, Temperature, Time, Mass, Volume, Area };
constexpr int UnitCount = 36;

struct Unit
{
    const char *field; // the field's name ("Milli")
    Tab tab;
    bool rightColumn;
    const char *label;      // "Millimetres (mm)"
    const char *unitText;   // " mm", after the value in the copied results
    const char *statusWord; // "millimetres"
};

struct TabInfo
{
    const char *caption;
    const char *firstLine;
    const char *headingLine;
};

// The 36 fields, tab by tab, each tab's left column then its right column.
const std::array<Unit, UnitCount> &Units();
const TabInfo &tabInfo(Tab tab);
// The index of a field by its name, or -1.
int unitIndex(const QString &field);

// The value in unit `to` of x in unit `from` (both of one tab), by the window's formulas.
double convert(int from, int to, double x);

// The 36 held values, all zero at first.
class HeldValues
{
public:
    // Reads the text typed into a field and converts it to the other fields of its tab.
    // False, with nothing changed, when the text is not a number or a value would fall
    // outside the range.
    bool convertFrom(int unit, const QString &text, const QLocale &locale);
    FixedPoint4 value(int unit) const { return m_values[size_t(unit)]; }
    QString text(int unit, const QLocale &locale) const;
    // The results of a tab as the clipboard gets them (lines end with CR LF).
    QString copyText(Tab tab, const QLocale &locale) const;

private:
    std::array<FixedPoint4, UnitCount> m_values{};
};

// The values held for the whole run of the program; closing the window keeps them.
HeldValues &programHeldValues();

} // namespace conversions
} // namespace printing
