#include "ReceiptsFixture.h"

#include "data/Balances.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/Windows.h"
#include "receipts/frmCombinedReceipt.h"
#include "support/DialogScript.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace receipts;

namespace {

class CombinedReceiptWindow : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        registerReceiptWindowsForClerk();
        shirts = order(asha, QStringLiteral("11"), day(6, 1), 1000, 0);
        coats = order(ravi, QStringLiteral("12"), day(6, 2), 600, 0);
    }
    void TearDown() override
    {
        delete window;
        ui::clearWindowRegistry();
    }

    frmCombinedReceipt *open()
    {
        delete window;
        window = qobject_cast<frmCombinedReceipt *>(
            ui::createWindow(QStringLiteral("frmCombinedReceipt")));
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->dtpDate->setDate(day(6, 10));
        return window;
    }
    // One line as staff enter it: the number proposed on focus (or typed), the account,
    // the amount and a narration, then Add Item.
    void line(const QString &number, qint64 account, const QString &amount,
              const QString &narration)
    {
        frmCombinedReceipt &w = *window;
        w.txtReceiptNo->setFocus();
        if (!number.isEmpty())
            w.txtReceiptNo->setText(number);
        w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(account));
        w.txtReceiptAmount->setText(amount);
        w.cboShortNarration->setEditText(narration);
        w.cmdAddItemDr->click();
    }
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        const QTreeWidgetItem *item = window->LVDr->topLevelItem(row);
        for (int c = 0; c < window->LVDr->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }
    // The customers' balances as the shared queries give them, both ways.
    void expectBalances(double ashaOwes, double raviOwes)
    {
        EXPECT_DOUBLE_EQ(customer(asha), ashaOwes);
        EXPECT_DOUBLE_EQ(customer(ravi), raviOwes);
        EXPECT_DOUBLE_EQ(data::CustomerBalance(asha).value_or(-1).toDouble(), ashaOwes);
        EXPECT_DOUBLE_EQ(data::CustomerBalance(ravi).value_or(-1).toDouble(), raviOwes);
    }

    QPointer<frmCombinedReceipt> window;
    qint64 shirts = 0;
    qint64 coats = 0;
};

TEST_F(CombinedReceiptWindow, EntersSavesReopensUpdatesAndDeletes)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    ASSERT_EQ(w.lblHeader->text(), QStringLiteral("RECEIPT"));
    EXPECT_FALSE(w.cmdDelete->isEnabled());

    // Numbers go on from the stored receipts; a typed number does not move the proposal.
    saveSpread(asha, day(6, 3), 0.5); // a quick receipt, number 1
    line(QString(), asha, QStringLiteral("300"), QStringLiteral("Cash"));
    line(QStringLiteral("70"), ravi, QStringLiteral("150.5"), QStringLiteral("Cheque"));
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(0), (QStringList{"2", QString::number(asha), "Asha", "300.00", "Cash"}));
    EXPECT_EQ(rowTexts(1)[3], QStringLiteral("150.50"));
    EXPECT_EQ(w.txtReceiptNo->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtTotalReceiptAmt->text(), QStringLiteral("450.50"));

    // A number already in the voucher, or on a receipt of the book, is refused.
    line(QStringLiteral("70"), asha, QStringLiteral("5"), QString());
    line(QStringLiteral("1"), asha, QStringLiteral("5"), QString());
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Receipt No. Already entered")));
    EXPECT_TRUE(dialogs.texts()[1].startsWith(QStringLiteral("Receipt No. : 1 has been entered")));
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 2);
    // So is an amount no shop can hold, as the line is added.
    line(QString(), ravi, QStringLiteral("20000000000"), QString());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Receipt Amt is too large: an amount may not "
                                                 "pass 10,000,000,000.00."));
    EXPECT_TRUE(w.txtReceiptAmount->hasFocus());
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 2);

    // A line taken back for editing leaves the list and the total until it is added again; the
    // refused line still in the boxes is the clerk's to leave out first.
    w.LVDr->setCurrentItem(w.LVDr->topLevelItem(1));
    dialogs.answer(ui::Answer::No);
    w.LVDr_DblClick();
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Line not added"));
    EXPECT_EQ(w.txtTotalReceiptAmt->text(), QStringLiteral("300.00"));
    EXPECT_EQ(w.cboAccountName->currentData().toLongLong(), ravi);
    EXPECT_EQ(w.lblBalance->text(), QStringLiteral("(Cur. Bal. = Rs. 600.00 Dr.)"));
    w.txtReceiptAmount->setText(QStringLiteral("200"));
    w.cmdAddItemDr->click();
    EXPECT_EQ(w.txtTotalReceiptAmt->text(), QStringLiteral("500.00"));

    w.cboLongNarration->setEditText(QStringLiteral("Counter, evening"));
    w.cmdSave->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Receipt Transaction Saved"));
    expectBalances(1000 - 0.5 - 300, 600 - 200);
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 0);
    EXPECT_TRUE(w.txtVchNo->text().isEmpty());
    EXPECT_EQ(w.NextReceiptCounter, 0);
    const qint64 id = db().scalar("SELECT max(VoucherID) FROM Voucher").toLongLong();

    // Browsing finds the combined receipt, not the quick one.
    w.cmdFirst->click();
    ASSERT_EQ(w.voucherId, id);
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.cmdClose->text(), QStringLiteral("&Cancel"));
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(0)[3], QStringLiteral("300")); // as stored
    EXPECT_EQ(w.cboLongNarration->currentText(), QStringLiteral("Counter, evening"));
    w.cmdNext->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("No More Records"));
    EXPECT_EQ(w.voucherId, id);

    // Another window opened for a new entry meanwhile does not turn the update into a
    // second voucher.
    data::ModifyMode = 0;
    w.LVDr->setCurrentItem(w.LVDr->topLevelItem(0));
    QTest::keyClick(w.LVDr, Qt::Key_Delete);
    EXPECT_EQ(w.txtTotalReceiptAmt->text(), QStringLiteral("200.00"));
    w.cmdSave->click();
    EXPECT_FALSE(w.isVisible()); // an update closes the window
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE VoucherID = ?", {id}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Voucher"), 4);
    expectBalances(1000 - 0.5, 400);

    // Deleting it from a new window.
    frmCombinedReceipt &again = *open();
    again.cmdLast->click();
    ASSERT_EQ(again.voucherId, id);
    dialogs.answer(ui::Answer::No);
    again.cmdDelete->click();
    expectBalances(999.5, 400);
    dialogs.answer(ui::Answer::Yes);
    again.cmdDelete->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Voucher Deleted."));
    expectBalances(999.5, 600);
    EXPECT_EQ(again.voucherId, 0);
    EXPECT_FALSE(again.cmdDelete->isEnabled());
    EXPECT_EQ(again.cmdClose->text(), QStringLiteral("&Close"));
    EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE VoucherID = ?", {id}), 0);
    again.cmdFirst->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("No More Records"));
}

TEST_F(CombinedReceiptWindow, SaveChecksTheYearAndTheLines)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    w.cmdSave->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("No Entry to Save"));
    line(QStringLiteral("5"), asha, QStringLiteral("10"), QString());
    w.dtpDate->setDate(QDate(2025, 4, 1));
    w.cmdSave->click();
    EXPECT_TRUE(dialogs.texts().last().startsWith(
        QStringLiteral("The selected Date does not fall within current Financial Year Limits.")));
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE TransactionType = 'Receipt'"), 0);
    // The year's last day is inside it.
    w.dtpDate->setDate(QDate(2025, 3, 31));
    w.cmdSave->click();
    EXPECT_DOUBLE_EQ(customer(asha), 990);
}

// A line's amount is taken to the paisa as it is added; one of 0.00 is no line.
TEST_F(CombinedReceiptWindow, ALineIsTakenToThePaisaAndNoneOfZeroIsAdded)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    for (const char *zero : {"0", "0.004", ""}) {
        line(QStringLiteral("5"), asha, QLatin1String(zero), QString());
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Amount can not be zero")) << zero;
        EXPECT_TRUE(w.txtReceiptAmount->hasFocus());
        EXPECT_EQ(w.LVDr->topLevelItemCount(), 0);
    }
    line(QStringLiteral("5"), asha, QStringLiteral("1.995"), QString());
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(0)[3], QStringLiteral("2.00"));
    w.cmdSave->click();
    EXPECT_DOUBLE_EQ(customer(asha), 998);
}

TEST_F(CombinedReceiptWindow, EnterMarksTheEntryAndCloseAsksBeforeDroppingIt)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    line(QStringLiteral("5"), asha, QStringLiteral("10"), QString());
    // Mouse work alone: nothing asked, the buttons still browse.
    EXPECT_FALSE(w.EntryDirty);
    EXPECT_TRUE(w.cmdFirst->isEnabled());
    w.txtReceiptAmount->setFocus();
    QTest::keyClick(w.txtReceiptAmount, Qt::Key_Return);
    EXPECT_TRUE(w.EntryDirty);
    EXPECT_FALSE(w.cmdFirst->isEnabled());

    dialogs.answer(ui::Answer::No);
    w.cmdClose->click();
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 1);
    dialogs.answer(ui::Answer::Yes);
    w.cmdClose->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Do you want to Cancel Transaction?"));
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 0);
    EXPECT_TRUE(w.cmdFirst->isEnabled());
    EXPECT_TRUE(w.isVisible());
    w.cmdClose->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CombinedReceiptWindow, NumberingFollowsTheSettingsAndTheBook)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    // F9 switches the book only while the voucher number is empty.
    QTest::keyClick(w.dtpDate, Qt::Key_F9);
    EXPECT_EQ(w.lblHeader->text(), QStringLiteral("MY RECEIPT"));
    w.txtVchNo->setFocus(); // automatic numbering fills it
    EXPECT_EQ(w.txtVchNo->text(), QStringLiteral("1"));
    QTest::keyClick(w.txtVchNo, Qt::Key_F9);
    EXPECT_EQ(w.lblHeader->text(), QStringLiteral("MY RECEIPT"));
    line(QStringLiteral("4"), asha, QStringLiteral("25"), QString());
    w.cmdSave->click();
    EXPECT_DOUBLE_EQ(customer(asha, Book::Second), -25);
    EXPECT_DOUBLE_EQ(customer(asha), 1000);

    // Manual numbering refuses a number the book has; Not Required greys the box.
    exec("UPDATE VoucherNumbering SET Receipt = 'Manual'");
    w.txtVchNo->setFocus();
    w.txtVchNo->setText(QStringLiteral("1"));
    w.txtReceiptNo->setFocus();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Vch No Already exists"));
    // The box takes the keyboard back once its leaving is done with, the number as typed.
    QTRY_VERIFY(w.txtVchNo->hasFocus());
    EXPECT_EQ(w.txtVchNo->selectedText(), QStringLiteral("1"));
    exec("UPDATE VoucherNumbering SET Receipt = 'Not Required'");
    w.txtVchNo->clear();
    w.dtpDate->setFocus();
    EXPECT_EQ(w.txtVchNo->focusPolicy(), Qt::ClickFocus);
}

// A line numbered in one book and the voucher switched to the other by F9: the lines stay, and
// the save checks each line's number among the receipts of the book it saves to. Under manual
// numbering the number that book holds is refused by its words, nothing is stored and the lines
// are kept to change; under automatic numbering the save gives the line, whose number was the
// window's proposal, that book's next number and says so.
TEST_F(CombinedReceiptWindow, TheSaveChecksEachNumberInTheBookItSavesTo)
{
    test::DialogScript dialogs;
    saveSpread(asha, day(6, 3), 40, 0, Book::Second); // My Receipt 1
    exec("UPDATE VoucherNumbering SET Receipt = 'Manual'");
    frmCombinedReceipt &w = *open();
    line(QString(), asha, QStringLiteral("25"), QStringLiteral("Cash"));
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(0)[0], QStringLiteral("1")); // drawn in RECEIPT
    QTest::keyClick(w.dtpDate, Qt::Key_F9);
    ASSERT_EQ(w.lblHeader->text(), QStringLiteral("MY RECEIPT"));
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 1);
    const int vouchers = count("SELECT count(*) FROM Voucher");
    w.txtVchNo->setText(QStringLiteral("5")); // the clerk's own, as the numbering asks
    w.cmdSave->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Receipt No. : 1 has been entered "
                                                          "already\rAccount: Asha\rDated: "
                                                          "03-06-2024")});
    EXPECT_EQ(count("SELECT count(*) FROM Voucher"), vouchers);
    // The line is back in the boxes, its number selected to change.
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 0);
    EXPECT_EQ(w.txtReceiptNo->selectedText(), QStringLiteral("1"));

    exec("UPDATE VoucherNumbering SET Receipt = 'Automatic'");
    w.cmdAddItemDr->click();
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 1);
    w.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("My Receipt Transaction Saved as No. 2: No. 1 "
                                                 "was taken at another counter meanwhile."));
    EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE TranType = 'My Receipt' AND ON1 = 1"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Tran WHERE TranType = 'My Receipt' AND ON1 = 2"), 1);
}

// A line's customer deleted before the save (at another counter) is refused by the name the
// line shows; nothing is stored.
TEST_F(CombinedReceiptWindow, ALineWhoseCustomerIsGoneIsRefusedAtSave)
{
    test::DialogScript dialogs;
    exec("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) VALUES (9, 'Meena', "
         "'Goa', 0, 'D')");
    frmCombinedReceipt &w = *open();
    line(QString(), asha, QStringLiteral("25"), QString());
    line(QString(), 9, QStringLiteral("30"), QString());
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 2);
    exec("DELETE FROM Account WHERE AccountID = 9");
    w.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Meena is no longer a customer: choose the customer again."));
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE TransactionType = 'Receipt'"), 0);
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 2);
}

TEST_F(CombinedReceiptWindow, EnterAndTabInTheAccountShowItsBalanceAndMoveOn)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(int(key));
        w.cboAccountName->setFocus();
        w.cboAccountName->hidePopup(); // keys typed in the box itself
        w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(asha));
        w.lblBalance->clear();
        QTest::keyClick(w.cboAccountName, key);
        EXPECT_EQ(w.lblBalance->text(), QStringLiteral("(Bal. = Rs. 1,000.00 Dr.)"));
        EXPECT_FALSE(w.cboAccountName->hasFocus());
    }
    // Picked from the list dropped open on focus: the balance shows as well.
    w.cboAccountName->setFocus();
    w.lblBalance->clear();
    ASSERT_TRUE(w.cboAccountName->view()->isVisible());
    w.cboAccountName->view()->setCurrentIndex(
        w.cboAccountName->model()->index(w.cboAccountName->findData(asha), 0));
    QTest::keyClick(w.cboAccountName->view(), Qt::Key_Return);
    QTRY_VERIFY(!w.cboAccountName->hasFocus());
    EXPECT_EQ(w.lblBalance->text(), QStringLiteral("(Bal. = Rs. 1,000.00 Dr.)"));
}

TEST_F(CombinedReceiptWindow, AReceiptNumberThatIsNoNumberIsRefusedAsSuch)
{
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    // The orders' postings carry no receipt number; a text must not be taken for theirs.
    for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-")}) {
        SCOPED_TRACE(typed.toStdString());
        w.txtReceiptNo->setFocus();
        w.txtReceiptNo->setText(typed);
        QTest::keyClick(w.txtReceiptNo, Qt::Key_Return);
        EXPECT_EQ(dialogs.texts().last(), receiptNoRangeText(ReceiptNoCaption));
        EXPECT_TRUE(w.txtReceiptNo->hasFocus());
        line(typed, asha, QStringLiteral("10"), QString());
        EXPECT_EQ(dialogs.texts().last(), receiptNoRangeText(ReceiptNoCaption));
        EXPECT_EQ(w.LVDr->topLevelItemCount(), 0);
    }
    for (const QString &text : dialogs.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("entered already"))) << text.toStdString();
    line(QStringLiteral("7"), asha, QStringLiteral("10"), QString());
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 1);
}

// Enter in the number box takes the number the window proposed, checked among the book's
// receipts as Add Item and the save check it, whoever else holds the same number: money a
// delivery took on an order of that number, the other book's receipt, a receipt deleted from the
// top of the book. The focus goes on to the customers, whose list drops down as tall as the rows
// it shows, however many customers the shop has. A number the book's own receipt holds is still
// refused at Enter.
TEST_F(CombinedReceiptWindow, EnterTakesTheNumberProposedWhoeverElseHoldsIt)
{
    for (int c = 0; c < 40; ++c)
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City) VALUES (?, ?, "
                            "'Pune')"),
             {100 + c, QStringLiteral("CUSTOMER %1").arg(c, 2, 10, QLatin1Char('0'))});
    saveSpread(asha, day(6, 3), 10); // receipts 1 and 2
    saveSpread(asha, day(6, 4), 10);
    const qint64 orderNo3 = order(ravi, QStringLiteral("3"), day(6, 1), 100, 0);
    const struct
    {
        const char *holder;
        std::function<void()> write;
    } holders[] = {
        {"a delivery's money on order 3",
         [&] {
             exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "AccountName, ON2) VALUES (800, 'Sale', '3', ?, 'Ravi', ?)"),
                  {day(6, 5), orderNo3});
             exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                 "AccountName, ON1, DC, Amount, ON2) VALUES (800, ?, 'Receipt', "
                                 "?, 'Ravi', 3, 'C', 50, ?)"),
                  {day(6, 5), ravi, orderNo3});
         }},
        {"the other book's receipt 3",
         [&] {
             QuickReceipt r = receipt(ravi, day(6, 5), 10, 0, Book::Second);
             r.number = QStringLiteral("3");
             saveQuickReceipt(db(), test::FullRights, r);
         }},
        {"the book's receipt 3, deleted",
         [&] { deleteReceipts(db(), test::FullRights, {saveSpread(asha, day(6, 6), 10)}); }},
    };
    for (const auto &h : holders) {
        SCOPED_TRACE(h.holder);
        h.write();
        test::DialogScript dialogs;
        frmCombinedReceipt &w = *open();
        w.txtReceiptNo->setFocus();
        ASSERT_EQ(w.txtReceiptNo->text(), QStringLiteral("3"));
        QTest::keyClick(w.txtReceiptNo, Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), QStringList());
        QAbstractItemView *list = w.cboAccountName->view();
        ASSERT_TRUE(list->isVisible());
        EXPECT_LE(list->height(),
                  (w.cboAccountName->maxVisibleItems() + 1) * list->sizeHintForRow(0));
        w.cboAccountName->hidePopup();
        EXPECT_EQ(w.txtReceiptNo->text(), QStringLiteral("3"));
    }
    test::DialogScript dialogs;
    frmCombinedReceipt &w = *open();
    w.txtReceiptNo->setFocus();
    w.txtReceiptNo->setText(QStringLiteral("2"));
    QTest::keyClick(w.txtReceiptNo, Qt::Key_Return);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Receipt No. : 2 has been entered")));
    EXPECT_TRUE(w.txtReceiptNo->hasFocus());
}

// On a stored voucher Enter in the number box checks the number as on a new one, under every
// numbering: one another receipt holds is refused and waits selected; one of the voucher's own
// lines passes, and so does one no receipt holds.
TEST_F(CombinedReceiptWindow, EnterOnAStoredVoucherRefusesANumberAnotherReceiptHolds)
{
    saveSpread(asha, day(6, 3), 10); // receipt 1
    CombinedReceipt stored;
    stored.date = day(6, 4);
    stored.lines = {
        {QStringLiteral("2"), ravi, QStringLiteral("Ravi"), data::Money(20), QString()}};
    const qint64 id = saveCombinedReceipt(db(), test::FullRights, stored);
    for (const char *scheme : {"Automatic", "Manual", "Not Required"}) {
        SCOPED_TRACE(scheme);
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"), {QLatin1String(scheme)});
        test::DialogScript dialogs;
        frmCombinedReceipt &w = *open();
        w.ShowReceiptVoucher(id);
        // Its line back in the boxes, as a double click brings it.
        w.LVDr->setCurrentItem(w.LVDr->topLevelItem(0));
        w.LVDr_DblClick();
        const struct
        {
            const char *typed;
            bool refused;
        } cases[] = {{"1", true}, {"2", false}, {"40", false}};
        for (const auto &c : cases) {
            const qsizetype shown = dialogs.texts().size();
            w.txtReceiptNo->setFocus();
            w.txtReceiptNo->setText(QLatin1String(c.typed));
            QTest::keyClick(w.txtReceiptNo, Qt::Key_Return);
            EXPECT_EQ(dialogs.texts().mid(shown),
                      c.refused ? QStringList{QStringLiteral("Receipt No. : 1 has been entered "
                                                             "already\rAccount: Asha\rDated: "
                                                             "03-06-2024")}
                                : QStringList())
                << c.typed;
            if (c.refused) {
                EXPECT_EQ(w.txtReceiptNo->selectedText(), QLatin1String(c.typed));
            }
        }
    }
}

} // namespace

// The long narrations' box lists the book's narrations through a model, completes what is typed
// from them, and keeps them from one receipt shown to the next; a narration written, changed or
// gone meanwhile (by any program) has the list read again at the next receipt shown.
TEST_F(CombinedReceiptWindow, TheNarrationsAreKeptFromReceiptToReceiptUntilOneChanges)
{
    for (const char *narration : {"Counter, morning", "Counter, evening"}) {
        CombinedReceipt r;
        r.vchNo = QString::number(db().scalar("SELECT count(*) FROM Voucher").toInt() + 1);
        r.date = day(6, 5);
        r.longNarration = QString::fromUtf8(narration);
        r.lines = {{QString(), asha, QStringLiteral("Asha"), data::Money(10), QString()}};
        saveCombinedReceipt(db(), test::FullRights, r);
    }
    frmCombinedReceipt &w = *open();
    auto *model = qobject_cast<QStringListModel *>(w.cboLongNarration->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->stringList(), (QStringList{"Counter, evening", "Counter, morning"}));
    w.cboLongNarration->setFocus();
    QTest::keyClicks(w.cboLongNarration->lineEdit(), QStringLiteral("Counter, m"));
    EXPECT_EQ(w.cboLongNarration->currentText(), QStringLiteral("Counter, morning"));

    QSignalSpy readAgain(model, &QAbstractItemModel::modelReset);
    test::DialogScript dialogs;
    w.cmdFirst->click();
    w.cmdNext->click();
    EXPECT_EQ(w.cboLongNarration->currentText(), QStringLiteral("Counter, evening"));
    EXPECT_EQ(readAgain.count(), 0);
    // Another voucher's narration is none of the list's.
    exec(QStringLiteral("UPDATE Voucher SET LongNarration = 'Not a receipt' WHERE VoucherID = ?"),
         {shirts});
    w.cmdFirst->click();
    EXPECT_EQ(readAgain.count(), 0);
    exec(QStringLiteral("UPDATE Voucher SET LongNarration = 'Counter, noon' WHERE LongNarration "
                        "= 'Counter, evening'"));
    w.cmdNext->click();
    EXPECT_EQ(readAgain.count(), 1);
    EXPECT_EQ(model->stringList(), (QStringList{"Counter, morning", "Counter, noon"}));
    EXPECT_EQ(w.cboLongNarration->currentText(), QStringLiteral("Counter, noon"));
}

// The program's real boxes answered by keys: a number refused at Enter, or at Add Item, stays
// in its box with the keyboard once the window is made active again after the box; the number
// box does not propose another over it.
TEST_F(CombinedReceiptWindow, TheRealBoxesLeaveTheKeyboardWhereTheNextKeyGoes)
{
    frmCombinedReceipt &w = *open();
    // A key whose handler shows real boxes, answered by keys; then the keyboard once the
    // window is given back.
    const auto answered = [](const std::function<void()> &key,
                             const QList<std::pair<ui::Answer, QString>> &boxes) {
        test::DialogScript dialogs(test::DialogScript::Boxes::Real);
        for (const auto &[answer, text] : boxes)
            dialogs.answer(answer, text);
        key();
        EXPECT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.allAnswered(); },
                                    test::DialogScript::DeadlineMs))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(dialogs.windowBack());
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    // A refused number stays in its box, at Enter and at Add Item.
    const auto refused = [&](const std::function<void()> &key) {
        EXPECT_EQ(answered(key, {{ui::Answer::Ok, receiptNoRangeText(ReceiptNoCaption)}}),
                  w.txtReceiptNo);
        EXPECT_EQ(w.txtReceiptNo->text(), QStringLiteral("0"));
    };
    w.txtReceiptNo->setFocus();
    w.txtReceiptNo->selectAll();
    QTest::keyClicks(w.txtReceiptNo, QStringLiteral("0"));
    refused([&w] { QTest::keyClick(w.txtReceiptNo, Qt::Key_Return); });
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(asha));
    w.txtReceiptAmount->setText(QStringLiteral("10"));
    refused([&w] { w.cmdAddItemDr->click(); });
    EXPECT_EQ(w.LVDr->topLevelItemCount(), 0);

    // Saved by Alt+S: the keyboard on the date of the next entry.
    w.txtReceiptNo->setText(QStringLiteral("5"));
    w.cmdAddItemDr->click();
    ASSERT_EQ(w.LVDr->topLevelItemCount(), 1);
    EXPECT_EQ(
        answered([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); },
                 {{ui::Answer::Ok, QStringLiteral("Receipt Transaction Saved")}}),
        w.dtpDate);
    // Browsed to and deleted by Alt+L, once asked: the keyboard on the date, not on the
    // Delete now disabled.
    w.cmdFirst->click();
    ASSERT_NE(w.voucherId, 0);
    w.cmdDelete->setFocus();
    EXPECT_EQ(answered([&w] { QTest::keyClick(w.cmdDelete, Qt::Key_L, Qt::AltModifier); },
                       {{ui::Answer::Yes,
                         QStringLiteral("Date: %1\rType: Receipt\rAre you sure you want to Delete "
                                        "this Voucher?")
                             .arg(w.dtpDate->date().toString(QStringLiteral("dd-MM-yyyy")))},
                        {ui::Answer::Ok, QStringLiteral("Voucher Deleted.")}}),
              w.dtpDate);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.voucherId, 0);
}
