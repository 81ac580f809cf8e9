#include "data/Money.h"
#include "data/Pieces.h"
#include "platform/core/Refusal.h"

#include <gtest/gtest.h>

using data::Money;

namespace {
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}
} // namespace

// One table: the text read, then what each rounding and format gives.
TEST(Money, RoundingAndFormats)
{
    const struct
    {
        const char *in;
        const char *text;    // plain number text
        const char *even;    // rounded to the paisa, halves to even
        const char *fixed;   // "0.00", halves away from zero
        const char *grouped; // "#,##0.00"
        const char *balance;
    } cases[] = {
        {"0", "0", "0", "0.00", "0.00", "0.00 Dr."},
        {"", "0", "0", "0.00", "0.00", "0.00 Dr."},
        {"abc", "0", "0", "0.00", "0.00", "0.00 Dr."},
        {"1.125", "1.125", "1.12", "1.13", "1.13", "1.13 Dr."},
        {"1.375", "1.375", "1.38", "1.38", "1.38", "1.38 Dr."},
        {"0.625", "0.625", "0.62", "0.63", "0.63", "0.63 Dr."},
        {"1.015", "1.015", "1.02", "1.02", "1.02", "1.02 Dr."},
        {"-1.125", "-1.125", "-1.12", "-1.13", "-1.13", "1.13 Cr."},
        {"-1234.5", "-1234.5", "-1234.5", "-1234.50", "-1,234.50", "1,234.50 Cr."},
        {"1234567.891", "1234567.891", "1234567.89", "1234567.89", "1,234,567.89",
         "1,234,567.89 Dr."},
        {"25.625", "25.625", "25.62", "25.63", "25.63", "25.63 Dr."},
        {"-0.001", "-0.001", "0", "0.00", "0.00", "0.00 Dr."},
        {"  12 50x", "1250", "1250", "1250.00", "1,250.00", "1,250.00 Dr."},
        {"1e3", "1000", "1000", "1000.00", "1,000.00", "1,000.00 Dr."},
        {".5", "0.5", "0.5", "0.50", "0.50", "0.50 Dr."},
        {"849.31", "849.31", "849.31", "849.31", "849.31", "849.31 Dr."},
    };
    for (const auto &c : cases) {
        const Money v = m(c.in);
        SCOPED_TRACE(c.in);
        EXPECT_EQ(v.toText(), QLatin1String(c.text));
        EXPECT_EQ(v.rounded().toText(), QLatin1String(c.even));
        EXPECT_EQ(v.toFixed(), QLatin1String(c.fixed));
        EXPECT_EQ(v.toGrouped(), QLatin1String(c.grouped));
        EXPECT_EQ(v.toBalance(), QLatin1String(c.balance));
    }
    // Whole units, halves to even: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(m("2.5").rounded(0).toText(), QStringLiteral("2"));
    EXPECT_EQ(m("3.5").rounded(0).toText(), QStringLiteral("4"));
    EXPECT_EQ(m("4.75").rounded(0).toFixed(), QStringLiteral("5.00"));
}

TEST(Money, ArithmeticIsExact)
{
    EXPECT_EQ(m("0.1") + m("0.2"), m("0.3"));
    // A REAL read back from the database is its 15-digit decimal.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).toText(), QStringLiteral("0.3"));
    EXPECT_EQ(Money::fromVariant(QVariant(849.3099999999999)).toText(), QStringLiteral("849.31"));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("24.30"))), m("24.3"));
    // 300 / 118 x 18 and what is left of 300: written at 15 significant digits.
    const Money tax = Money(300) / Money(118) * Money(18);
    EXPECT_EQ(tax.toText(), QStringLiteral("45.7627118644068"));
    EXPECT_EQ((Money(300) - tax).toText(), QStringLiteral("254.237288135593"));
    EXPECT_EQ((Money(9) / Money(100) * (Money(300) - tax)).toText(),
              QStringLiteral("22.8813559322034"));
    EXPECT_EQ((Money(2) / Money(3)).toText(), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(Money::ratio(1, 3) * Money(3), Money(1));
    EXPECT_EQ(Money(5) / Money(), Money());
    EXPECT_DOUBLE_EQ(m("24.3").toDouble(), 24.3);
    EXPECT_TRUE(m("-0.01") < Money());
    EXPECT_TRUE(m("10.01") > m("10"));
    // Beyond what a fraction of 64-bit integers holds, the value stays close, not wrapped.
    EXPECT_GT((m("3000000000000000000") * Money(4)).toDouble(), 9e18);
    EXPECT_EQ((m("12345678901234567") * Money(100)).toText(),
              QStringLiteral("1234567890123456700"));
    EXPECT_EQ(m("99999999999999.999").toText(), QStringLiteral("100000000000000"));
}

TEST(Money, GstSplit)
{
    using data::Supply;
    const struct
    {
        const char *amount, *rate;
        Supply supply;
        bool inclusive;
        const char *taxable, *sgst, *cgst, *igst, *tax, *total;
    } cases[] = {
        // 270 at 18 %: 24.30 + 24.30 on top.
        {"270", "18", Supply::IntraState, false, "270", "24.3", "24.3", "0", "48.6", "318.6"},
        // Inclusive: the tax is taken out of 270.
        {"270", "18", Supply::IntraState, true, "228.81", "20.59", "20.59", "0", "41.19", "270"},
        // Each half exactly 1.125 rounds to 1.12, their sum 2.25 stays.
        {"12.5", "18", Supply::IntraState, false, "12.5", "1.12", "1.12", "0", "2.25", "14.75"},
        {"270", "18", Supply::InterState, false, "270", "0", "0", "48.6", "48.6", "318.6"},
        {"270", "18", Supply::InterState, true, "228.81", "0", "0", "41.19", "41.19", "270"},
        {"100", "0", Supply::IntraState, false, "100", "0", "0", "0", "0", "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + c.rate);
        const data::GstSplit s = data::splitGst(m(c.amount), m(c.rate), c.supply, c.inclusive);
        EXPECT_EQ(s.taxable.toText(), QLatin1String(c.taxable));
        EXPECT_EQ(s.sgst.toText(), QLatin1String(c.sgst));
        EXPECT_EQ(s.cgst.toText(), QLatin1String(c.cgst));
        EXPECT_EQ(s.igst.toText(), QLatin1String(c.igst));
        EXPECT_EQ(s.tax.toText(), QLatin1String(c.tax));
        EXPECT_EQ(s.total.toText(), QLatin1String(c.total));
    }
}

// Amounts no shop can hold are refused with a message naming the amount, never clamped.
// Every amount and quantity box reads a text, typed or pasted, by one rule: digits with at
// most one point, commas only between thousands grouped in threes or the Indian way, a minus
// where the amount may be below 0; anything else is no number, and nothing is read as 0 but an
// empty box. What is a number is refused beyond what a shop can hold.
TEST(Money, TypedAmountsAreReadByOneRule)
{
    const QString notANumber = QStringLiteral("Discount must be a number.");
    const QString tooLarge =
        QStringLiteral("Discount is too large: an amount may not pass 10,000,000,000.00.");
    const QString negative = QStringLiteral("Discount cannot be less than 0.");
    struct Case
    {
        const char *typed; // UTF-8
        bool mayBeNegative;
        const char *value;    // as read when accepted
        QString refusal = {}; // the refusal's text when refused
    };
    const Case cases[] = {
        {"", false, "0"},
        {" \t\r\n ", false, "0"},
        {"1250.75", false, "1250.75"},
        {" 12.50\r\n", false, "12.5"},
        {".5", false, "0.5"},
        {"5.", false, "5"},
        {"007", false, "7"},
        {"1,000", false, "1000"},
        {"1,00,000", false, "100000"},
        {"10,00,00,000", false, "100000000"},
        {"1,234,567", false, "1234567"},
        {"12,345.50", false, "12345.5"},
        {"-1,000.25", true, "-1000.25"},
        {"-5", true, "-5"},
        {"10000000000", false, "10000000000"},
        {"-5", false, nullptr, negative},
        {"10000000000.01", false, nullptr, tooLarge},
        {"99999999999999999999999", false, nullptr, tooLarge},
        {"-10000000000.5", true, nullptr, tooLarge},
        {"abc", false, nullptr, notANumber},
        {"NaN", false, nullptr, notANumber},
        {"inf", false, nullptr, notANumber},
        {"-inf", true, nullptr, notANumber},
        {"1e11", false, nullptr, notANumber},
        {"1e400", false, nullptr, notANumber},
        {"1.2.3", false, nullptr, notANumber},
        {".", false, nullptr, notANumber},
        {"-", true, nullptr, notANumber},
        {"+5", false, nullptr, notANumber},
        {"5-", true, nullptr, notANumber},
        {"--5", true, nullptr, notANumber},
        {"1,0", false, nullptr, notANumber},
        {"1,0000", false, nullptr, notANumber},
        {"1000,000", false, nullptr, notANumber},
        {"12,34,5678", false, nullptr, notANumber},
        {",100", false, nullptr, notANumber},
        {"100,", false, nullptr, notANumber},
        {"1,000.5,0", false, nullptr, notANumber},
        {"1 000", false, nullptr, notANumber},
        {"12abc", false, nullptr, notANumber},
        {"\xe0\xa5\xa7\xe0\xa5\xa8\xe0\xa5\xa9", false, nullptr, notANumber}, // Devanagari
        {"\xef\xbc\x91\xef\xbc\x92", false, nullptr, notANumber},             // full width
        {"\xe2\x82\xb9"
         "500",
         false, nullptr, notANumber}, // rupee sign
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            const data::Money m =
                data::checkedAmount(QString::fromUtf8(c.typed), "Discount", c.mayBeNegative);
            EXPECT_TRUE(c.value) << "accepted as " << m.toText().toStdString();
            if (c.value) {
                EXPECT_EQ(m.toText().toStdString(), c.value);
            }
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text.toStdString(), c.refusal.toStdString());
        }
    }
    EXPECT_THROW(data::checkAmount(data::maxShopAmount() + data::Money::ratio(1, 100), "Rate"),
                 platform::Refusal);
    EXPECT_NO_THROW(data::checkAmount(-data::maxShopAmount(), "Balance", true));
}

// A money box rounds to the paisa, halves away from zero, and refuses what checkedAmount
// refuses.
TEST(Money, MoneyTypedIsRoundedToThePaisa)
{
    struct Case
    {
        const char *typed;
        const char *value;
    };
    const Case cases[] = {
        {"1.999", "2"},      {"0.004", "0"},           {"0.005", "0.01"}, {"635.201", "635.2"},
        {"-1.125", "-1.13"}, {"1,234.565", "1234.57"}, {"", "0"},         {"12.5", "12.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(
            data::checkedMoney(QString::fromUtf8(c.typed), "Amount", true).toText().toStdString(),
            c.value);
    }
    EXPECT_THROW(data::checkedMoney(u"NaN", "Amount"), platform::Refusal);
    EXPECT_THROW(data::checkedMoney(u"-0.5", "Amount"), platform::Refusal);
}

// The pieces of a line: a whole number from 1 to what is left, or all that is left; the words
// of a refusal say which, by what is left.
TEST(Money, PiecesAreWholeOrAllThatIsLeft)
{
    struct Case
    {
        const char *typed;
        const char *left;
        const char *refusal; // nullptr: taken as typed
    };
    const Case cases[] = {
        {"1", "2", nullptr},
        {"2.00", "2", nullptr},
        {"1,000", "1000", nullptr},
        {"0.5", "0.5", nullptr},
        {"2", "2.5", nullptr},
        {"2.5", "2.5", nullptr},
        {"1.5", "2.5", "Pieces of Linen must be a whole number from 1 to 2, or the 2.5 left."},
        {"1", "0.5", "Pieces of Linen must be the 0.5 left."},
        {"0", "0", "No pieces of Linen are left."},
        {"1", "0", "No pieces of Linen are left."},
        {"99999999999999999999999", "2", "Pieces of Linen must be a whole number from 1 to 2."},
        {"1e1", "20", "Pieces of Linen must be a whole number from 1 to 20."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const Money left = Money::fromText(QString::fromLatin1(c.left));
        try {
            const Money pieces = data::checkedPieces(QString::fromLatin1(c.typed), left, "Linen");
            EXPECT_FALSE(c.refusal) << "taken as " << pieces.toText().toStdString();
            EXPECT_EQ(pieces, Money::fromText(QString::fromLatin1(c.typed).remove(u',')));
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text.toStdString(), c.refusal ? c.refusal : "(taken)");
        }
    }
}
