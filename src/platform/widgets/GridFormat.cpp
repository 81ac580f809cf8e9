// The grid's formatting and reading of its cells' texts.
#include "platform/widgets/Grid.h"
#include "platform/widgets/GridModel.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// Rounds a non-negative decimal text ("1.005") to `decimals` places, halves away from
// zero, on its decimal digits rather than on the binary double.
QString roundedDecimal(const QString &digits, int decimals)
{
    // Works on the digits as text, so "1.005" to 2 places gives "1.01", where the binary double
    // lies just below the half and would round down. Only the first dropped digit decides the
    // rounding.
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    bool up = false;
    if (fraction.size() > decimals) {
        up = fraction.at(decimals) >= QLatin1Char('5');
        fraction.truncate(decimals);
    }
    fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
    QString all = whole + fraction;
    // The carry runs over whole and fraction digits as one string, the point left out. "9.995" to
    // 2 places turns "999" into "000", runs off the front and gains a 1: "1000", then "10.00".
    if (up) {
        qsizetype i = all.size() - 1;
        for (; i >= 0; --i) {
            if (all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(QLatin1Char('1'));
    }
    // Split from the right, since a carry may have made the whole part one digit longer.
    whole = all.left(all.size() - decimals);
    fraction = all.right(decimals);
    return decimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
}

// Zeros in the picture's whole part are only checked for presence, not counted, so "000" does not
// pad 5 to "005".
QString pictureNumber(double value, const QString &picture)
{
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? picture : picture.left(point);
    int required = 0, optional = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < picture.size(); ++i) {
            if (picture[i] == QLatin1Char('0'))
                ++required;
            else if (picture[i] == QLatin1Char('#'))
                ++optional;
        }
    }
    // The shortest text that reads back as the same double keeps 1.005 as "1.005", which the
    // decimal rounding relies on.
    QString s =
        roundedDecimal(QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest),
                       required + optional);
    // At most `optional` zeros go, so required places stay: under "0.0##", 2 becomes "2.000" and
    // then "2.0".
    if (optional > 0) {
        int drop = 0;
        while (drop < optional && s.endsWith(QLatin1Char('0'))) {
            s.chop(1);
            ++drop;
        }
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (!intPart.contains(QLatin1Char('0')) && s.startsWith(QLatin1String("0.")))
        s.remove(0, 1), dot = 0; // "#.00" shows 0.5 as .50
    if (intPart.contains(QLatin1Char(','))) {
        // Inserting from the right keeps the positions still to come valid: 1234567.50 takes
        // commas at 4 and then 1, giving "1,234,567.50". Stopping at 0 avoids a leading comma.
        for (qsizetype i = (dot < 0 ? s.size() : dot) - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
    }
    const bool nonZero = std::any_of(s.cbegin(), s.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    // The sign depends on the rounded digits, so -0.004 under "0.00" shows "0.00".
    return value < 0 && nonZero ? QLatin1Char('-') + s : s;
}

// A total as plain number text: 1750.5, 354, 0; no exponent and no binary noise.
QString gridPlainNumberOf(double value)
{
    if (std::fabs(value) >= 1e15)
        return QString::number(value, 'f', 0);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    QString s = QString::number(value, 'g', 15);
    // Small values such as 0.00001 come out as "1e-05" and are written again in fixed places. That
    // text has no sign, so it is put back below.
    if (s.contains(QLatin1Char('e')))
        s = roundedDecimal(QString::number(std::fabs(value), 'f', 15), 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (value < 0 && !s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char('-'));
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QDate gridDateOfText(const QString &text)
{
    const QString t = text.trimmed();
    // The first pattern that fits wins, and slashed dates read day first: "03/04/2024" is 3 April.
    for (const char *f : {"dd-MM-yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "d-M-yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

double gridNumber(const QString &text)
{
    QByteArray digits;
    bool point = false;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += char(text[i++].unicode());
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += char(c.unicode());
        else if (c == QLatin1Char('.') && !point)
            digits += '.', point = true;
        else
            break;
    }
    // A lone sign or point fails to convert and reads as 0.
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString standardFormat(const QString &text, const QString &format)
{
    if (format.isEmpty() || text.isEmpty())
        return text;
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))) {
        bool ok = false;
        // Unlike gridNumber, the whole text must be a number, so "12.5kg" is shown unchanged.
        const double v = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(v) ? pictureNumber(v, format) : text;
    }
    const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
    return d.isValid() ? d.toString(format) : text;
}

QString gridPlainNumber(double value)
{
    return gridPlainNumberOf(value);
}

// Reads more date forms than standardFormat, which takes ISO dates only; a text in none of them
// gives an invalid date.
QDate gridDateOf(const QString &text)
{
    return gridDateOfText(text);
}

} // namespace widgets
