/*
 * Tests the category and delivery mode windows and the store beneath them: adding, renaming,
 * deleting, and what each refuses. The first cmdAdd_Click starts an entry and the next one saves
 * it; update and delete need a row opened with openRow. A master's name is also copied into
 * customers and, for delivery modes, into orders, so the tests read those tables back by SQL after
 * a rename. DialogScript collects the messages and supplies the answers to questions.
 */
#include "MastersFixture.h"

#include "masters/LookupStore.h"
#include "masters/frmCategory.h"
#include "masters/frmDeliveryMode.h"
#include "platform/core/Refusal.h"
#include "support/OldDatabase.h"

#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using LookupMasters = MastersTest;

namespace {

// Turns each row into one string such as "2|Bronze|0.00", so that a single comparison covers the
// keys, the number format and the order of the rows.
QStringList listed(const QTreeWidget *list)
{
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(r)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

// The row is a position in the list as sorted, not a key. Both steps are needed: the first makes
// the row current, the second opens it.
void openRow(masters::LookupMasterWindow *w, int row)
{
    w->LV1->setCurrentItem(w->LV1->topLevelItem(row));
    w->LV1_DblClick();
}

} // namespace

TEST_F(LookupMasters, ACategoryIsAddedOpenedRenamedIntoItsCustomersAndDeleted)
{
    auto *w = show(new frmCategory);
    EXPECT_FALSE(w->fraInformation->isEnabled());
    // Lives to the end of the test, so its texts pile up; later checks look at the last one.
    test::DialogScript dialogs;

    w->cmdAdd_Click();
    EXPECT_EQ(QApplication::focusWidget(), w->txtCategoryName);
    QTest::keyClicks(w->txtCategoryName, "Gold [VIP]'s");
    EXPECT_EQ(w->txtCategoryName->text(), "Gold VIPs"); // ] ' # [ cannot be typed
    QTest::keyClick(w->txtCategoryName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtDiscountRate);
    // The minus is not taken from the keyboard, so 12.5 is what gets saved and listed as 12.50.
    QTest::keyClicks(w->txtDiscountRate, "-12.5");
    w->cmdAdd_Click();
    // The click before this one saved Gold VIPs; this one starts the next entry.
    w->cmdAdd_Click();
    w->txtCategoryName->setText("Bronze"); // empty discount: 0
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.texts(),
              QStringList({"New Category has been Added.", "New Category has been Added."}));
    // Listed by name: Bronze comes first although its key is the higher.
    EXPECT_EQ(listed(w->LV1), QStringList({"2|Bronze|0.00", "1|Gold VIPs|12.50"}));

    // Customers carry the name beside the key; orders are left alone.
    const qint64 customer = addAccount("A", "CategoryID, CategoryName", {1, "Gold VIPs"});
    // A customer of the other category, to show that the rename stays within its own key.
    addAccount("B", "CategoryID, CategoryName", {2, "Bronze"});

    // Row 1 is Gold VIPs, behind Bronze.
    openRow(w, 1);
    EXPECT_EQ(w->txtCategoryName->text(), "Gold VIPs");
    EXPECT_EQ(w->txtDiscountRate->text(), "12.5");
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    // setText goes round the filter on typed keys, so the quotes, the % and the _ reach the store
    // and must come back unchanged.
    const QString name = QStringLiteral("O'Neil \"Gold\" 100%_ सोना");
    w->txtCategoryName->setText(name);
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.lastText(), "Category Updated");
    EXPECT_EQ(value("SELECT CategoryName FROM Category WHERE CategoryID = 1").toString(), name);
    EXPECT_EQ(value("SELECT CategoryName FROM Account WHERE AccountID = ?", {customer}).toString(),
              name);
    EXPECT_EQ(value("SELECT CategoryName FROM Account WHERE CategoryID = 2").toString(), "Bronze");

    // A category a customer names stays; an unused one goes after the question.
    openRow(w, 1);
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(),
              "This Category has been used in Customers and can not be deleted");
    EXPECT_EQ(dialogs.shown.last().title, "Can Not Delete");
    EXPECT_EQ(w->cmdClose->text(), "&Cancel"); // still open for editing
    // Only the keys are cleared and the copied names stay, so the delete below succeeds only if
    // use is judged by key.
    db().execute("UPDATE Account SET CategoryID = 0");
    // The answer has to be set before the click that asks the question.
    dialogs.answer(ui::Answer::No);
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(),
              "Category Name: " + name + "\nAre you sure you want to Delete this Category?");
    EXPECT_EQ(count("Category"), 2);
    dialogs.answer(ui::Answer::Yes);
    // No row is opened again: after a No the category is still the one being edited.
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(), "Category Deleted");
    EXPECT_EQ(listed(w->LV1), QStringList({"2|Bronze|0.00"}));
    EXPECT_EQ(w->cmdClose->text(), "&Close");
}

// A renamed delivery mode reaches its customers and the orders with nothing delivered, on every
// row of theirs; an order with pieces handed over (on a bill or whole) or with a bill keeps on
// all its rows the name its bills and receipts were made out with; another mode's orders stay.
TEST_F(LookupMasters, ADeliveryModeRenameReachesCustomersAndOrdersWithNothingDelivered)
{
    // Van is there to show that the orders of a mode that is not renamed keep their name.
    db().execute("INSERT INTO DeliveryMode (DeliveryModeID, DeliveryModeName) VALUES (4, 'Home'), "
                 "(5, 'Van')");
    addAccount("A", "DeliveryModeID, DeliveryModeName", {4, "Home"});
    const struct
    {
        const char *what;
        qint64 mode;
        const char *delivered; // of its second line: ON15, Status
        const char *status;
        // Adds a Sale voucher that points to the order through ON2.
        bool billed;
        const char *name; // after the rename
    } orders[] = {
        {"nothing delivered", 4, "0", "Due", false, "Home Delivery"},
        {"pieces on a bill", 4, "1", "Due", true, "Home"},
        {"a line handed over whole", 4, "0", "Delivered", false, "Home"},
        {"a bill of an older file, its pieces not marked", 4, "0", "Due", true, "Home"},
        {"another mode", 5, "0", "Due", false, "Van"},
    };
    // Keys run from 1 in the order of the cases. The checking loop counts the same way, so both
    // loops must go through the array alike.
    qint64 id = 0;
    for (const auto &o : orders) {
        ++id;
        const QString name = o.mode == 4 ? "Home" : "Van";
        db().execute("INSERT INTO Voucher (VoucherID, TransactionType, DeliveryModeID, "
                     "DeliveryModeName) VALUES (?, 'Order Form', ?, ?)",
                     {id, o.mode, name});
        // Only the second line carries the state of the case, the first is always due and
        // undelivered. A rename decided line by line would leave two names within one order.
        for (int line = 1; line <= 2; ++line) {
            const qint64 transaction = id * 10 + line;
            db().execute("INSERT INTO [Transaction] (TransactionID, VoucherID, Qty, ON15, Status, "
                         "DeliveryModeID, DeliveryModeName) VALUES (?, ?, 2, ?, ?, ?, ?)",
                         {transaction, id, line == 2 ? QString(o.delivered) : QString("0"),
                          line == 2 ? QString(o.status) : QString("Due"), o.mode, name});
            db().execute("INSERT INTO Details (VoucherID, TransactionID, JobID, DeliveryModeID, "
                         "DeliveryModeName) VALUES (?, ?, 1, ?, ?)",
                         {id, transaction, o.mode, name});
        }
        // Adding 100 keeps the bills' keys clear of the orders' own, 1 to 5.
        if (o.billed)
            db().execute("INSERT INTO Voucher (VoucherID, TransactionType, ON2) VALUES (?, "
                         "'Sale', ?)",
                         {100 + id, id});
    }

    auto *w = show(new frmDeliveryMode);
    openRow(w, 0);
    ASSERT_EQ(w->txtDeliveryModeName->text(), "Home");
    w->txtDeliveryModeName->setText("Home Delivery");
    test::DialogScript dialogs;
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"DeliveryMode Updated"}));
    EXPECT_EQ(value("SELECT DeliveryModeName FROM Account").toString(), "Home Delivery");
    id = 0;
    for (const auto &o : orders) {
        SCOPED_TRACE(o.what);
        ++id;
        for (const char *table : {"Voucher", "Transaction", "Details"}) {
            // DISTINCT folds equal names into one, so the result matches only when all rows of the
            // order agree; a mixture would come back as two names with a comma. The brackets are
            // needed because Transaction is an SQL keyword.
            const QString names =
                value(QString("SELECT group_concat(DISTINCT DeliveryModeName) FROM [%1] WHERE "
                              "VoucherID = ?")
                          .arg(table),
                      {id})
                    .toString();
            EXPECT_EQ(names, o.name) << table;
        }
    }

    // Customers are looked at first, garment lines after them.
    openRow(w, 0);
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(),
              "This DeliveryMode has been used in Customers and can not be deleted");
    // Frees the mode from its customers, so the same delete now gets as far as the garment lines.
    db().execute("UPDATE Account SET DeliveryModeID = 0");
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(),
              "This DeliveryMode has been used in Transaction and can not be deleted");
    EXPECT_EQ(count("DeliveryMode"), 2);
}

TEST_F(LookupMasters, AFailedRenameChangesNothing)
{
    db().execute(
        "INSERT INTO DeliveryMode (DeliveryModeID, DeliveryModeName) VALUES (1, 'Pickup')");
    addAccount("A", "DeliveryModeID, DeliveryModeName", {1, "Pickup"});
    // The missing column lets the rename fail only after other tables may have been written, which
    // makes the checks below a test that those writes are undone.
    test::dropColumns(db(), "Transaction", {"DeliveryModeName"}); // the last copy will fail

    auto *w = show(new frmDeliveryMode);
    openRow(w, 0);
    w->txtDeliveryModeName->setText("Counter");
    test::DialogScript dialogs;
    w->cmdUpdate_Click();
    ASSERT_EQ(dialogs.count(), 1);
    // Just the start is compared, as the rest depends on the error.
    EXPECT_TRUE(dialogs.lastText().startsWith("Error No. : "));
    EXPECT_EQ(value("SELECT DeliveryModeName FROM DeliveryMode").toString(), "Pickup");
    EXPECT_EQ(value("SELECT DeliveryModeName FROM Account").toString(), "Pickup");
    // The entry stays open with what was typed.
    EXPECT_EQ(w->txtDeliveryModeName->text(), "Counter");
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");
}

TEST_F(LookupMasters, TheModesFollowTheButtons)
{
    db().execute("INSERT INTO Category (CategoryID, CategoryName) VALUES (5, 'Gold')");
    auto *w = show(new frmCategory);
    test::DialogScript dialogs;
    // No row has been opened yet, so both buttons have nothing to work on.
    w->cmdUpdate_Click();
    w->cmdDelete_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"No Category to update", "No Category to Delete."}));

    w->cmdAdd_Click();
    openRow(w, 0); // while adding nothing opens
    EXPECT_EQ(dialogs.lastText(), "Save your transaction first");
    // The key box is still empty: the refused double click loaded nothing into the entry.
    EXPECT_TRUE(w->txtCategoryID->text().isEmpty());
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.lastText(), "Fill up Category Name");
    w->txtCategoryName->setText("   "); // blanks count as a name
    dialogs.answer(ui::Answer::Yes);
    // During an entry this button cancels it, and only the next click, with no entry open, closes
    // the window.
    w->cmdClose_Click();
    EXPECT_EQ(dialogs.lastText(), "Do you want to Cancel Transaction?");
    EXPECT_EQ(w->cmdAdd->text(), "&New");
    EXPECT_EQ(count("Category"), 1);

    w->cmdClose_Click();
    // Carries out the pending deletion so that the closed window is gone before it is looked for;
    // w must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openWindows<frmCategory>().isEmpty());
}

// A category's discount is a percentage from 0 to 100: the window refuses any other in words
// with the focus on the box, and so does the store, on its add and its update, nothing written.
TEST_F(LookupMasters, ACategoryDiscountIsFromZeroToAHundred)
{
    auto *w = show(new frmCategory);
    test::DialogScript dialogs;
    const QString refused = QStringLiteral("Discount [%] must be a number from 0 to 100.");
    const struct
    {
        // The values lie on and just beyond both limits. Those with a minus or commas are pasted,
        // since pasting brings in text that key presses may not.
        const char *given;
        bool pasted;
        const char *listed; // empty: refused
    } cases[] = {{"-1", true, ""},
                 {"0", false, "0.00"},
                 {"100", false, "100.00"},
                 {"100.01", false, ""},
                 {"1,00,000.50", true, ""}};
    // Follows the number of rows the table should hold, so a refused save that wrote something is
    // noticed at once.
    int added = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        if (w->cmdAdd->text() != QStringLiteral("&Save")) // a refused entry stays open
            w->cmdAdd_Click();
        w->txtCategoryName->setText(QStringLiteral("Cat %1").arg(QLatin1String(c.given)));
        // A refused entry keeps its text, and typing would add to it.
        w->txtDiscountRate->clear();
        if (c.pasted) {
            QApplication::clipboard()->setText(QLatin1String(c.given));
            w->txtDiscountRate->paste();
        } else {
            QTest::keyClicks(w->txtDiscountRate, QLatin1String(c.given));
        }
        // The script covers all cases, so the count before the click marks where this case's
        // messages begin.
        const int shown = dialogs.count();
        w->cmdAdd_Click();
        if (QLatin1String(c.listed).isEmpty()) {
            EXPECT_EQ(dialogs.texts().mid(shown), QStringList{refused});
            EXPECT_EQ(QApplication::focusWidget(), w->txtDiscountRate);
            EXPECT_EQ(count("Category"), added);
        } else {
            ++added;
            EXPECT_EQ(dialogs.texts().mid(shown),
                      QStringList{QStringLiteral("New Category has been Added.")});
            // The newest row has the highest key; the case "100" is listed as "Cat 100" with
            // 100.00.
            EXPECT_TRUE(listed(w->LV1).contains(
                QStringLiteral("%1|Cat %2|%3")
                    .arg(value("SELECT max(CategoryID) FROM Category").toString(),
                         QLatin1String(c.given), QLatin1String(c.listed))));
        }
    }
    // The store refuses what no window sends.
    const masters::LookupDefinition &category = masters::categoryDefinition();
    // Calls the store directly with rates below and above the range, so its own check is tested
    // apart from the window's.
    for (const double rate : {-1.0, 100.01, 100000.5}) {
        SCOPED_TRACE(rate);
        EXPECT_THROW(masters::addLookup(category, QStringLiteral("Stray"), rate),
                     platform::Refusal);
        EXPECT_THROW(masters::updateLookup(category, 1, QStringLiteral("Stray"), rate),
                     platform::Refusal);
    }
    EXPECT_EQ(count("Category"), added);
    // The row count would not reveal an update that went through, so the contents are checked too.
    EXPECT_EQ(value("SELECT count(*) FROM Category WHERE DiscountRate > 100 OR DiscountRate < 0 "
                    "OR CategoryName = 'Stray'")
                  .toInt(),
              0);
}
