/*
 * Supplies the dates a period window works with: default bounds drawn from the Voucher and
 * FinancialYear tables, and dates read from typed text. The default bounds share one fallback
 * chain, from the vouchers to the financial year's start to today. Typed text takes one of two
 * separate paths: ParseTypedDate needs all three parts, while CompleteDate fills gaps from a
 * default date and the financial year, picking the parts by text length and separator position.
 * Nothing is kept between calls, and a text that makes no date gives an empty optional.
 */
#include "gstreturns/DateServices.h"

#include "data/TextHelpers.h"
#include "platform/core/TypedText.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

#include <cmath>

namespace gstreturns {

int DateKeyFilter(int key)
{
    // Codes 44 to 57 are one unbroken ASCII run, the four separators and then 0 to 9, so a single
    // range test covers them; 8 is Backspace.
    if ((key >= 44 && key <= 57) || key == 8)
        return key;
    return 0;
}

FinancialYear financialYear(db::Database &company)
{
    const db::Recordset rs =
        company.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
    if (rs.isEmpty())
        return {};
    return {rs.date(QStringLiteral("StartDate")), rs.date(QStringLiteral("EndDate"))};
}

namespace {

// `aggregate` is pasted into the SQL, since a function name cannot be bound as a parameter; it
// must stay a fixed word such as the MAX and MIN the callers pass.
QDate voucherBound(db::Database &company, const char *aggregate, const QDate &today)
{
    const FinancialYear year = financialYear(company);
    const QVariant any = company.scalar(QStringLiteral("SELECT 1 FROM Voucher LIMIT 1"));
    QDate result;
    if (any.isNull()) {
        result = year.start;
    } else {
        // Vouchers may exist without a usable EntryDate among them; the year's start then stands
        // in, as it does for an empty table.
        result = db::variantDate(company.scalar(
            QStringLiteral("SELECT %1(EntryDate) FROM Voucher").arg(QLatin1String(aggregate))));
        if (!result.isValid())
            result = year.start;
    }
    return result.isValid() ? result : today;
}

} // namespace

QDate LastVoucherDate(db::Database &company, bool useToday, const QDate &today)
{
    if (useToday) {
        const FinancialYear year = financialYear(company);
        // Both ends of the year count as inside it. A today outside the year, or a year with a
        // bound missing, falls through to the latest voucher.
        if (year.start.isValid() && year.end.isValid() && today >= year.start && today <= year.end)
            return today;
    }
    return voucherBound(company, "MAX", today);
}

QDate FirstVoucherDate(db::Database &company, const QDate &today)
{
    return voucherBound(company, "MIN", today);
}

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

// A whole number of digits only; no value for anything else.
std::optional<int> wholeNumber(const QString &text)
{
    // At most nine digits, so toInt cannot overflow: 999999999 still fits an int. A sign or an
    // empty text does not match.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

} // namespace

std::optional<QDate> ParseTypedDate(const QString &text)
{
    int first = -1, last = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (isSeparator(text.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Two separators are needed: "5/4" has only one, so first equals last and there is no value.
    // They need not be the same character.
    if (first < 0 || last == first)
        return std::nullopt;
    const auto day = wholeNumber(text.left(first));
    const QVariant monthPart = data::MonthNumber(text.mid(first + 1, last - first - 1));
    std::optional<int> month;
    // An int from MonthNumber is taken as the month; any other answer is turned to text and must
    // then be digits only.
    if (monthPart.typeId() == QMetaType::Int)
        month = monthPart.toInt();
    else
        month = wholeNumber(monthPart.toString());
    auto year = wholeNumber(text.mid(last + 1));
    if (!day || !month || !year)
        return std::nullopt;
    int y = *year, d = *day, m = *month;
    // Two-digit years split at 60: 18 becomes 2018 and 75 becomes 1975.
    if (y < 60)
        y += 2000;
    else if (y < 100)
        y += 1900;
    else if (y < 1900)
        y += 2000;
    // "04/15/2018" gives d = 4 and m = 15, which swap to 15 April. With both above 12 nothing is
    // swapped and the date is invalid.
    if (m > 12 && d <= 12)
        std::swap(d, m);
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

bool isCompletionSeparator(QChar c)
{
    // The comma counts as a separator here, unlike in isSeparator, which serves ParseTypedDate.
    return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
           c == QLatin1Char(',');
}

bool isNumericPiece(const QString &piece)
{
    // Anchored at both ends: "4" and "4." are numbers, "4-" is not, though pieceValue would read 4
    // from it.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(piece).hasMatch();
}

// The number written at the start of the piece, rounded half to even; 0 when none.
int pieceValue(const QString &piece)
{
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const auto m = lead.match(piece);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(0).toDouble();
    // Bounded before the conversion, because casting a double outside int's range is undefined.
    // Within the bounds, 2.5 gives 2 and 3.5 gives 4.
    if (std::fabs(v) > 32767)
        return v < 0 ? -32768 : 32767;
    return int(std::nearbyint(v)); // the default rounding mode sends halves to even
}

// What the typed-date rule of every date box refuses is no date here either, before any
// completion: a part left empty, a day past 31 or a month past 12 as typed, a year of one or
// three digits, or one of four outside 1900 to 2099. Nothing typed but separators is not
// refused (the box keeps its default).
bool typedPartsNameNoDate(const QString &text)
{
    const platform::TypedDateParts parts = platform::typedDateParts(text);
    if (parts.day.isEmpty() && parts.month.isEmpty() && parts.year.isEmpty())
        return false;
    // An empty day or month reads as 0 through toInt and passes these limits.
    if (parts.noDate || parts.day.toInt() > 31 || parts.month.toInt() > 12)
        return true;
    const qsizetype yearDigits = parts.year.size();
    if (yearDigits == 1 || yearDigits == 3)
        return true;
    if (yearDigits == 4) {
        const int year = parts.year.toInt();
        return year < 1900 || year > 2099;
    }
    return false;
}

} // namespace

CompletedDate CompleteDate(const QString &typed, const QDate &defaultDate, int yearOfStart,
                           int yearOfEnd)
{
    // The pieces are cut from the first 10 characters, but the whole-date test below gets the text
    // as typed, so it sees what the cut drops.
    const QString text = typed.left(10);
    // A whole date typed is taken as typed, its year too, and one no calendar holds is no
    // date; only a part of a date is completed.
    if (platform::isWholeDateTyped(typed))
        return {text, platform::wholeTypedDate(typed)};
    if (typedPartsNameNoDate(text))
        return {text, std::nullopt};
    // Day and month start from the default and are overwritten only by what is typed; year 0 means
    // none was read. An invalid default date has day and month 0, so a part left untyped then ends
    // as no date.
    int day = defaultDate.day(), month = defaultDate.month(), year = 0;
    const int n = int(text.size());
    // Positions in these helpers count from 1. `at` checks the length first, so asking for
    // position 6 of a 3-character text is false rather than out of range.
    auto at = [&](int pos) { return pos <= n && isCompletionSeparator(text.at(pos - 1)); };
    auto piece = [&](int a, int b) { return text.mid(a - 1, b - a + 1); };
    auto d = [&](int a, int b) { day = pieceValue(piece(a, b)); };
    auto m = [&](int a, int b) { month = pieceValue(piece(a, b)); };
    // A year piece counts only when it is a number: one to three characters are years of
    // this century, four are the year itself.
    auto y = [&](int a, int b) {
        const QString p = piece(a, b);
        if (!isNumericPiece(p))
            return;
        year = pieceValue(p) + (p.size() < 4 ? 2000 : 0);
    };
    const bool s2 = at(2), s3 = at(3), s4 = at(4), s5 = at(5), s6 = at(6);
    // The length picks the case, and the separator positions pick the split. With 4 characters,
    // "5-12" has a separator at 2 only, giving day 5 and month 12, while "15-4" has none at 2,
    // giving day 15 and month 4. Position 2 is tested first because a one-digit day shifts
    // everything after it.
    switch (n) {
    case 1:
        if (isNumericPiece(text))
            d(1, 1);
        break;
    case 2:
        if (s2)
            d(1, 1);
        else if (isNumericPiece(text))
            d(1, 2);
        break;
    case 3:
        if (s2) {
            d(1, 1);
            m(3, 3);
        }
        break;
    case 4:
        if (s2 && s4) {
            d(1, 1);
            m(3, 3);
        } else if (s2) {
            d(1, 1);
            m(3, 4);
        } else {
            d(1, 2);
            m(4, 4);
        }
        break;
    case 5:
        if (s2 && s4) {
            d(1, 1);
            m(3, 3);
            y(5, 5);
        } else if (s2 && s5) {
            d(1, 1);
            m(3, 4);
        } else if (s2) {
            // With a separator at 2 but none at 4 or 5 the month has no clear end, so only the day
            // is taken and the month stays the default's.
            d(1, 1);
        } else if (s5) {
            d(1, 2);
            m(4, 4);
        } else {
            d(1, 2);
            m(4, 5);
        }
        break;
    case 6:
        if (s2 && s4) {
            d(1, 1);
            m(3, 3);
            y(5, 6);
        } else if (s2 && s5) {
            d(1, 1);
            m(3, 4);
            y(6, 6);
        } else if (s2) {
            d(1, 1);
        } else if (s5) {
            d(1, 2);
            m(4, 4);
            y(6, 6);
        } else {
            d(1, 2);
            m(4, 5);
            y(6, 6);
        }
        break;
    case 7:
        if (s2 && s4) {
            d(1, 1);
            m(3, 3);
            y(5, 7);
        } else if (s2 && s5) {
            d(1, 1);
            m(3, 4);
            y(6, 7);
        } else if (s2) {
            d(1, 1);
        } else if (s5) {
            d(1, 2);
            m(4, 4);
            y(6, 7);
        } else if (s6) {
            d(1, 2);
            m(4, 5);
            y(7, 7);
        } else {
            d(1, 2);
            m(4, 5);
        }
        break;
    case 8:
        if (s2 && s4) {
            d(1, 1);
            m(3, 3);
            y(5, 8);
        } else if (s2 && s5) {
            d(1, 1);
            m(3, 4);
            y(6, 8);
        } else if (s2) {
            d(1, 1);
        } else if (s5) {
            d(1, 2);
            m(4, 4);
            y(6, 8);
        } else if (s6) {
            d(1, 2);
            m(4, 5);
            y(7, 8);
        } else {
            d(1, 2);
            m(4, 5);
        }
        break;
    case 9:
        if (s2 && s5) {
            d(1, 1);
            m(3, 4);
            y(6, 9);
        } else if (s2) {
            d(1, 1);
        } else if (s6) {
            d(1, 2);
            m(4, 5);
            y(7, 9);
        } else if (s3 && s5) {
            // A two-digit day, a one-digit month and the whole year: 15-3-2017.
            d(1, 2);
            m(4, 4);
            y(6, 9);
        } else {
            d(1, 2);
        }
        break;
    case 10:
        // Ten characters are read at fixed places without looking at the separators. Testing day
        // and month first lets letters leave the default in place; pieceValue alone would turn
        // them into 0, which makes no date.
        if (isNumericPiece(piece(1, 2)))
            d(1, 2);
        if (isNumericPiece(piece(4, 5)))
            m(4, 5);
        y(7, 10);
        break;
    default:
        break;
    }
    // The month is settled before the year, because a missing year is chosen by the month.
    if (month > 12)
        month = defaultDate.month();
    if (day > 31)
        day = defaultDate.day();
    // With years 2018 and 2019, month 2 gives 2019 and month 4 gives 2018. A typed 2015 lies
    // outside and is replaced in the same way.
    if (year == 0 || year < yearOfStart || year > yearOfEnd)
        year = (month >= 1 && month <= 3) ? yearOfEnd : yearOfStart;
    CompletedDate result{text, std::nullopt};
    const QDate date(year, month, day);
    // The default is not tried again here: a part read as 0, or a day the month lacks such as 31
    // April, leaves the date empty.
    if (day >= 1 && month >= 1 && date.isValid())
        result.date = date;
    return result;
}

} // namespace gstreturns
