/*
 * Checks the box shown for a database error: text, title, icon and button. Each case goes through
 * ReportDatabaseError while a DialogScript records the box. Numbers 94 and 3265 must add repair
 * advice under the program's title, while the other two take their number line as title.
 */
#include "data/ErrorReporter.h"
#include "support/DialogScript.h"

#include <gtest/gtest.h>

using namespace data;

TEST(ErrorReporter, TextsAndTitlesWithTheNullRepairAdvice)
{
    const QString program = ui::programTitle();
    const struct
    {
        double number;
        QString text, title;
    } cases[] = {
        {94,
         QStringLiteral(
             "Info No. : 94\n\nInvalid use of Null\n\nTry Help-->Remove Null-->Remove Null"),
         program},
        {3265,
         QStringLiteral("Info No. : 3265\n\nItem not found in this collection.\n\nUpdate your "
                        "database by clicking on Help --> Remove Null"),
         program},
        {3021, QStringLiteral("Info No. : 3021\n\nNo current record."),
         QStringLiteral("Info No. : 3021")},
        {3078.0, QStringLiteral("Info No. : 3078\n\nNo such table"),
         QStringLiteral("Info No. : 3078")},
    };
    // Paired with cases by index, so both arrays must keep the same order and the loop bound must
    // match their length.
    const QString descriptions[] = {
        QStringLiteral("Invalid use of Null"), QStringLiteral("Item not found in this collection."),
        QStringLiteral("No current record."), QStringLiteral("No such table")};
    test::DialogScript dialogs;
    for (int i = 0; i < 4; ++i) {
        ReportDatabaseError(cases[i].number, descriptions[i]);
        // Exactly one box per report; stopping here also keeps last() from reading an empty list.
        ASSERT_EQ(dialogs.count(), i + 1);
        const ui::Dialog &box = dialogs.shown.last();
        EXPECT_EQ(box.text, cases[i].text);
        EXPECT_EQ(box.title, cases[i].title);
        EXPECT_EQ(box.icon, ui::Icon::Information);
        EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    }
}
