/*
 * Checks the rules for GSTINs and for HSN and SAC codes. gstinFault returns its reason as a text
 * that is empty for a good number, while checkGstinChange and checkHsnCode throw a
 * platform::Refusal carrying the text. The GSTIN tests cover first a single number and then the
 * change from a stored number to a typed one. Messages are compared word for word, so new wording
 * in those functions needs the same change here.
 */
#include "data/TaxCodes.h"
#include "platform/core/Refusal.h"

#include <gtest/gtest.h>

using namespace data;

// The tool's shapes (regular, UIN, TDS, non-resident) pass; what it refuses is named with why.
TEST(TaxCodes, AGstinIsFifteenCharactersOfAStateWithItsCheckCharacter)
{
    // When several rules are broken, the length is reported first: the number with a leading blank
    // has 16 characters and is refused for that, not for the blank. The characters come next, so
    // small letters are named before the check character is looked at.
    const struct
    {
        const char *gstin;
        const char *why; // empty: a GSTIN; "*": a shape the tool refuses
    } cases[] = {
        {"27AAACR5055K1Z7", ""},
        {"9917USA00001ON4", ""}, // UIN
        {"07DELA12345B1DE", ""}, // TDS
        {"9917GBR29001NRG", ""}, // non-resident
        {"01ABCDE1234F1ZE", ""},
        {"38ABCDE1234F1ZX", ""},
        {"97ABCDE1234F1ZT", ""},
        {"99ABCDE1234F1ZP", ""},
        {"29ABCDE1234F1Z5", "its check character should be W."},
        {"27AAACR5055K1Z8", "its check character should be 7."},
        {"ABCDE1234F", "a GSTIN has 15 characters."},
        {"27AAACR5055K1Z", "a GSTIN has 15 characters."},
        {"27AAACR5055K1Z77", "a GSTIN has 15 characters."},
        {" 27AAACR5055K1Z7", "a GSTIN has 15 characters."},
        {"27aaacr5055k1z7", "a GSTIN has only digits and capital letters."},
        {"27AAACR-055K1Z7", "a GSTIN has only digits and capital letters."},
        {"00ABCDE1234F1ZG", "its first two digits should be a state code (01 to 38, 97 or 99)."},
        {"39ABCDE1234F1ZV", "its first two digits should be a state code (01 to 38, 97 or 99)."},
        {"A7AAACR5055K1Z7", "its first two digits should be a state code (01 to 38, 97 or 99)."},
        // Right check characters in shapes the tool refuses.
        {"9917GBR29001OSD", "*"},
        {"27AAPFU0939F0ZW", "*"}, // 13th character 0
        {"27AAPFU0939F1KP", "*"}, // 14th character K
        {"2712345678901ZR", "*"},
        {"27AAPFUA939F1ZB", "*"},
    };
    for (const auto &c : cases) {
        const QString gstin = QString::fromLatin1(c.gstin);
        const QString why = QString::fromLatin1(c.why);
        // The table holds just the part of the message that varies. An empty entry expects no
        // fault, a star stands for the long sentence about the shape, and other entries follow the
        // colon.
        const QString fault =
            why.isEmpty() ? QString()
            : why == u"*" ? gstin + " is not a GSTIN the GST offline tool takes: its shape is "
                                    "none of regular, UIN, TDS or non-resident."
                          : gstin + " is not a GSTIN: " + why;
        EXPECT_EQ(gstinFault(gstin), fault) << c.gstin;
    }
    // The argument is the 14 characters before the check character. Their values (digits as they
    // are, A as 10 up to Z as 35) are multiplied by 1 and 2 in turn, and the quotient and
    // remainder of each product by 36 are added up. Here the sum is 184, which leaves 4 on
    // division by 36, and 36 - 4 = 32 is W.
    EXPECT_EQ(gstinCheckCharacter("29ABCDE1234F1Z"), QLatin1Char('W'));
}

// A GSTIN typed is judged as it is stored, capitals without blanks; empty passes, and so does
// the stored one unchanged, whatever it is.
TEST(TaxCodes, OnlyANewOrChangedGstinIsChecked)
{
    // The two forms treat blanks inside the number differently: gstinAsStored removes them, while
    // gstinAsFiled only trims the ends and keeps the one in the middle.
    EXPECT_EQ(gstinAsStored(" 27aaacr 5055k1z7\t"), "27AAACR5055K1Z7");
    EXPECT_EQ(gstinAsFiled(" 27aaacr 5055k1z7\t"), "27AAACR 5055K1Z7");
    // 29ABCDE1234F1Z5 has a wrong check character and is refused as a new entry, but passes when
    // it is already stored, even if the stored text has small letters and blanks around it.
    // Changing its last character makes it a new number, which is checked again.
    const struct
    {
        const char *stored;
        const char *typed;
        const char *refusal; // empty: passes
    } cases[] = {
        {"", "", ""},
        {"", "  ", ""},
        {"", " 27aaacr5055k1z7 ", ""},
        {"", "29ABCDE1234F1Z5", "29ABCDE1234F1Z5 is not a GSTIN: its check character should be W."},
        {"", "abcde1234f", "ABCDE1234F is not a GSTIN: a GSTIN has 15 characters."},
        {"29ABCDE1234F1Z5", "29ABCDE1234F1Z5", ""},
        {" 29abcde1234f1z5 ", "29ABCDE1234F1Z5", ""},
        {"29ABCDE1234F1Z5", "29ABCDE1234F1Z6",
         "29ABCDE1234F1Z6 is not a GSTIN: its check character should be W."},
        {"29ABCDE1234F1Z5", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.typed);
        try {
            checkGstinChange(QString::fromLatin1(c.stored), QString::fromLatin1(c.typed));
            // Reached when nothing was thrown, so a row that expects a refusal fails here. An
            // unexpected refusal fails in the catch, against the empty text.
            EXPECT_STREQ(c.refusal, "");
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, QString::fromLatin1(c.refusal));
        }
    }
}

TEST(TaxCodes, AnHsnCodeIsFourSixOrEightDigitsOrEmpty)
{
    // The last code consists of four Arabic-Indic digits. It must fail although Unicode counts
    // them as digits, since only 0 to 9 may be used.
    const struct
    {
        const char *code;
        bool fileable;
    } cases[] = {{"9997", true},     {"999712", true}, {"99971200", true}, {"", false},
                 {"998", false},     {"99971", false}, {"9997120", false}, {"123456789", false},
                 {"9997'01", false}, {"9997 ", false}, {"99AB", false},    {"٩٩٩٧", false}};
    for (const auto &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(hsnCodeFileable(code), c.fileable) << c.code;
        // Empty is where the two functions part: such a code cannot be filed, yet checkHsnCode
        // lets it through, so the field may stay blank.
        if (code.isEmpty() || c.fileable) {
            EXPECT_NO_THROW(checkHsnCode(code, "HSN/SAC Code")) << c.code;
            continue;
        }
        try {
            checkHsnCode(code, "HSN/SAC Code");
            ADD_FAILURE() << c.code << " passed";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text,
                      code +
                          " is not an HSN or SAC code: HSN/SAC Code must have 4, 6 or 8 digits.");
        }
    }
}
