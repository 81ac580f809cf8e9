/*
 * Pins the exact wording that AmountInWords gives for an amount passed as text, in the Indian
 * grouping of thousand, lakh and crore with paise for the fraction. One table compares whole
 * results; a second test checks properties of the words and that text which is no number raises
 * db::DbError. The amount is rounded to whole paise before it is worded, so the rounded value
 * decides whether there is anything to say and whether rupees are named.
 */
#include "printing/AmountInWords.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using printing::AmountInWords;

// AND stands once before the last two digits, as in ONE HUNDRED AND FIVE, but moves in front of
// PAISE when there are paise: 125.50 has no AND before TWENTY FIVE. A half paisa goes to the even
// side, so 0.125 gives 12 and 0.135 gives 14, while 0.995 becomes a full rupee. -0.001 rounds to
// nothing and so loses its MINUS too.
TEST(AmountInWords, TheWordsOfEachAmount)
{
    // In the largest rows the count of crores is worded by the same rules: 123456789012 is 12345
    // crore and 6789012, and 10000000000000000000 is one lakh crore of crores. That last amount is
    // beyond a signed 64-bit integer.
    const struct
    {
        const char *amount;
        const char *words;
    } cases[] = {
        // Nothing to say.
        {"", ""},
        {"0", ""},
        {"0.00", ""},
        {".", ""},
        {"0.004", ""},
        // Whole rupees, as the bills have always printed them.
        {"5", "FIVE ONLY"},
        {"11", "ELEVEN ONLY"},
        {"40", "FOURTY ONLY"},
        {"99", "NINETY NINE ONLY"},
        {"100", "ONE HUNDRED ONLY"},
        {"105", "ONE HUNDRED AND FIVE ONLY"},
        {"110", "ONE HUNDRED AND TEN ONLY"},
        {"1005", "ONE THOUSAND AND FIVE ONLY"},
        {"2000", "TWO THOUSAND ONLY"},
        {"1250", "ONE THOUSAND TWO HUNDRED AND FIFTY ONLY"},
        {"1250.00", "ONE THOUSAND TWO HUNDRED AND FIFTY ONLY"},
        {"1,250.00", "ONE THOUSAND TWO HUNDRED AND FIFTY ONLY"},
        {"100000", "ONE LAKH ONLY"},
        {"101010", "ONE LAKH ONE THOUSAND AND TEN ONLY"},
        {"1000000", "TEN LAKH ONLY"},
        {"10000000", "ONE CRORE ONLY"},
        {"11000000", "ONE CRORE TEN LAKH ONLY"},
        {"123456789", "TWELVE CRORE THIRTY FOUR LAKH FIFTY SIX THOUSAND SEVEN HUNDRED AND EIGHTY "
                      "NINE ONLY"},
        {"999999999", "NINETY NINE CRORE NINETY NINE LAKH NINETY NINE THOUSAND NINE HUNDRED AND "
                      "NINETY NINE ONLY"},
        // Paise alone.
        {"0.05", "PAISE: FIVE ONLY"},
        {"0.11", "PAISE: ELEVEN ONLY"},
        {"0.5", "PAISE: FIFTY ONLY"},
        {"0.99", "PAISE: NINETY NINE ONLY"},
        {"0.126", "PAISE: THIRTEEN ONLY"},
        {"0.125", "PAISE: TWELVE ONLY"}, // a half goes to the even paisa
        {"0.135", "PAISE: FOURTEEN ONLY"},
        {"0.995", "ONE ONLY"},
        // Rupees and paise name both.
        {"125.50", "ONE HUNDRED TWENTY FIVE AND PAISE: FIFTY ONLY"},
        {"125.5", "ONE HUNDRED TWENTY FIVE AND PAISE: FIFTY ONLY"},
        {"1250.25", "ONE THOUSAND TWO HUNDRED FIFTY AND PAISE: TWENTY FIVE ONLY"},
        {"100.01", "ONE HUNDRED AND PAISE: ONE ONLY"},
        {"1.10", "ONE AND PAISE: TEN ONLY"},
        // Negative amounts name the true number.
        {"-5", "MINUS FIVE ONLY"},
        {"-1250.50", "MINUS ONE THOUSAND TWO HUNDRED FIFTY AND PAISE: FIFTY ONLY"},
        {"-0.5", "MINUS PAISE: FIFTY ONLY"},
        {"-0.001", ""},
        // 100 crore and more count the crores in words of their own.
        {"1000000000", "ONE HUNDRED CRORE ONLY"},
        {"1050000000", "ONE HUNDRED AND FIVE CRORE ONLY"},
        {"123456789012", "TWELVE THOUSAND THREE HUNDRED AND FOURTY FIVE CRORE SIXTY SEVEN LAKH "
                         "EIGHTY NINE THOUSAND AND TWELVE ONLY"},
        {"10000000000000000000", "ONE LAKH CRORE CRORE ONLY"},
        {"1E+3", "ONE THOUSAND ONLY"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountInWords(QLatin1String(c.amount)), QLatin1String(c.words)) << c.amount;
}

TEST(AmountInWords, WordsAreSafeInsideQuotesAndTextThatIsNotANumberFails)
{
    // The samples cover a bare unit, paise, a sign, and a crore count above 100 (12345678901.23
    // has 1234 crore).
    for (const char *amount : {"1", "47.47", "-99999.99", "12345678901.23"}) {
        const QString words = AmountInWords(QLatin1String(amount));
        // An apostrophe would end a single-quoted text early if the words were placed in one.
        EXPECT_FALSE(words.contains(QLatin1Char('\''))) << amount;
        // A group that is left out must not leave its space behind.
        EXPECT_FALSE(words.contains(QLatin1String("  "))) << amount;
        EXPECT_TRUE(words.endsWith(QLatin1String(" ONLY"))) << amount;
    }
    // Digits at the start do not rescue a text: "12a" is refused, not read as 12. A lone "-"
    // fails, although "" and "." in the table above count as nothing to say.
    for (const char *amount : {"abc", "12a", "1.2.3", "-", "Rs 5"}) {
        try {
            AmountInWords(QLatin1String(amount));
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // to the next text.
            ADD_FAILURE() << "accepted " << amount;
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}
