/*
 * Checks the exact wording of the standard message boxes and the order in which scripted replies
 * reach the dialogs, with a DialogScript answering and recording each box.
 */
#include "platform/ui/Dialogs.h"
#include "support/DialogScript.h"

#include <gtest/gtest.h>

TEST(Dialogs, StandardBoxesCarryTheirExactTexts)
{
    test::DialogScript dialogs;
    ui::errorBox(3022, QStringLiteral("Duplicate"));
    ui::informationMessageBox(3024, QStringLiteral("Could not find file."));
    ui::infoBox(7, QStringLiteral("Out of memory"));
    // Stops the test here on a wrong count, since the lines below index shown[0] to shown[2].
    ASSERT_EQ(dialogs.count(), 3);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Error No. : 3022\nDuplicate\n\nIf you continuously experience such "
                             "errors then please contact your Program vendor."));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Lorvane"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Information Message No. : 3024\nCould not find file."));
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("Info No. : 7\nOut of memory"));
    // With true as the third argument the text ends in a space after the full stop, unlike the
    // error box above.
    EXPECT_TRUE(ui::errorBoxText(1, QStringLiteral("x"), true).endsWith(QStringLiteral("vendor. ")));
}

TEST(Dialogs, TestsAnswerInOrder)
{
    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::No);
    dialogs.answerText(QStringLiteral("typed"));
    dialogs.cancel();
    EXPECT_EQ(ui::message(QStringLiteral("Sure?"), ui::Buttons::YesNo), ui::Answer::No);
    QString value = QStringLiteral("default");
    EXPECT_TRUE(ui::inputBox(QStringLiteral("Name"), QString(), value));
    EXPECT_EQ(value, QStringLiteral("typed"));
    EXPECT_TRUE(ui::chooseFolder(QStringLiteral("Pick")).isEmpty());
    // The three queued replies are used up, so the answer falls back to Ok even for a Yes/No box.
    EXPECT_EQ(ui::message(QStringLiteral("Again?"), ui::Buttons::YesNo), ui::Answer::Ok);
}
