/*
 * Drives the options window offscreen against the database of a fresh company and compares three
 * things: the controls, the dialogs and the Options table. A test first puts values into the row
 * with SQL, since the window has filled its controls by the time Window's constructor returns. It
 * then changes controls, queues the answer to a question it expects, clicks Update and reads the
 * row back. An answer must be queued before the click that raises its question. The range test
 * also calls the store directly, because the store has to refuse bad numbers without the window's
 * help.
 */
#include "AdminFixture.h"

#include "admin/frmOptions.h"
#include "platform/core/Refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every column the window writes, as the row holds it.
QVariantMap optionsRow()
{
    // There is no WHERE and no step to another record: the values come from the record the
    // recordset stands on after opening, so the table is taken to hold a single row.
    const db::Recordset rs = data::CompanyDb().query(QStringLiteral("SELECT * FROM Options"));
    QVariantMap row;
    // The names come from the result itself, so a column added to the table takes part in the
    // before and after comparisons without a change here.
    for (const QString &name : rs.fieldNames())
        row.insert(name, rs.value(name));
    // A map compares by key and value, which lets the tests set two snapshots against each other
    // with a plain ==.
    return row;
}

// What a person sees in every control of the window.
QStringList screen(const frmOptions *w)
{
    // The list is positional: two windows compare equal only if their children come in the same
    // order, which holds for windows built by the same code.
    QStringList seen;
    // findChildren goes down through all levels and ignores visibility, so the controls of the
    // hidden group and of the closed help panel are in the list as well.
    for (const QObject *o : w->findChildren<QObject *>()) {
        if (auto *c = qobject_cast<const QCheckBox *>(o))
            seen << c->text() + QLatin1Char('=') + (c->isChecked() ? "ticked" : "unticked");
        else if (auto *c = qobject_cast<const QComboBox *>(o))
            seen << QString::number(c->currentIndex()) + c->currentText();
        else if (auto *c = qobject_cast<const QDateEdit *>(o))
            seen << c->date().toString(Qt::ISODate);
        else if (auto *c = qobject_cast<const QLineEdit *>(o))
            seen << c->text();
        else if (auto *c = qobject_cast<const QPlainTextEdit *>(o))
            seen << c->toPlainText();
    }
    return seen;
}

} // namespace

// Adds two steps to the signed-in fixture: setRow prepares the stored row before a window is
// opened, and update saves an open window and expects success.
class Options : public AdminTest
{
protected:
    // The column name is put into the SQL text because a placeholder can stand only for a value.
    // The value itself is bound, so the apostrophe in a gateway command such as "p@ss'1" needs no
    // quoting.
    void setRow(const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            exec(QStringLiteral("UPDATE Options SET %1 = ?").arg(it.key()), {it.value()});
    }
    // For saves that must succeed. A question may come before the success message, so the last
    // dialog is looked at and not the number of dialogs.
    void update(frmOptions *w)
    {
        w->cmdUpdate->click();
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(dialogs.lastText(), QStringLiteral("Options updated"));
        EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("OPTIONS"));
    }
};

// Loads a full row, saves it with no control touched and expects each column unchanged. This
// catches a column that is read but not written back, or one that is changed on its way through a
// control.
TEST_F(Options, EveryColumnComesBackAsStoredOverAnUpdate)
{
    // Values other than the template's in every column the window shows or carries; the
    // gateway command keeps its line breaks and the characters a provider's command holds.
    setRow({{"ON1", 5},
            {"BillFooter1", "Mobile1"},
            {"BillFooter2", "2"},
            {"ON2", 12.5},
            {"BillFooter3", "ItemShortName"},
            {"OT1", "Y"},
            {"OT2", "Y"},
            {"OT3", "Y"},
            {"OT4", "N"},
            {"OT5", "Create Without Asking"},
            {"ON3", 2},
            {"ON4", 6},
            {"ON5", 1},
            {"ON6", 5},
            {"ON7", 1},
            {"ON8", 1},
            {"ON9", 1},
            {"ON10", 1},
            {"ON11", 1},
            {"OD1", "2024-04-15"},
            {"OM1", "http://gw.example/send?user=shop&pwd=p@ss'1&to="},
            {"OM2", "&msg=\r\n"},
            {"OM3", "&type=4"},
            {"OT15", "Y"},
            {"OT10", "98765 43210"},
            {"ON12", 6},
            {"ON13", 1},
            {"ON14", 1},
            {"AllowRestrictedEntries", "Y"},
            {"MaintainBillingDetails", "Y"},
            {"AskForBillPrinting", "Y"},
            {"PrintCompanyName", "N"},
            {"PartyLastPrice", "Y"},
            {"ItemValuationPrice", "FIFO"},
            {"ClosingStockValuation", "1"},
            {"PrintWhat", "4"},
            {"BillFooter4", "Thank you"},
            {"OT6", "Booked [OrderNo]"},
            {"OT7", "Delivered"},
            {"OT8", "At store"},
            {"OT9", "At shop"},
            {"OT11", "Y"},
            {"OT12", "N"},
            {"OT13", "Y"},
            {"OT14", "N"}});
    // Taken from the table and not from the literals above, so whatever the database does to a
    // value when storing it is already in the snapshot.
    const QVariantMap before = optionsRow();

    // Must come after setRow: a window opened earlier would show the template's values and write
    // those back.
    Window<frmOptions> w;
    EXPECT_EQ(w->txtON1->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtServiceTaxPercentage->text(), QStringLiteral("12.5"));
    // The number stored is the place in the list: ON4 = 6 selects the item with this text.
    EXPECT_EQ(w->cboPrintSettings->currentText(), QStringLiteral("Print 2 Copies of Bill"));
    // ON5 works the other way round from the other flags: a stored 1 leaves this box unticked,
    // while ON11 = 1 ticks the reset box on the next line.
    EXPECT_FALSE(w->chkPersonalAccounts->isChecked());
    EXPECT_TRUE(w->chkReset->isChecked());
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 4, 15));
    // This column holds the list position as text: "1" is shown as "Manual". ItemValuationPrice,
    // by contrast, holds the item's own words, such as "FIFO".
    EXPECT_EQ(w->cboClosingStockValuation->currentText(), QStringLiteral("Manual"));
    EXPECT_EQ(w->cboPrintWhat->currentText(), QStringLiteral("Preview Bill"));
    // isHidden asks whether the panel itself was hidden, so the answer does not depend on whether
    // its parents are on the screen.
    EXPECT_TRUE(w->fraSMS->isHidden());
    // The question comes although nothing was edited, since it depends on the ticked box and the
    // date shown.
    dialogs.answer(ui::Answer::Yes); // bill numbers start again on 15 April
    update(w.get());

    const QVariantMap after = optionsRow();
    // Walks the earlier snapshot, so a column that had gone missing afterwards would be compared
    // as an invalid value. The column name is printed because one failure among so many says
    // little without it.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(db::variantText(after.value(it.key())), db::variantText(it.value()))
            << it.key().toStdString();
}

// Sets the controls one by one, saves, and checks which column received what. A second window then
// has to show the same screen, so that storing and loading undo each other.
TEST_F(Options, ControlsStoreIntoTheirColumnsAndShowThemAgain)
{
    Window<frmOptions> w;
    w->txtON1->setText(QStringLiteral("3"));
    // On a combo that is not editable, setCurrentText selects an item with exactly this text and
    // otherwise changes nothing, so a missing item would show up as a wrong BillFooter1 below.
    w->cboDefaultSearch->setCurrentText(QStringLiteral("City"));
    w->txtBillFooter2->setText(QStringLiteral("1"));
    w->txtServiceTaxPercentage->setText(QStringLiteral("18"));
    w->cboBillFooter3->setCurrentText(QStringLiteral("ItemName"));
    w->chkPrint->setChecked(true);
    w->chkShowJobs->setChecked(true);
    w->chkManually->setChecked(true);
    // The one box of its neighbours left unticked: OT1 to OT3 must become "Y" and OT4 "N".
    w->chkSundayOff->setChecked(false);
    // Two ways of storing a combo stand side by side: here item 0 is stored by its text, "Dont
    // Create" in OT5, while item 3 on the next line is stored as the number 3 in ON3.
    w->cboCreateCustomer->setCurrentIndex(0);
    w->cboJobNamePrint->setCurrentIndex(3);
    w->cboPrintSettings->setCurrentIndex(4);
    // Unticked is stored as 1 in ON5, the reverse of the boxes below, where ticked is stored as 1.
    w->chkPersonalAccounts->setChecked(false);
    w->cboReceipt->setCurrentIndex(2);
    w->chkQuickDelivery->setChecked(true);
    w->chkGSTEnabled->setChecked(true);
    w->chkDiscountBeforeTax->setChecked(true);
    w->chkInclusive->setChecked(true);
    w->chkReset->setChecked(true);
    w->dtpDate->setDate(QDate(2025, 1, 31));
    // The gateway command is kept in three pieces, one column each, OM1 to OM3. The third is left
    // empty to see that an empty piece is stored as such.
    w->txtSMSAPI->setPlainText(QStringLiteral("http://gw.example/?k=secret&m="));
    w->txtPart2->setPlainText(QStringLiteral("&t="));
    w->txtPart3->setPlainText(QString());
    w->chkSendOwner->setChecked(true);
    w->txtOwnerMobileNo->setPlainText(QStringLiteral("9988776655"));
    w->cboSearch->setCurrentIndex(5);
    w->chkJobDetails->setChecked(true);
    w->chkSkip->setChecked(true);
    // The hidden group: each control stores into its own column too.
    w->txtAllowRestrictedEntries->setText(QStringLiteral("Y"));
    w->txtMaintainBillingDetails->setText(QStringLiteral("Y"));
    w->txtAskForBillPrinting->setText(QStringLiteral("N"));
    w->txtPrintCompanyName->setText(QStringLiteral("N"));
    w->txtPartyLastPrice->setText(QStringLiteral("Y"));
    w->cboItemValuationPrice->setCurrentText(QStringLiteral("MRP"));
    // Stored as the text "1", the position and not the item's words; the next line gives "3" in
    // PrintWhat in the same way.
    w->cboClosingStockValuation->setCurrentIndex(1);
    w->cboPrintWhat->setCurrentIndex(3);
    w->txtBillFooter4->setText(QStringLiteral("Footer"));
    w->txtOT6->setText(QStringLiteral("booked"));
    w->txtOT7->setText(QStringLiteral("delivered"));
    w->txtOT8->setText(QStringLiteral("stored"));
    w->txtOT9->setText(QStringLiteral("shopped"));
    // Only the first and third of these four flags are ticked, so OT11 to OT14 must read Y, N, Y,
    // N; a box writing into its neighbour's column would break the pattern.
    w->chkOT11->setChecked(true);
    w->chkOT13->setChecked(true);
    dialogs.answer(ui::Answer::Yes); // bill numbers start again on 31 January
    update(w.get());

    const QVariantMap row = optionsRow();
    // Written out as literals, so that a wrong pairing of control and column cannot cancel itself
    // out as it could when the window reads its own row back. The last pair guards a column the
    // window does not show.
    const QList<QPair<QString, QVariant>> expected{{"ON1", 3.0},
                                                   {"BillFooter1", "City"},
                                                   {"BillFooter2", "1"},
                                                   {"ON2", 18.0},
                                                   {"BillFooter3", "ItemName"},
                                                   {"OT1", "Y"},
                                                   {"OT2", "Y"},
                                                   {"OT3", "Y"},
                                                   {"OT4", "N"},
                                                   {"OT5", "Dont Create"},
                                                   {"ON3", 3.0},
                                                   {"ON4", 4.0},
                                                   {"ON5", 1.0},
                                                   {"ON6", 2.0},
                                                   {"ON7", 1.0},
                                                   {"ON8", 1.0},
                                                   {"ON9", 1.0},
                                                   {"ON10", 1.0},
                                                   {"ON11", 1.0},
                                                   {"OD1", "2025-01-31"},
                                                   {"OM1", "http://gw.example/?k=secret&m="},
                                                   {"OM2", "&t="},
                                                   {"OM3", ""},
                                                   {"OT15", "Y"},
                                                   {"OT10", "9988776655"},
                                                   {"ON12", 5.0},
                                                   {"ON13", 1.0},
                                                   {"ON14", 1.0},
                                                   {"AllowRestrictedEntries", "Y"},
                                                   {"MaintainBillingDetails", "Y"},
                                                   {"AskForBillPrinting", "N"},
                                                   {"PrintCompanyName", "N"},
                                                   {"PartyLastPrice", "Y"},
                                                   {"ItemValuationPrice", "MRP"},
                                                   {"ClosingStockValuation", "1"},
                                                   {"PrintWhat", "3"},
                                                   {"BillFooter4", "Footer"},
                                                   {"OT6", "booked"},
                                                   {"OT7", "delivered"},
                                                   {"OT8", "stored"},
                                                   {"OT9", "shopped"},
                                                   {"OT11", "Y"},
                                                   {"OT12", "N"},
                                                   {"OT13", "Y"},
                                                   {"OT14", "N"},
                                                   {"OM7", "India"}}; // no control: left alone
    for (const auto &[column, value] : expected)
        EXPECT_EQ(db::variantText(row.value(column)), db::variantText(value))
            << column.toStdString();

    // Taken after the save and while the first window is still open. The second window knows
    // nothing of those edits except through the table.
    const QStringList shown = screen(w.get());
    Window<frmOptions> again;
    EXPECT_EQ(screen(again.get()), shown);
}

// Stores values the controls cannot show as they stand, saves without an edit and checks what the
// column holds afterwards. It pins down what merely opening and updating does to old or odd data.
TEST_F(Options, ValuesOutsideTheControlsSettleAsTheShopExpects)
{
    struct Case
    {
        // Goes into the SQL text as a column name, so it must be spelled as in the table.
        const char *column;
        QVariant stored;
        QVariant afterUpdate; // invalid: the column is not written
    };
    // Read a line as stored, then saved: ON5 = 2 is not 0, shows unticked and is saved as 1, while
    // ON7 = 2 is not 1, shows unticked and is saved as 0. "Email" matches no item and is lost, but
    // "Colour Slip" survives the update.
    const QList<Case> cases{
        {"ON5", QVariant(), 0.0}, // Null shows ticked
        {"ON5", 2.0, 1.0},        // anything but 0 shows unticked
        {"ON7", 2.0, 0.0},
        {"OT1", "y", "N"}, // only a capital Y ticks
        {"ON4", QVariant(), 0.0},
        {"ON12", QVariant(), 0.0},
        {"ON6", 9.0, 0.0}, // outside the list: the first item
        {"OT5", QVariant(), "Dont Create"},
        {"OT5", "Always", "Dont Create"},
        {"BillFooter3", "Both", "Both"},
        {"BillFooter1", "Email", ""}, // no item chosen
        {"ItemValuationPrice", "LIFO", ""},
        {"PrintWhat", "Colour Slip", "Colour Slip"},
        {"ClosingStockValuation", QVariant(), QVariant()},
        {"BillFooter4", QVariant(), ""},
        {"OT8", QVariant(), ""},
        {"OT12", "X", "N"},
        {"ON1", QVariant(), 0.0},
    };
    // The cases share one row and are not undone, so each starts from what the earlier ones left.
    // No answer is queued, because the template restarts no bill numbers and no case here ticks
    // that box.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored.toString().toStdString());
        exec(QStringLiteral("UPDATE Options SET %1 = ?").arg(c.column), {c.stored});
        // Opened inside the loop, after the UPDATE, so that it loads this case's value; it is
        // deleted at the end of the round.
        Window<frmOptions> w;
        update(w.get());
        const QVariant after = scalar(QStringLiteral("SELECT %1 FROM Options").arg(c.column));
        // For ClosingStockValuation both values are invalid, so the stored Null itself is expected
        // back.
        const QVariant expected = c.afterUpdate.isValid() ? c.afterUpdate : c.stored;
        // Null is checked apart from the text: BillFooter4 has to change from Null to an empty
        // text, and ClosingStockValuation has to stay Null.
        EXPECT_EQ(after.isNull(), expected.isNull());
        EXPECT_EQ(db::variantText(after), db::variantText(expected));
    }
}

// Saves the same window twice with opposite settings, so the second save must also take back what
// the first one stored.
TEST_F(Options, NumberBoxesStoreTheirNumberAndTheResetDateFollowsItsBox)
{
    Window<frmOptions> w;
    EXPECT_EQ(w->dtpDate->date(), QDate(2018, 4, 1)); // the template resets nothing
    // Blanks around the number are accepted and dropped: " 12.5 " is stored as 12.5. The emptied
    // box on the next line counts as 0, not as an error.
    w->txtServiceTaxPercentage->setText(QStringLiteral(" 12.5 "));
    w->txtON1->clear();
    // The date is left as shown, 1 April 2018. That day needs no warning, so no answer is queued.
    w->chkReset->setChecked(true);
    update(w.get());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON2 FROM Options")).toDouble(), 12.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON1 FROM Options")).toDouble(), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON11 FROM Options")).toDouble(), 1.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OD1 FROM Options")).toString(),
              QStringLiteral("2018-04-01"));

    w->txtServiceTaxPercentage->clear();
    // The largest number of days that is still accepted; 366 is among the refused values of the
    // next test.
    w->txtON1->setText(QStringLiteral("365"));
    w->chkReset->setChecked(false);
    update(w.get());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON2 FROM Options")).toDouble(), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON1 FROM Options")).toDouble(), 365.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON11 FROM Options")).toDouble(), 0.0);
    // Unticking the box removes the date from the row, although the date control still holds one.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT OD1 FROM Options")).isNull());
}

// A service tax percentage is a plain number from 0 to 100 and the days to delivery a whole
// number from 0 to 365: anything else is refused by name, in the window with the focus on
// its box, and in the store; nothing is written.
TEST_F(Options, ServiceTaxAndDaysToDeliveryOutsideTheirRangeAreRefused)
{
    const QString tax = QStringLiteral("Service Tax % must be a number from 0 to 100.");
    const QString days = QStringLiteral("Days to delivery must be a whole number from 0 to 365.");
    Window<frmOptions> w;
    // One snapshot serves all the attempts below, those through the window and those made straight
    // on the store.
    const QVariantMap before = optionsRow();
    // The cases hold pointers to the window's own boxes, so the window has to be open before this
    // array is built and must outlive it.
    const struct
    {
        QLineEdit *box;
        const char *typed;
        QString message;
    } cases[] = {
        {w->txtServiceTaxPercentage, "-15", tax},
        {w->txtServiceTaxPercentage, "150", tax},
        {w->txtServiceTaxPercentage, "1e3", tax},
        {w->txtServiceTaxPercentage, "abc", tax},
        {w->txtON1, "99999999999", days},
        {w->txtON1, "366", days},
        {w->txtON1, "-1", days},
        {w->txtON1, "2.5", days},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString kept = c.box->text();
        c.box->setText(QString::fromLatin1(c.typed));
        // Counted so that exactly one dialog is allowed per click: a refusal followed by "Options
        // updated" would make two.
        const int shown = dialogs.count();
        w->cmdUpdate->click();
        ASSERT_EQ(dialogs.count(), shown + 1);
        EXPECT_EQ(dialogs.lastText(), c.message);
        // focusWidget tells which child last received the focus inside the window, even when the
        // window is not the active one, as may happen offscreen.
        EXPECT_EQ(w->focusWidget(), c.box);
        // Puts the valid text back so that the next case has only one bad box and its message can
        // have only one cause.
        c.box->setText(kept);
    }
    EXPECT_EQ(optionsRow(), before);

    // Starts from the stored options and spoils a single field, so that the exception can come
    // from nothing else.
    data::ShopOptions o = data::loadShopOptions(data::CompanyDb());
    o.ServiceTaxPercent = data::Money(150);
    EXPECT_THROW(data::saveShopOptions(data::CompanyDb(), o), platform::Refusal);
    // Back to a valid percentage first; otherwise the second exception could still be due to the
    // tax and would say nothing about the days.
    o.ServiceTaxPercent = data::Money(18);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    o.DaysToDelivery = -2147483647 - 1;
    EXPECT_THROW(data::saveShopOptions(data::CompanyDb(), o), platform::Refusal);
    EXPECT_EQ(optionsRow(), before);
}

// GST invoice numbers must not repeat within a financial year: bill numbers that start again
// on a day other than 1 April are stored only when the warning is answered Yes.
TEST_F(Options, BillNumbersStartingAgainAfter1AprilAreStoredOnlyAfterAWarning)
{
    Window<frmOptions> w;
    w->chkReset->setChecked(true);
    w->dtpDate->setDate(QDate(2024, 6, 16));
    dialogs.answer(ui::Answer::No);
    w->cmdUpdate->click();
    // One dialog only: after No there is neither a success message nor a second question.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Bill numbers will start again on 16-06-2024, which is not 1 April: "
                             "GST invoice numbers must not repeat within a financial year. Save "
                             "anyway?"));
    EXPECT_EQ(dialogs.shown.last().buttons, ui::Buttons::YesNo);
    // No: nothing is stored and the date box is where the clerk goes on.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON11 FROM Options")).toDouble(), 0.0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT OD1 FROM Options")).isNull());
    EXPECT_EQ(w->focusWidget(), w->dtpDate);

    // The box and the date are still as they were set, so the next click asks the same question
    // again.
    dialogs.answer(ui::Answer::Yes);
    update(w.get());
    // The first question, the repeated question and the success message.
    EXPECT_EQ(dialogs.count(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON11 FROM Options")).toDouble(), 1.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OD1 FROM Options")).toString(),
              QStringLiteral("2024-06-16"));

    // 1 April of any year, or no restart at all: stored without a word.
    for (const bool reset : {true, false}) {
        w->chkReset->setChecked(reset);
        w->dtpDate->setDate(QDate(2025, 4, 1));
        // Counted afresh in each round. Just one dialog may be added, the success message that
        // update looks for; a warning would make it two.
        const int before = dialogs.count();
        update(w.get());
        EXPECT_EQ(dialogs.count(), before + 1);
    }
}

// Lets the database count the updates of the row, because the finished row does not show whether
// it was written in one statement or column by column.
TEST_F(Options, UpdateWritesTheRowOnce)
{
    exec(QStringLiteral("CREATE TABLE Writes (n INTEGER)"));
    // The trigger only updates this counter, so without a first row it would have nothing to add
    // to.
    exec(QStringLiteral("INSERT INTO Writes VALUES (0)"));
    // An SQLite trigger runs once for each updated row. With one row in Options, n equals the
    // number of UPDATE statements that reached it.
    exec(QStringLiteral("CREATE TRIGGER CountWrites AFTER UPDATE ON Options "
                        "BEGIN UPDATE Writes SET n = n + 1; END"));
    Window<frmOptions> w;
    w->chkGSTEnabled->setChecked(true);
    update(w.get());
    EXPECT_EQ(scalar(QStringLiteral("SELECT n FROM Writes")).toInt(), 1);
}

TEST_F(Options, WithoutTheRowNothingIsFilledNorCreatedNorReportedAsUpdated)
{
    exec(QStringLiteral("DELETE FROM Options"));
    Window<frmOptions> w;
    // This dialog comes from opening the window, before a button is clicked.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 3021")));
    EXPECT_EQ(w->txtON1->text(), QString());
    // -1 means that no item is chosen; index 0 would be a real setting that was not loaded from
    // anywhere.
    EXPECT_EQ(w->cboPrintSettings->currentIndex(), -1);

    w->cmdUpdate->click();
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : 3021")));
    // The update must not make up for the missing row by inserting one from the empty controls.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Options")).toInt(), 0);
}

TEST_F(Options, APositionDeniedTheOptionsCannotStoreThem)
{
    // The right is denied through an ordinary rights row: 'N' under View for the entry 'Options'.
    exec(QStringLiteral(
        "INSERT INTO UserProfile (Position, Entry, View) VALUES ('CLERK', 'Options', 'N')"));
    // Replaces the position set at sign-in. The window still opens; what the test expects to be
    // refused is the update.
    data::CurrentUserPosition = QStringLiteral("CLERK");
    Window<frmOptions> w;
    w->chkGSTEnabled->setChecked(true);
    w->cmdUpdate->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Rights"));
    // The GST box is stored in ON8, so the 0 shows that the tick did not reach the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON8 FROM Options")).toDouble(), 0.0);
}

TEST_F(Options, TheHelpPanelOpensAndClosesAndCloseLeavesTheRowAlone)
{
    Window<frmOptions> w;
    // The link's signal is sent directly, which spares the test from finding the place of the link
    // inside the label's text.
    emit w->lblHowToConfigure->linkActivated(QStringLiteral("#"));
    EXPECT_FALSE(w->fraSMS->isHidden());
    emit w->lblGotIt->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(w->fraSMS->isHidden());

    // An unsaved change, so that closing has something it could wrongly store or ask about.
    w->chkGSTEnabled->setChecked(true);
    w->cmdClose->click();
    // Deletion is deferred until closed() delivers it. From here on the window no longer exists,
    // so the remaining checks use the table and the dialogs.
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON8 FROM Options")).toDouble(), 0.0);
    EXPECT_EQ(dialogs.count(), 0);
}
