/*
 * Tests a ribbon built by hand, then the ribbon and menu items that the main window derives from
 * the signed-in position. The first test adds tabs, categories and buttons, lays them out with
 * refresh, and checks order, tooltips, signals and theme. The window tests go through the fixture:
 * view rights and the current position have to be in place before the main window is told to
 * change state, because its ribbon and menu are read back right after. Expected buttons start from
 * one shared, ordered list with the denied ids taken out.
 */
#include "ShellFixture.h"

#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Ribbon.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace test;

TEST(Ribbon, ShowsWhatWasAddedInOrderAndReportsClicks)
{
    widgets::Ribbon ribbon;
    ribbon.setImageList({QIcon(), QIcon()});
    ribbon.addTab(QStringLiteral("2"), QStringLiteral("Masters"));
    ribbon.addTab(QStringLiteral("5"), QStringLiteral("Settings"));
    // Tab and category ids are separate sets: "5" names both the Settings tab and the Customers
    // category below. The doubled ampersand stands for one literal "&" in the displayed caption.
    ribbon.addCat(QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("Items && Rates"));
    ribbon.addCat(QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("Customers"), true);
    // Job goes in before Items although 26 is the higher id, so the order check further down tells
    // insertion order from sorting by id.
    ribbon.addButton(QStringLiteral("26"), QStringLiteral("6"), QStringLiteral("Job"), 2);
    ribbon.addButton(QStringLiteral("25"), QStringLiteral("6"), QStringLiteral("Items"), 1, false,
                     QStringLiteral("Create New Items"));
    EXPECT_EQ(ribbon.button(QStringLiteral("26")), nullptr); // laid out only by refresh
    ribbon.refresh();
    ribbon.show();

    EXPECT_EQ(ribbon.categoryIds(QStringLiteral("2")),
              QStringList({QStringLiteral("6"), QStringLiteral("5")}));
    EXPECT_EQ(ribbon.buttonIds(QStringLiteral("6")),
              QStringList({QStringLiteral("26"), QStringLiteral("25")}));
    // Job was added without a tooltip and falls back to its caption, while Items shows the text it
    // was given.
    EXPECT_EQ(ribbon.button(QStringLiteral("26"))->toolTip(), QStringLiteral("Job"));
    EXPECT_EQ(ribbon.button(QStringLiteral("25"))->toolTip(), QStringLiteral("Create New Items"));
    bool ampersandShownOnce = false;
    for (QLabel *l : ribbon.findChildren<QLabel *>())
        ampersandShownOnce |= l->text() == QLatin1String("Items & Rates");
    EXPECT_TRUE(ampersandShownOnce);

    QSignalSpy clicks(&ribbon, &widgets::Ribbon::ButtonClick);
    QSignalSpy categories(&ribbon, &widgets::Ribbon::CatClick);
    QTest::mouseClick(ribbon.button(QStringLiteral("25")), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("25"));
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("Items"));
    QTest::mouseClick(ribbon.dialogButton(QStringLiteral("5")), Qt::LeftButton);
    EXPECT_EQ(categories.count(), 1);
    // Only Customers was added with the last argument true, so category 5 has a dialog button to
    // click and category 6 has none.
    EXPECT_EQ(ribbon.dialogButton(QStringLiteral("6")), nullptr);

    // After 7 the theme reads back as Black, so the colour saved next is the black one that Blue
    // must differ from.
    ribbon.setTheme(7);
    EXPECT_EQ(ribbon.theme(), widgets::Ribbon::Black);
    const QColor black = ribbon.backColor();
    ribbon.setTheme(widgets::Ribbon::Blue);
    EXPECT_NE(ribbon.backColor(), black);
    EXPECT_FALSE(ribbon.loadBackground().isNull());
}

namespace {

// Every button a position without rights rows gets, tab by tab and category by category. The lists
// are compared as ordered lists, so a button moved on the ribbon has to move here too. Button 7 is
// left out because only the superuser gets it.
const QStringList kAllButtons = {"21",  "25",  "26",  "31",  "32",  "303", "41",  "42",
                                 "53",  "304", "301", "302", "34",  "44",  "54",  "205",
                                 "55",  "51",  "107", "27",  "22",  "24",  "2",   "3",
                                 "108", "101", "102", "103", "104", "105", "106", "6"};

// Flattens the ribbon in display order. A category that its tab does not list contributes nothing,
// even if buttons were meant for it.
QStringList shownButtons(const widgets::Ribbon &ribbon)
{
    QStringList ids;
    for (const QString &tab : ribbon.tabIds())
        for (const QString &cat : ribbon.categoryIds(tab))
            ids << ribbon.buttonIds(cat);
    return ids;
}

// Works on its own copy of the list and keeps the order of what remains, so the shared list stays
// whole for the next case.
QStringList without(QStringList ids, const QStringList &gone)
{
    for (const QString &g : gone)
        ids.removeAll(g);
    return ids;
}

} // namespace

TEST_F(ShellTest, RibbonFollowsTheViewRightsOfThePosition)
{
    struct Case
    {
        const char *position;
        QList<QPair<QString, QVariant>> rights;
        QStringList expected;
        // Whether category 12 is expected on the Settings tab. It holds 101 and 102: STORE loses
        // only 101 and keeps the category, while NOMOVE loses both and the category goes with
        // them.
        bool moveOrders;
    };
    const QStringList all = kAllButtons;
    // The superuser's position is matched with its exact case: "SUPER USER" gains button 7 at the
    // end, but "Super User" gets the same list as CLERK.
    const QList<Case> cases = {
        {"CLERK", {}, all, true},
        {"SUPER USER", {}, QStringList(all) << QStringLiteral("7"), true},
        {"Super User", {}, all, true},
        {"STORE", {{"To Store", "N"}}, without(all, {"101"}), true},
        {"NOMOVE", {{"To Store", "N"}, {"To Shop", "N"}}, without(all, {"101", "102"}), false},
        {"COUNTER",
         {{"Order Register", "N"}},
         without(all, {"303", "41", "42", "53", "304", "301", "302"}),
         true},
        {"CASHIER",
         {{"Bill Register", "N"}},
         without(all, {"44", "54", "205", "55", "51", "107"}),
         true},
        {"ADMIN",
         {{"My Info", "N"}, {"Options", "N"}, {"SMS Templates", "N"}, {"User", "N"}},
         without(all, {"2", "3", "108", "6"}),
         true},
        // Only an exact "N" denies.
        {"LAX", {{"Order Register", "n"}, {"Bill Register", QVariant()}, {"User", "Y"}}, all, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // Rights rows from earlier cases stay in the database during the loop. They do not mix
        // because each case uses a position name of its own.
        for (const auto &r : c.rights)
            setRight(QLatin1String(c.position), r.first, r.second);
        createMain();
        data::CurrentUserPosition = QLatin1String(c.position);
        main->ShowCompanyOpenState();
        main->MakeMenuOn();
        const widgets::Ribbon &ribbon = *main->ACPRibbon2;
        EXPECT_TRUE(ribbon.isVisible());
        EXPECT_EQ(ribbon.tabIds(), QStringList({QStringLiteral("2"), QStringLiteral("5")}));
        EXPECT_EQ(ribbon.tabCaption(QStringLiteral("5")), QStringLiteral("Settings"));
        EXPECT_EQ(ribbon.categoryIds(QStringLiteral("2")), QStringList({"5", "6", "8", "21"}));
        EXPECT_EQ(ribbon.categoryIds(QStringLiteral("5")),
                  c.moveOrders ? QStringList({"7", "12", "11", "10"})
                               : QStringList({"7", "11", "10"}));
        EXPECT_EQ(shownButtons(ribbon), c.expected);
        // The window is deleted inside the loop so that each case starts with a fresh one. The
        // QPointer turns null by itself, which leaves TearDown nothing to delete twice.
        delete main.data();
    }
}

// Runs as CLERK with no rights rows, so what is missing from the ribbon is missing because of the
// window registry alone. The registry is emptied and refilled before the main window is created.
TEST_F(ShellTest, RibbonLeavesOutButtonsWhoseWindowsNobodyRegistered)
{
    ui::clearWindowRegistry();
    registerStandIns({QStringLiteral("frmAddressBook"), QStringLiteral("frmOrderFormGST1"),
                      QStringLiteral("frmOrderRegister")});
    createMain();
    main->MakeMenuOn();
    const widgets::Ribbon &ribbon = *main->ACPRibbon2;
    // The order button needs any one of the order forms; the hand-over opens no window.
    EXPECT_EQ(shownButtons(ribbon),
              QStringList({"21", "31", "42", "302", "103", "104", "105", "106"}));
    // Categories left without a button are not shown at all.
    EXPECT_EQ(ribbon.categoryIds(QStringLiteral("2")), QStringList({"5", "8"}));
    EXPECT_EQ(ribbon.categoryIds(QStringLiteral("5")), QStringList({"11"}));
    EXPECT_EQ(ribbon.categoryCaption(QStringLiteral("8")), QStringLiteral("Orders"));
    EXPECT_EQ(ribbon.button(QStringLiteral("31"))->text(), QStringLiteral("Order"));
    EXPECT_EQ(ribbon.button(QStringLiteral("302"))->toolTip(), QStringLiteral("Ombrel"));
}

TEST_F(ShellTest, MainWindowStatesSetTheHiddenMenuItems)
{
    createMain();
    const auto enabled = [this](const char *item) {
        return main->isItemEnabled(QLatin1String(item));
    };
    // The no-company state from the start.
    EXPECT_FALSE(main->ACPRibbon2->isVisible());
    EXPECT_EQ(main->windowTitle(), shell::programFileName());
    EXPECT_TRUE(enabled("mnuExit"));
    EXPECT_FALSE(enabled("mnuClose"));
    EXPECT_FALSE(enabled("mnuDisplay"));
    EXPECT_TRUE(enabled("mnuLedger")); // unchanged from its design state
    EXPECT_EQ(shell::UnfocusedFieldColour, QStringLiteral("15987693"));
    EXPECT_EQ(shell::FocusedFieldColour, 16777215);
    // The menu bar itself is hidden, so the enabled flags are read from the items by name.
    EXPECT_FALSE(main->menuBar()->isVisible());

    // Denying this one entry disables the four report items checked in the loop below, among them
    // mnuLedger, which was enabled until now.
    setRight(QStringLiteral("CLERK"), QStringLiteral("Account Reports"), QStringLiteral("N"));
    main->ShowCompanyOpenState();
    EXPECT_TRUE(main->ACPRibbon2->isVisible());
    EXPECT_TRUE(enabled("mnuClose"));
    EXPECT_FALSE(enabled("mnuExit"));
    EXPECT_TRUE(enabled("mnuDisplay"));
    EXPECT_TRUE(enabled("mnuUser"));
    EXPECT_TRUE(enabled("mnuOrderRegister"));
    for (const char *item :
         {"mnuBalanceSheet", "mnuLedger", "mnuOutstandingAnalysis", "mnuMonthlySummary"})
        EXPECT_FALSE(enabled(item)) << item;
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuUserProfile"))->isVisible());

    // A different title is set first, otherwise the check could not show that the closed state
    // puts the program's name back. The state is entered twice to show that repeating it does no
    // harm.
    main->setWindowTitle(QStringLiteral("signed in"));
    main->ShowCompanyClosedState();
    main->ShowCompanyClosedState();
    EXPECT_FALSE(main->ACPRibbon2->isVisible());
    EXPECT_EQ(main->windowTitle(), shell::programFileName());
    EXPECT_FALSE(enabled("mnuClose"));
    EXPECT_FALSE(enabled("mnuLedger")); // the report items keep what the open state gave them

    // A new position takes effect at the next ShowCompanyOpenState: mnuUserProfile was hidden for
    // CLERK and now appears in the same window.
    data::CurrentUserPosition = shell::SuperUser;
    main->ShowCompanyOpenState();
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuUserProfile"))->isVisible());
}
