/*
 * Checks the pieces the returns are built from: value formatting, paise rounding, typed-date
 * parsing and completion, default periods, lookups, document number runs and error texts. Cases
 * mostly sit in tables pairing an input with its expected result, and a loop sends the rows
 * through the function and names the row that fails. Tests that read a company's records run on
 * ReturnsServices, insert rows and then query them; there the order of steps counts, since later
 * expectations rest on the rows inserted or changed before them.
 */
#include "ReturnsFixture.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/DateServices.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnErrors.h"
#include "gstreturns/ReturnLookups.h"
#include "support/TypedDates.h"

#include <QFile>

using namespace gstreturns;

// A file that cannot be opened and an empty file both come back as an empty list, so a caller
// cannot tell them apart by the result.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only CR LF ends a line here; a bare LF stays inside its line, so a file written with LF
    // alone comes back as one entry.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // A closing CR LF leaves an empty piece after the split: "a\r\nb\r\n" gives a, b and "". Just
    // that one is dropped, so blank lines before it still count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(ReturnsFormat, PicturesOfDatesAndNumbers)
{
    const QDate d(2017, 12, 31);
    // The value's content decides how a picture applies: text that reads as a number or a date is
    // formatted like one, while "abc" comes back unchanged and a null gives empty text. With an
    // empty picture a number keeps just the digits it needs, so -3.0 becomes "-3".
    const struct
    {
        QVariant value;
        const char *picture, *expected;
    } cases[] = {
        {d, "yyyy,mm,dd", "2017,12,31"},
        {d, "dd-MM-yyyy", "31-12-2017"},
        {d, "dd/MM/yyyy", "31/12/2017"},
        {d, "dd-Mmm-yyyy", "31-Dec-2017"},
        {d, "MMyyyy", "122017"},
        {QDateTime(QDate(2018, 4, 1), QTime(14, 30)), "dd-Mmm-yyyy", "01-Apr-2018"},
        {QStringLiteral("2018-04-01 14:30:00"), "dd-MM-yyyy", "01-04-2018"},
        {0.0, "0.00", "0.00"},
        {0.0, "#,##0.00", "0.00"},
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "0.00", "1234567.89"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.125, "0.00", "0.13"}, // halves away from zero
        {-0.125, "0.00", "-0.13"},
        {1.015, "0.00", "1.02"}, // the decimal value, not its binary neighbour
        {-1234.5, "#,##0.00", "-1,234.50"},
        {QStringLiteral("1500"), "0.00", "1500.00"},
        {QStringLiteral("abc"), "0.00", "abc"},
        {QString(), "0.00", ""},
        {QVariant(), "dd-MM-yyyy", ""},
        {1234.5, "", "1234.5"},
        {0.125, "", "0.125"},
        {-3.0, "", "-3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatValue(c.value, QLatin1String(c.picture)), QLatin1String(c.expected))
            << c.picture << " " << c.value.toString().toStdString();
    // Day and month are both valid either way round here, so swapping them would show up as
    // 11-09-2017.
    EXPECT_EQ(DateText(QDate(2017, 11, 9)), QStringLiteral("09-11-2017"));
}

// Half-even sends a tie to the even paisa: 0.125 is 12.5 paise and gives 12, 0.135 is 13.5 and
// gives 14. The sign does not change this, so -0.125 gives -12.
TEST(ReturnsFormat, PaiseRoundHalfEvenForTotals)
{
    EXPECT_EQ(toPaise(0.125, Rounding::HalfEven), 12);
    EXPECT_EQ(toPaise(0.135, Rounding::HalfEven), 14);
    EXPECT_EQ(toPaise(-0.125, Rounding::HalfEven), -12);
    // The same 12.5 paise goes up to 13 in this mode, so the caller's choice of rounding can move
    // an amount by a paisa.
    EXPECT_EQ(toPaise(0.125, Rounding::HalfAwayFromZero), 13);
    EXPECT_EQ(toPaise(849.31, Rounding::HalfEven), 84931);
    // As doubles, 0.1 + 0.2 is slightly more than 0.3; the text must not show that remainder.
    EXPECT_EQ(plainNumber(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(plainNumber(1180), QStringLiteral("1180"));
}

// The filter returns the key code itself to let a key through and 0 to swallow it.
TEST(ReturnsDates, KeyFilterPassesDigitsSeparatorsAndBackspace)
{
    for (int key : {int('7'), int('/'), int(','), int('-'), int('.'), 8})
        EXPECT_EQ(DateKeyFilter(key), key);
    for (int key : {int('a'), int(' '), int(':'), int('+')})
        EXPECT_EQ(DateKeyFilter(key), 0);
}

TEST(ReturnsDates, TypedDayMonthYearTexts)
{
    // Day first is the normal reading. 04/25/2018 is read month first because 25 cannot be a
    // month, while 25/13/2018 fits neither order. Two-digit years fall in both centuries: 50 gives
    // 2050 and 75 gives 1975. Month names are matched by case, so Apr is read and APR is not.
    const struct
    {
        const char *text;
        QDate expected; // invalid: no date
    } cases[] = {
        {"05-04-2018", QDate(2018, 4, 5)},
        {"05.04.18", QDate(2018, 4, 5)},
        {"5/4/2018", QDate(2018, 4, 5)},
        {"05-Apr-2018", QDate(2018, 4, 5)},
        {"04/25/2018", QDate(2018, 4, 25)},
        {"25/13/2018", QDate()},
        {"31/04/2018", QDate()},
        {"05/04", QDate()},
        {"01/01/50", QDate(2050, 1, 1)},
        {"01/01/75", QDate(1975, 1, 1)},
        {"15-3-2017", QDate(2017, 3, 15)},
        {"/3/2017", QDate()},
        {"05-APR-2018", QDate()},
        {"1/7/17", QDate(2017, 7, 1)},
    };
    for (const auto &c : cases) {
        const auto got = ParseTypedDate(QLatin1String(c.text));
        if (c.expected.isValid()) {
            // A fatal check, because the next line dereferences the optional; it also ends the
            // test, leaving the later rows unchecked.
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(*got, c.expected) << c.text;
        } else {
            EXPECT_FALSE(got.has_value()) << c.text;
        }
    }
}

TEST(ReturnsDates, CompletionOfPartlyTypedDates)
{
    // Financial year April 2017 to March 2018, default date 20 January 2018.
    const QDate def(2018, 1, 20);
    // A lone day takes the default date's month and year, so 5 gives 5 January 2018. A day and
    // month take the year from the financial year: 5-3 falls in 2018 and 5-12 in 2017. Text with
    // nothing usable gives the default date itself, and so does "15-", which does not become 15
    // January.
    const struct
    {
        const char *typed;
        QDate expected; // invalid: no date, the box falls back
    } cases[] = {
        {"", QDate(2018, 1, 20)},
        {"15-", QDate(2018, 1, 20)},
        {"5", QDate(2018, 1, 5)},
        {"5-3", QDate(2018, 3, 5)},
        {"5-12", QDate(2017, 12, 5)},
        {"5,12", QDate(2017, 12, 5)},
        {"5.12", QDate(2017, 12, 5)},
        {"1512", QDate(2018, 2, 15)},
        {"15-3-17", QDate(2017, 3, 15)},
        {"15-06-2019", QDate(2019, 6, 15)}, // a whole date stands, outside the year too
        {"5-3-7", QDate()},
        {"15-3-2017", QDate(2017, 3, 15)}, // read whole, not as the day alone
        {"15-03-20171", QDate(2017, 3, 15)},
        {"5-13", QDate()},
        {"32-3", QDate()},
        {"31-02-2018", QDate()},
        {"5-12-2017", QDate(2017, 12, 5)},
        {"15-12-2017", QDate(2017, 12, 15)},
        {"0", QDate()},
        {"ab", QDate(2018, 1, 20)},
        // What the typed-date rule refuses is no date: a day past 31 or a month past 12 as
        // typed, a part left empty, a year of one or three digits.
        {"15-03-202", QDate()},
        {"15-03-2", QDate()},
        {"1-1-202", QDate()},
        {"35-2024", QDate()},
        {"-03-2025", QDate()},
        {"15--3", QDate()},
        {"-", QDate(2018, 1, 20)},
    };
    for (const auto &c : cases) {
        // The last two arguments are the calendar years in which the financial year starts and
        // ends.
        const CompletedDate got = CompleteDate(QLatin1String(c.typed), def, 2017, 2018);
        if (c.expected.isValid()) {
            ASSERT_TRUE(got.date.has_value()) << c.typed;
            EXPECT_EQ(*got.date, c.expected) << c.typed;
        } else {
            EXPECT_FALSE(got.date.has_value()) << c.typed;
        }
    }
    // The surplus fifth digit of the year is cut from the text for the box as well as from the
    // date, so the two agree.
    EXPECT_EQ(CompleteDate(QStringLiteral("15-03-20171"), def, 2017, 2018).boxText,
              QStringLiteral("15-03-2017"));
    // A whole date no calendar holds stays no date: its year is not put in the financial year's
    // (29 February 2024 of a year 2023-24).
    EXPECT_FALSE(CompleteDate(QStringLiteral("29-02-2022"), def, 2023, 2024).date.has_value());
    // April lies in 2023 here and has 30 days; the result is no date, neither moved on to 1 May
    // nor pulled back to 30 April.
    EXPECT_FALSE(CompleteDate(QStringLiteral("31-04"), def, 2023, 2024).date.has_value());
}

// A whole date typed is the date typed, whatever the box's default date and financial year
// (February of a leap year and of another, months of 30 and 31 days).
TEST(ReturnsDates, AWholeDateTypedIsTakenAsTyped)
{
    for (const QDate &shown : test::ShownDates) {
        SCOPED_TRACE(shown.toString(Qt::ISODate).toStdString());
        // The year starts in April: a date in February 2024 belongs to the year starting in 2023,
        // one in April 2024 to the year starting in 2024.
        const int startYear = shown.month() >= 4 ? shown.year() : shown.year() - 1;
        for (const test::WholeTypedDate &c : test::WholeTypedDates) {
            const CompletedDate got =
                CompleteDate(QLatin1String(c.typed), shown, startYear, startYear + 1);
            ASSERT_TRUE(got.date.has_value()) << c.typed;
            // Compared as ISO text so that a mismatch prints two readable dates.
            EXPECT_EQ(got.date->toString(Qt::ISODate).toStdString(),
                      c.date.toString(Qt::ISODate).toStdString())
                << c.typed;
        }
    }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own and access to
// company(), insert() and exec().
class ReturnsServices : public ReturnsFixture
{
};

TEST_F(ReturnsServices, DefaultPeriodFromVouchersOrTheYearsStart)
{
    // No voucher: the financial year's start, with or without the today rule.
    EXPECT_EQ(LastVoucherDate(company()), QDate(2024, 4, 1));
    EXPECT_EQ(FirstVoucherDate(company()), QDate(2024, 4, 1));
    // With the flag set and no voucher to compare with, the date passed as today is the answer.
    EXPECT_EQ(LastVoucherDate(company(), true, QDate(2024, 9, 9)), QDate(2024, 9, 9));
    insert("Voucher", {{"VoucherID", 1},
                       {"TransactionType", QStringLiteral("Receipt")},
                       {"EntryDate", QDate(2024, 4, 5)}});
    // The date is stored as text with a time of day, unlike the first voucher's; both forms must
    // be ordered together and the time dropped.
    insert("Voucher", {{"VoucherID", 2},
                       {"TransactionType", QStringLiteral("Sale")},
                       {"EntryDate", QStringLiteral("2025-03-20 10:15:00")}});
    EXPECT_EQ(LastVoucherDate(company()), QDate(2025, 3, 20));
    EXPECT_EQ(FirstVoucherDate(company()), QDate(2024, 4, 5));
    EXPECT_EQ(LastVoucherDate(company(), true, QDate(2024, 9, 9)), QDate(2024, 9, 9));
    // The rule picks the earlier of today and the last voucher: 1 January 2026 lies after 20 March
    // 2025, so the voucher's date stands, while 9 September 2024 above lies before it and wins.
    EXPECT_EQ(LastVoucherDate(company(), true, QDate(2026, 1, 1)), QDate(2025, 3, 20));
}

TEST_F(ReturnsServices, LookupsAndExportTexts)
{
    EXPECT_EQ(StripSpecialChars(QStringLiteral("INV/17-18 005")), QStringLiteral("INV1718005"));
    // The full stop is kept, though the hyphen, slash and space go.
    EXPECT_EQ(StripSpecialChars(QStringLiteral("A.B-C/D 12")), QStringLiteral("A.BCD12"));
    EXPECT_EQ(StripSpecialChars(QStringLiteral("`~!@#$%^&*()_\\/,;:'[]|{}- ")), QString());
    // Characters are removed by a list, not kept by one: letters, vowel signs and digits of other
    // scripts survive, and so does the tick.
    EXPECT_EQ(StripSpecialChars(QStringLiteral("बिल/१२ ✓")), QStringLiteral("बिल१२✓"));
    const struct
    {
        const char *code, *text;
    } states[] = {{"7", "07-Delhi"},
                  {"07", "07-Delhi"},
                  {"33", "33-Tamil Nadu"},
                  {"97", "97-Other Territory"},
                  {"28", ""},
                  {" 7", ""},
                  {"097", ""},
                  {"", ""},
                  {"0", ""}};
    // One digit or two name the same state, but the code is not trimmed or read loosely as a
    // number: " 7" and "097" find nothing. An unknown code gives empty text.
    for (const auto &s : states)
        EXPECT_EQ(StateNameFromCode(QLatin1String(s.code)), QLatin1String(s.text)) << s.code;

    insert("SaleType", {{"SaleTypeID", 3}, {"TypeOfCentralTransaction", QStringLiteral("Export")}});
    // The field is asked for with a different capitalisation from the inserted column, and must
    // still be found.
    EXPECT_EQ(SaleTypeField(3, QStringLiteral("TypeofCentralTransaction")).toString(),
              QStringLiteral("Export"));
    EXPECT_EQ(SaleTypeField(4, QStringLiteral("Region")).toString(), QString());
    EXPECT_EQ(SaleTypeField(QVariant(), QStringLiteral("Region")).toString(), QString());
    EXPECT_EQ(PurchaseTypeField(QVariant(), QStringLiteral("Region")).toString(), QString());
    EXPECT_FALSE(VatSlabField(0, QStringLiteral("TaxCategory")).isValid());
    // A missing item gives no slab, and no slab gives no category.
    EXPECT_FALSE(ItemField(0, QStringLiteral("VatSlabID")).isValid());
    // An item that does not exist yields an invalid value, which converts to 0 below, and slab 0
    // must find nothing either.
    const QVariant slab = ItemField(77, QStringLiteral("VatSlabID"));
    EXPECT_FALSE(slab.isValid());
    EXPECT_FALSE(VatSlabField(slab.toLongLong(), QStringLiteral("TaxCategory")).isValid());
    insert("VATSlab", {{"VATSlabID", 2}, {"TaxCategory", QStringLiteral("Services")}});
    insert("Items", {{"ItemID", 5}, {"VatSlabID", 2}});
    EXPECT_EQ(VatSlabField(ItemField(5, QStringLiteral("VatSlabID")), QStringLiteral("TaxCategory"))
                  .toString(),
              QStringLiteral("Services"));
    // The table now holds slab 2, so this miss comes from the id and not from an empty table.
    EXPECT_FALSE(VatSlabField(9, QStringLiteral("TaxCategory")).isValid());
}

TEST_F(ReturnsServices, SeriesRangeInBillNumberOrder)
{
    const QDate day(2024, 6, 3);
    // The order numbers (VchNo) sort the other way: the bill numbers decide, as numbers.
    for (int n : {102, 9, 103})
        insert("Voucher", {{"VoucherID", n},
                           {"TransactionType", QStringLiteral("Sale")},
                           {"VchNo", QString::number(1000 - n)},
                           {"EntryDate", day},
                           {"PurchaseBillNo", n == 9 ? QVariant() : QVariant(QString::number(n))}});
    // Voucher 9 has no bill number yet and counts as its voucher number, 1000 - 9 = 991. The order
    // is therefore 102, 103, 991.
    EXPECT_EQ(SeriesRange(company(), day, day, QStringLiteral("Sale"), SeriesEnd::First),
              QStringLiteral("102"));
    // Without a bill number, the voucher number.
    EXPECT_EQ(SeriesRange(company(), day, day, QStringLiteral("Sale"), SeriesEnd::Last),
              QStringLiteral("991"));
    // With its own bill number the voucher moves from last to first. Sorted as text, 9 would
    // follow 103, so the range below holds only if the numbers are compared as numbers.
    exec("UPDATE Voucher SET PurchaseBillNo = '9' WHERE VoucherID = 9");
    EXPECT_EQ(SeriesRange(company(), day, day, QStringLiteral("Sale"), SeriesEnd::Range),
              QStringLiteral("9 To 103"));
    // A day without vouchers gives empty text, not a bare " To ".
    EXPECT_EQ(SeriesRange(company(), day.addDays(1), day.addDays(1), QStringLiteral("Sale"),
                          SeriesEnd::Range),
              QString());
}

// Runs of document numbers in the order the documents were made.
TEST(DocumentNumbers, RunsCountTheirRangeAndTheNumbersNoDocumentCarries)
{
    // The total is the span of the range and issued is the documents found in it: 1, 2, 4 spans
    // four numbers with three issued. In 1, 2, 1, 3 the second 1 opens a new run, which spans 1 to
    // 3 but holds two documents.
    const struct
    {
        QStringList numbers;
        QVector<QStringList> runs; // from, to, total, issued
    } cases[] = {
        {{"1", "2", "4"}, {{"1", "4", "4", "3"}}},
        // The last digits are the number, the rest its series.
        {{"GST/24-25/007", "GST/24-25/009"}, {{"GST/24-25/007", "GST/24-25/009", "3", "2"}}},
        {{"GST/24-25/099", "GST/25-26/001"},
         {{"GST/24-25/099", "GST/24-25/099", "1", "1"},
          {"GST/25-26/001", "GST/25-26/001", "1", "1"}}},
        // Started again: a new run.
        {{"480", "481", "1", "2"}, {{"480", "481", "2", "2"}, {"1", "2", "2", "2"}}},
        // Runs overlap only where a number repeats: made out of order, still one run.
        {{"1", "2", "5", "3", "4"}, {{"1", "5", "5", "5"}}},
        {{"1", "2", "1", "3"}, {{"1", "2", "2", "2"}, {"1", "3", "3", "2"}}},
        {{"17/A", "18/A"}, {{"17/A", "18/A", "2", "2"}}},
        // No digits: the documents alone.
        {{"ABC", "ABC"}, {{"ABC", "ABC", "2", "2"}}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numbers.join(QLatin1Char(' ')).toStdString());
        QVector<QStringList> runs;
        // Each run is flattened to four texts so that the whole result can be compared with the
        // table in one step, the number and order of runs included.
        for (const NumberRun &r : numberRuns(c.numbers))
            runs << QStringList{r.from, r.to, QString::number(r.total), QString::number(r.issued)};
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(ReturnsErrors, InfoBoxTexts)
{
    EXPECT_EQ(reportDatabaseErrorText(13, QStringLiteral("Type mismatch")),
              QStringLiteral("Info No. : 13\n\nType mismatch"));
    EXPECT_EQ(reportDatabaseErrorTitle(13), QStringLiteral("Info No. : 13"));
    // Unlike 13, this number has no title at all.
    EXPECT_EQ(reportDatabaseErrorTitle(94), QString());
    // For this number the text ends in two extra line breaks, which belong to the expected result.
    EXPECT_EQ(reportDatabaseErrorText(3265, QStringLiteral("x")),
              QStringLiteral("Info No. : 3265\n\nx\n\n"));
}
