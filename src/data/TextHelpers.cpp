/*
 * Helpers for text a user types: filters for single keys, clean-up of names, readers for numbers
 * and dates, and patterns for a search. Two kinds of number reading stand side by side:
 * LeadingNumber() and NumOrZero() take what they can from the start of a text, while
 * isPlainNumber() accepts or rejects it as a whole. ParseTypedDateText() uses MonthNumber() for
 * months given by name. The functions keep no state between calls beyond constant lookup tables.
 */
#include "data/TextHelpers.h"

#include <QHash>

#include <cmath>

namespace data {

namespace {
constexpr int Backspace = 8;
}

// Like the other KeyPress functions, returns the key itself when it is taken and 0 when it is not.
// The case is left as typed.
int KeyPressYesNo(int key)
{
    return (key == 'y' || key == 'Y' || key == 'n' || key == 'N' || key == Backspace) ? key : 0;
}

// Names what is refused rather than what is allowed, so Backspace and other control keys pass
// without being listed.
int KeyPressNoQuotes(int key)
{
    return (key == '\'' || key == '#' || key == '[' || key == ']') ? 0 : key;
}

// Judges one key with no sight of the text already typed, so it does not count the points.
int KeyPressDecimal(int key)
{
    return ((key >= '0' && key <= '9') || key == '.' || key == Backspace) ? key : 0;
}

// Ctrl+V arrives as character 22 and has to be let through by name, or pasting would be blocked
// along with the letters.
int KeyPressWholeNumber(int key)
{
    constexpr int CtrlV = 22;
    return ((key >= '0' && key <= '9') || key == Backspace || key == CtrlV) ? key : 0;
}

int KeyPressNumberList(int key)
{
    return ((key >= '0' && key <= '9') || key == ',' || key == '-' || key == '.' ||
            key == Backspace)
               ? key
               : 0;
}

// Only a space starts a new word: "john SMITH" becomes "John Smith", but "mary-ann" becomes
// "Mary-ann".
QString ProperCase(const QString &text)
{
    const QString lower = text.toLower();
    if (lower.isEmpty())
        return lower;
    QString result;
    result.reserve(lower.size());
    result += lower.at(0).toUpper();
    for (int i = 1; i < lower.size(); ++i)
        result += lower.at(i - 1) == QLatin1Char(' ') ? lower.at(i).toUpper() : lower.at(i);
    // Trimming comes last; a leading blank has by then served to capitalise the letter after it,
    // so " john" still gives "John".
    return result.trimmed();
}

// Takes the text by value, so the caller's string is untouched while characters are removed from
// the copy.
static QString stripChars(QString text, const QString &chars)
{
    for (const QChar c : chars)
        text.remove(c);
    return text;
}

// Removes the characters and puts nothing in their place: "A&B/C" becomes "ABC".
QString StripSpecials(const QString &text)
{
    return stripChars(text, QStringLiteral("`~!#&\\/'[]"));
}

// Covers all that StripSpecials() removes and more, such as brackets, commas and colons; blanks,
// points and hyphens stay.
QString StripAllSpecials(const QString &text)
{
    return stripChars(text, QStringLiteral("`~!@#$%^&*()_\\/,;:'[]|{}"));
}

// Reads the number a value starts with and ignores the rest: "12abc" gives 12, "1 2 3" gives 123,
// "abc" gives 0. Numeric types skip the text parsing. The result can be infinite; NumOrZero()
// guards against that.
double LeadingNumber(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    default:
        break;
    }
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString s;
    for (const QChar c : value.toString())
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    // "&H1F" is read as hexadecimal 31 and "&O17" as octal 15. Reading stops at the first
    // character that is no digit of the base, so "&O18" gives 1 and a bare "&H" gives 0.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s.at(1).toUpper() == QLatin1Char('H') ? 16 : 8;
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            const int d = QString(s.at(i)).toInt(nullptr, 16);
            const bool digit = s.at(i).isDigit() ||
                               (base == 16 && QStringLiteral("abcdefABCDEF").contains(s.at(i)));
            // Past 2^53 a double no longer holds every value; stop before overflowing.
            if (!digit || d >= base || v > (qint64(1) << 53) / base)
                break;
            v = v * base + d;
        }
        return double(v);
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        num += s.at(i++);
    // Tracks whether a digit was seen on either side of the point, so ".5" is a number while "-"
    // or "." alone gives 0.
    bool digits = false;
    while (i < s.size() && s.at(i).isDigit()) {
        num += s.at(i++);
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        num += s.at(i++);
        while (i < s.size() && s.at(i).isDigit()) {
            num += s.at(i++);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() &&
        (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            exp += s.at(j++);
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit()) {
            exp += s.at(j++);
            expDigits = true;
        }
        // The exponent is added only once it has a digit; "5e" or "5e+" therefore stays 5 instead
        // of failing to convert.
        if (expDigits)
            num += exp;
    }
    return num.toDouble();
}

// The whole text must be a number: "12abc" and "1e5" fail, "-3.5" and ".5" pass. Blanks are
// allowed round it but not between the sign and the digits.
bool isPlainNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        text = text.mid(1);
    int digits = 0, points = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

double NumOrZero(const QVariant &value)
{
    const double d = LeadingNumber(value);
    // An exponent too large for a double, as in "1e999", gives infinity, which becomes 0 here
    // along with NaN.
    return std::isfinite(d) ? d : 0;
}

// The type of the result tells the caller what happened: an int for a known month, the text
// unchanged otherwise. The match is exact, so "Jan" gives 1 but "jan" and "January" come back as
// text.
QVariant MonthNumber(const QString &text)
{
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int i = months.indexOf(text);
    return i >= 0 ? QVariant(i + 1) : QVariant(text);
}

// Capitals do not matter, but the spelling must be the table's; an unknown name gives an empty
// string. Codes are text to keep the leading zero of "07".
QString StateCode(const QString &name)
{
    static const QHash<QString, QString> codes{
        {"JAMMU & KASHMIR", "01"},
        {"HIMACHAL PRADESH", "02"},
        {"PUNJAB", "03"},
        {"CHANDIGARH", "04"},
        {"UTTARAKHAND", "05"},
        {"HARYANA", "06"},
        {"DELHI", "07"},
        {"RAJASTHAN", "08"},
        {"UTTAR PRADESH", "09"},
        {"BIHAR", "10"},
        {"SIKKIM", "11"},
        {"ARUNACHAL PRADESH", "12"},
        {"NAGALAND", "13"},
        {"MANIPUR", "14"},
        {"MIZORAM", "15"},
        {"TRIPURA", "16"},
        {"MEGHALAYA", "17"},
        {"ASSAM", "18"},
        {"WEST BENGAL", "19"},
        {"JHARKHAND", "20"},
        {"ODISHA", "21"},
        {"CHHATTISGARH", "22"},
        {"MADHYA PRADESH", "23"},
        {"GUJARAT", "24"},
        {"DAMAN & DIU", "25"},
        {"DADRA & NAGAR HAVELI", "26"},
        {"MAHARASHTRA", "27"},
        {"KARNATAKA", "29"},
        {"GOA", "30"},
        {"LAKSHDWEEP", "31"},
        {"KERALA", "32"},
        {"TAMIL NADU", "33"},
        {"PONDICHERRY", "34"},
        {"ANDAMAN & NICOBAR ISLANDS", "35"},
        {"TELENGANA", "36"},
        {"ANDHRA PRADESH", "37"},
        // The returns and the government's lists give "Other Territory" the code 97.
        {"OTHER TERRITORY", "97"}};
    return codes.value(name.toUpper());
}

// Reads day, month and year in that order. Text without two separators gives an invalid date and
// no conversion error; the error is set only when a part between separators is not a number or
// known month.
QDate ParseTypedDateText(const QString &text, bool *conversionError)
{
    if (conversionError)
        *conversionError = false;
    const auto isSep = [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
    };
    const auto whole = [&](const QString &part, bool *ok) {
        const double d = part.trimmed().toDouble(ok);
        *ok = *ok && std::isfinite(d); // "inf" and "nan" are no numbers a person types
        return *ok ? d : 0.0;
    };
    // Splits at the first and the last separator. With a third one, as in "1/2/3/2024", the middle
    // part is "2/3", which ends as a conversion error.
    int first = -1, last = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (!isSep(text.at(i)))
            continue;
        if (first < 0)
            first = i;
        else
            last = i;
    }
    if (first < 0 || last < 0)
        return QDate();
    bool ok = true;
    double day = whole(text.left(first), &ok);
    if (!ok) {
        if (conversionError)
            *conversionError = true;
        return QDate();
    }
    // A month name comes back as an int; any other text goes on to be read as a number.
    const QVariant m = MonthNumber(text.mid(first + 1, last - first - 1));
    double month = m.typeId() == QMetaType::Int ? m.toInt() : whole(m.toString(), &ok);
    if (!ok) {
        if (conversionError)
            *conversionError = true;
        return QDate();
    }
    double year = whole(text.mid(last + 1), &ok);
    if (!ok) {
        if (conversionError)
            *conversionError = true;
        return QDate();
    }
    // Years 0 to 59 become 2000 to 2059 and 60 to 99 become 1960 to 1999. From 100 to 1899, 2000
    // is added, so 150 becomes 2150.
    if (year < 100)
        year += year >= 60 ? 1900 : 2000;
    else if (year < 1900)
        year += 2000;
    // "3/25/2024" can only be month first and becomes 25 March. "3/4/2024" stays 3 April. This has
    // to precede the range check, which would reject month 25.
    if (month > 12 && day <= 12)
        std::swap(day, month);
    // Out-of-range parts are no date at all (and must not reach an int conversion).
    if (!(day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 100 && year <= 9999))
        return QDate();
    // QDate itself judges the length of the month: 30 February gives an invalid date without a
    // conversion error.
    return QDate(int(year), int(month), int(day));
}

// Builds an SQL LIKE pattern from typed text, with * and ? as the wildcards: "ab*c" becomes
// "ab%c%". A typed %, _ or backslash gets a backslash before it so that it matches itself, which
// needs ESCAPE '\' in the SQLite query. Empty text gives "%".
QString startsWithPattern(const QString &typed)
{
    const QChar escape = QLatin1Char('\\');
    QString pattern;
    pattern.reserve(typed.size() + 1);
    for (const QChar c : typed) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == escape)
            pattern += QString(escape) + c;
        else
            pattern += c;
    }
    return pattern + QLatin1Char('%');
}

// The part before the first wildcard, so "ab*c" gives "ab" and "*c" gives an empty string. Text
// that startsWithPattern() matches begins with this prefix, apart from letter case. % and _ stay
// in it, as they are ordinary characters there.
QString literalPrefix(const QString &typed)
{
    for (qsizetype i = 0; i < typed.size(); ++i)
        if (typed.at(i) == QLatin1Char('*') || typed.at(i) == QLatin1Char('?'))
            return typed.left(i);
    return typed;
}

} // namespace data
