/*
 * Drives the delivery book, the pending report and the delivery bill window as a user would: dates
 * set, buttons clicked, keys pressed. Each test saves its deliveries through DeliveryStore first,
 * then opens the window and checks its rows and totals. Printing is followed through the rows
 * staged in a Printing table to the text of the report viewer, and export through the file handed
 * to the shell to the cells of its sheet. The window registry, the shell recorder and the current
 * user's position are global, so SetUp sets all three, and TearDown clears the registry and
 * recorder.
 */
#include "../masters/XlsxReader.h"
#include "DeliveryFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/VoucherDispatch.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "delivery/frmDeliveryList.h"
#include "delivery/frmPending.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"
#include <QApplication>

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using test::DeliveryFixture;

namespace {

// Three undelivered orders of the first book, one for each customer of the base fixture, with the
// windows registered and the shell's actions recorded instead of carried out.
class DeliveryListWindows : public DeliveryFixture
{
protected:
    // The base SetUp runs first because the report files are copied into its application's folder
    // and the orders need its customers.
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        // The position under which the test of denied totals stores its UserProfile row.
        data::CurrentUserPosition = QStringLiteral("Clerk");
        ui::clearWindowRegistry();
        registerPrintingWindows();
        registerDeliveryWindows();
        // The printed layouts are looked for beside the test's own data, so they are copied there
        // under their own names.
        for (const char *file : {"Delivery.rpt", "Delivery Book.rpt"})
            QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(file),
                        app.path(QLatin1String(file)));
        // Exports end in a shell action. Keeping its target gives the tests the path of the file,
        // and returning true reports the action as done.
        shell::setRecorder([this](const shell::Action &a) {
            opened << a.target;
            return true;
        });
        // One job at 100 with 9% and 9% tax, so 118 net for each line that has it. The job's
        // quantity is 1 whatever the line's, so two shirts still cost 118.
        const Job wash{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 100, 0, 9, 9};
        // The advance of 18 leaves 100 due on order 10.
        addOrder(10, QStringLiteral("42"), 1, QDate(2024, 6, 1),
                 {{101, QStringLiteral("Shirt"), 2, {wash}}}, 18);
        // Two lines, 236 due and no advance: tests can deliver one garment and leave the order
        // open.
        addOrder(
            20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
            {{201, QStringLiteral("Saree"), 1, {wash}}, {202, QStringLiteral("Coat"), 1, {wash}}});
        addOrder(30, QStringLiteral("44"), 3, QDate(2024, 6, 3),
                 {{301, QStringLiteral("Kurta"), 3, {wash}}});
    }
    // The viewer is fetched through the registry and so must go before the registry is cleared.
    // The recorder holds this fixture's address and must be taken off before the fixture ends.
    void TearDown() override
    {
        delete ui::openSingleWindow(QStringLiteral("frmCRViewer"));
        shell::setRecorder(nullptr);
        ui::clearWindowRegistry();
    }
    // The open report viewer, or null when no window of that name is open.
    frmCRViewer *viewer() const
    {
        return qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    }
    // Targets of the recorded shell actions, oldest first.
    QStringList opened;
};

} // namespace

TEST_F(DeliveryListWindows, DeliveryBookListsPrintsAndExportsTheBills)
{
    setOption(QStringLiteral("ON8"), 1); // GST bills, numbered as they are saved
    delivery::DeliveryStore store(db());
    // 82 received and 18 discount settle the 100 due on order 10. With the 50.5 of the next
    // delivery the receipts come to 132.50.
    store.save(test::FullRights, deliveryOf(10, {101}, QStringLiteral("82"), QStringLiteral("18")));
    store.save(test::FullRights, deliveryOf(20, {201}, QStringLiteral("50.5")));

    frmDeliveryList w;
    w.dtpFromDate->setDate(QDate(2024, 6, 1));
    w.dtpToDate->setDate(QDate(2024, 6, 30));
    w.cmdOK->click();
    ASSERT_EQ(w.LV1->rowCount(), 2);
    // Date of delivery, bill number, order number, customer and the person who received the goods;
    // the date and that person come from deliveryOf.
    EXPECT_EQ(w.LV1->rowTexts(0).mid(0, 5),
              QStringList({"10-06-2024", "1", "42", "Asha Rao", "Asha"}));
    EXPECT_EQ(w.txtTotalReceived->text(), QStringLiteral("132.50"));
    EXPECT_EQ(w.txtTotalDiscount->text(), QStringLiteral("18.00"));
    // The date centred, the amounts right-aligned.
    const QTreeWidgetItem *bill = w.LV1->list()->topLevelItem(0);
    // The tree's column 0 holds the row's key, which rowTexts leaves out, so the date at text
    // index 0 stands in column 1 here.
    EXPECT_EQ(bill->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(bill->textAlignment(8) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Typing narrows the list to order 43 and the totals follow the rows left. The filter stays on
    // for the print and the export below.
    QTest::keyClicks(w.txtSearch2, QStringLiteral("43"));
    ASSERT_EQ(w.LV1->rowCount(), 1);
    EXPECT_EQ(w.txtTotalReceived->text(), QStringLiteral("50.50"));

    {
        // The script must exist before the click so that a message raised while printing is
        // counted; none is expected.
        test::DialogScript dialogs;
        w.cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    db::Database &list = data::CompanyListDb();
    // One staged row, not two: printing takes the filtered list. T21 and T22 carry its totals,
    // 50.50 received and 0.00 discount.
    EXPECT_EQ(test::staged(list).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(),
              1);
    EXPECT_EQ(test::staged(list).scalar(QStringLiteral("SELECT T16 FROM Printing")).toString(),
              QStringLiteral("DELIVERY BOOK FROM 01-06-2024 TO 30-06-2024"));
    EXPECT_EQ(test::staged(list)
                  .scalar(QStringLiteral("SELECT T21 || ' / ' || T22 FROM Printing"))
                  .toString(),
              QStringLiteral("50.50 / 0.00"));
    ASSERT_TRUE(viewer());
    EXPECT_TRUE(viewer()->document().text().contains(QStringLiteral("Ravi & Sons 100%")));

    {
        test::DialogScript dialogs;
        w.cmdExcel->click();
        EXPECT_EQ(dialogs.count(), 1); // where the file went
    }
    ASSERT_EQ(opened.size(), 1);
    const SheetContents sheet = readFirstSheet(opened.first());
    // The period is in row 1, the column captions in row 3 and the first bill in row 4, again
    // order 43 alone.
    EXPECT_EQ(sheet.cells.value("C1"), QStringLiteral("From 01-06-2024 To 30-06-2024"));
    EXPECT_EQ(sheet.cells.value("K3"), QStringLiteral("Tax Amt"));
    EXPECT_EQ(sheet.cells.value("D4"), QStringLiteral("Ravi & Sons 100%"));
    EXPECT_TRUE(sheet.allBold);
}

TEST_F(DeliveryListWindows, TheDeliveryBookPrintsNoTotalsForAUserDeniedThem)
{
    delivery::DeliveryStore store(db());
    store.save(test::FullRights, deliveryOf(10, {101}, QStringLiteral("82"), QStringLiteral("18")));
    store.save(test::FullRights, deliveryOf(20, {201}, QStringLiteral("50.5")));
    // 'N' under View for 'Order Totals' denies the Clerk position the totals. The row must be in
    // place before the window is made.
    exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, [View]) VALUES ('Clerk', "
                        "'Order Totals', 'N')"));
    frmDeliveryList w;
    w.dtpFromDate->setDate(QDate(2024, 6, 1));
    w.dtpToDate->setDate(QDate(2024, 6, 30));
    w.cmdOK->click();
    ASSERT_EQ(w.LV1->rowCount(), 2);
    // The window is never shown here, and isVisible is false for a child of an unshown window in
    // any case; isHidden tells that the frame itself was hidden.
    EXPECT_TRUE(w.fraTotals->isHidden());
    {
        test::DialogScript dialogs;
        w.cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    db::Database &list = data::CompanyListDb();
    EXPECT_EQ(test::staged(list).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(),
              2);
    // IFNULL is needed because || with a NULL gives NULL, and such a row would drop out of the
    // count even if its other total were filled.
    EXPECT_EQ(test::staged(list)
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing WHERE IFNULL(T21, '') "
                                         "|| IFNULL(T22, '') <> ''"))
                  .toInt(),
              0);
    ASSERT_TRUE(viewer());
    // A bill's own amount of 50.50 still prints; the sum of both bills, 82 + 50.50 = 132.50, must
    // not.
    EXPECT_TRUE(viewer()->document().text().contains(QStringLiteral("50.50")));
    EXPECT_FALSE(viewer()->document().text().contains(QStringLiteral("132.50")));
}

TEST_F(DeliveryListWindows, PendingReportFollowsTheBookAndPrintsThePage)
{
    delivery::DeliveryStore(db()).save(test::FullRights,
                                       deliveryOf(20, {201})); // order 20 still has its coat
    delivery::DeliveryStore(db()).save(test::FullRights, deliveryOf(30, {301})); // order 30 is done
    // An order of the second book with a line but no jobs, so its amounts are 0. It must stay out
    // of the list until F9 reaches that book.
    addOrder(40, QStringLiteral("7"), 1, QDate(2024, 6, 4), {{401, QStringLiteral("Tie"), 1, {}}},
             0, delivery::MyOrderType);

    frmPending w;
    w.dtpFromDate->setDate(QDate(2024, 6, 1));
    w.dtpToDate->setDate(QDate(2024, 6, 30));
    w.cmdOK->click();
    // Orders 10 and 20. Order 20 counts as pending while its coat is undelivered.
    ASSERT_EQ(w.LV1->rowCount(), 2);
    // The number is the series "A" followed by 43, and the second date is three days after the
    // order, as addOrder sets it. Both counts stay at 2 though one garment has been delivered.
    EXPECT_EQ(w.LV1->rowTexts(1).mid(0, 6),
              QStringList({"02-06-2024", "A43", "Ravi & Sons 100%", "05-06-2024", "2", "2"}));
    // 100 + 18 a job: 118 for order 10 less 18 received, 236 for order 20.
    EXPECT_EQ(w.txtD3->text(), QStringLiteral("354.00"));
    EXPECT_EQ(w.LV1->list()->topLevelItem(0)->textAlignment(5) & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter); // the pieces centred
    EXPECT_EQ(w.txtD4->text(), QStringLiteral("18.00"));
    // 354 billed less 18 received.
    EXPECT_EQ(w.txtD5->text(), QStringLiteral("336.00"));

    {
        test::DialogScript dialogs;
        w.cmdPrint->click();
        ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    // This report stages its rows in the company's own database, unlike the delivery book, which
    // uses the company list's.
    EXPECT_EQ(test::staged(db()).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(),
              2);
    EXPECT_EQ(
        test::staged(db()).scalar(QStringLiteral("SELECT T13 FROM Printing LIMIT 1")).toString(),
        QStringLiteral("354.00"));
    ASSERT_TRUE(viewer());
    EXPECT_TRUE(
        viewer()->document().text().contains(QStringLiteral("PENDING REPORT FROM 01-06-2024")));

    // F9: the standard book under its register caption, then the second book.
    QTest::keyClick(&w, Qt::Key_F9);
    // The first F9 changes the caption and keeps the two rows; the second moves on to the other
    // book, where order 40 is alone.
    EXPECT_EQ(w.lblHeader->text(), QStringLiteral("RECEIPT REG."));
    EXPECT_EQ(w.LV1->rowCount(), 2);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.lblHeader->text(), QStringLiteral("MY RECEIPT REG."));
    ASSERT_EQ(w.LV1->rowCount(), 1);
    // The key comes from the selected row if there is one and otherwise from column 0 of the first
    // row; either must be the order's VoucherID.
    EXPECT_EQ(w.LV1->selectedKey().isEmpty() ? w.LV1->list()->topLevelItem(0)->text(0)
                                             : w.LV1->selectedKey(),
              QStringLiteral("40"));

    {
        test::DialogScript dialogs;
        w.cmdExcel->click();
        EXPECT_EQ(dialogs.count(), 1); // where the file went
    }
    ASSERT_EQ(opened.size(), 1);
    // The sheet takes the caption and rows of the book shown when Excel was clicked, so order 7
    // appears with its series as "A7".
    const SheetContents sheet = readFirstSheet(opened.first());
    EXPECT_EQ(sheet.cells.value("A1"), QStringLiteral("MY RECEIPT REG."));
    EXPECT_EQ(sheet.cells.value("B1"), QStringLiteral("Register"));
    EXPECT_EQ(sheet.cells.value("I3"), QStringLiteral("Bal. Amt"));
    EXPECT_EQ(sheet.cells.value("B4"), QStringLiteral("A7"));
}

TEST_F(DeliveryListWindows, TheDeliveryBillPrintsWithItsTaxAndBarcode)
{
    setOption(QStringLiteral("ON8"), 1);
    // Both garments delivered and the whole 2 x 118 = 236 received.
    const qint64 bill = delivery::DeliveryStore(db()).save(
        test::FullRights, deliveryOf(20, {201, 202}, QStringLiteral("236")));
    test::DialogScript dialogs;
    // The bill is opened by its id, as from any list of vouchers, and the window is then found
    // among the application's top-level widgets.
    data::OpenVoucherForModify(bill);
    frmDeliveryGST *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<frmDeliveryGST *>(top))
            w = found;
    ASSERT_TRUE(w);
    w->cmdPreview->click();
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    db::Database &list = data::CompanyListDb();
    // Two staged rows for the bill's two garments.
    EXPECT_EQ(test::staged(list).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2")).toInt(),
              2);
    // The picture is named by the order's VoucherID, 20, not by the bill's id, and the file must
    // have been written under Bar before the report uses it.
    EXPECT_EQ(
        test::staged(list).scalar(QStringLiteral("SELECT C15 FROM Printing2 LIMIT 1")).toString(),
        QStringLiteral("20.jpg")); // the order's picture
    EXPECT_TRUE(QFile::exists(app.path(QStringLiteral("Bar/20.jpg"))));
    // The two jobs of 100 before tax. The trailing carriage return is part of the staged text.
    EXPECT_EQ(
        test::staged(list).scalar(QStringLiteral("SELECT M3 FROM Printing2 LIMIT 1")).toString(),
        QStringLiteral("200.00\r"));
    ASSERT_TRUE(viewer());
    const QString text = viewer()->document().text();
    EXPECT_TRUE(text.contains(QStringLiteral("TAX INVOICE"))) << text.toStdString();
    // The first GST bill of the company, hence number 1.
    EXPECT_TRUE(text.contains(QStringLiteral("Bill No. : 1")));
    w->close();
}
