/*
 * Checks the helpers behind the entry fields: reading numbers and dates from typed text, tidying
 * names, filtering keys, and filling and completing combo boxes. Plain functions are run over
 * tables of inputs and results, while key filters and combos work on real widgets, so that Qt's
 * own key handling takes part. Where a helper reports an error in a box, a DialogScript is created
 * before the call to record it. ComboTypeAheadBusy is a flag shared by all combos, so the combo
 * test sets it to a known value first.
 */
#include "data/TextHelpers.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace data;

TEST(TextHelpers, NumOrZeroReadsTheLeadingNumber)
{
    // Reading stops at the first character that cannot belong to the number, so "1,250.00" gives
    // 1, but blanks are skipped, so "12 50" gives 1250. D marks an exponent as E does: 2D2 is 2 x
    // 100. &H and &O start hexadecimal and octal numbers: 1F is 16 + 15 = 31 and 17 is 8 + 7 = 15.
    const struct
    {
        QVariant in;
        double out;
    } cases[] = {
        {QVariant(), 0},
        {QStringLiteral("12.50"), 12.5},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("1,250.00"), 1},
        {QStringLiteral("12 50"), 1250},
        {QString(), 0},
        {QStringLiteral("1e3x"), 1000},
        {QStringLiteral("&H1F"), 31},
        {QStringLiteral("&O17"), 15},
        {QStringLiteral(".5"), 0.5},
        {7.25, 7.25},
        {QStringLiteral("2D2"), 200},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(NumOrZero(c.in), c.out) << c.in.toString().toStdString();
}

TEST(TextHelpers, ProperCaseAndStripping)
{
    // Blanks at the ends go, but the double blank in the middle stays. A capital follows only a
    // blank, which is why the n after the apostrophe and the s after the hyphen stay small further
    // down.
    EXPECT_EQ(ProperCase(QStringLiteral("  mohan  lal ")), QStringLiteral("Mohan  Lal"));
    EXPECT_EQ(ProperCase(QStringLiteral("MOHAN")), QStringLiteral("Mohan"));
    EXPECT_EQ(ProperCase(QString()), QString());
    EXPECT_EQ(ProperCase(QStringLiteral("o'neil-smith")), QStringLiteral("O'neil-smith"));
    EXPECT_EQ(StripAllSpecials(QStringLiteral("A&B (Pvt.) Ltd_")), QStringLiteral("AB Pvt. Ltd"));
    EXPECT_EQ(StripSpecials(QStringLiteral("Tom's #1 [shop] a/b")),
              QStringLiteral("Toms 1 shop ab"));
}

TEST(TextHelpers, StateCodesAndMonths)
{
    EXPECT_EQ(StateCode(QStringLiteral("tamil nadu")), QStringLiteral("33"));
    // Case is ignored in the lookup but blanks are not, so one trailing blank is enough to find
    // nothing.
    EXPECT_EQ(StateCode(QStringLiteral("Tamil Nadu ")), QString());
    EXPECT_EQ(StateCode(QStringLiteral("TELANGANA")), QString());
    EXPECT_EQ(StateCode(QStringLiteral("Other Territory")), QStringLiteral("97"));
    EXPECT_EQ(StateCode(QStringLiteral("jammu & kashmir")), QStringLiteral("01"));
    EXPECT_EQ(MonthNumber(QStringLiteral("Jan")).toInt(), 1);
    // Month names are case-sensitive. A text that is not recognised comes back unchanged, so the
    // result is a QVariant that may hold a number or a text.
    EXPECT_EQ(MonthNumber(QStringLiteral("jan")).toString(), QStringLiteral("jan"));
    EXPECT_EQ(MonthNumber(QStringLiteral("Dec")).toInt(), 12);
}

TEST(TextHelpers, KeyFilters)
{
    // A filter takes a character code and returns it to let the key through, or 0 to drop it. Code
    // 8 is Backspace, which must pass or typing could not be corrected.
    for (int k : {int('y'), int('N'), 8})
        EXPECT_EQ(KeyPressYesNo(k), k);
    for (int k : {int('a'), 13, 27, 3})
        EXPECT_EQ(KeyPressYesNo(k), 0);
    for (int k : {'\'', '#', '[', ']'})
        EXPECT_EQ(KeyPressNoQuotes(k), 0);
    for (int k : {8, 13, int('a')})
        EXPECT_EQ(KeyPressNoQuotes(k), k);
    EXPECT_EQ(KeyPressDecimal('/'), 0);
    EXPECT_EQ(KeyPressDecimal('.'), '.');
    EXPECT_EQ(KeyPressNumberList('-'), '-');
    EXPECT_EQ(KeyPressNumberList(22), 0);

    QLineEdit edit;
    installKeyFilter(&edit, KeyPressDecimal);
    QTest::keyClicks(&edit, QStringLiteral("1a.2.3/"));
    // The filter sees one key at a time and not the whole text, so a second point gets in. Only
    // the letter and the slash are dropped.
    EXPECT_EQ(edit.text(), QStringLiteral("1.2.3"));

    // Keys that type nothing reach the window: Enter (next field), and cursor moves.
    int entered = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++entered; });
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    edit.setCursorPosition(5);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_LT(edit.cursorPosition(), 5);
    QTest::keyClick(&edit, Qt::Key_B, Qt::ControlModifier); // control character 2: dropped
    EXPECT_EQ(edit.text(), QStringLiteral("1.2.3"));

    // Ctrl+V and Shift+Insert paste as the box's menu does: a number as its plain digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("1,250"));
    // The comma is taken out of the pasted number. Left in, it would make NumOrZero stop early and
    // read 1 instead of 1250.
    for (const auto &[key, modifier] : {std::pair{Qt::Key_V, Qt::ControlModifier},
                                        std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        edit.clear();
        QTest::keyClick(&edit, key, modifier);
        EXPECT_EQ(edit.text(), QStringLiteral("1250")) << key;
    }
}

TEST(TextHelpers, TypedDates)
{
    // The day comes first, unless the second number is too large for a month: 3/25/2020 is 25
    // March, while 13/25/2020 fits neither way. Two-digit years change century at 60, so 59 is
    // 2059 and 60 is 1960. A three-digit year has 2000 added, so 200 becomes 2200.
    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {
        {"5-3-2020", QDate(2020, 3, 5)},
        {"05/03/20", QDate(2020, 3, 5)},
        {"5.Mar.2020", QDate(2020, 3, 5)},
        {"3/25/2020", QDate(2020, 3, 25)},
        {"5/3/59", QDate(2059, 3, 5)},
        {"5/3/60", QDate(1960, 3, 5)},
        {"5/3/200", QDate(2200, 3, 5)},
        {"13/25/2020", QDate()},
        {"5-3", QDate()},
        {"31/2/2021", QDate()},
        {"5/3/99999", QDate()},
        {"99999999999/3/2020", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseTypedDateText(QString::fromLatin1(c.text)), c.date) << c.text;

    QDateEdit picker(QDate(2021, 1, 1));
    // Numbers that form no date leave the picker's own date as the answer.
    EXPECT_EQ(ParseTypedDate(QStringLiteral("13/25/2020"), &picker), QDate(2021, 1, 1));
    test::DialogScript dialogs;
    // This text fails in another way than the one above: a message appears and a fixed date in
    // 1899 is returned, not the date of the picker.
    EXPECT_EQ(ParseTypedDate(QStringLiteral("5-MAR-2020"), &picker), QDate(1899, 12, 30));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : 13\n")));
    EXPECT_EQ(ParseTypedDate(QStringLiteral("5-3-2020"), &picker), QDate(2020, 3, 5));
}

TEST(ComboHelpers, IdsTypeAheadAndNA)
{
    test::TestApp app;
    app.createCompany();
    CompanyDb().execute(QStringLiteral(
        "INSERT INTO Series (SeriesID, SeriesName) VALUES (3, 'Shirt'), (5, NULL), (9, 'Saree')"));
    QComboBox combo;
    // FillComboWithIds is handed a function and not a finished recordset, so the query runs inside
    // it and a failing statement can be dealt with there.
    const auto read = [](const char *sql) {
        return [sql] { return CompanyDb().query(QString::fromLatin1(sql)); };
    };
    FillComboWithIds(&combo, read("SELECT SeriesID, SeriesName FROM Series ORDER BY SeriesName"),
                     true);
    // N.A. comes first because of the true argument, then Saree and Shirt by name. Series 5 has a
    // null name and gets no entry.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("N.A."));
    EXPECT_EQ(ComboIndexOfId(&combo, 3), 2);
    // An unknown id falls back to index 0, which is N.A. in this list.
    EXPECT_EQ(ComboIndexOfId(&combo, 42), 0);
    {
        // A statement that fails shows its error and keeps the list as it was.
        test::DialogScript dialogs;
        FillComboWithIds(&combo, read("SELECT NoSuchColumn, SeriesName FROM Series"), false);
        EXPECT_EQ(dialogs.count(), 1);
        EXPECT_EQ(combo.count(), 3);
    }
    combo.setCurrentIndex(1);
    EXPECT_EQ(ComboSelectedId(&combo), 9);
    combo.setCurrentIndex(-1);
    // With nothing selected the id is 0, the same as no series at all.
    EXPECT_EQ(ComboSelectedId(&combo), 0);

    combo.setEditable(true);
    ComboTypeAheadBusy = false;
    combo.lineEdit()->setText(QStringLiteral("sh"));
    ComboTypeAhead(&combo);
    // The typed letters keep their case and only the rest is taken from Shirt. That rest is
    // selected, so the next key typed replaces it.
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("shirt"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("irt"));
    // Its own change over, the next typed change is completed too.
    EXPECT_FALSE(ComboTypeAheadBusy);
    // A change a window marks busy (Delete, Backspace) is left as it is, once.
    ComboTypeAheadBusy = true;
    combo.lineEdit()->setText(QStringLiteral("sa"));
    // Saree would match "sa", so the unchanged text shows that the flag held the completion back.
    // The call then clears the flag itself, which is why it works for one change only.
    ComboTypeAhead(&combo);
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("sa"));
    EXPECT_FALSE(ComboTypeAheadBusy);
}
