#include "platform/core/TypedText.h"

#include <QList>

#include <algorithm>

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

struct DayMonthYear
{
    int day = 0, month = 0, year = 0;
};

// The day, month and year of a whole date's shape, whether or not a calendar holds them.
std::optional<DayMonthYear> partsOf(QStringView day, QStringView month, QStringView year,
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
    return DayMonthYear{day.toInt(), month.toInt(), y};
}

std::optional<DayMonthYear> wholeDateParts(QStringView text, bool fourDigitYearsOnly)
{
    text = text.trimmed();
    if (isAsciiDigits(text)) {
        if (text.size() == 8 || (text.size() == 6 && !fourDigitYearsOnly))
            return partsOf(text.left(2), text.mid(2, 2), text.mid(4), fourDigitYearsOnly);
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
    return partsOf(parts.at(0), parts.at(1), parts.at(2), fourDigitYearsOnly);
}

// The date a calendar holds on that day, month and year; a year outside 1900 to 2099 is none a
// shop types.
std::optional<QDate> calendarDate(int day, int month, int year)
{
    const QDate date(year, month, day);
    if (year < 1900 || year > 2099 || !date.isValid())
        return std::nullopt;
    return date;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digit goes into the part under way; a part ends once no further digit could make it
// longer: a day at "4" to "9" or at two digits, a month at "2" to "9" or at two digits, a
// year at four. A digit that would make a day past 31 or a month past 12 begins the next part.
void pushDigit(TypedDateParts &parts, QChar digit)
{
    const auto pushInto = [&](QString &part, QChar lastOne, int largest) {
        if (part.isEmpty()) {
            part = digit;
            if (digit > lastOne)
                ++parts.next;
        } else if ((part + digit).toInt() <= largest) {
            part += digit;
            ++parts.next;
        } else {
            ++parts.next;
            pushDigit(parts, digit);
        }
    };
    switch (parts.next) {
    case 0:
        pushInto(parts.day, QLatin1Char('3'), 31);
        break;
    case 1:
        pushInto(parts.month, QLatin1Char('1'), 12);
        break;
    case 2:
        parts.year += digit;
        if (parts.year.size() == 4)
            parts.next = 3;
        break;
    default:
        break; // the year is whole: nothing more goes in
    }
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
    const std::optional<DayMonthYear> parts = wholeDateParts(text, fourDigitYearsOnly);
    if (!parts)
        return std::nullopt;
    return calendarDate(parts->day, parts->month, parts->year);
}

bool isWholeDateTyped(QStringView text, bool fourDigitYearsOnly)
{
    return wholeDateParts(text, fourDigitYearsOnly).has_value();
}

TypedDateParts typedDateParts(QStringView typed, DatePart first)
{
    // More separators than the parts left after the first: a whole date typed, from its day.
    const auto separators = std::count_if(typed.begin(), typed.end(), isDateSeparator);
    if (first != DatePart::Day && separators >= 3 - int(first))
        first = DatePart::Day;
    TypedDateParts parts;
    parts.next = int(first);
    const auto under = [&]() -> QString & {
        return parts.next == 0 ? parts.day : parts.next == 1 ? parts.month : parts.year;
    };
    // The part before the one under way ended by itself, and no separator has stood for it.
    bool ended = false;
    const qsizetype n = typed.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = typed.at(i);
        if (!isAsciiDigit(c)) {
            if (isDateSeparator(c)) {
                if (ended) {
                    ended = false; // it stands for that end and goes no further
                } else if (parts.next < 2 && !under().isEmpty()) {
                    ++parts.next;
                } else {
                    // Nothing between two separators, or before the first, or a part after the
                    // year: no date.
                    parts.noDate = true;
                    if (parts.next < 2)
                        ++parts.next;
                }
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isAsciiDigit(typed.at(end)))
            ++end;
        const bool betweenSeparators = (i > 0 && isDateSeparator(typed.at(i - 1))) ||
                                       (end < n && isDateSeparator(typed.at(end)));
        if (betweenSeparators && end - i <= 2 && parts.next < 2) {
            // A day or month set off by a separator is what stands there, whatever its value.
            under() += typed.mid(i, end - i);
            ended = under().size() >= 2;
            if (ended)
                ++parts.next;
        } else {
            for (qsizetype k = i; k < end; ++k)
                pushDigit(parts, typed.at(k));
            ended = parts.next < 3 && under().isEmpty();
        }
        i = end;
    }
    return parts;
}

bool endsDateTyping(QStringView typed, DatePart first)
{
    if (first == DatePart::Day)
        return typedDateParts(typed, first).next == 3;
    return isWholeDateTyped(typed, true);
}

std::optional<QDate> dateTypedOver(QStringView typed, DatePart first, const QDate &shown)
{
    const TypedDateParts parts = typedDateParts(typed, first);
    if (parts.day.isEmpty() && parts.month.isEmpty() && parts.year.isEmpty())
        return shown;
    if (const std::optional<DayMonthYear> whole = wholeDateParts(typed, false))
        return calendarDate(whole->day, whole->month, whole->year);
    if (parts.noDate)
        return std::nullopt;
    const int day = parts.day.isEmpty() ? shown.day() : parts.day.toInt();
    const int month = parts.month.isEmpty() ? shown.month() : parts.month.toInt();
    int year = shown.year();
    if (parts.year.size() == 4)
        year = parts.year.toInt();
    else if (parts.year.size() == 2)
        year = 2000 + parts.year.toInt();
    else if (!parts.year.isEmpty())
        return std::nullopt; // a year begun and not finished
    return calendarDate(day, month, year);
}

Refusal notADate(const QString &typed)
{
    return Refusal(QStringLiteral("%1 is not a date.").arg(typed), QString(),
                   Severity::Exclamation);
}

} // namespace platform
