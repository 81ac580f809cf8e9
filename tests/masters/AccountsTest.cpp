/*
 * Drives the customer window through its own widgets and click handlers, then checks the widgets,
 * the dialogs raised and the rows in the database. A new customer takes two calls of cmdAdd_Click,
 * one to open the entry and one to save it. An existing one is handed over by setting
 * data::ModifyMode to 1 and data::ModifyAccountID to its id before the window is created. A
 * test::DialogScript has to exist before the step that raises a dialog, with its answers queued
 * beforehand. The last test also calls the account store directly, without the window.
 */
#include "MastersFixture.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "masters/AccountStore.h"
#include "masters/frmAccounts.h"
#include "masters/frmCategory.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Accounts = MastersTest;

namespace {

// Checks the state with no customer open, to which the window returns after a save, an update, a
// confirmed cancel or a failed load. The caption of cmdAdd matters because the same button opens
// an entry as New and stores it as Save.
void expectIdle(const frmAccounts *w)
{
    EXPECT_EQ(w->cmdAdd->text(), "&New");
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_EQ(w->cmdClose->text(), "&Close");
    EXPECT_FALSE(w->fraCreateAccount->isEnabled());
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
}

// Checks the state with an existing customer handed over. Unlike a new entry, where cmdAdd is
// enabled as Save, cmdAdd is disabled here, so the changes can be stored only through cmdUpdate.
void expectEditing(const frmAccounts *w)
{
    EXPECT_EQ(w->cmdAdd->text(), "&New");
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");
    EXPECT_TRUE(w->fraCreateAccount->isEnabled());
}

} // namespace

TEST_F(Accounts, ANewCustomerIsTypedInAndSaved)
{
    // The category is in place before the window is created, so that its list can offer Gold when
    // findText looks for it below.
    db().execute(
        "INSERT INTO Category (CategoryID, CategoryName, DiscountRate) VALUES (7, 'Gold', 10)");
    auto *w = show(new frmAccounts);
    expectIdle(w);

    w->cmdAdd_Click();
    EXPECT_EQ(w->cmdAdd->text(), "&Save");
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");
    EXPECT_FALSE(w->cmdUpdate->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    ASSERT_TRUE(w->fraCreateAccount->isEnabled());

    // The name: quotes dropped as typed, capitals on Enter, then on to the opening balance.
    QTest::keyClicks(w->txtAccountName, "ravi d'souza");
    QTest::keyClick(w->txtAccountName, Qt::Key_Return);
    EXPECT_EQ(w->txtAccountName->text(), "RAVI DSOUZA");
    EXPECT_EQ(QApplication::focusWidget(), w->txtOPBal);
    // The minus sign and the letter are dropped as they are typed, leaving 12.5.
    QTest::keyClicks(w->txtOPBal, "-1a2.5");
    EXPECT_EQ(w->txtOPBal->text(), "12.5");
    w->cboCity->setFocus();
    QTest::keyClicks(w->cboCity, "pune");
    QTest::keyClick(w->cboCity, Qt::Key_Return);
    EXPECT_EQ(w->cboCity->currentText(), "PUNE");
    w->txtEmail->setText("Ravi@Mail.COM");
    QTest::keyClick(w->txtEmail, Qt::Key_Return);
    EXPECT_EQ(w->txtEmail->text(), "ravi@mail.com");
    // Day, month, year: Enter pads the entry to 05-03-1990, and the save turns it round to
    // 1990-03-05, the fifth of March.
    QTest::keyClicks(w->txtDOB, "5-3-1990");
    QTest::keyClick(w->txtDOB, Qt::Key_Return);
    EXPECT_EQ(w->txtDOB->text(), "05-03-1990");
    // setText sends no Enter key, so the check that would refuse this date does not run and the
    // save itself has to deal with it.
    w->txtDOA->setText("31-02-2001"); // not a date: stored as none
    w->cboCategoryName->setCurrentIndex(w->cboCategoryName->findText("Gold"));
    w->cboPartyType->setCurrentText("Out of State Consumer");
    w->txtMobile1->setText("9876543210");

    test::DialogScript dialogs;
    w->cmdAdd_Click();
    // Comparing the whole list also proves that no other dialog came up during the save.
    EXPECT_EQ(dialogs.texts(), QStringList({"New Account has been Added."}));
    expectIdle(w);
    EXPECT_TRUE(w->txtAccountName->text().isEmpty());

    const db::Recordset rs = db().query("SELECT * FROM Account");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.id("AccountID"), 1);
    EXPECT_EQ(rs.text("AccountName"), "RAVI DSOUZA");
    EXPECT_DOUBLE_EQ(rs.number("OpBal"), 12.5);
    // Neither this side of the balance nor the delivery mode below was chosen in the window, so
    // these checks fix the defaults that a save writes.
    EXPECT_EQ(rs.text("DC"), "D");
    EXPECT_EQ(rs.text("City"), "PUNE");
    EXPECT_EQ(rs.text("Email"), "ravi@mail.com");
    EXPECT_EQ(rs.text("DOB"), "1990-03-05");
    EXPECT_TRUE(rs.isNull("DOA"));
    EXPECT_EQ(rs.id("CategoryID"), 7);
    EXPECT_EQ(rs.text("CategoryName"), "Gold");
    EXPECT_EQ(rs.id("DeliveryModeID"), 0);
    EXPECT_EQ(rs.text("DeliveryModeName"), "N.A.");
    EXPECT_EQ(rs.text("PartyType"), "Out of State Consumer");
    EXPECT_EQ(rs.text("Mobile1"), "9876543210");
    // Marks a customer typed in by a user; the predefined accounts in the tests below carry N,
    // which bars deletion.
    EXPECT_EQ(rs.text("Tag"), "Y");

    // The next one takes the largest id + 1, whatever gaps there are, and starts with the
    // default party type, not the one of the customer entered before.
    db().execute("UPDATE Account SET AccountID = 40");
    w->cmdAdd_Click();
    EXPECT_EQ(w->cboPartyType->currentText(), "Within State B2B Party");
    w->txtAccountName->setText("SECOND");
    w->cmdAdd_Click();
    EXPECT_EQ(value("SELECT max(AccountID) FROM Account").toInt(), 41);
    EXPECT_EQ(value("SELECT PartyType FROM Account WHERE AccountID = 41").toString(),
              "Within State B2B Party");
}

// F4 opens a drop-down list as Alt+Down does, also when the keyboard marks the key with the
// group switch (AltGr held, or a layout that keeps it on).
TEST_F(Accounts, F4OpensEveryDropDownAsAltDownDoes)
{
    // Gives the city list an entry, since Qt opens no popup for a combo box without items.
    db().execute("INSERT INTO Account (AccountID, AccountName, City) VALUES (1, 'A', 'PUNE')");
    auto *w = show(new frmAccounts);
    ui::showWindow(w); // as the program shows its windows
    // Opens an entry first, because the lists are in a frame that is disabled while the window is
    // idle, and disabled widgets take no keys.
    w->cmdAdd_Click();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_F4, Qt::NoModifier},
                {Qt::Key_F4, Qt::GroupSwitchModifier},
                {Qt::Key_Down, Qt::AltModifier},
                {Qt::Key_Down, Qt::AltModifier | Qt::GroupSwitchModifier}};
    for (QComboBox *box : {w->cboPartyType, w->cboDC, w->cboCity}) {
        for (const auto &k : keys) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + std::to_string(k.key) + " " +
                         std::to_string(k.modifiers.toInt()));
            // Each round starts with the list closed, and the pending events are handled before
            // the key is sent; otherwise a popup left from the round before could pass for one
            // opened by this key.
            box->hidePopup();
            QCoreApplication::processEvents();
            // An editable list's box takes the keys first.
            QTest::keyClick(box->isEditable() ? static_cast<QWidget *>(box->lineEdit()) : box,
                            k.key, k.modifiers);
            EXPECT_TRUE(box->view()->isVisible());
            box->hidePopup();
        }
    }
}

TEST_F(Accounts, SavingNeedsANameAndAnInvalidDateIsRefusedOnEnter)
{
    auto *w = show(new frmAccounts);
    w->cmdAdd_Click();
    test::DialogScript dialogs;
    // The second click tries to save with the name still empty. It must leave the entry open,
    // which the caption "&Save" shows, and write no row.
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Fill up Account Name"}));
    EXPECT_EQ(w->cmdAdd->text(), "&Save");
    EXPECT_EQ(count("Account"), 0);

    w->txtDOB->setFocus();
    // The key filter drops only the letters. 31-02-2020 has the form of a date, so it is Enter
    // that finds there is no such day, and the focus stays in the box for correction.
    QTest::keyClicks(w->txtDOB, "31-02-2020ab");
    EXPECT_EQ(w->txtDOB->text(), "31-02-2020");
    QTest::keyClick(w->txtDOB, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), "Date not valid!!!");
    EXPECT_EQ(QApplication::focusWidget(), w->txtDOB);

    // Cancel: No keeps the entry, Yes leaves it.
    w->txtAccountName->setText("KEEP");
    // The answer is queued before the click, as the question is asked and answered within
    // cmdClose_Click.
    dialogs.answer(ui::Answer::No);
    w->cmdClose_Click();
    EXPECT_EQ(dialogs.lastText(), "Do you want to Cancel Transaction?");
    EXPECT_EQ(w->txtAccountName->text(), "KEEP");
    dialogs.answer(ui::Answer::Yes);
    w->cmdClose_Click();
    expectIdle(w);
    EXPECT_EQ(count("Account"), 0);
}

TEST_F(Accounts, AHandedOverCustomerIsShownUpdatedAndKeepsItsTag)
{
    db().execute("INSERT INTO Category (CategoryID, CategoryName) VALUES (3, 'Silver')");
    // The row holds values the window cannot show as they are: a party type under its former name,
    // and category 99, which has no row in Category. The columns named in the second argument
    // match the values in the third by position.
    const qint64 id =
        addAccount("OLD NAME", "PartyType, CategoryID, CategoryName, DOB, OpBal, City",
                   {"Retail Party", 99, "Gone", "1985-12-24", 12.5, "NASIK"});
    // Set apart from the default so that the check after the update can tell whether saving
    // overwrites the tag.
    db().execute("UPDATE Account SET Tag = 'N'");
    data::ModifyMode = 1;
    data::ModifyAccountID = id;
    // The window is created by its name after the two globals are set, since it picks up the
    // handed-over customer while it opens.
    auto *w = qobject_cast<frmAccounts *>(ui::createWindow("frmAccounts"));
    ASSERT_TRUE(w);
    show(w);
    expectEditing(w);
    EXPECT_EQ(w->txtAccountName->text(), "OLD NAME");
    EXPECT_EQ(w->txtOPBal->text(), "12.5");
    EXPECT_EQ(w->cboCity->currentText(), "NASIK");
    EXPECT_EQ(w->cboPartyType->currentText(), "Within State Consumer");
    EXPECT_EQ(w->cboCategoryName->currentText(), "N.A."); // its category is gone
    EXPECT_EQ(w->txtDOB->text(), "24-12-1985");

    // The shared window open already is only shown again, not loaded again.
    data::ModifyAccountID = 0;
    EXPECT_EQ(ui::createWindow("frmAccounts"), w);
    EXPECT_EQ(w->txtAccountName->text(), "OLD NAME");

    // Quotes, wildcards and other scripts are stored as typed (pasted past the key filter).
    const QString name = QStringLiteral("D'SOUZA \"RAJ\" 100%_ ज्योति Ж");
    w->txtAccountName->setText(name);
    test::DialogScript dialogs;
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Account updated"}));
    expectIdle(w);
    const db::Recordset rs = db().query("SELECT * FROM Account WHERE AccountID = ?", {id});
    EXPECT_EQ(rs.text("AccountName"), name);
    // The update writes what the window showed, so the former party type is replaced by its
    // present name and the missing category 99 by 0 and "N.A.".
    EXPECT_EQ(rs.text("PartyType"), "Within State Consumer");
    EXPECT_EQ(rs.id("CategoryID"), 0);
    EXPECT_EQ(rs.text("CategoryName"), "N.A.");
    EXPECT_EQ(rs.text("DOB"), "1985-12-24");
    EXPECT_EQ(rs.text("Tag"), "N"); // still a predefined account

    // Update with nothing open.
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.lastText(), "No Account to update !");
}

TEST_F(Accounts, PartyTypesShowUnderTheirPresentNames)
{
    // A null and an empty party type are different cases: null counts as the B2B party, while an
    // empty text, like an unknown one, shows as "N.A.".
    struct Case
    {
        QVariant stored;
        QString shown;
    } cases[] = {{QVariant(), "Within State B2B Party"},
                 {"Vat Party", "Within State B2B Party"},
                 {"Retail Party", "Within State Consumer"},
                 {"Out of State Party", "Out of State B2B Party"},
                 {"Out of State Consumer", "Out of State Consumer"},
                 {"TOT Dealer", "Composite Dealer"},
                 {"", "N.A."},
                 {"Whatever", "N.A."}};
    for (const Case &c : cases) {
        const qint64 id = addAccount("X", "PartyType", {c.stored});
        data::ModifyMode = 1;
        data::ModifyAccountID = id;
        // The window is never shown here, so the party type must already be loaded by the
        // constructor. It is destroyed at the end of each round, and the next case gets a new
        // window with its own account.
        frmAccounts w;
        EXPECT_EQ(w.cboPartyType->currentText(), c.shown) << c.stored.toString().toStdString();
    }
}

TEST_F(Accounts, ACustomerReadOnlyInPartIsNotOpenedForChange)
{
    const qint64 id = addAccount("HALF");
    // A value in DC that makes loading the customer fail.
    db().execute("UPDATE Account SET DC = 'X' WHERE AccountID = ?", {id});
    data::ModifyMode = 1;
    data::ModifyAccountID = id;
    // Stands before the window is created, because the error dialog comes up while the customer is
    // being loaded.
    test::DialogScript dialogs;
    auto *w = show(new frmAccounts);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith("Error No. : "));
    expectIdle(w);
    // Nothing may count as open after the failed load; otherwise this update would write half-read
    // fields over the stored customer.
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.lastText(), "No Account to update !");
    EXPECT_EQ(value("SELECT AccountName FROM Account").toString(), "HALF");
}

TEST_F(Accounts, ACustomerInUseOrPredefinedIsNotDeleted)
{
    // Each of the first three accounts is used in one table only, so that every check for use is
    // tested by itself. The fourth is barred by its tag, and the fifth can be deleted.
    const qint64 posted = addAccount("POSTED");
    db().execute("INSERT INTO Tran (VoucherID, AccountID, Amount) VALUES (1, ?, 5)", {posted});
    const qint64 lined = addAccount("LINED");
    // TRANSACTION is an SQL keyword, so the table name needs the brackets.
    db().execute("INSERT INTO [Transaction] (TransactionID, VoucherID, AccountID) VALUES (1, 1, ?)",
                 {lined});
    const qint64 vouchered = addAccount("VOUCHERED");
    db().execute("INSERT INTO Voucher (VoucherID, AccountID) VALUES (1, ?)", {vouchered});
    const qint64 predefined = addAccount("CASH");
    db().execute("UPDATE Account SET Tag = 'N' WHERE AccountID = ?", {predefined});
    const qint64 unused = addAccount("UNUSED", "Address", {"12 MG ROAD"});

    // Opens the customer in a new window, queues the answers, presses Delete and returns the
    // dialogs shown. They are copied out first because the script ends with this call.
    const auto deleting = [&](qint64 id, QList<ui::Answer> answers) {
        data::ModifyMode = 1;
        data::ModifyAccountID = id;
        auto *w = show(new frmAccounts);
        test::DialogScript dialogs;
        for (ui::Answer a : answers)
            dialogs.answer(a);
        w->cmdDelete_Click();
        const QList<ui::Dialog> shown = dialogs.shown;
        w->close();
        return shown;
    };
    for (const qint64 id : {posted, lined, vouchered}) {
        // No answer is queued, as a refusal only informs: exactly one dialog comes up and no
        // question.
        const QList<ui::Dialog> shown = deleting(id, {});
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, "This master has been used in transaction and can not be deleted");
        EXPECT_EQ(shown[0].title, "Can Not Delete");
        EXPECT_EQ(shown[0].icon, ui::Icon::Critical);
    }
    EXPECT_EQ(deleting(predefined, {}).value(0).text,
              "This is a pre-defined master and you can not delete it");

    // The same customer is tried twice. No must leave all five accounts; Yes then removes this one
    // and leaves four, with the question as the first dialog and the result as the second.
    QList<ui::Dialog> shown = deleting(unused, {ui::Answer::No});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Account Name: UNUSED\nAddress: 12 MG ROAD\nAccount Group: Sundry "
                             "Debtors\nAre you sure you want to Delete this Contact?");
    EXPECT_EQ(count("Account"), 5);

    shown = deleting(unused, {ui::Answer::Yes});
    EXPECT_EQ(shown.value(1).text, "Account deleted.");
    EXPECT_EQ(count("Account"), 4);
    EXPECT_EQ(count("Account", "AccountID = ?", {unused}), 0);
}

// Takes away one right at a time. Each command is checked twice: its button is hidden, and its
// click handler, called directly, refuses as well, so that hiding the button is not the only
// barrier.
TEST_F(Accounts, ACommandTheRightsForbidIsRefused)
{
    const qint64 id = addAccount("RIGHTS");
    deny("Customer", "Add");
    {
        auto *w = show(new frmAccounts);
        EXPECT_FALSE(w->cmdAdd->isVisible());
        w->cmdAdd_Click(); // the address book's New still opens an entry
        EXPECT_EQ(w->cmdAdd->text(), "&Save");
        w->txtAccountName->setText("NOT SAVED");
        test::DialogScript dialogs;
        w->cmdAdd_Click();
        EXPECT_EQ(dialogs.texts(), QStringList({"You are not allowed to add customers."}));
        EXPECT_EQ(count("Account"), 1);
        w->close();
    }
    // Clears the denial before the next one is set, so that each block tests a single missing
    // right.
    db().execute("DELETE FROM UserProfile");
    deny("Customer", "Modify");
    // Set once for this block and the two after it, whose windows open the same customer.
    data::ModifyMode = 1;
    data::ModifyAccountID = id;
    {
        auto *w = show(new frmAccounts);
        EXPECT_FALSE(w->cmdUpdate->isVisible());
        // Changes the box first, so that the name read from the database afterwards shows that the
        // refused update wrote nothing.
        w->txtAccountName->setText("CHANGED");
        test::DialogScript dialogs;
        w->cmdUpdate_Click();
        EXPECT_EQ(dialogs.texts(), QStringList({"You are not allowed to modify customers."}));
        EXPECT_EQ(value("SELECT AccountName FROM Account").toString(), "RIGHTS");
        w->close();
    }
    db().execute("DELETE FROM UserProfile");
    deny("Customer", "Delete");
    {
        auto *w = show(new frmAccounts);
        EXPECT_FALSE(w->cmdDelete->isVisible());
        test::DialogScript dialogs;
        w->cmdDelete_Click();
        EXPECT_EQ(dialogs.texts(), QStringList({"You are not allowed to delete customers."}));
        EXPECT_EQ(count("Account"), 1);
        w->close();
    }
    db().execute("DELETE FROM UserProfile");
    deny("Customer", "View");
    {
        auto *w = show(new frmAccounts);
        // Without the right to view, the window takes on its editing state but its fields stay
        // empty. No customer counts as open, so the update finds nothing to save.
        expectEditing(w);
        EXPECT_TRUE(w->txtAccountName->text().isEmpty());
        test::DialogScript dialogs;
        w->cmdUpdate_Click();
        EXPECT_EQ(dialogs.texts(), QStringList({"No Account to update !"}));
    }
}

TEST_F(Accounts, F3InTheCategoryListBringsTheCategoryMasterAndTheListFollows)
{
    db().execute("INSERT INTO Category (CategoryID, CategoryName) VALUES (1, 'Gold')");
    auto *w = show(new frmAccounts);
    w->cmdAdd_Click();
    w->cboCategoryName->setCurrentIndex(w->cboCategoryName->findText("Gold"));
    QTest::keyClick(w->cboCategoryName, Qt::Key_F3);
    // The second F3 must find the category window already open and not create another.
    QTest::keyClick(w->cboCategoryName, Qt::Key_F3);
    EXPECT_EQ(openWindows<frmCategory>().size(), 1);
    EXPECT_EQ(w->PendingRefresh, 3);

    // The row is written directly, in place of an entry in the category window, and Form_Activate
    // is called by hand for the return to this window. The list must then offer the new category
    // while Gold stays selected.
    db().execute("INSERT INTO Category (CategoryID, CategoryName) VALUES (2, 'Platinum')");
    w->Form_Activate();
    EXPECT_GE(w->cboCategoryName->findText("Platinum"), 0);
    EXPECT_EQ(w->cboCategoryName->currentText(), "Gold"); // the choice made stays
}

// Names need not be unique, but a customer is saved under a name another customer has (letter
// case aside) only when the clerk says so, asked with the other's mobile number; No keeps the
// entry as typed. A customer saved under his own name is asked nothing, even a name he shares.
TEST_F(Accounts, ANameAnotherCustomerHasIsAskedAboutBeforeItIsSaved)
{
    const qint64 asha = addAccount("ASHA", "OpBal, Mobile1", {0, "9876543210"});
    const qint64 rao = addAccount("ASHA RAO", "OpBal, Mobile1", {0, "9000000004"});
    const QString asked =
        "A customer named ASHA already exists (mobile 9876543210). Add another ASHA?";
    // The cases share one database and must run in this order, as ashas builds up: it stays 1
    // until the first Yes adds a second customer, and becomes 3 when ASHA RAO is renamed in the
    // last case. Where asked is false, the Ok is never queued and only marks that the save goes
    // through.
    const struct
    {
        qint64 opened; // 0: a new customer
        const char *typed;
        bool asked;
        ui::Answer answer;
        int ashas; // customers named ASHA afterwards, letter case aside
    } cases[] = {
        {0, "asha", true, ui::Answer::No, 1},     {0, " asha ", true, ui::Answer::No, 1},
        {0, "asha r", false, ui::Answer::Ok, 1},  {rao, "Asha", true, ui::Answer::No, 1},
        {0, " ASHA ", true, ui::Answer::Yes, 2}, // stored without its blanks
        {asha, "asha", false, ui::Answer::Ok, 2}, {rao, "asha", true, ui::Answer::Yes, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.opened) + " " + c.typed);
        data::ModifyMode = c.opened ? 1 : 0;
        data::ModifyAccountID = c.opened;
        auto *w = show(new frmAccounts);
        if (!c.opened)
            w->cmdAdd_Click();
        w->txtAccountName->setFocus();
        // Selects the loaded name so that the typed one replaces it instead of being added to it.
        w->txtAccountName->selectAll();
        QTest::keyClicks(w->txtAccountName, QLatin1String(c.typed));
        QTest::keyClick(w->txtAccountName, Qt::Key_Return);
        w->txtOPBal->setText("150");
        test::DialogScript dialogs;
        if (c.asked)
            dialogs.answer(c.answer);
        if (c.opened)
            w->cmdUpdate_Click();
        else
            w->cmdAdd_Click();
        // Compares only the first dialog with the question. If none came up, value(0) gives an
        // empty string, which differs from it.
        EXPECT_EQ(dialogs.texts().value(0) == asked, c.asked)
            << dialogs.texts().join('|').toStdString();
        if (c.answer == ui::Answer::No) {
            // After No there is only the question and no message of success. The name stays as
            // Enter left it, in capitals but with its blanks, so " asha " is still " ASHA ", and
            // the focus returns to it.
            EXPECT_EQ(dialogs.count(), 1);
            EXPECT_EQ(w->txtAccountName->text(), QString::fromLatin1(c.typed).toUpper());
            EXPECT_EQ(w->txtOPBal->text(), "150");
            EXPECT_TRUE(w->fraCreateAccount->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), w->txtAccountName);
        } else {
            // A save after Yes shows the question and then the confirmation; a save without a
            // question shows the confirmation alone.
            EXPECT_EQ(dialogs.count(), c.asked ? 2 : 1);
            expectIdle(w);
        }
        // NOCASE sets aside the letter case but not the blanks, so the customer typed as " ASHA "
        // is counted only if its blanks were removed on saving.
        EXPECT_EQ(
            value("SELECT COUNT(*) FROM Account WHERE AccountName = 'ASHA' COLLATE NOCASE").toInt(),
            c.ashas);
        w->close();
    }
    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID = ?", {rao}).toString(),
              "ASHA");

    // A customer without a mobile number is named alone.
    addAccount("ZED", "OpBal", {0});
    // The last case left this at 1, which would open a customer for change instead of allowing a
    // new one.
    data::ModifyMode = 0;
    auto *w = show(new frmAccounts);
    w->cmdAdd_Click();
    QTest::keyClicks(w->txtAccountName, QLatin1String("zed"));
    QTest::keyClick(w->txtAccountName, Qt::Key_Return);
    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::No);
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.texts().value(0), "A customer named ZED already exists. Add another ZED?");
    w->close();
}

// The opening balance is money: read to the paisa by the one money reader, halves away from
// zero, so what the box shows is what the customer's balance starts from.
TEST_F(Accounts, TheOpeningBalanceIsStoredToThePaisa)
{
    // 12.345 is a half and goes up to 12.35; 0.004 falls to nothing. The grouping commas in
    // 1,00,000.555 are read over, giving 100000.56. The stored column is compared as toText writes
    // it, without trailing zeros, hence "2" for 1.999.
    const struct
    {
        const char *typed, *stored;
    } cases[] = {
        {"1.999", "2"}, {"12.345", "12.35"}, {"0.004", "0"}, {"1,00,000.555", "100000.56"},
        {"7", "7"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *w = show(new frmAccounts);
        w->cmdAdd_Click();
        // A different name for each case keeps the question about an existing name from coming up
        // and lets the query below find exactly this row.
        const QString name = QStringLiteral("CUSTOMER %1").arg(++n);
        w->txtAccountName->setText(name);
        w->txtOPBal->setText(QLatin1String(c.typed));
        test::DialogScript dialogs;
        w->cmdAdd_Click();
        EXPECT_EQ(dialogs.texts(), QStringList{"New Account has been Added."});
        EXPECT_EQ(data::Money::fromVariant(
                      value("SELECT OpBal FROM Account WHERE AccountName = ?", {name}))
                      .toText(),
                  QLatin1String(c.stored));
        w->close();
    }
    // The store keeps to the paisa whatever it is given, and refuses past the shop's cap.
    masters::AccountRecord a;
    a.accountName = "STORED";
    a.opBal = data::Money::fromText(u"0.125");
    const qint64 id = masters::addAccount(test::FullRights, a);
    EXPECT_EQ(data::Money::fromVariant(value("SELECT OpBal FROM Account WHERE AccountID = ?", {id}))
                  .toText(),
              "0.13");
    // An amount past the cap raises a Refusal; it is not cut down to fit.
    a.opBal = data::Money::fromText(u"10000000000.01");
    EXPECT_THROW(masters::addAccount(test::FullRights, a), platform::Refusal);
}
