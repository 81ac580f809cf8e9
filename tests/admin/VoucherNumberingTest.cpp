/*
 * Changes the numbering scheme of voucher kinds and checks the resulting numbers, both by calling
 * admin::changeVoucherNumbering and by driving the window. Vouchers start at number 99, which no
 * scheme here gives to so few documents, so a 99 read back means the document was left alone. The
 * scheme is read from the column of VoucherNumbering named after the kind. In the window tests an
 * answer is scripted before the click that raises the question, and the dialogs shown collect in
 * one list read by position.
 */
#include "AdminFixture.h"

#include "admin/Refusal.h"
#include "admin/VoucherNumbering.h"
#include "admin/frmVoucherNumbering.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class VoucherNumbering : public AdminTest
{
protected:
    // The ids of the item lines derive from the voucher's, 70 and 71 for voucher 7, so vouchers
    // with different ids do not collide.
    void voucher(int id, const QString &type, const QString &date, int saleType = 0,
                 const QString &vchNo = QStringLiteral("99"))
    {
        exec(QStringLiteral(
                 "INSERT INTO Voucher (VoucherID, TransactionType, Date, SaleTypeID, VchNo) "
                 "VALUES (?, ?, ?, ?, ?)"),
             {id, type, date, saleType, vchNo});
        // two item lines each
        for (int line = 0; line < 2; ++line)
            exec(QStringLiteral(
                     "INSERT INTO [Transaction] (TransactionID, VoucherID, TransactionType, VchNo) "
                     "VALUES (?, ?, ?, ?)"),
                 {id * 10 + line, id, type, vchNo});
    }
    // The sales of the examples: 5 May (ids 7 and 3) and 4 May (id 9).
    void sales()
    {
        exec(QStringLiteral(
            "INSERT INTO SaleType (SaleTypeID, InputTaxCredit) VALUES (1, 'Y'), (2, 'N')"));
        // Ids, dates and order of insertion disagree here. Ordering by date and then id gives 9,
        // 3, 7, 4; by id alone 3 would come first, and by insertion 7.
        voucher(7, QStringLiteral("Sale"), QStringLiteral("2024-05-05"), 2);
        voucher(3, QStringLiteral("Sale"), QStringLiteral("2024-05-05"), 1);
        voucher(9, QStringLiteral("Sale"), QStringLiteral("2024-05-04"), 1);
        voucher(4, QStringLiteral("Sale"), QStringLiteral("2024-05-06"), 0); // no sale type
    }
    // Returns the voucher's own number and expects its item lines to carry the same one. The check
    // is not fatal, so the number still comes back when a line differs.
    QString number(int id)
    {
        const QString vch =
            scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {id})
                .toString();
        const QStringList lines = [&] {
            QStringList l;
            const db::Recordset rs = data::CompanyDb().query(
                QStringLiteral("SELECT VchNo FROM [Transaction] WHERE VoucherID = ?"), {id});
            for (int r = 0; r < rs.recordCount(); ++r)
                l << db::variantText(rs.at(r, QStringLiteral("VchNo")));
            return l;
        }();
        for (const QString &line : lines)
            EXPECT_EQ(line, vch) << "item line of voucher " << id;
        return vch;
    }
    QString scheme(const QString &kind)
    {
        // A column name cannot be bound as a parameter, so the kind must be spelled exactly as its
        // column.
        return scalar(QStringLiteral("SELECT %1 FROM VoucherNumbering").arg(kind)).toString();
    }
    // Keeps to the order the window demands: a chosen row enables Change, and Change enables the
    // scheme box, showing the stored scheme. The row is the kind's place in voucherKinds(), so the
    // list must follow that order. OK is left to the caller, who may have to script an answer
    // first.
    void choose(frmVoucherNumbering *w, const QString &kind, const QString &desired)
    {
        w->lstVoucherType->setCurrentRow(int(admin::voucherKinds().indexOf(kind)));
        w->cmdChange->click();
        w->cboVoucherNumbering->setCurrentText(desired);
    }
};

TEST_F(VoucherNumbering, SchemesNumberTheDocumentsAndTheirItemLines)
{
    sales();
    struct Case
    {
        const char *scheme;
        QStringList numbers; // of vouchers 9, 3, 7, 4
    };
    // Automatic counts straight through by date and then id. Daily starts again at 1 on a new
    // date: 9 gets 1, then 3 and 7 get 1 and 2 on 5 May, and 4 gets 1 on 6 May. Separate counts 9
    // and 3 as 1 and 2 in the series with credit and 7 as 1 in the other; voucher 4 has no
    // SaleType row and stays at 99.
    const QList<Case> cases{
        {"Automatic", {"1", "2", "3", "4"}},
        {"Daily", {"1", "1", "2", "1"}},
        {"Separate",
         {"1", "2", "1", "99"}}, // input tax credit first, each from 1; no type keeps its own
        {"Not Required", {"0", "0", "0", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scheme);
        // Without this reset voucher 4 would enter the Separate round with the 1 that Daily gave
        // it, not 99.
        exec(QStringLiteral("UPDATE Voucher SET VchNo = '99'"));
        exec(QStringLiteral("UPDATE [Transaction] SET VchNo = '99'"));
        admin::changeVoucherNumbering(QStringLiteral("Sale"), QString::fromLatin1(c.scheme), true);
        EXPECT_EQ((QStringList{number(9), number(3), number(7), number(4)}), c.numbers);
        EXPECT_EQ(scheme(QStringLiteral("Sale")), QString::fromLatin1(c.scheme));
    }
}

TEST_F(VoucherNumbering, OnlyTheKindsOwnDocumentsAreTouched)
{
    voucher(1, QStringLiteral("Receipt"), QStringLiteral("2024-05-02"));
    voucher(2, QStringLiteral("My Receipt"), QStringLiteral("2024-05-01"));
    voucher(3, QStringLiteral("Order Form"), QStringLiteral("2024-05-01"));
    voucher(4, QStringLiteral("Receipt"), QStringLiteral("2024-05-01"));
    admin::changeVoucherNumbering(QStringLiteral("Receipt"), QStringLiteral("Not Required"), true);
    // Read directly because number() would fail here: the voucher turns to 0 while its item lines
    // stay at 99. The eight lines counted below are two for each of the four vouchers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = 1")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(number(2), QStringLiteral("99"));
    EXPECT_EQ(number(3), QStringLiteral("99"));
    // Receipts have no item lines to renumber.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM [Transaction] WHERE VchNo = '99'")).toInt(), 8);

    admin::changeVoucherNumbering(QStringLiteral("Receipt"), QStringLiteral("Automatic"), true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = 4")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = 1")).toString(),
              QStringLiteral("2"));
    EXPECT_THROW(
        admin::changeVoucherNumbering(QStringLiteral("Purchase"), QStringLiteral("Separate"), true),
        admin::Refusal);
    EXPECT_EQ(admin::VoucherTypeName(QStringLiteral("TDSChallan")),
              QStringLiteral("TDS Submission"));
    EXPECT_EQ(admin::VoucherTypeName(QStringLiteral("PurchaseReturn")),
              QStringLiteral("Purchase Return"));
}

TEST_F(VoucherNumbering, AFailedRenumberingLeavesEveryNumberAndTheSchemeAsTheyWere)
{
    sales();
    // Sale must start from a scheme other than Automatic, because OK does nothing when the stored
    // scheme is chosen again.
    exec(QStringLiteral("UPDATE VoucherNumbering SET Sale = 'Manual'"));
    // The trigger fails the item lines of voucher 7 alone, which is third by date and id, so a
    // renumbering in that order has already written 9 and 3. ABORT undoes just the failing
    // statement; the zero counts below therefore need such earlier writes rolled back too.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF VchNo ON [Transaction] "
                        "WHEN NEW.VoucherID = 7 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    Window<frmVoucherNumbering> w;
    choose(w.get(), QStringLiteral("Sale"), QStringLiteral("Automatic"));
    dialogs.answer(ui::Answer::Yes);
    w->cmdOK->click();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
    EXPECT_FALSE(
        dialogs.texts().contains(QStringLiteral("Voucher Numbering Changed Successfully")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE VchNo <> '99'")).toInt(),
              0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM [Transaction] WHERE VchNo <> '99'")).toInt(),
        0);
    EXPECT_EQ(scheme(QStringLiteral("Sale")), QStringLiteral("Manual"));
}

TEST_F(VoucherNumbering, TheWindowAsksThenRenumbersAndStores)
{
    sales();
    Window<frmVoucherNumbering> w;
    EXPECT_FALSE(w->cmdChange->isEnabled());
    EXPECT_FALSE(w->cmdOK->isEnabled());

    exec(QStringLiteral("UPDATE VoucherNumbering SET SaleReturn = NULL"));
    w->lstVoucherType->setCurrentRow(3); // SaleReturn
    EXPECT_EQ(w->txtVoucherNumbering->text(), QString());
    EXPECT_TRUE(w->cmdChange->isEnabled());
    EXPECT_FALSE(w->cmdOK->isEnabled());
    EXPECT_EQ(dialogs.count(), 0);

    w->lstVoucherType->setCurrentRow(1); // Sale, stored Automatic
    EXPECT_EQ(w->txtVoucherNumbering->text(), QStringLiteral("Automatic"));
    w->cmdChange->click();
    EXPECT_TRUE(w->cboVoucherNumbering->isEnabled());
    EXPECT_EQ(w->cboVoucherNumbering->currentText(), QStringLiteral("Automatic"));
    w->cmdOK->click(); // the same scheme: nothing at all
    EXPECT_EQ(dialogs.count(), 0);

    w->cboVoucherNumbering->setCurrentText(QStringLiteral("Daily"));
    dialogs.answer(ui::Answer::Yes);
    w->cmdOK->click();
    // Fatal, since the checks below index the list up to 2. The order is question, report on the
    // records, success message.
    ASSERT_EQ(dialogs.count(), 3);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("This action will disturb your existing voucher numbering. \n"
                             "Voucher Type:  Sale\nPresent Voucher Numbering: Automatic\n"
                             "Desired Voucher Numbering:  Daily\n"
                             "The changes applied will be irreversible\nDo you wish to continue"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Records Updated"));
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("Voucher Numbering Changed Successfully"));
    EXPECT_EQ(number(7), QStringLiteral("2"));
    EXPECT_EQ(scheme(QStringLiteral("Sale")), QStringLiteral("Daily"));
}

TEST_F(VoucherNumbering, ClickingTheChosenKindReadsItsSchemeAfresh)
{
    Window<frmVoucherNumbering> w;
    choose(w.get(), QStringLiteral("Sale"), QStringLiteral("Manual"));
    w->cmdOK->click();
    ASSERT_EQ(scheme(QStringLiteral("Sale")), QStringLiteral("Manual"));

    // Back to the stored scheme: the click on "Sale" shows what is stored now.
    QListWidgetItem *sale = w->lstVoucherType->currentItem();
    // setCurrentRow() signals nothing for a row that is already current, so a real click is sent.
    // It goes to the viewport, whose coordinates visualItemRect() uses.
    QTest::mouseClick(w->lstVoucherType->viewport(), Qt::LeftButton, {},
                      w->lstVoucherType->visualItemRect(sale).center());
    EXPECT_EQ(w->txtVoucherNumbering->text(), QStringLiteral("Manual"));
    w->cmdChange->click();
    w->cboVoucherNumbering->setCurrentText(QStringLiteral("Automatic"));
    dialogs.answer(ui::Answer::No);
    w->cmdOK->click();
    EXPECT_EQ(scheme(QStringLiteral("Sale")), QStringLiteral("Automatic"));
}

TEST_F(VoucherNumbering, NoStillTakesTheSchemeManualAsksNothingAndSeparateIsForSalesOnly)
{
    voucher(5, QStringLiteral("Purchase"), QStringLiteral("2024-05-01"));
    Window<frmVoucherNumbering> w;

    choose(w.get(), QStringLiteral("Purchase"), QStringLiteral("Not Required"));
    // No declines the renumbering but not the scheme: voucher 5 keeps 99 while Not Required is
    // stored.
    dialogs.answer(ui::Answer::No);
    w->cmdOK->click();
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Voucher Type:  Purchase\n")));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Numbering Changed Successfully"));
    EXPECT_EQ(number(5), QStringLiteral("99"));
    EXPECT_EQ(scheme(QStringLiteral("Purchase")), QStringLiteral("Not Required"));

    choose(w.get(), QStringLiteral("Purchase"), QStringLiteral("Separate"));
    w->cmdOK->click();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Seperate Invoice Series are not available in Purchase"));
    EXPECT_EQ(scheme(QStringLiteral("Purchase")), QStringLiteral("Not Required"));

    // Dialogs of earlier steps are still in the list, so the count is compared with its value
    // before. One more means the success message came without a question or a report.
    const int before = dialogs.count();
    choose(w.get(), QStringLiteral("Purchase"), QStringLiteral("Manual"));
    w->cmdOK->click();
    EXPECT_EQ(dialogs.count(), before + 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Numbering Changed Successfully"));
    EXPECT_EQ(scheme(QStringLiteral("Purchase")), QStringLiteral("Manual"));

    // A kind without documents still reports its records, and "Not Required" names the type.
    choose(w.get(), QStringLiteral("DebitNote"), QStringLiteral("Not Required"));
    dialogs.answer(ui::Answer::Yes);
    w->cmdOK->click();
    // Counting from the end skips the dialogs of the earlier steps: n - 3 is the question and n -
    // 2 the report.
    const int n = dialogs.count();
    EXPECT_TRUE(dialogs.shown[n - 3].text.contains(QStringLiteral("Voucher Type:  Debit Note\n")));
    EXPECT_EQ(dialogs.shown[n - 2].text, QStringLiteral("Records Updated"));
    EXPECT_EQ(dialogs.shown[n - 2].icon, ui::Icon::Information);
    EXPECT_EQ(scheme(QStringLiteral("DebitNote")), QStringLiteral("Not Required"));
}
