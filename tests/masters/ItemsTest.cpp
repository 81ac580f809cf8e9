/*
 * Drives the item window against a test database and checks three things after each step: the rate
 * card on screen, the messages shown, and the rows stored. Button handlers are called directly,
 * while key handling and focus go through QTest. An item is opened for editing by setting
 * data::ModifyMode and data::ModifyItemID before the window is made. A DialogScript collects the
 * messages shown while it is in scope and supplies queued answers, so where it is declared decides
 * which messages a check counts. Two tests also call the item store directly or make it fail
 * partway, to show that its rules hold without the window.
 */
#include "MastersFixture.h"

#include "data/Globals.h"
#include "masters/ItemStore.h"
#include "masters/frmItems.h"
#include "masters/frmJob.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using Items = MastersTest;

namespace {

// Joins columns 0, 2, 3 and 4 of each row: job name, rate, id of the stored rate row, default
// flag. Column 1 holds the job id and is left out. "Wash|12.50||N" is therefore a row not stored
// yet, and "Wash|20|5|Y" is stored row 5.
QStringList card(const QTreeWidget *list)
{
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *i = list->topLevelItem(r);
        rows << QStringList{i->text(0), i->text(2), i->text(3), i->text(4)}.join('|');
    }
    return rows;
}

void addToCard(frmItems *w, const QString &job, const QString &rate, bool isDefault = false)
{
    // findText matches the whole text by default, so "Wash" does not pick "Wash & Iron". A job
    // that is not in the list gives -1, which clears the selection.
    w->cboJobName->setCurrentIndex(w->cboJobName->findText(job));
    w->txtRate->setText(rate);
    w->chkDefaultJob->setChecked(isDefault);
    w->cmdAddItem_Click();
}

// Reads an item's stored rate rows in the order they were written. Sorting by rowid rather than by
// JobRateID lets a test see the order of the card even where the ids are not ascending.
QStringList storedCard(MastersTest &, db::Database &db, qint64 item)
{
    const db::Recordset rs = db.query("SELECT JobRateID, JobName, JobShortName, Rate, DefaultJob, "
                                      "NoOfTags, ItemName FROM JobRate "
                                      "WHERE ItemID = ? ORDER BY rowid",
                                      {item});
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << db::variantText(rs.row(r).at(c));
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

TEST_F(Items, ANewItemIsSavedWithItsRateCardAndOneDefaultJob)
{
    addJob("Wash", "W");
    addJob("Wash & Iron", "WI");
    addJob("Dry Clean", "DC");
    auto *w = show(new frmItems);
    w->cmdAdd_Click();
    // The first click on the button opens a new entry and turns the button into Save; the next
    // click stores the entry.
    EXPECT_EQ(w->cmdAdd->text(), "&Save");
    QTest::keyClicks(w->txtItemName, "silk saree");
    QTest::keyClick(w->txtItemName, Qt::Key_Return);
    EXPECT_EQ(w->txtItemName->text(), "Silk Saree");

    // Between them the three rows cover a rate with one decimal, an empty rate, which becomes
    // 0.00, and a second default, which must take the flag away from Wash.
    addToCard(w, "Wash", "12.5", true);
    addToCard(w, "Wash & Iron", "", false); // a name that begins with another job's is its own job
    addToCard(w, "Dry Clean", "100", true); // the one default moves here
    EXPECT_FALSE(w->chkDefaultJob->isChecked());
    // Declared after the three good rows, so the check on its texts covers just the refused one.
    test::DialogScript dialogs;
    // A refused row must change nothing: Wash keeps 12.50 rather than 99, and Dry Clean stays the
    // default although this row asked for it.
    addToCard(w, "Wash", "99", true);
    EXPECT_EQ(dialogs.texts(), QStringList({"Job Already Exists"}));
    EXPECT_EQ(dialogs.shown.last().icon, ui::Icon::Critical);
    EXPECT_EQ(card(w->LV2),
              QStringList({"Wash|12.50||N", "Wash & Iron|0.00||N", "Dry Clean|100.00||Y"}));

    // Editing a row: it takes the job, rate and default of the boxes.
    w->LV2->setCurrentItem(w->LV2->topLevelItem(1));
    // The double-click loads the row into the boxes, and the same button then writes back to that
    // row instead of adding one. Its caption shows which of the two it will do.
    w->LV2_DblClick();
    EXPECT_EQ(w->cmdAddItem->text(), "Update &Item");
    EXPECT_EQ(w->cboJobName->currentText(), "Wash & Iron");
    w->txtRate->setText("30");
    w->cmdAddItem_Click();
    EXPECT_EQ(w->cmdAddItem->text(), "Add &Item");
    EXPECT_EQ(card(w->LV2).at(1), "Wash & Iron|30.00||N");

    w->cmdAdd_Click(); // empty tag box: 1 tag
    EXPECT_EQ(dialogs.lastText(), "New Product has been Added.");
    EXPECT_EQ(w->cmdAdd->text(), "&New");
    EXPECT_EQ(w->LV2->topLevelItemCount(), 0);
    // SQL concatenation shows the stored tag count as 1.0 because the column holds it as a real
    // number.
    EXPECT_EQ(value("SELECT ItemID || '|' || ItemName || '|' || NoOfTags FROM Items").toString(),
              "1|Silk Saree|1.0");
    // The table holds the bare numbers 12.5 and 30, where the card showed 12.50 and 30.00. Each
    // row also carries copies of the job's names, the tag count and the item name.
    EXPECT_EQ(storedCard(*this, db(), 1),
              QStringList({"1|Wash|W|12.5|N|1|Silk Saree", "2|Wash & Iron|WI|30|N|1|Silk Saree",
                           "3|Dry Clean|DC|100|Y|1|Silk Saree"}));
}

TEST_F(Items, SavingRefusesAnEmptyOrRepeatedNameAndReadsTheTags)
{
    addItem("Shirt");
    auto *w = show(new frmItems);
    test::DialogScript dialogs;
    w->cmdAdd_Click();
    // The first click opens the entry, and this one tries to save it with the name box still
    // empty.
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.lastText(), "Fill up Item Name");

    // Added after the window opened, so the name check cannot rest on names read at opening. ZOË
    // must match it too, and SQLite's own NOCASE folds ASCII letters only.
    addItem(QStringLiteral("Zoë"));
    for (const char *repeated : {"ZOË", "SHIRT"}) {
        w->txtItemName->setText(QString::fromUtf8(repeated));
        w->cmdAdd_Click();
        EXPECT_EQ(dialogs.lastText(), "Master Already Exists") << repeated;
        EXPECT_EQ(dialogs.shown.last().title, "Cannot Create Item");
        EXPECT_EQ(count("Items"), 2);
    }

    // Leaving the name box warns as well.
    w->txtItemName->setFocus();
    // The box still holds SHIRT from the last pass of the loop, so moving the focus away has a
    // repeated name to warn about.
    w->txtItemShortName->setFocus();
    QCoreApplication::processEvents();
    // One message for the empty name, two for the repeated names and one for leaving the box make
    // 4.
    EXPECT_EQ(dialogs.count(), 4);
    EXPECT_EQ(QApplication::focusWidget(), w->txtItemName);

    w->txtItemName->setText("Trouser");
    w->txtNoOfTags->setText("2");
    w->cmdAdd_Click();
    EXPECT_EQ(value("SELECT NoOfTags FROM Items WHERE ItemName = 'Trouser'").toDouble(), 2.0);
    EXPECT_EQ(count("JobRate"), 0); // an item may have no job at all
}

// "No. of Tags" is a whole number of tags per piece from 0 (no tag) to 99: anything else is
// refused by its caption and nothing is stored, by the window and by the store.
TEST_F(Items, TheNumberOfTagsIsAWholeNumberFrom0To99)
{
    const QString refusal = "No. of Tags must be a whole number from 0 to 99.";
    // An empty box means 1 tag, while a typed 0 is kept as 0. Spaces around the number are
    // dropped, so " 3 " gives 3. "1e1" would be 10 to a floating-point reading and is still
    // refused: the text itself has to be a plain whole number.
    const struct
    {
        const char *typed;
        int stored; // -1: refused
    } cases[] = {
        {"", 1},     {"0", 0},     {"2", 2},    {" 3 ", 3}, {"99", 99},  {"-2", -1},
        {"2.5", -1}, {"1000", -1}, {"100", -1}, {"2x", -1}, {"1e1", -1}, {"NaN", -1},
    };
    // Gives each case its own item name, so a save cannot be refused for a repeated name instead
    // of for its tags.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *w = show(new frmItems);
        w->cmdAdd_Click();
        const QString name = QStringLiteral("Item %1").arg(++n);
        w->txtItemName->setText(name);
        w->txtNoOfTags->setText(QLatin1String(c.typed));
        // A fresh script for each case, so the texts hold the outcome of this one save.
        test::DialogScript dialogs;
        w->cmdAdd_Click();
        if (c.stored < 0) {
            EXPECT_EQ(dialogs.texts(), QStringList{refusal});
            EXPECT_EQ(QApplication::focusWidget(), w->txtNoOfTags);
            EXPECT_EQ(w->cmdAdd->text(), "&Save"); // the entry stays as typed
            EXPECT_EQ(value("SELECT COUNT(*) FROM Items WHERE ItemName = ?", {name}).toInt(), 0);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{"New Product has been Added."});
            EXPECT_EQ(value("SELECT NoOfTags FROM Items WHERE ItemName = ?", {name}).toDouble(),
                      double(c.stored));
        }
    }

    const qint64 shirt = addItem("Shirt", 2);
    // The record's tag count is an int, so fractions and words cannot reach the store; the values
    // just outside either end of the range can.
    for (const int tags : {-1, 100}) {
        SCOPED_TRACE(tags);
        masters::ItemRecord item{0, "Coat", "CT", tags};
        try {
            masters::addItem(test::FullRights, item, {});
            // Reached only if the store accepted the record. Without it, a missing refusal would
            // pass unnoticed.
            ADD_FAILURE() << "added";
        } catch (const platform::Refusal &r) {
            EXPECT_EQ(r.text, refusal);
        }
        // The same bad count is now aimed at the stored Shirt, which must keep its 2 tags after
        // the refused update.
        item.itemId = shirt;
        item.itemName = "Shirt";
        EXPECT_THROW(masters::updateItem(test::FullRights, item, {}), platform::Refusal);
    }
    EXPECT_EQ(value("SELECT NoOfTags FROM Items WHERE ItemID = ?", {shirt}).toDouble(), 2.0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Items WHERE ItemName = 'Coat'").toInt(), 0);
}

TEST_F(Items, AnUpdateRewritesTheCardKeepingTheIdsOfStoredRows)
{
    const qint64 wash = addJob("Wash", "W");
    const qint64 iron = addJob("Iron", "I");
    const qint64 fold = addJob("Fold", "F");
    const qint64 other = addItem("Other");
    // Another item's row holds the highest id in the table. A fresh id counted from Shirt's own
    // rows 5 and 6 would be 7 and collide with it; the one expected below is 8.
    addRate(7, other, wash, 1);
    const qint64 shirt = addItem("Shirt", 2);
    addRate(5, shirt, wash, 20, "Y");
    addRate(6, shirt, iron, 10);

    // Both globals have to be set before the window is created, because they tell it to open Shirt
    // instead of waiting for a new entry.
    data::ModifyMode = 1;
    data::ModifyItemID = shirt;
    // Made through the registry by name. The cast gives null if that name produces some other
    // window, so the test stops there rather than using a null pointer.
    auto *w = qobject_cast<frmItems *>(ui::createWindow("frmItems"));
    ASSERT_TRUE(w);
    show(w);
    EXPECT_EQ(w->cmdClose->text(), "&Cancel");
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_EQ(w->txtNoOfTags->text(), "2");
    EXPECT_EQ(card(w->LV2), QStringList({"Wash|20|5|Y", "Iron|10|6|N"}));

    // A new row put before the stored ones still takes a fresh id.
    addToCard(w, "Fold", "5");
    // takeTopLevelItem hands the row over to the caller, who must delete it. It is the Fold row
    // just added at the end, and it is rebuilt below so that it can go first.
    delete w->LV2->takeTopLevelItem(2);
    // The empty fourth column marks a row without a stored id. Wash and Iron carry 5 and 6 there,
    // and the update has to go by that column and not by position.
    QTreeWidgetItem *moved =
        new QTreeWidgetItem(QStringList{"Fold", QString::number(fold), "5.00", "", "N"});
    w->LV2->insertTopLevelItem(0, moved);
    // Quotes, the LIKE wildcards % and _ and Devanagari letters must reach the item's rate rows
    // unchanged.
    w->txtItemName->setText(QStringLiteral("Shirt \"Formal\" 100%_ कुर्ता"));
    test::DialogScript dialogs;
    w->cmdUpdate_Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Product updated"}));
    // The rows are stored in card order, Fold first with the new id 8, while Wash and Iron keep 5
    // and 6. The new item name has been copied into all three.
    EXPECT_EQ(storedCard(*this, db(), shirt),
              QStringList({QStringLiteral("8|Fold|F|5|N|2|Shirt \"Formal\" 100%_ कुर्ता"),
                           QStringLiteral("5|Wash|W|20|Y|2|Shirt \"Formal\" 100%_ कुर्ता"),
                           QStringLiteral("6|Iron|I|10|N|2|Shirt \"Formal\" 100%_ कुर्ता")}));
    // Ids 5, 6 and 8 of Shirt and 7 of Other: no id was given out twice.
    EXPECT_EQ(value("SELECT count(DISTINCT JobRateID) FROM JobRate").toInt(), 4);
    Q_UNUSED(iron);
}

TEST_F(Items, ARateUsedByOrdersAndAnItemInUseStay)
{
    const qint64 wash = addJob("Wash");
    const qint64 iron = addJob("Iron");
    const qint64 shirt = addItem("Shirt");
    addRate(1, shirt, wash, 20);
    addRate(2, shirt, iron, 10);
    // This order line pairs Shirt with Wash, which locks the Wash rate and leaves the Iron rate
    // free.
    db().execute("INSERT INTO Details (VoucherID, ItemID, JobID) VALUES (1, ?, ?)", {shirt, wash});

    data::ModifyMode = 1;
    data::ModifyItemID = shirt;
    auto *w = show(new frmItems);
    test::DialogScript dialogs;
    w->LV2->setCurrentItem(w->LV2->topLevelItem(0));
    QTest::keyClick(w->LV2, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(),
              QStringList({"This Job has been used in Order Challans\nIt can not be deleted"}));
    EXPECT_EQ(dialogs.shown.last().title, "Entry Exists");
    // Iron is on no order line, so its row leaves the list without a message. The table still
    // holds both rows until Update is clicked.
    w->LV2->setCurrentItem(w->LV2->topLevelItem(1));
    QTest::keyClick(w->LV2, Qt::Key_Delete);
    EXPECT_EQ(card(w->LV2), QStringList({"Wash|20|1|N"}));
    EXPECT_EQ(count("JobRate"), 2); // stored only by Update
    w->cmdUpdate_Click();
    EXPECT_EQ(count("JobRate"), 1);

    // The item is on an order line: it stays.
    db().execute("INSERT INTO [Transaction] (TransactionID, VoucherID, ItemID) VALUES (1, 1, ?)",
                 {shirt});
    auto *again = show(new frmItems);
    // The row in Transaction is what stops this delete. Once that table is emptied below, the same
    // click goes through, although the Details row for Shirt is still there.
    again->cmdDelete_Click();
    EXPECT_EQ(dialogs.lastText(),
              "This master has been used in transaction and can not be deleted");
    EXPECT_EQ(count("Items"), 1);

    db().execute("DELETE FROM [Transaction]");
    // The answer has to be queued before the click, since the question comes up during the
    // handler.
    dialogs.answer(ui::Answer::Yes);
    again->cmdDelete_Click();
    // The script has been collecting since the first window, so just its last two messages belong
    // to this delete.
    EXPECT_EQ(dialogs.texts().mid(dialogs.count() - 2),
              QStringList({"Item Name: Shirt\n\nAre you sure you want to Delete this Item?",
                           "Item Deleted."}));
    EXPECT_EQ(count("Items"), 0);
    // The remaining rate row goes along with its item.
    EXPECT_EQ(count("JobRate"), 0);
}

TEST_F(Items, InANewEntryTheDeleteKeyRemovesARowAtOnce)
{
    addJob("Wash");
    auto *w = show(new frmItems);
    w->cmdAdd_Click();
    addToCard(w, "Wash", "5");
    w->LV2->setCurrentItem(w->LV2->topLevelItem(0));
    // The row has no stored id yet, so it goes without a message and without a save, unlike a
    // stored rate that orders use.
    QTest::keyClick(w->LV2, Qt::Key_Delete);
    EXPECT_EQ(w->LV2->topLevelItemCount(), 0);
}

TEST_F(Items, F3InTheJobListBringsTheSharedJobMasterAndTheListFollows)
{
    addJob("Wash");
    auto *w = show(new frmItems);
    w->cmdAdd_Click();
    QTest::keyClick(w->cboJobName, Qt::Key_F3);
    // The second press must bring the open job window forward rather than make another.
    QTest::keyClick(w->cboJobName, Qt::Key_F3);
    EXPECT_EQ(openWindows<frmJob>().size(), 1);
    addJob("Starch");
    // Called by hand in place of the user coming back to the window. Starch was put straight into
    // the table, so it appears only if activation reads the jobs again.
    w->Form_Activate();
    EXPECT_GE(w->cboJobName->findText("Starch"), 0);
}

TEST_F(Items, AFailedSaveStoresNeitherTheItemNorPartOfItsCard)
{
    const qint64 wash = addJob("Wash");
    addJob("Iron");
    auto *w = show(new frmItems);
    w->cmdAdd_Click();
    w->txtItemName->setText("Coat");
    addToCard(w, "Wash", "5");
    addToCard(w, "Iron", "5");
    // The card still lists Iron although its job is gone. Wash comes first on the card, so a save
    // that wrote row by row without rolling back would leave the item and the Wash rate behind.
    db().execute("DELETE FROM Job WHERE JobName = 'Iron'"); // gone meanwhile: the save fails
    test::DialogScript dialogs;
    w->cmdAdd_Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Iron is no longer a job: choose the job again."});
    EXPECT_EQ(count("Items"), 0);
    EXPECT_EQ(count("JobRate"), 0);
    EXPECT_EQ(w->cmdAdd->text(), "&Save"); // the entry is still there
    EXPECT_EQ(w->LV2->topLevelItemCount(), 2);
    Q_UNUSED(wash);
}

// A command the rights forbid is refused in the right's words, though its button is hidden, and
// stores nothing: a new item's Save, an opened item's Update and its Delete.
TEST_F(Items, ACommandTheRightsForbidIsRefusedInTheRightsWords)
{
    const qint64 shirt = addItem("Shirt");
    // Each case names the right to deny, whether a stored item must be open, the button that must
    // be hidden, the clicks that try the command and the expected refusal.
    const struct
    {
        const char *action;
        bool opened;
        std::function<QPushButton *(frmItems *)> button;
        std::function<void(frmItems *)> click;
        QString words;
    } cases[] = {
        {"Add", false, [](frmItems *w) { return w->cmdAdd; },
         [](frmItems *w) {
             // Opening the entry gives no message; the single refusal expected comes from the
             // second click, which saves.
             w->cmdAdd_Click();
             w->txtItemName->setText("Coat");
             w->cmdAdd_Click();
         },
         "You are not allowed to add items."},
        {"Modify", true, [](frmItems *w) { return w->cmdUpdate; },
         [](frmItems *w) {
             w->txtItemName->setText("Kurta");
             w->cmdUpdate_Click();
         },
         "You are not allowed to modify items."},
        {"Delete", true, [](frmItems *w) { return w->cmdDelete; },
         [](frmItems *w) { w->cmdDelete_Click(); }, "You are not allowed to delete items."},
    };
    for (const auto &c : cases) {
        // Clears what the previous case denied, so that exactly one right is missing at a time.
        db().execute("DELETE FROM UserProfile");
        deny("Items", c.action);
        // The denied right and both globals are set before the window is made. Zero in both gives
        // a window for a new item.
        data::ModifyMode = c.opened ? 1 : 0;
        data::ModifyItemID = c.opened ? shirt : 0;
        auto *w = show(new frmItems);
        EXPECT_FALSE(c.button(w)->isVisible()) << c.action;
        test::DialogScript dialogs;
        c.click(w);
        EXPECT_EQ(dialogs.texts(), QStringList({c.words})) << c.action;
        // One value covers the three cases: no Coat was added, Shirt was not renamed to Kurta, and
        // Shirt was not deleted.
        EXPECT_EQ(value("SELECT group_concat(ItemName) FROM Items").toString(), "Shirt")
            << c.action;
        delete w;
    }
}
