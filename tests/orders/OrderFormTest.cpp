#include "data/Databases.h"
#include "data/Globals.h"
#include "masters/Windows.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderLinesPanel.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A company with a rate card: Shirt (short name SH, 2 tags) with its default job Dry Clean
// at 150 (SGST 9 %, CGST 9 %), a customer of a category with 10 % discount.
class OrderForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        registerOrdersWindows();
        data::ModifyMode = 0;
        data::CurrentUserPosition = QStringLiteral("Clerk");
        exec(QStringLiteral("UPDATE Options SET ON10 = 0, OT5 = 'Create Without Asking', "
                            "BillFooter1 = NULL, BillFooter3 = 'Both'"));
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) "
                            "VALUES (1, 'Gold', 10)"));
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, CategoryID, Remarks, "
                            "Mobile1, OpBal, DC) VALUES (1, 'ABC TRADERS', 1, '', '98450', 0, "
                            "'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 2)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) "
                            "VALUES (1, 'Dry Clean', 'DC', 9, 9, 0)"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Dry Clean', 150, 'Y')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) "
                            "VALUES (2, 'Press', 'PR', 9, 9, 0)"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (2, 1, 2, 'Press', 20, 'N')"));
    }
    void TearDown() override
    {
        delete form;
        ui::clearWindowRegistry();
    }
    void exec(const QString &sql) { data::CompanyDb().execute(sql); }

    void open()
    {
        form =
            qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1")));
        ASSERT_NE(form, nullptr);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        // Letters beyond ASCII arrive as typed text without a key code of their own.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(w, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // A line of `qty` of the item the text picks, its job frame opened from the remarks.
    void openJobsFor(const QString &qty, const QString &item)
    {
        type(form->txtQty, qty);
        type(form->txtItemName, item);
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
    }
    // `window` opened in front on a new order, two shirts entered and their job frame
    // continued: the line waits for Add Item.
    void openWithTwoShirts(const char *window, OrderFormWindow *&w)
    {
        w = qobject_cast<OrderFormWindow *>(ui::createWindow(QLatin1String(window)));
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->cmdNew, Qt::LeftButton);
        type(w->txtQty, QStringLiteral("2"));
        type(w->txtItemName, QStringLiteral("SH"));
        enter(w->txtItemName);
        w->cboRemarks->setFocus();
        enter(w->cboRemarks);
        QTest::mouseClick(w->cmdContinue, Qt::LeftButton);
    }
    // A double click as the mouse makes it: the first click selects, the second opens.
    void doubleClickOn(QTreeWidget *list, QTreeWidgetItem *item)
    {
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Keys into the grid: the first starts the cell's edit, the rest reach its editor.
    void typeInGrid(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    test::TestApp app;
    frmOrderFormGST1 *form = nullptr;
};

} // namespace

TEST_F(OrderForm, AFullEntryReachesTheSaveAsOneRecord)
{
    open();
    EXPECT_FALSE(form->fraItem->isEnabled());
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form->cmdClose->text(), QStringLiteral("Canc&el"));

    // Typing lists the customer; Enter on the whole name chooses him and his category's
    // discount.
    type(form->txtAccountName, QStringLiteral("abc traders"));
    EXPECT_TRUE(form->fraLV->isVisible());
    EXPECT_EQ(form->LV4->rowCount(), 1);
    enter(form->txtAccountName);
    EXPECT_EQ(form->accountId(), 1);
    EXPECT_EQ(form->txtAccountName->text(), QStringLiteral("ABC TRADERS"));
    EXPECT_EQ(form->lblOPBal->text(), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    EXPECT_EQ(form->txtTotalDiscountPercentage->text(), QStringLiteral("10"));

    // Two shirts by the item's short name; the remarks open the job frame with its default job.
    type(form->txtQty, QStringLiteral("2"));
    type(form->txtItemName, QStringLiteral("sh"));
    enter(form->txtItemName);
    EXPECT_EQ(form->txtItemName->text(), QStringLiteral("Shirt"));
    type(form->cboRemarks, QStringLiteral("torn collar"));
    enter(form->cboRemarks);
    EXPECT_EQ(form->cboRemarks->currentText(), QStringLiteral("Torn Collar"));
    EXPECT_TRUE(form->fraJob->isVisible());
    EXPECT_EQ(form->lblAmount->text(), QStringLiteral("354"));
    const QString lineId = QString::number(form->linesPanel()->transactionId());
    EXPECT_GT(lineId.toLongLong(), 0);
    QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
    EXPECT_EQ(form->txtBasicAmount->text(), QStringLiteral("354"));
    EXPECT_EQ(form->linesPanel()->subtotal().toFixed(), QStringLiteral("354.00"));
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);

    ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(form->LV1->topLevelItem(0)->text(8), QStringLiteral("354.00"));
    ASSERT_EQ(form->lines().jobLines().size(), 1);
    EXPECT_EQ(form->lines().jobLines().at(0).at(orders::JTransactionId), lineId);
    EXPECT_EQ(form->txtTotalTags->text(), QStringLiteral("4"));
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("354"));
    EXPECT_EQ(form->txtDiscount->text(), QStringLiteral("35.40"));
    EXPECT_EQ(form->txtNetAmount->text(), QStringLiteral("318.6"));
    EXPECT_TRUE(form->txtItemName->text().isEmpty());

    // The amount received split over cash and card.
    QTest::mouseClick(form->cmdPaymentOptions, Qt::LeftButton);
    type(form->txtCashAmt, QStringLiteral("100"));
    type(form->txtCardAmt, QStringLiteral("50.5"));
    EXPECT_EQ(form->txtAdvance->text(), QStringLiteral("150.5"));
    EXPECT_TRUE(form->txtAdvance->isReadOnly());
    EXPECT_EQ(form->txtTotalAmount->text(), QStringLiteral("168.1"));
    QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(form->fraPayment->isVisible());

    // A photo with a title.
    form->cmdPhoto->setChecked(true);
    EXPECT_TRUE(form->fraPhoto->isVisible());
    type(form->txtPhotoTitle, QStringLiteral("Stain"));
    type(form->txtPath, QStringLiteral("/photos/छवि.png"));
    QTest::mouseClick(form->cmdAddPhoto, Qt::LeftButton);
    EXPECT_EQ(form->LV6->topLevelItemCount(), 1);

    orders::OrderRecord saved;
    form->setSaveHandler([&](const orders::OrderRecord &o) {
        saved = o;
        return true;
    });
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No); // no print: the form is emptied at once
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Do you want to Print ...?")});
    }
    EXPECT_EQ(saved.accountId, 1);
    EXPECT_EQ(saved.transactionType, QStringLiteral("Order Form"));
    ASSERT_EQ(saved.lines.size(), 1);
    EXPECT_EQ(saved.lines[0].jobs.size(), 1);
    EXPECT_EQ(orders::orderFoot(form->policy(), saved).netAmount.toText(), QStringLiteral("318.6"));
    EXPECT_EQ(saved.payment.card.toText(), QStringLiteral("50.5"));
    EXPECT_EQ(saved.photos.size(), 1);
    EXPECT_EQ(saved.photos.at(0).path, QStringLiteral("/photos/छवि.png"));
    // Back to idle, emptied.
    EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&New"));
    EXPECT_EQ(form->LV1->topLevelItemCount(), 0);
    EXPECT_TRUE(form->txtTotal1->text().isEmpty());
}

TEST_F(OrderForm, AnUnknownNameCreatesTheCustomerWithHisMobile)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    type(form->txtAccountName, QStringLiteral(" zoë d'souza  "));
    EXPECT_EQ(form->LV4->rowCount(), 0);
    enter(form->txtAccountName);
    EXPECT_TRUE(form->fraMobile->isVisible());
    type(form->txtMobile, QStringLiteral("99001"));
    enter(form->txtMobile);
    EXPECT_FALSE(form->fraMobile->isVisible());
    EXPECT_EQ(form->lblOPBal->text(), QStringLiteral("Customer has been created successfully"));
    const qint64 id = form->accountId();
    EXPECT_EQ(id, 2);
    EXPECT_EQ(data::CompanyDb().scalar(QStringLiteral("SELECT AccountName || '/' || Mobile1 FROM "
                                                      "Account WHERE AccountID = ?"),
                                       {id}),
              QStringLiteral("zoë d'souza/99001"));

    // Typed again with blanks about it, the name is hers: taken, nobody created.
    form->ClearOrderForm();
    type(form->txtAccountName, QStringLiteral("  ZOë D'SOUZA "));
    enter(form->txtAccountName);
    EXPECT_EQ(form->accountId(), id);
    EXPECT_FALSE(form->fraMobile->isVisible());
    EXPECT_EQ(form->txtAccountName->text(), QStringLiteral("zoë d'souza"));
}

TEST_F(OrderForm, SavingRefusesAnOrderWithoutCustomerOrLines)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    bool called = false;
    form->setSaveHandler([&](const orders::OrderRecord &) { return called = true; });
    test::DialogScript dialogs;
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Party Name is not Valid"));
    form->txtAccountName->setText(QStringLiteral("ABC TRADERS"));
    enter(form->txtAccountName);
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Items to Save"));
    EXPECT_FALSE(called);

    // Cancelling asks first; No keeps the entry.
    dialogs.answer(ui::Answer::No);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Cancel Transaction?"));
    EXPECT_EQ(form->cmdClose->text(), QStringLiteral("Canc&el"));
    dialogs.answer(ui::Answer::Yes);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    EXPECT_EQ(form->cmdClose->text(), QStringLiteral("Clos&e"));
    EXPECT_FALSE(form->fraItem->isEnabled());
}

// Escape in the payment pop-up closes it as the form's Cancel does while it is shown: the
// amounts stay, the order stays in entry and nothing is asked.
TEST_F(OrderForm, EscapeInThePaymentPopUpClosesItAndKeepsTheOrder)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    test::DialogScript dialogs;
    for (QWidget *field : std::initializer_list<QWidget *>{
             form->txtCashAmt, form->txtCardTransactionNo, form->dtpChequeDate, form->cmdOK}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QTest::mouseClick(form->cmdPaymentOptions, Qt::LeftButton);
        ASSERT_TRUE(form->fraPayment->isVisible());
        if (field == form->txtCashAmt)
            type(form->txtCashAmt, QStringLiteral("100"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(form->fraPayment->isVisible());
        EXPECT_TRUE(form->cmdPaymentOptions->hasFocus());
        EXPECT_EQ(form->cmdClose->text(), QStringLiteral("Canc&el"));
        EXPECT_EQ(form->txtAdvance->text(), QStringLiteral("100"));
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(OrderForm, LinesAreTakenBackAddedAgainAndDeleted)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    const auto addShirt = [&](const QString &qty) {
        openJobsFor(qty, QStringLiteral("SH"));
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    };
    addShirt(QStringLiteral("2"));
    addShirt(QStringLiteral("1"));
    ASSERT_EQ(form->LV1->topLevelItemCount(), 2);
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("531")); // 354 + 177
    const QString secondId = form->LV1->topLevelItem(1)->text(orders::GTransactionId);
    EXPECT_NE(secondId, form->LV1->topLevelItem(0)->text(orders::GTransactionId));

    // The first line back into the entry: out of both lists and the totals.
    form->LV1->setCurrentItem(form->LV1->topLevelItem(0));
    emit form->LV1->itemDoubleClicked(form->LV1->topLevelItem(0), 0);
    EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(form->lines().jobLines().size(), 1);
    EXPECT_EQ(form->txtQty->text(), QStringLiteral("2"));
    EXPECT_EQ(form->txtItemName->text(), QStringLiteral("Shirt"));
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("177"));
    // Opening its job frame keeps its jobs; added again, it comes last with its id.
    form->cboRemarks->setFocus();
    enter(form->cboRemarks);
    EXPECT_EQ(form->lblAmount->text(), QStringLiteral("354"));
    QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    ASSERT_EQ(form->LV1->topLevelItemCount(), 2);
    EXPECT_EQ(form->LV1->topLevelItem(1)->text(orders::GQty), QStringLiteral("2"));
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("531"));

    // Delete removes the line with its jobs at once.
    form->LV1->setFocus();
    form->LV1->setCurrentItem(form->LV1->topLevelItem(0));
    QTest::keyClick(form->LV1, Qt::Key_Delete);
    EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(form->lines().jobLines().size(), 1);
    EXPECT_EQ(form->txtTotal1->text(), QStringLiteral("354"));
}

TEST_F(OrderForm, F9SwitchesTheBookUntilTheOrderIsNumbered)
{
    open();
    QTest::keyClick(form, Qt::Key_F9);
    EXPECT_EQ(form->lblHeader->text(), QStringLiteral("MY ORDER"));
    EXPECT_EQ(form->CurrentTransactionType(), QStringLiteral("My Order"));
    QTest::keyClick(form, Qt::Key_F9);
    EXPECT_EQ(form->lblHeader->text(), QStringLiteral("ORDER FORM"));
    form->txtVchNo->setText(QStringLiteral("A-7"));
    QTest::keyClick(form, Qt::Key_F9);
    EXPECT_EQ(form->lblHeader->text(), QStringLiteral("ORDER FORM"));
    form->txtVchNo->clear();
    exec(QStringLiteral("UPDATE Options SET ON5 = 1"));
    QTest::keyClick(form, Qt::Key_F9);
    EXPECT_EQ(form->lblHeader->text(), QStringLiteral("ORDER FORM"));
}

TEST_F(OrderForm, TheJobGridPricesEachJobAndTheLineTakesItsTotal)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    openJobsFor(QStringLiteral("2"), QStringLiteral("Shirt"));
    widgets::Grid *grid = form->LynxGrid1;
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, orders::ColJob), QStringLiteral("Dry Clean"));
    EXPECT_EQ(grid->displayText(0, orders::ColRate), QStringLiteral("150.00"));
    EXPECT_EQ(grid->currentColumn(), orders::ColJob);

    // A second job by its short name on a new row: priced from the item's card.
    grid->addItem();
    grid->setCurrentCell(1, orders::ColJob);
    typeInGrid(QStringLiteral("pr"));
    EXPECT_EQ(grid->cellText(1, orders::ColJob), QStringLiteral("Press"));
    EXPECT_EQ(grid->cellText(1, orders::ColNetAmount), QStringLiteral("47.2"));
    EXPECT_EQ(grid->currentColumn(), orders::ColQty);
    EXPECT_EQ(form->lblAmount->text(), QStringLiteral("401.2"));

    // The same short name again is refused with the row that holds it.
    test::DialogScript dialogs;
    grid->addItem();
    grid->setCurrentCell(2, orders::ColJob);
    typeInGrid(QStringLiteral("DC"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Job Dry Clean already selected at row no. 1"));
    grid->removeRow(2);

    // A discount typed in "D.%" of the first row recomputes it before the tax.
    grid->setCurrentCell(0, orders::ColDiscountPercent);
    typeInGrid(QStringLiteral("10"));
    EXPECT_EQ(grid->cellText(0, orders::ColTaxable), QStringLiteral("270"));
    EXPECT_EQ(grid->cellText(0, orders::ColNetAmount), QStringLiteral("318.6"));

    QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
    EXPECT_EQ(form->txtBasicAmount->text(), QStringLiteral("365.8"));
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    EXPECT_EQ(form->lines().jobLines().size(), 2);
    EXPECT_EQ(form->lines().jobLines().at(1).at(orders::JJobName), QStringLiteral("Press"));
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(OrderForm, TheJobPickListPlacesADoubleClickedJobAndF3OpensTheItem)
{
    registerMastersWindows();
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    openJobsFor(QStringLiteral("2"), QStringLiteral("Shirt"));
    widgets::Grid *grid = form->LynxGrid1;
    ASSERT_EQ(grid->rowCount(), 1); // Dry Clean, the item's default job

    // A letter typed into "Job" of a new row lists every job with the item's rate.
    grid->addItem();
    grid->setCurrentCell(1, orders::ColJob);
    QTest::keyClick(QApplication::focusWidget(), 'd');
    QTreeWidget *list = form->LV5;
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Dry Clean"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("20.00"));
    const auto doubleClick = [this, list](int row) {
        doubleClickOn(list, list->topLevelItem(row));
    };

    // Dry Clean is in row 1 already: refused, the row and the list stay.
    {
        test::DialogScript dialogs;
        doubleClick(0);
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("Job Dry Clean already selected at row no. 1"));
        EXPECT_TRUE(list->isVisible());
        EXPECT_NE(grid->cellText(1, orders::ColJob), QStringLiteral("Dry Clean"));
    }
    // Press is placed into the row with its rate and GST, and the list goes.
    doubleClick(1);
    EXPECT_EQ(grid->cellText(1, orders::ColJob), QStringLiteral("Press"));
    EXPECT_EQ(grid->cellText(1, orders::ColRate), QStringLiteral("20.00"));
    EXPECT_EQ(grid->cellText(1, orders::ColNetAmount), QStringLiteral("47.2"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), orders::ColQty);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form->lblAmount->text(), QStringLiteral("401.2"));

    // F3 in the list opens the item master on the line's item, so a missing rate can be added.
    grid->addItem();
    grid->setCurrentCell(2, orders::ColJob);
    QTest::keyClick(QApplication::focusWidget(), 'p');
    ASSERT_TRUE(list->isVisible());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F3);
    auto *items = ui::openSingleWindow(QStringLiteral("frmItems"));
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->isVisible());
    auto *itemName = items->findChild<QLineEdit *>(QStringLiteral("txtItemName"));
    ASSERT_NE(itemName, nullptr);
    EXPECT_EQ(itemName->text(), QStringLiteral("Shirt"));
    delete items;

    // Without an item on the line F3 opens nothing.
    form->linesPanel()->forgetItem();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F3);
    EXPECT_EQ(ui::openSingleWindow(QStringLiteral("frmItems")), nullptr);
}

TEST_F(OrderForm, PhotosAreBrowsedPreviewedTakenBackAndDeleted)
{
    QTemporaryDir dir;
    const auto picture = [&](const QString &name, int width) {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    };
    const QString stain = picture(QStringLiteral("दाग 'कॉलर' 100%.png"), 30);
    const QString tear = picture(QStringLiteral("tear.png"), 40);
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    form->cmdPhoto->setChecked(true);
    const auto previewWidth = [this] { return form->imgDocument->pixmap().width(); };

    {
        // Browse: a cancelled dialog changes nothing; a chosen file is put in and previewed.
        test::DialogScript dialogs;
        form->txtPath->setText(QStringLiteral("typed"));
        dialogs.cancel();
        QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
        EXPECT_EQ(form->txtPath->text(), QStringLiteral("typed"));
        dialogs.answerText(stain);
        QTest::mouseClick(form->cmdBrowse, Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), 2);
        EXPECT_EQ(dialogs.shown.last().kind, ui::Dialog::Kind::OpenFile);
        EXPECT_EQ(form->txtPath->text(), stain);
        EXPECT_EQ(previewWidth(), 30);
        EXPECT_TRUE(form->txtPath->hasFocus());
    }
    type(form->txtPhotoTitle, QStringLiteral("Stain"));
    QTest::mouseClick(form->cmdAddPhoto, Qt::LeftButton);
    form->txtPhotoTitle->setText(QStringLiteral("Tear"));
    form->txtPath->setText(tear);
    QTest::mouseClick(form->cmdAddPhoto, Qt::LeftButton);
    form->txtPhotoTitle->setText(QStringLiteral("Gone"));
    form->txtPath->setText(dir.filePath(QStringLiteral("removed.png")));
    QTest::mouseClick(form->cmdAddPhoto, Qt::LeftButton);
    QTreeWidget *list = form->LV6;
    ASSERT_EQ(list->topLevelItemCount(), 3);

    // A click previews its row; the keys that step through the list preview too; a file
    // that is gone leaves the picture shown.
    const auto click = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    };
    click(1);
    EXPECT_EQ(previewWidth(), 40);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("Stain"));
    EXPECT_EQ(previewWidth(), 30);
    click(2);
    EXPECT_EQ(previewWidth(), 30);

    // Delete asks first; No keeps the row.
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        QTest::keyClick(list, Qt::Key_Delete);
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].text,
                  QStringLiteral("Are you sure to delete this Photo attachment..?"));
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Confirm Delete"));
        EXPECT_EQ(list->topLevelItemCount(), 3);
        dialogs.answer(ui::Answer::Yes);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(list->topLevelItemCount(), 2);
    }

    // A double click takes a row back into the boxes; adding it again puts it last.
    doubleClickOn(list, list->topLevelItem(0));
    EXPECT_EQ(form->txtPhotoTitle->text(), QStringLiteral("Stain"));
    EXPECT_EQ(form->txtPath->text(), stain);
    EXPECT_EQ(form->txtPhotoTitle->selectedText(), QStringLiteral("Stain"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTest::mouseClick(form->cmdAddPhoto, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Stain"));
    EXPECT_EQ(form->currentOrder().photos.size(), 2);
}

// The customer search list and the job pick list lie wholly inside the form, as it opens in
// the main window and when it is narrower: the list's "X" and the pick list's Rate column
// are in view, and the search list leaves the box being typed in in view.
TEST_F(OrderForm, TheSearchAndPickListsLieInsideTheForm)
{
    open();
    const auto placed = [this](QWidget *w) {
        return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
    };
    const auto inside = [&](QWidget *w) { return form->rect().contains(placed(w)); };
    for (const int width : {1016, 900, 760}) {
        SCOPED_TRACE(width);
        form->resize(width, 565);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        type(form->txtAccountName, QStringLiteral("abc"));
        ASSERT_TRUE(form->fraLV->isVisible());
        EXPECT_TRUE(inside(form->fraLV));
        auto *close = form->fraLV->findChild<QPushButton *>(QStringLiteral("Label5"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(inside(close));
        EXPECT_FALSE(placed(form->fraLV).intersects(placed(form->txtAccountName)));
        type(form->txtItemName, QStringLiteral("S"));
        ASSERT_TRUE(form->fraLV->isVisible());
        EXPECT_TRUE(inside(form->fraLV));
        EXPECT_FALSE(placed(form->fraLV).intersects(placed(form->txtItemName)));
        form->txtItemName->clear();

        openJobsFor(QStringLiteral("2"), QStringLiteral("SH"));
        widgets::Grid *grid = form->LynxGrid1;
        grid->addItem();
        grid->setCurrentCell(1, orders::ColJob);
        QTest::keyClick(QApplication::focusWidget(), 'p');
        QTreeWidget *pick = form->LV5;
        ASSERT_TRUE(pick->isVisible());
        EXPECT_TRUE(inside(form->fraJob));
        EXPECT_TRUE(inside(pick));
        const int rateEnd = pick->header()->sectionViewportPosition(3) + pick->columnWidth(3);
        EXPECT_LE(rateEnd, pick->viewport()->width());

        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        form->fraJob->hide();
        form->fraLV->hide();
        QTest::mouseClick(form->cmdClose, Qt::LeftButton); // cancel the entry
    }
}

// Enter in the job grid's "Taxable" keeps what was typed there.
TEST_F(OrderForm, EnterCommitsATypedTaxable)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    openJobsFor(QStringLiteral("2"), QStringLiteral("SH"));
    widgets::Grid *grid = form->LynxGrid1;
    grid->setFocus();
    grid->setCurrentCell(0, orders::ColTaxable);
    typeInGrid(QStringLiteral("250"));
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(0, orders::ColTaxable), QStringLiteral("250"));
    EXPECT_EQ(grid->currentRow(), 0);
}

// A change of the bill discount percentage writes the net amount and the balance to the
// paisa, "0.00".
TEST_F(OrderForm, TheBillDiscountPercentageWritesNetAndBalanceToThePaisa)
{
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    openJobsFor(QStringLiteral("2"), QStringLiteral("SH"));
    QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    ASSERT_EQ(form->txtTotal1->text(), QStringLiteral("354"));
    form->txtAdvance->setText(QStringLiteral("100"));

    const struct
    {
        const char *percent, *discount, *net, *balance;
    } cases[] = {
        {"10", "35.40", "318.60", "218.60"},      {"12.5", "44.25", "309.75", "209.75"},
        {"33.333", "118.00", "236.00", "136.00"}, // 117.99882 to the paisa
        {"0.5", "1.77", "352.23", "252.23"},      {"", "0.00", "354.00", "254.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        form->txtTotalDiscountPercentage->setText(QLatin1String(c.percent));
        EXPECT_EQ(form->txtDiscount->text(), QLatin1String(c.discount));
        EXPECT_EQ(form->txtNetAmount->text(), QLatin1String(c.net));
        EXPECT_EQ(form->txtTotalAmount->text(), QLatin1String(c.balance));
    }
}

// An item stored with tags per piece that no line may take (an older version stored -2 or
// 2.5, giving the order -4 or 5 tags) is refused when its line is added, in every form, naming
// the item: the line stays in the entry, the focus on the item. 0 and 99 are taken.
TEST_F(OrderForm, AnItemStoredWithTagsNoLineMayTakeIsRefusedAtAdd)
{
    const struct
    {
        const char *stored;
        const char *totalTags; // of two shirts; empty: refused
    } cases[] = {{"-2", ""}, {"2.5", ""}, {"100", ""}, {"0", "0"}, {"99", "198"}};
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2")
                             .arg(QLatin1String(window), QLatin1String(c.stored))
                             .toStdString());
            data::CompanyDb().execute(QStringLiteral("UPDATE Items SET NoOfTags = ?"),
                                      {QString::fromLatin1(c.stored).toDouble()});
            OrderFormWindow *w = nullptr;
            ASSERT_NO_FATAL_FAILURE(openWithTwoShirts(window, w));
            test::DialogScript dialogs;
            QTest::mouseClick(w->cmdAddItem, Qt::LeftButton);
            if (*c.totalTags) {
                EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
                EXPECT_EQ(w->LV1->topLevelItemCount(), 1);
                EXPECT_EQ(w->txtTotalTags->text(), QLatin1String(c.totalTags));
            } else {
                EXPECT_EQ(dialogs.texts(),
                          QStringList{QStringLiteral(
                              "No. of Tags of Shirt must be a whole number from 0 to 99.")});
                EXPECT_EQ(w->LV1->topLevelItemCount(), 0);
                EXPECT_EQ(w->txtItemName->text(), QStringLiteral("Shirt"));
                EXPECT_EQ(QApplication::focusWidget(), w->txtItemName);
            }
            delete w;
        }
    }
}

// A line taken back and added again with its own item keeps what it was added with, whatever
// became of the masters meanwhile, in every form: its tags per piece (the item's changed, or
// changed to what no line may take), its item's name (the item renamed) and its job at its rates
// (the job's changed to rates the return refuses). Given another item, it takes that item's
// tags; given its own item again by its short name, it keeps its own.
TEST_F(OrderForm, ALineTakenBackAndAddedAgainWithItsItemKeepsWhatItWasAddedWith)
{
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                        "(2, 'Coat', 'CT', 3)"));
    exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                        "DefaultJob) VALUES (3, 2, 1, 'Dry Clean', 300, 'Y')"));
    const struct
    {
        const char *what;
        const char *change, *back;
    } changes[] = {
        {"its tags per piece", "UPDATE Items SET NoOfTags = 5 WHERE ItemID = 1",
         "UPDATE Items SET NoOfTags = 2 WHERE ItemID = 1"},
        {"its tags per piece past what a line takes",
         "UPDATE Items SET NoOfTags = 150 WHERE ItemID = 1",
         "UPDATE Items SET NoOfTags = 2 WHERE ItemID = 1"},
        {"its name", "UPDATE Items SET ItemName = 'Shirt Cotton' WHERE ItemID = 1",
         "UPDATE Items SET ItemName = 'Shirt' WHERE ItemID = 1"},
        {"its job's rates", "UPDATE Job SET ON1 = 0 WHERE JobID = 1",
         "UPDATE Job SET ON1 = 9 WHERE JobID = 1"},
    };
    const auto takeBack = [](OrderFormWindow *w) {
        w->LV1->setCurrentItem(w->LV1->topLevelItem(0));
        emit w->LV1->itemDoubleClicked(w->LV1->topLevelItem(0), 0);
        ASSERT_EQ(w->LV1->topLevelItemCount(), 0);
    };
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *w = nullptr;
        ASSERT_NO_FATAL_FAILURE(openWithTwoShirts(window, w));
        QTest::mouseClick(w->cmdAddItem, Qt::LeftButton);
        ASSERT_EQ(w->txtTotalTags->text(), QStringLiteral("4"));
        const QString total = w->txtNetAmount->text();
        for (const auto &c : changes) {
            SCOPED_TRACE(c.what);
            exec(QLatin1String(c.change));
            const QString named = w->LV1->topLevelItem(0)->text(orders::GItemName);
            takeBack(w);
            test::DialogScript dialogs;
            QTest::mouseClick(w->cmdAddItem, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList());
            ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
            EXPECT_EQ(w->LV1->topLevelItem(0)->text(orders::GItemName), named);
            EXPECT_EQ(w->txtTotalTags->text(), QStringLiteral("4"));
            EXPECT_EQ(w->txtNetAmount->text(), total);
            // Its own item given again by its short name: its own tags still.
            takeBack(w);
            w->txtItemName->clear();
            type(w->txtItemName, QStringLiteral("SH"));
            enter(w->txtItemName);
            QTest::mouseClick(w->cmdAddItem, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList());
            ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
            EXPECT_EQ(w->txtTotalTags->text(), QStringLiteral("4"));
            exec(QLatin1String(c.back));
        }
        // Another item: its tags.
        takeBack(w);
        w->txtItemName->clear();
        type(w->txtItemName, QStringLiteral("CT"));
        enter(w->txtItemName);
        test::DialogScript dialogs;
        QTest::mouseClick(w->cmdAddItem, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList());
        ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
        EXPECT_EQ(w->txtTotalTags->text(), QStringLiteral("6"));
        delete w;
    }
}

// A category an older program stored with a discount above 100 (1,00,000.50 typed) gives its
// customers' orders no discount: the form says so naming the category, and the order saves.
TEST_F(OrderForm, ACategoryStoredAboveAHundredGivesNoDiscountAndIsNamed)
{
    exec(QStringLiteral("UPDATE Category SET DiscountRate = 100000.5"));
    open();
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    {
        test::DialogScript dialogs;
        type(form->txtAccountName, QStringLiteral("abc traders"));
        enter(form->txtAccountName);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("The category Gold is stored with a discount of "
                                             "100000.5 %, not from 0 to 100: this order gets no "
                                             "discount from it. Put the discount right in the "
                                             "category's master.")});
    }
    EXPECT_EQ(form->accountId(), 1);
    EXPECT_EQ(form->txtTotalDiscountPercentage->text(), QStringLiteral("0"));
    openJobsFor(QStringLiteral("2"), QStringLiteral("sh"));
    QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
    QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    orders::OrderRecord saved;
    form->setSaveHandler([&](const orders::OrderRecord &o) {
        saved = o;
        return true;
    });
    test::DialogScript dialogs;
    dialogs.answer(ui::Answer::No); // no print
    QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Do you want to Print ...?")});
    EXPECT_EQ(saved.accountId, 1);
    EXPECT_TRUE(saved.discountPercent.isZero());
}
