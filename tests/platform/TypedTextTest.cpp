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
