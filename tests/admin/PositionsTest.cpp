/*
 * Tests how positions and their rights are kept, both through the position window and through the
 * functions the window's work rests on. A generated pattern of rights is ticked into the boxes and
 * saved, then read back from the UserProfile rows, the rights lookup or a reopened position. In
 * the window, New has to be clicked before a name is typed, and a position has to be opened from
 * the list before it can be updated or deleted. The refusals are tried in the window and, for
 * names, deletion and standing, also directly on the functions, which must hold without the
 * window.
 */
#include "AdminFixture.h"

#include "admin/Positions.h"
#include "admin/Refusal.h"
#include "admin/Users.h"
#include "admin/frmPosition.h"
#include "data/Lookups.h"
#include "platform/db/Transaction.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

using admin::rightsActions;
using admin::rightsEntries;

namespace {

// A pattern of rights that differs from entry to entry and action to action.
admin::PositionRights pattern(int seed)
{
    admin::PositionRights rights;
    // The seed shifts the pattern. Seed 0 gives no, yes, yes and repeats; seed 1 gives yes, yes,
    // no; seed 2 gives yes, no, yes. Two different seeds from 0 to 2 therefore disagree on two
    // boxes out of three in a row.
    int i = seed;
    for (const admin::RightsEntry &e : rightsEntries()) {
        for (const QString &a : rightsActions()) {
            // Entries outside the grid have the View right alone. The counter moves only for pairs
            // that exist, so the pattern runs on without gaps.
            if (e.grid || a == QLatin1String("View"))
                rights[e.entry][a] = (i++ % 3) != 0;
        }
    }
    return rights;
}

// Sets only the boxes named in the rights and leaves others as they are, so a map from pattern()
// is needed to settle them all. Each pair must have a box, since the result of rightBox is used
// unchecked.
void tick(frmPosition *w, const admin::PositionRights &rights)
{
    for (auto e = rights.cbegin(); e != rights.cend(); ++e) {
        for (auto a = e->cbegin(); a != e->cend(); ++a)
            w->rightBox(e.key(), a.key())->setChecked(a.value());
    }
}

// The counterpart of tick. It goes on after a mismatch and names entry and action, so one run
// shows all the wrong boxes.
void expectBoxes(frmPosition *w, const admin::PositionRights &rights)
{
    for (auto e = rights.cbegin(); e != rights.cend(); ++e) {
        for (auto a = e->cbegin(); a != e->cend(); ++a)
            EXPECT_EQ(w->rightBox(e.key(), a.key())->isChecked(), a.value())
                << e.key().toStdString() << " " << a.key().toStdString();
    }
}

// Opens a position as a double click in the list does. The name must match exactly and occur once
// among the rows listed now, so a search that filters it out makes this fail.
void open(frmPosition *w, const QString &name)
{
    const auto found = w->lv1->findItems(name, Qt::MatchExactly, 1);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // The handler takes no argument, so the row has to be made current before it is called.
    w->lv1->setCurrentItem(found.first());
    w->lv1_DblClick();
}

// Gives the names in list order. Rows that are merely hidden would be counted too, so the search
// tests require that rows which do not match are really gone from the list.
QStringList listed(const frmPosition *w)
{
    QStringList names;
    for (int i = 0; i < w->lv1->topLevelItemCount(); ++i)
        names << w->lv1->topLevelItem(i)->text(1);
    return names;
}

} // namespace

class Positions : public AdminTest
{
protected:
    // Creates a position through the window. One button does both steps: the first click starts
    // the entry and turns its caption to "&Save", the second stores it.
    void save(frmPosition *w, const QString &name, const admin::PositionRights &rights)
    {
        w->cmdAdd->click();
        // If New was refused, the second click would be another New and not a save, so the helper
        // stops here.
        ASSERT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
        w->txtPositionName->setText(name);
        tick(w, rights);
        w->cmdAdd->click();
        ASSERT_EQ(dialogs.lastText(), QStringLiteral("New Position has been Added."));
    }
    // The table name is joined into the SQL, as it cannot be bound; the callers pass fixed names.
    int rows(const QString &table)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
};

// Two positions with different patterns are needed: with one alone, boxes left over from the last
// opening could not be told from boxes loaded correctly.
TEST_F(Positions, RightsOfTwoPositionsAreSavedAndEachReopensWithItsOwnBoxes)
{
    Window<frmPosition> w;
    EXPECT_FALSE(w->fraRights->isEnabled());
    save(w.get(), QStringLiteral("CLERK"), pattern(0));
    save(w.get(), QStringLiteral("Manager"), pattern(1));
    EXPECT_EQ(listed(w.get()), (QStringList{"CLERK", "Manager"}));
    // Keys count from 1 in an empty table, so the second position gets 2.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PositionID FROM Position WHERE PositionName = 'Manager'"))
            .toInt(),
        2);

    // Seventeen rows each: five answers for a grid entry, View alone for a single box.
    for (const QString &name : {QStringLiteral("CLERK"), QStringLiteral("Manager")}) {
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT count(*) FROM UserProfile WHERE Position = ?"), {name})
                .toInt(),
            17);
        for (const admin::RightsEntry &e : rightsEntries()) {
            const db::Recordset rs = data::CompanyDb().query(
                QStringLiteral("SELECT * FROM UserProfile WHERE Position = ? AND Entry = ?"),
                {name, e.entry});
            // A grid entry must have a value in all five columns. An entry with a single box must
            // have one under View and Null in the other four, so that nothing is recorded for
            // rights it does not have.
            for (const QString &a : rightsActions())
                EXPECT_EQ(rs.isNull(a), !e.grid && a != QLatin1String("View"))
                    << e.entry.toStdString();
        }
    }
    // What the lookup answers is what was ticked.
    const admin::PositionRights manager = pattern(1);
    // Asks the lookup in data, not the window, so that what is enforced is compared with what was
    // ticked.
    for (auto e = manager.cbegin(); e != manager.cend(); ++e) {
        for (auto a = e->cbegin(); a != e->cend(); ++a)
            EXPECT_EQ(data::isAllowed(QStringLiteral("Manager"), e.key(), a.key()), a.value());
    }

    // An opened position is in editing state: its name is fixed, New is off and the close button
    // cancels.
    open(w.get(), QStringLiteral("CLERK"));
    EXPECT_TRUE(w->txtPositionName->isReadOnly());
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Cancel"));
    expectBoxes(w.get(), pattern(0));
    // Switches straight from one open position to the other and back, without cancelling. Each
    // opening must set the boxes anew, clearing ticks as well as adding them.
    open(w.get(), QStringLiteral("Manager"));
    expectBoxes(w.get(), pattern(1));
    open(w.get(), QStringLiteral("CLERK"));
    expectBoxes(w.get(), pattern(0));
}

TEST_F(Positions, UpdateReplacesTheRightsUnderTheSameKeyAndUsersKeepThePosition)
{
    // A user refers to his position by its name and not by its key, so an update has to leave the
    // name alone.
    exec(QStringLiteral(
        "INSERT INTO Users (UserID, UserName, UserPosition) VALUES (5, 'RAVI', 'CLERK')"));
    Window<frmPosition> w;
    save(w.get(), QStringLiteral("CLERK"), pattern(0));
    // Leaves a text in the search box, still matching CLERK in another letter case, so that the
    // update can be seen to clear it.
    w->txtSearch->setText(QStringLiteral("cl"));
    open(w.get(), QStringLiteral("CLERK"));
    tick(w.get(), pattern(2));
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Position Updated"));
    EXPECT_EQ(w->txtSearch->text(), QString());
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(w->fraRights->isEnabled());
    // Still one set of rows: had the new rights been added beside the old ones, there would be 34.
    EXPECT_EQ(rows(QStringLiteral("UserProfile")), 17);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PositionID FROM Position WHERE PositionName = 'CLERK'"))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserPosition FROM Users")).toString(),
              QStringLiteral("CLERK"));
    // The whole map must be equal, which also rules out entries or actions that were never ticked
    // or cleared.
    EXPECT_EQ(admin::readPositionRights(QStringLiteral("CLERK")), pattern(2));
}

TEST_F(Positions, AFailedSaveWritesNothingAndSaysSo)
{
    // The rights row of one entry cannot be written: neither the position nor any row stays.
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON UserProfile WHEN NEW.Entry = 'Options' "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    Window<frmPosition> w;
    w->cmdAdd->click();
    w->txtPositionName->setText(QStringLiteral("CLERK"));
    w->cmdAdd->click();
    // Only the start of the message is compared, as the rest depends on the database error.
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
    // Looks through all the dialogs so far, since a success message shown before the error would
    // be missed by lastText.
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("New Position has been Added.")));
    EXPECT_EQ(rows(QStringLiteral("Position")), 0);
    EXPECT_EQ(rows(QStringLiteral("UserProfile")), 0);
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save")); // the entry is still there
    EXPECT_EQ(w->txtPositionName->text(), QStringLiteral("CLERK"));

    // An update that fails keeps the rights the position had.
    exec(QStringLiteral("DROP TRIGGER refuse"));
    // The failed entry is still open and the button still means Save, so a single click stores it
    // once the trigger is gone.
    w->cmdAdd->click();
    // The trigger now stops the row of a different entry. It fires on INSERT, so it meets the
    // update because an update writes the rights rows anew.
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON UserProfile WHEN NEW.Entry = 'To Shop' "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    // No box was touched in the first entry, so this snapshot holds the rights a new position
    // starts with.
    const admin::PositionRights before = admin::readPositionRights(QStringLiteral("CLERK"));
    open(w.get(), QStringLiteral("CLERK"));
    tick(w.get(), pattern(2));
    w->cmdUpdate->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("Position Updated")));
    // The full count shows that the removal of old rows was undone too, and not only the writing
    // of new ones.
    EXPECT_EQ(rows(QStringLiteral("UserProfile")), 17);
    EXPECT_EQ(admin::readPositionRights(QStringLiteral("CLERK")), before);
}

TEST_F(Positions, MissingRowsAndAnythingButNShowAllowed)
{
    // Written with SQL because saving in the window gives a position a row for each entry, and
    // here most of them must be missing.
    exec(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, 'OLD')"));
    // In column order, Sales gets 'N' for Add, 'Y' for Modify, an empty text for Delete, Null for
    // View and a small 'n' for Print; only the first denies. The second row is filed under 'old',
    // so it counts only if letter case in the position name is ignored.
    exec(QStringLiteral(
        "INSERT INTO UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print) "
        "VALUES ('OLD', 'Sales', 'N', 'Y', '', NULL, 'n'), ('old', 'Options', NULL, NULL, NULL, "
        "'N', NULL)"));
    Window<frmPosition> w;
    open(w.get(), QStringLiteral("OLD"));
    EXPECT_FALSE(w->rightBox("Sales", "Add")->isChecked());
    EXPECT_TRUE(w->rightBox("Sales", "Modify")->isChecked());
    EXPECT_TRUE(w->rightBox("Sales", "Delete")->isChecked());
    EXPECT_TRUE(w->rightBox("Sales", "View")->isChecked());
    EXPECT_TRUE(w->rightBox("Sales", "Print")->isChecked());
    EXPECT_FALSE(w->rightBox("Options", "View")->isChecked());
    EXPECT_TRUE(w->rightBox("Purchase", "Add")->isChecked()); // no row at all
    EXPECT_TRUE(w->rightBox("To Shop", "View")->isChecked());
    // Missing rows are an ordinary state, so opening such a position must not bring up a message.
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(Positions, NamesAreUniqueRegardlessOfCaseAndKeysFollowTheLargest)
{
    // The gap in the keys is deliberate: after 1, 2 and 7 the next key must be 8 and not the free
    // 3.
    for (int id : {1, 2, 7})
        exec(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (?, ?)"),
             {id, QStringLiteral("P%1").arg(id)});
    Window<frmPosition> w;
    w->cmdAdd->click();
    w->txtPositionName->setText(QStringLiteral("p2"));
    // The handler is called directly, because setting the text from code does not move the focus
    // out of the box.
    w->txtPositionName_LostFocus();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Master Already Exists"));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Can Not Create Position"));
    w->cmdAdd->click(); // saving it anyway is refused the same way
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Master Already Exists"));
    EXPECT_EQ(rows(QStringLiteral("Position")), 3);

    w->txtPositionName->clear();
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fill up Position Name"));
    EXPECT_EQ(rows(QStringLiteral("Position")), 3);

    // 7 + 1 = 8: the refused attempts above have used up no key.
    EXPECT_EQ(admin::addPosition(admin::SuperUserPosition, QStringLiteral("Cashier"), {}), 8);
    // Refused by the function itself, with no window to check the name first.
    EXPECT_THROW(admin::addPosition(admin::SuperUserPosition, QStringLiteral("CASHIER"), {}),
                 admin::Refusal);
}

// The super user's position has no row, and rights are found by a position's name: a new position
// may take neither "SUPER USER" nor another position's name, blanks and letter case aside, on
// leaving the box or at Save. A name is stored without the blanks at its ends.
TEST_F(Positions, ANewPositionTakesNeitherTheSuperUsersNameNorAnotherPositions)
{
    // Given an empty map of rights on purpose: the row count further down shows that one row per
    // entry is written all the same.
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("Head Cashier"), {});
    const QString superUsers = QStringLiteral("SUPER USER is the super user's own position: give "
                                              "this position another name.");
    const QString taken = QStringLiteral("Master Already Exists");
    // The blanks are compared as a person reads them: "  super   user " loses those at the ends,
    // the run in the middle counts as one, and letter case is ignored, which leaves "SUPER USER".
    const struct
    {
        QString typed, words;
    } cases[] = {
        {QStringLiteral("SUPER USER"), superUsers},      {QStringLiteral("Super User"), superUsers},
        {QStringLiteral("  super   user "), superUsers}, {QStringLiteral("head cashier"), taken},
        {QStringLiteral(" HEAD  CASHIER  "), taken},
    };
    Window<frmPosition> w;
    w->cmdAdd->click();
    for (const auto &c : cases) {
        const std::string what = c.typed.toStdString();
        ASSERT_EQ(w->cmdAdd->text(), QStringLiteral("&Save")) << what; // the entry stays open
        w->txtPositionName->setText(c.typed);
        w->txtPositionName_LostFocus();
        EXPECT_EQ(dialogs.lastText(), c.words) << what;
        // Counted after the message for leaving the box, so the Save click has to bring one of its
        // own, and only one.
        const int shown = dialogs.count();
        w->cmdAdd->click();
        EXPECT_EQ(dialogs.count(), shown + 1) << what;
        EXPECT_EQ(dialogs.lastText(), c.words) << what;
        EXPECT_EQ(rows(QStringLiteral("Position")), 1) << what;
        // One row for each entry, all belonging to "Head Cashier"; a refused name adds none.
        EXPECT_EQ(rows(QStringLiteral("UserProfile")), int(rightsEntries().size())) << what;
        EXPECT_THROW(admin::addPosition(admin::SuperUserPosition, c.typed, {}), admin::Refusal)
            << what;
    }
    // The same entry that was refused in all the cases is now saved, so a refusal must leave it
    // usable.
    w->txtPositionName->setText(QStringLiteral("  Cashier "));
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New Position has been Added."));
    // The new name comes last although "Cashier" sorts before "Head Cashier": the list is not
    // alphabetical.
    EXPECT_EQ(listed(w.get()), (QStringList{"Head Cashier", "Cashier"}));
}

TEST_F(Positions, APositionHeldByAUserIsNotDeletedAndNoDeletesNothing)
{
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("CLERK"), pattern(0));
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("PACKER"), pattern(1));
    // Written in small letters to show that a user holds his position whatever the letter case, as
    // CLERK must count as used.
    exec(QStringLiteral(
        "INSERT INTO Users (UserID, UserName, UserPosition) VALUES (1, 'RAVI', 'clerk')"));
    Window<frmPosition> w;
    open(w.get(), QStringLiteral("CLERK"));
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("This Position has been used in users and can not be deleted"));
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Can Not Delete"));
    // CLERK was added first and so has key 1. The function must refuse by itself when it is called
    // without the window.
    EXPECT_THROW(admin::deletePosition(admin::SuperUserPosition, 1), admin::Refusal);

    open(w.get(), QStringLiteral("PACKER"));
    dialogs.answer(ui::Answer::No);
    w->cmdDelete->click();
    EXPECT_EQ(
        dialogs.lastText(),
        QStringLiteral("Position Name: PACKER\nAre you sure you want to Delete this Position?"));
    EXPECT_EQ(rows(QStringLiteral("Position")), 2);

    // PACKER is still open after the No, so Delete can be clicked again without opening it anew.
    dialogs.answer(ui::Answer::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Position Deleted"));
    EXPECT_EQ(listed(w.get()), QStringList{"CLERK"});
    // The rows left are CLERK's; those of PACKER went together with the position.
    EXPECT_EQ(rows(QStringLiteral("UserProfile")), 17);
}

// Walks one window through its states: nothing open, searching, a new entry, cancelling and
// closing. The order matters, as each step starts from the state the last one left.
TEST_F(Positions, StatesGuardTheirButtons)
{
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("Clerk"), {});
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("Cashier"), {});
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("Manager"), {});
    Window<frmPosition> w;
    // No position has been opened yet, so both buttons have to answer with a message and do
    // nothing else.
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Position to update"));
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Position to Delete."));

    // Matching ignores letter case: "c" finds Clerk and Cashier but not Manager, and "CAS" finds
    // Cashier alone.
    w->txtSearch->setText(QStringLiteral("c"));
    EXPECT_EQ(listed(w.get()), (QStringList{"Clerk", "Cashier"}));
    w->txtSearch->setText(QStringLiteral("CAS"));
    EXPECT_EQ(listed(w.get()), QStringList{"Cashier"});

    w->cmdAdd->click();
    EXPECT_EQ(listed(w.get()).size(), 3); // the new entry clears the search
    // With an entry under way, a double click on another position is refused and the name box
    // stays empty, so that what was typed is not overwritten.
    w->lv1->setCurrentItem(w->lv1->topLevelItem(0));
    w->lv1_DblClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Save your transaction first"));
    EXPECT_EQ(w->txtPositionName->text(), QString());

    // During an entry the close button means cancel: No keeps the entry, Yes goes back to "&New",
    // and only a further click closes the window.
    dialogs.answer(ui::Answer::No);
    w->cmdClose->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Cancel Transaction?"));
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
    dialogs.answer(ui::Answer::Yes);
    w->cmdClose->click();
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraPositionInformation->isEnabled());
    w->cmdClose->click();
    EXPECT_TRUE(w.closed());
}

TEST_F(Positions, OnlyTheAdministratorChangesRights)
{
    data::CurrentUserPosition = QStringLiteral("CLERK");
    Window<frmPosition> w;
    w->cmdAdd->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
    // The caption shows that no entry was started; a message alone would not prove that.
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&New"));
}

// The positions and their rights are the super user's as he is stored now: the window's New and
// every write of the store refuse anyone else "No Rights", nothing written, a super user moved to
// another position since he signed in too; a clerk made super user since may.
TEST_F(Positions, OnlyAUserStoredOnSuperUserNowChangesPositions)
{
    // Gets key 1, and PACKER on the next line key 2, which is the key the update and the deletion
    // below work on.
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("CLERK"), pattern(0));
    admin::addPosition(admin::SuperUserPosition, QStringLiteral("PACKER"), pattern(1));
    // signedInOn is what the session believes and storedOn is what the Users row says. In the two
    // middle cases they differ, and the stored one decides.
    const struct
    {
        const char *what, *signedInOn, *storedOn;
        bool allowed;
    } standings[] = {
        {"a clerk", "CLERK", "CLERK", false},
        {"a super user moved to CLERK", "SUPER USER", "CLERK", false},
        {"a clerk moved to SUPER USER", "CLERK", "SUPER USER", true},
        {"a super user", "SUPER USER", "SUPER USER", true},
    };
    // Each write takes the session's position as its argument, so the same three can be tried
    // under all the standings.
    const struct
    {
        const char *what;
        std::function<void(const QString &)> store;
    } writes[] = {
        {"a position added",
         [](const QString &p) { admin::addPosition(p, QStringLiteral("IRONER"), pattern(2)); }},
        {"a position's rights updated",
         [](const QString &p) { admin::updatePosition(p, 2, pattern(2)); }},
        {"a position deleted", [](const QString &p) { admin::deletePosition(p, 2); }},
    };
    // Joins both tables into one text for comparison. ifnull is needed because in SQL a Null
    // joined with || makes the whole result Null, and group_concat skips it: entries without an
    // Add value would drop out.
    const auto positionsAndRights = [this] {
        return scalar(QStringLiteral("SELECT group_concat(PositionID || PositionName) FROM "
                                     "Position"))
                   .toString() +
               scalar(QStringLiteral("SELECT group_concat(Position || Entry || ifnull([Add], '') "
                                     "|| ifnull(View, '')) FROM UserProfile"))
                   .toString();
    };
    for (const auto &c : standings) {
        // The same two user keys are inserted again in each round, so the rows of the last round
        // have to go first.
        exec(QStringLiteral("DELETE FROM Users"));
        // ADMIN stays on SUPER USER in each round, so a super user exists even when BOSS is not
        // one. It is the signed-in user's own row that must count.
        exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition) "
                            "VALUES (5, 'BOSS', ?), (6, 'ADMIN', 'SUPER USER')"),
             {QLatin1String(c.storedOn)});
        // Has to match the key of BOSS above, since this is how the session is tied to a stored
        // user.
        data::CurrentUserID = 5;
        data::CurrentUserName = QStringLiteral("BOSS");
        data::CurrentUserPosition = QLatin1String(c.signedInOn);
        {
            Window<frmPosition> w;
            w->cmdAdd->click();
            EXPECT_EQ(w->cmdAdd->text(),
                      c.allowed ? QStringLiteral("&Save") : QStringLiteral("&New"))
                << c.what;
            if (!c.allowed) {
                EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights")) << c.what;
            }
        }
        // Tried without the window, so a write has to be refused even if New was never clicked.
        for (const auto &write : writes) {
            const std::string what = write.what + std::string(", by ") + c.what;
            const QString before = positionsAndRights();
            // Undoes each write so that the next starts from the same two positions. Otherwise
            // IRONER would already exist and PACKER would be gone when the second allowed standing
            // has its turn.
            db::Transaction takenBack(db());
            try {
                write.store(data::CurrentUserPosition);
                // Reached only when the write did not throw, so here the standing must be an
                // allowed one and the tables must have changed.
                EXPECT_TRUE(c.allowed) << what << ": stored";
                EXPECT_NE(positionsAndRights(), before) << what;
            } catch (const admin::Refusal &r) {
                // Prints the refusal's own words, so that an allowed standing refused for some
                // other reason can be told from one refused for lack of rights.
                EXPECT_FALSE(c.allowed) << what << ": " << r.text.toStdString();
                EXPECT_EQ(r.text, QStringLiteral("No Rights")) << what;
                EXPECT_EQ(positionsAndRights(), before) << what;
            }
            // Runs after a refusal as well as after a successful write, as both paths end here.
            takenBack.rollback();
        }
    }
}
