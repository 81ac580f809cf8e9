/*
 * Runs the placeholder filler and the SMS length counters over tables of cases, with no window or
 * database. ExpandSmsPlaceholders gets its values through a callback, so the first test answers
 * from a fixed hash and also records which keys were asked for. The second test gives plain texts
 * to smsCharacterCount and SmsPartCount and compares both numbers.
 */
#include "messaging/SmsText.h"
#include "messaging/SmsGateway.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace messaging;

TEST(SmsText, OnlyWholePlaceholdersAreFilledAndValuesStayAsTheyAre)
{
    // The value with {Date} inside must come out untouched, which shows that filled-in text is not
    // scanned again. Email is present but null and fills in as nothing, while a key missing from
    // the hash leaves its own name behind.
    const QHash<QString, QString> values = {
        {QStringLiteral("Date"), QStringLiteral("05-03-2024")},
        {QStringLiteral("Current Date"), QStringLiteral("06-03-2024")},
        {QStringLiteral("Mobile"), QStringLiteral("98400")},
        {QStringLiteral("Mobile No."), QStringLiteral("99999")},
        {QStringLiteral("Customer Name"), QStringLiteral("Asha {Date} & Co")},
        {QStringLiteral("Email"), QString()},
    };
    // In "{Current {Date}}" the second opening brace starts a new placeholder: "Current " stays as
    // text, Date is filled in and the spare closing brace is dropped.
    const struct
    {
        const char *templateText;
        const char *expected;
    } cases[] = {
        {"Dear {Customer Name}, thanks", "Dear Asha {Date} & Co, thanks"},
        {"{Date} then {Current Date}", "05-03-2024 then 06-03-2024"},
        {"{Mobile} / {Mobile No.}", "98400 / 99999"},
        {"Date of the order: {Date}", "Date of the order: 05-03-2024"},
        {"no braces at all", "no braces at all"},
        {"open { without a close", "open  without a close"},
        {"a } before {Date}", "a  before 05-03-2024"},
        {"{}", ""},
        {"{Email}", ""},
        {"{Unknown Key} stays", "Unknown Key stays"},
        {"{customer name}", "customer name"},
        {"{Current {Date}}", "Current 05-03-2024"},
        {"नमस्ते {Customer Name} 🙂 #1 & 50%",
         "नमस्ते Asha {Date} & Co 🙂 #1 & 50%"},
    };
    for (const auto &c : cases) {
        QStringList asked;
        const QString out = ExpandSmsPlaceholders(
            QString::fromUtf8(c.templateText), [&](const QString &key) -> std::optional<QString> {
                // Logged before the lookup, so unknown keys count too.
                asked << key;
                const auto it = values.constFind(key);
                if (it == values.constEnd())
                    return std::nullopt;
                return *it;
            });
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.templateText;
        EXPECT_EQ(asked.removeDuplicates(), 0) << c.templateText; // each key read once
    }
}

TEST(SmsText, CharactersAndPartsAreCountedAsTheEditorsShowThem)
{
    // 159 letters and a line break make 159 + 2 = 161, one over what fits in a single part, hence
    // 2 parts.
    const struct
    {
        QString text;
        int characters;
        int parts;
    } cases[] = {
        {QString(), 0, 0},
        {QString(160, QLatin1Char('a')), 160, 1},
        {QString(161, QLatin1Char('a')), 161, 2},
        {QString(320, QLatin1Char('a')), 320, 2},
        {QString(321, QLatin1Char('a')), 321, 3},
        {QString(159, QLatin1Char('a')) + QLatin1Char('\n'), 161, 2}, // a line break counts two
    };
    for (const auto &c : cases) {
        EXPECT_EQ(smsCharacterCount(c.text), c.characters) << c.text.size();
        EXPECT_EQ(SmsPartCount(c.text), c.parts) << c.text.size();
    }
}
