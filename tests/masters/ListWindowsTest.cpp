/*
 * Exercises the address book and the items list: searching, paging, export to a workbook and
 * opening a record. A test stores its rows first, because a window lists what the database holds
 * when it is shown, then sets the public widgets and calls the click handlers. The address book
 * searches when OK runs, the items list whenever its search text changes. Two tests call the
 * search functions directly, without a window. Exports are read back with readFirstSheet, while
 * DialogScript collects the messages and shellActions the documents opened.
 */
#include "MastersFixture.h"
#include "XlsxReader.h"

#include "data/Globals.h"
#include "masters/ListSearch.h"
#include "masters/frmAccounts.h"
#include "masters/frmAddressBook.h"
#include "masters/frmItems.h"
#include "masters/frmItemsList.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using ListWindows = MastersTest;

namespace {

// Reads the rows the widget holds now, so on a paged list it returns the current page and not the
// whole result.
QStringList column(const QTreeWidget *list, int c)
{
    QStringList texts;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        texts << list->topLevelItem(r)->text(c);
    return texts;
}

} // namespace

TEST_F(ListWindows, TheAddressBookFindsNamesByTheirStartAsTyped)
{
    // The near twins matter: "100 Percent" beside "100% Pure" and "AXB" beside "A_B" show whether
    // % and _ are taken literally or as SQL wildcards.
    for (const char *name :
         {"Ravi Kumar", "RAJ MEHTA", "raman iyer", "Kumar Ravi", "D'Souza \"Jo\"", "100% Pure",
          "100 Percent", "A_B Traders", "AXB Traders"})
        addAccount(QString::fromUtf8(name));
    addAccount(QStringLiteral("ज्योति शर्मा"));
    addAccount(QStringLiteral("Жанна"));
    addAccount(QStringLiteral("CHLOË DSOUZA"));

    // Goes through both halves of a search: searchAccounts gives the keys, accountRows turns them
    // into rows, and cell 1 is the name. The order compared below is therefore the order a list
    // would show.
    const auto names = [](const QString &typed) {
        QStringList found;
        for (const QStringList &row : masters::accountRows(
                 masters::searchAccounts("Customer Name", typed, masters::DateFilter::ShowAll, 1)))
            found << row.at(1);
        return found;
    };
    // Order ignores case as well: raj, ram, rav. A plain byte order would put "Ravi Kumar" before
    // "raman iyer".
    EXPECT_EQ(names("ra"), QStringList({"RAJ MEHTA", "raman iyer", "Ravi Kumar"}));
    EXPECT_EQ(names("D'Souza \""), QStringList({"D'Souza \"Jo\""}));
    // As a wildcard the % would also let in "100 Percent".
    EXPECT_EQ(names("100%"), QStringList({"100% Pure"}));
    EXPECT_EQ(names("A_B"), QStringList({"A_B Traders"}));
    EXPECT_EQ(names("a?b"),
              QStringList({"A_B Traders", "AXB Traders"})); // "?" and "*" are wildcards
    // A leading * lifts the tie to the start of the name. It may also stand for nothing, which is
    // why "Kumar Ravi" is found too.
    EXPECT_EQ(names("*Kumar"), QStringList({"Kumar Ravi", "Ravi Kumar"}));
    EXPECT_EQ(names(QStringLiteral("ज्यो")), QStringList({QStringLiteral("ज्योति शर्मा")}));
    EXPECT_EQ(names(QStringLiteral("Жан")), QStringList({QStringLiteral("Жанна")}));
    // Case is ignored outside A to Z as well; folding only ASCII letters would find nothing here.
    EXPECT_EQ(names(QStringLiteral("жАН")), QStringList({QStringLiteral("Жанна")}));
    EXPECT_EQ(names(QStringLiteral("chloë")), QStringList({QStringLiteral("CHLOË DSOUZA")}));
    // "umar" occurs inside two names but starts none, so without a * it finds nothing.
    EXPECT_EQ(names("umar"), QStringList());
    // Nine names from the loop and three added singly: an empty box restricts nothing.
    EXPECT_EQ(names("").size(), 12);
}

TEST_F(ListWindows, TheAddressBookSearchesItsFieldsAndThisMonthsDates)
{
    // The second argument names the columns and the third gives their values in the same order.
    // JUNE BIRTHDAY has its other date in January, so a filter that looked at the wrong date
    // column would show up below.
    addAccount("NO DATES", "City, Mobile2", {"PUNE", "999"});
    addAccount("JUNE BIRTHDAY", "City, DOB, DOA", {"Pune", "1990-06-15", "2015-01-02"});
    addAccount("JUNE WEDDING", "City, DOA, Reference", {"NASIK", "2001-06-30", "Ravi"});

    auto *w = show(new frmAddressBook);
    EXPECT_FALSE(w->fraSMS->isVisible());
    EXPECT_EQ(w->cboSearch->currentText(), "Customer Name");
    EXPECT_EQ(w->cboAnniversary->currentText(), "Show All");
    EXPECT_EQ(w->T_Results->text(), "3");
    EXPECT_EQ(column(w->lv1, 1), QStringList({"JUNE BIRTHDAY", "JUNE WEDDING", "NO DATES"}));
    // Stored as 1990-06-15, shown with the day first.
    EXPECT_EQ(w->lv1->topLevelItem(0)->text(8), "15-06-1990");
    EXPECT_EQ(w->lv1->topLevelItem(0)->checkState(0), Qt::Unchecked);

    // Fixes the month the two date filters compare with, so the result does not depend on the day
    // the test runs. It has to be set before OK.
    w->month = 6;
    w->cboAnniversary->setCurrentText("Birthdays This Month");
    EXPECT_EQ(w->lv1->topLevelItemCount(), 3); // nothing new until OK
    w->cmdOK_Click();
    EXPECT_EQ(column(w->lv1, 1), QStringList({"JUNE BIRTHDAY"}));
    w->cboAnniversary->setCurrentText("Anniversaries This Month");
    w->cmdOK_Click();
    EXPECT_EQ(column(w->lv1, 1), QStringList({"JUNE WEDDING"}));

    // The date filter is combined with the text search, so it must be reset first: JUNE BIRTHDAY
    // has no June anniversary and would drop out of the City search.
    w->cboAnniversary->setCurrentText("Show All");
    w->cboSearch->setCurrentText("City");
    w->txtSearch->setText("pu");
    w->cmdOK_Click();
    EXPECT_EQ(column(w->lv1, 1), QStringList({"JUNE BIRTHDAY", "NO DATES"}));
    w->cboSearch->setCurrentText("Ref. By");
    w->txtSearch->setText("");
    w->cmdOK_Click();
    EXPECT_EQ(column(w->lv1, 1), QStringList({"JUNE WEDDING"})); // a Null field is never listed

    // A typed apostrophe never reaches the search; Enter moves on without searching.
    w->txtSearch->setFocus();
    // Sent as key presses because the rule is about typing.
    QTest::keyClicks(w->txtSearch, "o'k");
    EXPECT_EQ(w->txtSearch->text(), "ok");
    QTest::keyClick(w->txtSearch, Qt::Key_Return);
    // Had Enter searched, "ok" would match no reference and the list would now be empty.
    EXPECT_EQ(column(w->lv1, 1), QStringList({"JUNE WEDDING"}));

    // The SMS button shows the panel and turns its colours round; a second click turns
    // them back.
    const QColor fore = w->smsFore, back = w->smsBack;
    w->cmdSMS->click();
    EXPECT_TRUE(w->fraSMS->isVisible());
    EXPECT_EQ(w->smsFore, back);
    EXPECT_EQ(w->smsBack, fore);
    // After the swap smsBack and smsGradient both hold the former smsFore.
    EXPECT_EQ(w->smsGradient, fore);
    EXPECT_TRUE(w->cmdSMS->styleSheet().contains(back.name()));
    w->cmdSMS->click();
    EXPECT_FALSE(w->fraSMS->isVisible());
    EXPECT_EQ(w->smsFore, fore);
    EXPECT_EQ(w->smsBack, back);
}

TEST_F(ListWindows, TheAddressBookPagesItsResultAndTheWholeListWhenFastSearchIsOff)
{
    // Padding to two digits makes the order by name equal the order by number. 45 customers fill
    // pages of 20, 20 and 5.
    for (int i = 1; i <= 45; ++i)
        addAccount(QStringLiteral("CUSTOMER %1").arg(i, 2, 10, QLatin1Char('0')));
    auto *w = show(new frmAddressBook);
    EXPECT_EQ(w->lv1->topLevelItemCount(), 20);
    EXPECT_EQ(w->T_Results->text(), "45");
    EXPECT_EQ(w->T_Showing_Records->text(), "1 - 20");
    // An assertion that stops the test, since the third label is taken by index below.
    ASSERT_EQ(w->pagedList->pageLinkLabels().size(), 3);

    // Paging shows the stored result: a customer saved meanwhile appears after a search.
    addAccount("CUSTOMER 99");
    // Index 2 is the third page, rows 41 to 45. If paging searched again, CUSTOMER 99 would be
    // listed as the 46th.
    QTest::mouseClick(w->pagedList->pageLinkLabels().at(2), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(column(w->lv1, 1), QStringList({"CUSTOMER 41", "CUSTOMER 42", "CUSTOMER 43",
                                              "CUSTOMER 44", "CUSTOMER 45"}));
    EXPECT_EQ(w->T_Showing_Records->text(), "41 - 45");

    // Clearing the box is followed by OK, which searches afresh: the 45 customers and CUSTOMER 99
    // now stand on one page.
    w->chkEnableFastSearch->setChecked(false);
    w->cmdOK_Click();
    EXPECT_EQ(w->lv1->topLevelItemCount(), 46);
    EXPECT_EQ(w->T_Showing_Records->text(), "41 - 45"); // the counters keep their values
}

// The box that finds every name (empty, or only "*") pages the accounts from the index of
// names without reading every key: the same count, and page by page the same accounts in the
// same order, as the search that reads them all. Accounts without a name are never listed.
TEST_F(ListWindows, TheAddressBooksEmptyBoxPagesWhatTheFullSearchFinds)
{
    // Names that differ only in case or accent, and one that is there twice, leave ties in the
    // order. Both ways of searching must settle them alike, or a page would differ.
    for (const char *name : {"ravi", "Ravi", "RAVI", "Émile", "emile", "Zoë", "ज्योति", "", "Ravi",
                             "100% Pure", "A_B", "a"})
        addAccount(QString::fromUtf8(name));
    // Written straight to the table so that the row has no AccountName at all, with a key that is
    // easy to look for.
    db().execute(QStringLiteral("INSERT INTO Account (AccountID, DC) VALUES (900, 'D')"));
    for (const char *typed : {"", "*", "**"}) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromLatin1(typed);
        const QVector<qint64> all = masters::searchAccounts(QStringLiteral("Customer Name"), text,
                                                            masters::DateFilter::ShowAll, 1);
        ASSERT_FALSE(all.contains(900));
        const masters::ListResult pages = masters::searchAccountPages(
            QStringLiteral("Customer Name"), text, masters::DateFilter::ShowAll, 1);
        EXPECT_EQ(pages.count, all.size());
        // The last slice may hold fewer than five keys, and mid cuts it at the end of the list, so
        // keys must also return a short page there.
        for (int first = 0; first <= all.size(); first += 5)
            EXPECT_EQ(pages.keys(first, 5), all.mid(first, 5)) << first;
    }
}

TEST_F(ListWindows, PrintWritesThePageShownIntoAWorkbookAndOpensIt)
{
    for (int i = 1; i <= 25; ++i)
        addAccount(QStringLiteral("CUSTOMER %1").arg(i, 2, 10, QLatin1Char('0')),
                   "Address, Mobile1, DOB",
                   {QStringLiteral("H%1").arg(i),
                    QStringLiteral("98000000%1").arg(i, 2, 10, QLatin1Char('0')), "1990-01-31"});
    auto *w = show(new frmAddressBook);
    {
        // Each export runs in a block with its own script, so that the texts checked are those of
        // that export alone.
        test::DialogScript dialogs;
        w->cmdSendToExcel_Click();
        // The message shows the path with native separators, while the shell action below gets it
        // as lastExportPath returns it.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("The file was saved as ") +
                              QDir::toNativeSeparators(w->lastExportPath()) + QLatin1Char('.')});
    }
    ASSERT_EQ(shellActions.size(), 1);
    EXPECT_EQ(shellActions[0].kind, shell::Action::Kind::Document);
    EXPECT_EQ(shellActions[0].target, w->lastExportPath());
    EXPECT_TRUE(w->lastExportPath().startsWith(app.path("Temp/ADDRESS BOOK ")));

    const SheetContents sheet = readFirstSheet(w->lastExportPath());
    ASSERT_TRUE(sheet.ok);
    // The title is split over A1 and B1, the headings stand in row 3 and the customers start in
    // row 4.
    EXPECT_EQ(sheet.cells.value("A1"), "ADDRESS");
    EXPECT_EQ(sheet.cells.value("B1"), "BOOK");
    EXPECT_EQ(sheet.cells.value("A3"), "Customer");
    EXPECT_EQ(sheet.cells.value("I3"), "D.O.A.");
    EXPECT_EQ(sheet.cells.value("A4"), "CUSTOMER 01");
    EXPECT_EQ(sheet.cells.value("B4"), "H1");
    EXPECT_EQ(sheet.cells.value("F4"), "9800000001"); // a number stays text, as shown
    EXPECT_EQ(sheet.types.value("F4"), "s");
    // A spreadsheet stores a date as a count of days: 1 January 1990 is 32874, and 30 days later
    // is 32904.
    EXPECT_EQ(sheet.cells.value("H4"), "32904"); // 31-01-1990, a date
    EXPECT_EQ(sheet.formats.value("H4"), "dd-mm-yyyy");
    // Twenty customers from row 4 end in row 23.
    EXPECT_EQ(sheet.cells.value("A23"), "CUSTOMER 20");
    EXPECT_FALSE(sheet.cells.contains("A24")); // only the page shown
    EXPECT_FALSE(sheet.cells.contains("J3"));  // the key column is not copied
    EXPECT_TRUE(sheet.allBold);

    // A folder that cannot take the file: the message names the path once, with the reason.
    ASSERT_TRUE(QDir(app.path("Temp")).removeRecursively());
    {
        // A plain file takes the place of the Temp folder, so no workbook can be created under
        // that path. This also removes the first workbook, which is why it is read before this
        // step.
        QFile blocker(app.path("Temp"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    {
        test::DialogScript dialogs;
        w->cmdSendToExcel_Click();
        ASSERT_EQ(dialogs.texts().size(), 1);
        const QString text = dialogs.texts().at(0);
        EXPECT_TRUE(text.startsWith(QStringLiteral("The file ") +
                                    QDir::toNativeSeparators(app.path("Temp/ADDRESS BOOK "))))
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("ADDRESS BOOK")), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" could not be written: "))) << text.toStdString();
    }
    // Still the one action of the first export: a failed one opens nothing.
    EXPECT_EQ(shellActions.size(), 1);

    // An empty list copies nothing, and says so.
    w->txtSearch->setText("nobody");
    // The list changes only with the search. Temp is still blocked here, so an attempt to write
    // would bring the other message.
    w->cmdOK_Click();
    {
        test::DialogScript dialogs;
        w->cmdSendToExcel_Click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No grid rows to export.")});
    }
    EXPECT_EQ(shellActions.size(), 1);
}

TEST_F(ListWindows, TheAddressBookOpensACustomerAndStartsANewOne)
{
    const qint64 id = addAccount("OPEN ME");
    auto *w = show(new frmAddressBook);
    // Enter acts on the current row, so one has to be made current first.
    w->lv1->setCurrentItem(w->lv1->topLevelItem(0));
    QTest::keyClick(w->lv1, Qt::Key_Return);
    QList<frmAccounts *> masters = openWindows<frmAccounts>();
    ASSERT_EQ(masters.size(), 1);
    EXPECT_EQ(masters[0]->txtAccountID->text(), QString::number(id));
    EXPECT_EQ(data::ModifyMode, 1);
    EXPECT_TRUE(w->isVisible()); // the list stays open
    // The tick box and a shop's five-figure customer number stand whole in the first column.
    exec(QStringLiteral("UPDATE Account SET AccountID = 12345 WHERE AccountID = ?"), {id});
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->topLevelItem(0)->text(0), QStringLiteral("12345"));
    // The designed width is kept before the column is fitted to its contents. A fitted width above
    // it would mean that the number is cut off in normal use.
    const int designed = w->lv1->columnWidth(0);
    w->lv1->resizeColumnToContents(0);
    EXPECT_LE(w->lv1->columnWidth(0), designed);

    w->cmdNew_Click();
    // Carries out the pending deletion of the closed address book, which would otherwise still be
    // found. w must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openWindows<frmAddressBook>().isEmpty());
    masters = openWindows<frmAccounts>();
    ASSERT_EQ(masters.size(), 2); // a new window, not the shared one
    EXPECT_EQ(data::ModifyMode, 0);
    // Picks the new window by its empty key, so the test does not rely on the order openWindows
    // returns.
    frmAccounts *fresh = masters[0]->txtAccountID->text().isEmpty() ? masters[0] : masters[1];
    EXPECT_EQ(fresh->cmdAdd->text(), "&Save");
}

// Both lists' workbooks, over names a spreadsheet would run or split, hold every name as a
// text cell as it stands, mobiles as text, days as dates and the items' tag counts as numbers.
TEST_F(ListWindows, TheListsWorkbooksHoldNamesAsTextAndCountsAsNumbers)
{
    // The four names start with =, +, - and @, which a spreadsheet may read as a formula. The
    // first also holds quotes, a comma and a line break, the second is long.
    const QStringList names{
        QStringLiteral("=HYPERLINK(\"http://example.invalid\",\"CLICK\"), Asha\nराव"),
        QStringLiteral("+91 ரவி & \"Sons\", ") + QString(182, QChar(0x0BA4)),
        QStringLiteral("-2+3 Zoë"), QStringLiteral("@SUM(A1:A9)")};
    // 18 characters before the padding and 182 of it; another size would mean that the literal was
    // read differently.
    ASSERT_EQ(names[1].size(), 200);
    for (const QString &name : names) {
        addAccount(name, "Mobile1, DOB", {"+919876543210", "1990-01-31"});
        addItem(name, 12);
    }
    for (const bool items : {false, true}) {
        SCOPED_TRACE(items ? "items" : "address book");
        // The cast gives both branches the common base type, as pointers to two different windows
        // have none of their own.
        masters::PagedListWindow *w =
            items ? static_cast<masters::PagedListWindow *>(show(new frmItemsList))
                  : show(new frmAddressBook);
        {
            test::DialogScript dialogs;
            w->cmdSendToExcel_Click();
            ASSERT_EQ(dialogs.count(), 1);
        }
        const SheetContents sheet = readFirstSheet(w->lastExportPath());
        ASSERT_TRUE(sheet.ok);
        QStringList listed;
        // Walks down column A to the first missing cell. An empty sheet passes the loop, but then
        // fails the comparison of names after it.
        for (int r = 4; sheet.cells.contains(QStringLiteral("A%1").arg(r)); ++r) {
            const QString row = QString::number(r);
            EXPECT_EQ(sheet.types.value("A" + row), "s");
            listed << sheet.cells.value("A" + row);
            if (items) {
                EXPECT_EQ(sheet.types.value("C" + row), "n"); // No. of Tags
                EXPECT_EQ(sheet.cells.value("C" + row), "12");
            } else {
                EXPECT_EQ(sheet.types.value("F" + row), "s"); // Mobile1
                EXPECT_EQ(sheet.cells.value("F" + row), "+919876543210");
                EXPECT_EQ(sheet.formats.value("H" + row), "dd-mm-yyyy"); // D.O.B.
                EXPECT_EQ(sheet.cells.value("H" + row), "32904");
            }
        }
        // Both sides are sorted because only the content counts here, not the order of either
        // window.
        listed.sort();
        QStringList expected = names;
        expected.sort();
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(ListWindows, TheItemsListSearchesAsTheUserTypes)
{
    addItem("Shirt", 2);
    addItem("Saree", 20);
    addItem("silk saree", 1);
    addItem("Coat", 25);
    db().execute("UPDATE Items SET ItemShortName = 'SH' WHERE ItemName = 'Shirt'");

    auto *w = show(new frmItemsList);
    EXPECT_EQ(w->pagedList->pageSize(), 26);
    EXPECT_EQ(column(w->lv1, 1), QStringList({"Coat", "Saree", "Shirt", "silk saree"}));
    // Each key extends the text and searches at once: "s" keeps three items, "si" only the silk
    // saree.
    QTest::keyClicks(w->txtSearch, "s");
    EXPECT_EQ(column(w->lv1, 1), QStringList({"Saree", "Shirt", "silk saree"}));
    QTest::keyClicks(w->txtSearch, "i");
    EXPECT_EQ(column(w->lv1, 1), QStringList({"silk saree"}));
    EXPECT_EQ(w->T_Results->text(), "1");

    w->cboSearch->setCurrentText("NoOfTags");
    EXPECT_EQ(column(w->lv1, 1), QStringList({"silk saree"})); // nothing until the text changes
    // The number is matched by its start like a name: 2, 20 and 25 begin with "2", while the silk
    // saree's 1 does not.
    w->txtSearch->setText("2");
    EXPECT_EQ(column(w->lv1, 1), QStringList({"Shirt", "Saree", "Coat"})); // by number of tags
    EXPECT_EQ(column(w->lv1, 3), QStringList({"2", "20", "25"}));

    // Space opens the item in the shared item master.
    w->lv1->setCurrentItem(w->lv1->topLevelItem(1));
    QTest::keyClick(w->lv1, Qt::Key_Space);
    const QList<frmItems *> items = openWindows<frmItems>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->txtItemName->text(), "Saree");

    {
        test::DialogScript dialogs;
        w->cmdSendToExcel_Click();
        EXPECT_EQ(dialogs.count(), 1);
    }
    const SheetContents sheet = readFirstSheet(w->lastExportPath());
    EXPECT_EQ(sheet.cells.value("A1"), "LIST OF");
    EXPECT_EQ(sheet.cells.value("B1"), "ITEMS");
    EXPECT_EQ(sheet.cells.value("C3"), "No. of Tags");
    // Row 5 is the second item listed, the Saree with 20 tags, so the export follows the search
    // and its order.
    EXPECT_EQ(sheet.cells.value("C5"), "20");
}
