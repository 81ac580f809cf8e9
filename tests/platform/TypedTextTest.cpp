#include "platform/core/TypedText.h"

#include <gtest/gtest.h>

#include <optional>

// What counts as a whole date typed; everything else is left to a box's completion of a part.
TEST(TypedText, WholeDatesTyped)
{
    const struct
    {
        const char *typed;
        QDate date; // invalid: not a whole date
        bool whileTyping = true;
    } cases[] = {
        {"31-01-2024", QDate(2024, 1, 31)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {"5.3.2024", QDate(2024, 3, 5)},
        {"5,3,2024", QDate(2024, 3, 5)},
        {"5-3/2024", QDate(2024, 3, 5)},
        {" 29-02-2024\n", QDate(2024, 2, 29)},
        {"29022024", QDate(2024, 2, 29)},
        {"31-01-24", QDate(2024, 1, 31), false}, // two digits: a year of this century, once
        {"310124", QDate(2024, 1, 31), false},   // the box is left
        {"29-02-2023", QDate()},                 // no such day
        {"31-04-2024", QDate()},
        {"00-01-2024", QDate()},
        {"15-13-2024", QDate()},
        {"5-3", QDate()},
        {"5-3-", QDate()},
        {"5-3-7", QDate()},
        {"5-3-017", QDate()},
        {"5-3-20171", QDate()},
        {"1512", QDate()},
        {"3101202", QDate()},
        {"123-1-2024", QDate()},
        {"5--3-2024", QDate()},
        {"5-Mar-2024", QDate()},
        {"5-3-0024", QDate()},
        {"01-01-1900", QDate(1900, 1, 1)},
        {"31-12-2099", QDate(2099, 12, 31)},
        {"31-12-1899", QDate()}, // no year a shop types
        {"01-01-2100", QDate()},
        {"01012100", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases) {
        const std::optional<QDate> left = platform::wholeTypedDate(QString::fromLatin1(c.typed));
        const std::optional<QDate> typing =
            platform::wholeTypedDate(QString::fromLatin1(c.typed), true);
        EXPECT_EQ(left.value_or(QDate()), c.date) << c.typed;
        EXPECT_EQ(typing.value_or(QDate()), c.whileTyping ? c.date : QDate()) << c.typed;
    }
}

// What a date box takes from what is typed into it over the date it shows, by the part the
// typing starts in: the parts typed over the rest of the date shown, whatever month it shows,
// a whole date as typed, and nothing (refused) where what was typed names no date or no
// calendar holds it.
TEST(TypedText, DatesTypedOverTheDateShown)
{
    using platform::DatePart;
    const QDate feb24(2024, 2, 10), feb23(2023, 2, 10), apr24(2024, 4, 10);
    const struct
    {
        const char *typed;
        DatePart first;
        QDate shown;
        QDate date; // invalid: refused
    } cases[] = {
        {"31-01", DatePart::Day, feb24, QDate(2024, 1, 31)},
        {"30-01", DatePart::Day, feb23, QDate(2023, 1, 30)},
        {"31-12", DatePart::Day, feb24, QDate(2024, 12, 31)},
        {"3101", DatePart::Day, feb24, QDate(2024, 1, 31)},
        {"31/1", DatePart::Day, apr24, QDate(2024, 1, 31)},
        {"29-02", DatePart::Day, feb24, QDate(2024, 2, 29)},
        {"29-02", DatePart::Day, feb23, QDate()},
        {"31-04", DatePart::Day, apr24, QDate()},
        {"31", DatePart::Day, apr24, QDate()},
        {"00", DatePart::Day, apr24, QDate()},
        {"15", DatePart::Day, feb24, QDate(2024, 2, 15)},
        {"35", DatePart::Day, feb24, QDate(2024, 5, 3)}, // no day 35: 3, and May
        {"5-3", DatePart::Day, feb24, QDate(2024, 3, 5)},
        {"15-03-", DatePart::Day, feb24, QDate(2024, 3, 15)},
        // Each part is what stands between separators; a year begun is not finished.
        {"15-13-2024", DatePart::Day, feb24, QDate()},
        {"15-13", DatePart::Day, feb24, QDate()},
        {"32-01-2024", DatePart::Day, feb24, QDate()},
        {"35-2024", DatePart::Day, feb24, QDate()},
        {"15--2024", DatePart::Day, feb24, QDate()},
        {"-03-2025", DatePart::Day, feb24, QDate()},
        {"15-03-202", DatePart::Day, feb24, QDate()},
        {"5-3-2", DatePart::Day, feb24, QDate()},
        {"15-03-20-24", DatePart::Day, feb24, QDate()},
        {"15-132024", DatePart::Day, feb24, QDate()},
        {"151-2024", DatePart::Day, feb24, QDate(2024, 1, 15)},
        {"5-3-1899", DatePart::Day, feb24, QDate()},
        {"1-1-25", DatePart::Day, feb24, QDate(2025, 1, 1)},
        {"311224", DatePart::Day, feb24, QDate(2024, 12, 31)},
        {"31-04-2024", DatePart::Day, feb24, QDate()},
        {"29-02-2023", DatePart::Day, apr24, QDate()},
        {"5-3-0024", DatePart::Day, feb24, QDate()},
        {"-", DatePart::Day, feb24, feb24},
        {"4", DatePart::Month, QDate(2024, 1, 31), QDate()},
        {"3", DatePart::Month, QDate(2024, 1, 31), QDate(2024, 3, 31)},
        {"4-2025", DatePart::Month, QDate(2024, 1, 15), QDate(2025, 4, 15)},
        {"13-2025", DatePart::Month, QDate(2024, 1, 15), QDate()},
        {"31012024", DatePart::Month, feb24, QDate(2024, 1, 31)},
        {"2023", DatePart::Year, QDate(2024, 2, 29), QDate()},
        {"2028", DatePart::Year, QDate(2024, 2, 29), QDate(2028, 2, 29)},
    };
    for (const auto &c : cases) {
        const std::optional<QDate> date =
            platform::dateTypedOver(QString::fromLatin1(c.typed), c.first, c.shown);
        EXPECT_EQ(date.value_or(QDate()), c.date) << c.typed << " from part " << int(c.first)
                                                  << " over " << c.shown.toString().toStdString();
    }
}

// Where the typing stands after each key: the parts it filled (as the box shows them while
// they are typed) and whether a whole date typed ends it.
TEST(TypedText, TypingEndsAtAWholeDate)
{
    using platform::DatePart;
    const struct
    {
        const char *typed;
        DatePart first;
        const char *day, *month, *year;
        bool ends;
    } cases[] = {
        {"3101", DatePart::Day, "31", "01", "", false},
        {"35", DatePart::Day, "3", "5", "", false},
        {"5-", DatePart::Day, "5", "", "", false},
        {"31-01-20", DatePart::Day, "31", "01", "20", false},
        {"31-01-2024", DatePart::Day, "31", "01", "2024", true},
        {"31-04-2024", DatePart::Day, "31", "04", "2024", true},
        {"2024", DatePart::Year, "", "", "2024", false},
        {"15-13-2024", DatePart::Day, "15", "13", "2024", true},
        {"32-01-2024", DatePart::Day, "32", "01", "2024", true},
        {"32", DatePart::Day, "3", "2", "", false},
        {"-03-2025", DatePart::Day, "", "03", "2025", true},
        {"31-01-2024", DatePart::Month, "31", "01", "2024", true},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const platform::TypedDateParts parts = platform::typedDateParts(typed, c.first);
        EXPECT_EQ(parts.day.toStdString(), c.day) << c.typed;
        EXPECT_EQ(parts.month.toStdString(), c.month) << c.typed;
        EXPECT_EQ(parts.year.toStdString(), c.year) << c.typed;
        EXPECT_EQ(platform::endsDateTyping(typed, c.first), c.ends) << c.typed;
    }
}

// A number's plain text, the minus taken only where the box takes one (the amounts' refusals
// are tabled with checkedAmount).
TEST(TypedText, PlainNumbersTyped)
{
    const struct
    {
        const char *typed;
        bool minus;
        const char *plain; // nullptr: no number
    } cases[] = {
        {"", false, ""},
        {" 1,00,000\r\n", false, "100000"},
        {"12,345.50", false, "12345.50"},
        {".5", false, "0.5"},
        {"5.", false, "5"},
        {"-5", true, "-5"},
        {"-.5", true, "-0.5"},
        {"-5", false, nullptr},
        {"-", true, nullptr},
        {"1,0", false, nullptr},
        {"1.2.3", false, nullptr},
        {"NaN", false, nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> plain =
            platform::plainNumberText(QString::fromLatin1(c.typed), c.minus);
        EXPECT_EQ(plain.has_value(), c.plain != nullptr) << c.typed;
        if (plain && c.plain) {
            EXPECT_EQ(plain->toStdString(), c.plain) << c.typed;
        }
    }
}
