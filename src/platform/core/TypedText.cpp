#include "platform/core/TypedText.h"

#include <QList>

namespace platform {

namespace {

bool isAsciiDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The whole part of a number with its thousands grouped: "1,000", "12,345", "1,00,000".
bool isGroupedWhole(QStringView whole)
{
    const QList<QStringView> groups = whole.split(QLatin1Char(','));
    for (const QStringView g : groups)
        if (g.isEmpty() || !isAsciiDigits(g))
            return false;
    const qsizetype n = groups.size();
    if (groups.last().size() != 3)
        return false;
    bool threes = groups.first().size() <= 3, indian = groups.first().size() <= 2;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        threes = threes && groups.at(i).size() == 3;
        indian = indian && groups.at(i).size() == 2;
    }
    return threes || indian;
}

bool isDateSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

std::optional<QDate> dateOf(QStringView day, QStringView month, QStringView year,
                            bool fourDigitYearsOnly)
{
    if (day.isEmpty() || day.size() > 2 || month.isEmpty() || month.size() > 2 ||
        !isAsciiDigits(day) || !isAsciiDigits(month) || !isAsciiDigits(year))
        return std::nullopt;
    int y = year.toInt();
    if (year.size() == 2 && !fourDigitYearsOnly)
        y += 2000;
    else if (year.size() != 4 || y < 1000)
        return std::nullopt;
    const QDate date(y, month.toInt(), day.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<QString> plainNumberText(QStringView text, bool minusAllowed)
{
    text = text.trimmed();
    if (text.isEmpty())
        return QString();
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        if (!minusAllowed)
            return std::nullopt;
        sign = QStringLiteral("-");
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (!isAsciiDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    QString digits;
    if (whole.contains(QLatin1Char(','))) {
        if (!isGroupedWhole(whole))
            return std::nullopt;
        digits = whole.toString().remove(QLatin1Char(','));
    } else if (isAsciiDigits(whole)) {
        digits = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    } else {
        return std::nullopt;
    }
    if (!fraction.isEmpty())
        digits += QLatin1Char('.') + fraction.toString();
    return sign + digits;
}

std::optional<QDate> wholeTypedDate(QStringView text, bool fourDigitYearsOnly)
{
    text = text.trimmed();
    if (isAsciiDigits(text)) {
        if (text.size() == 8 || (text.size() == 6 && !fourDigitYearsOnly))
            return dateOf(text.left(2), text.mid(2, 2), text.mid(4), fourDigitYearsOnly);
        return std::nullopt;
    }
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isDateSeparator(text.at(i))) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    if (parts.size() != 3)
        return std::nullopt;
    return dateOf(parts.at(0), parts.at(1), parts.at(2), fourDigitYearsOnly);
}

} // namespace platform
