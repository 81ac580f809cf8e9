#include "data/Databases.h"
#include "data/Globals.h"
#include "data/VoucherDispatch.h"
#include "orders/OrderPrintPanel.h"
#include "orders/Windows.h"
#include "orders/frmOrderForm.h"
#include "orders/frmOrderFormGST.h"
#include "platform/core/AppFolder.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The two further order forms, each driven through a whole order by its window: two shirts
// dry cleaned at 150 (SGST 9 %, CGST 9 %) for a customer of a 10 % category.
class VariantForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        registerOrdersWindows();
        data::ModifyMode = 0;
        data::CurrentUserPosition = QStringLiteral("Clerk");
        exec(QStringLiteral("UPDATE Options SET ON2 = 5, OT5 = 'Create Without Asking', "
                            "BillFooter1 = NULL, BillFooter3 = 'Both', ON4 = 0"));
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) "
                            "VALUES (1, 'Gold', 10)"));
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, CategoryID, Mobile1, "
                            "OpBal, DC) VALUES (1, 'ABC TRADERS', 1, '98450', 0, 'D')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 2)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4) "
                            "VALUES (1, 'Dry Clean', 'DC', 9, 9, 0)"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Dry Clean', 150, 'Y')"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<OrderFormWindow *>(w))
                delete w;
        data::ModifyMode = 0;
        ui::clearWindowRegistry();
    }
    void exec(const QString &sql) { data::CompanyDb().execute(sql); }
    QString scalar(const QString &sql)
    {
        return data::Money::fromVariant(data::CompanyDb().scalar(sql)).toText();
    }
    QString text(const QString &sql) { return data::CompanyDb().scalar(sql).toString(); }
    void type(QWidget *w, const QString &typed)
    {
        w->setFocus();
        QTest::keyClicks(w, typed);
    }
    void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    // A window of the form, shown and active.
    OrderFormWindow *openForm(const char *window)
    {
        auto *form = qobject_cast<OrderFormWindow *>(ui::createWindow(QLatin1String(window)));
        if (!form)
            return nullptr;
        form->show();
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    // A new order for ABC TRADERS with two shirts, up to the job frame on their default job.
    void bookShirts(OrderFormWindow *form)
    {
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->txtVchNo->setText(QStringLiteral("7"));
        type(form->txtAccountName, QStringLiteral("abc traders"));
        enterShirtsAfterCustomer(form);
    }
    // Enter on the customer typed, then the two shirts up to the job frame.
    void enterShirtsAfterCustomer(OrderFormWindow *form)
    {
        enter(form->txtAccountName);
        type(form->txtQty, QStringLiteral("2"));
        type(form->txtItemName, QStringLiteral("SH"));
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
    }
    // A window of the form with the two shirts added as its one line.
    OrderFormWindow *openWithShirts(const char *window)
    {
        OrderFormWindow *form = openForm(window);
        if (!form)
            return nullptr;
        bookShirts(form);
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        return form;
    }
    static void typeInGrid(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    static QString lineCell(OrderFormWindow *form, int column)
    {
        return form->LV1->topLevelItem(0)->text(column);
    }
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    test::TestApp app;
};

} // namespace

TEST_F(VariantForm, EachFormBooksSavesReopensUpdatesPrintsAndDeletesItsOrder)
{
    const struct
    {
        const char *window;
        const char *grid;    // the job frame's total for the line
        const char *net;     // the foot's net amount
        const char *marks;   // Voucher OT2/OT3
        const char *tax;     // Voucher ON2
        const char *bill;    // its bill layout
        const char *printed; // the net amount on the bill
    } cases[] = {
        // 300 + 18 % tax = 354, less 10 %: 318.60.
        {"frmOrderFormGST", "354", "318.6", "GST/N", "0", "Order.rpt", "318.60"},
        // 300 less 10 % = 270, with 5 % service tax 13.50: 283.50.
        {"frmOrderForm", "300", "283.5", "/", "13.5", "Order Without GST.rpt", "283.50"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const QString name = QLatin1String(c.window);
        ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(c.bill),
                                platform::appPath(QLatin1String(c.bill))) ||
                    QFile::exists(platform::appPath(QLatin1String(c.bill))));
        auto *form = qobject_cast<OrderFormWindow *>(ui::createWindow(name));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), name);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));

        // Book.
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->txtVchNo->setText(QStringLiteral("7"));
        type(form->txtAccountName, QStringLiteral("abc traders"));
        enter(form->txtAccountName);
        ASSERT_EQ(form->accountId(), 1);
        type(form->txtQty, QStringLiteral("2"));
        type(form->txtItemName, QStringLiteral("SH"));
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        ASSERT_TRUE(form->fraJob->isVisible());
        EXPECT_EQ(form->LynxGrid1->cellText(0, orders::ColJob), QStringLiteral("Dry Clean"));
        EXPECT_EQ(form->lblAmount->text(), QLatin1String(c.grid));
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        EXPECT_EQ(form->txtNetAmount->text(), QLatin1String(c.net));

        // Save: stored with the form's marks, its tax and no bill reference.
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok); // "Order Form Saved"
            dialogs.answer(ui::Answer::No); // no print
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Order Form Saved"),
                                                    QStringLiteral("Do you want to Print ...?")}));
        }
        const qint64 id = data::CompanyDb()
                              .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE "
                                                     "VchNo = '7'"))
                              .toLongLong();
        ASSERT_GT(id, 0);
        EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(OT2, '') || '/' || IFNULL(OT3, '') FROM "
                                      "Voucher")),
                  QLatin1String(c.marks));
        EXPECT_EQ(scalar(QStringLiteral("SELECT ON2 FROM Voucher")), QLatin1String(c.tax));
        EXPECT_EQ(scalar(QStringLiteral("SELECT NetAmount FROM Voucher")), QLatin1String(c.net));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ref")), QStringLiteral("0"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Details")), QStringLiteral("1"));

        // The dispatcher reopens it in a window of the form that wrote it.
        delete form;
        {
            test::DialogScript dialogs;
            data::OpenVoucherForModify(id);
        }
        form = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && qobject_cast<OrderFormWindow *>(w))
                form = static_cast<OrderFormWindow *>(w);
        ASSERT_NE(form, nullptr);
        data::ModifyMode = 0;
        QApplication::setActiveWindow(form);
        EXPECT_EQ(form->voucherId(), id);
        EXPECT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
        EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
        EXPECT_EQ(form->txtNetAmount->text(), QLatin1String(c.net));

        // Update: one order still, its line kept.
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Print ...?"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")), QStringLiteral("1"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\"")),
                  QStringLiteral("1"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT NetAmount FROM Voucher")), QLatin1String(c.net));

        // Print: the bill on the form's own layout, read back from the PDF.
        form->ModifyFields(id);
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        form->printPanel()->setDirectPrinter([pdf] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        form->printPanel()->Timer1->setInterval(0); // the two seconds' wait, shortened
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        ASSERT_TRUE(form->fraPrint->isVisible());
        form->chkPrintDirectly->setChecked(true);
        QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
        QTest::qWait(50);
        const QString bill = pdfText(pdf);
        EXPECT_TRUE(bill.contains(QLatin1String("ABC TRADERS"))) << bill.toStdString();
        EXPECT_TRUE(bill.contains(QLatin1String(c.printed))) << bill.toStdString();

        // Delete.
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Yes);
            dialogs.answer(ui::Answer::Ok);
            QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Deleted."));
        }
        for (const char *table : {"Voucher", "\"Transaction\"", "Details", "Tran"})
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                      QStringLiteral("0"))
                << table;
        delete form;
    }
}

TEST_F(VariantForm, ALineIsDiscountedAfterItsJobsOneEnterPerBox)
{
    const struct
    {
        const char *window;
        const char *basic;    // the job frame's total
        const char *discount; // 10 % of it, to the paisa
        const char *net;
        const char *typedNet; // with a discount of 50 typed
    } cases[] = {
        {"frmOrderFormGST", "354", "35.40", "318.60", "304.00"},
        {"frmOrderForm", "300", "30.00", "270.00", "250.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        OrderFormWindow *form = openForm(c.window);
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        EXPECT_EQ(form->txtBasicAmount->text(), QLatin1String(c.basic));
        EXPECT_EQ(form->txtSubtotal->text(), QLatin1String(c.basic) + QStringLiteral(".00"));
        // The line's amount is its jobs': the clerk starts at its discount, and Enter walks the
        // rest one box at a time, the discount following its rate.
        EXPECT_EQ(QApplication::focusWidget(), form->txtDiscountRate);
        QTest::keyClicks(form->txtDiscountRate, QStringLiteral("10"));
        for (QWidget *next : std::initializer_list<QWidget *>{
                 form->txtDiscountAmt, form->txtSubtotal, form->cmdAddItem}) {
            enter(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget(), next);
        }
        EXPECT_EQ(form->txtDiscountAmt->text(), QLatin1String(c.discount));
        EXPECT_EQ(form->txtSubtotal->text(), QLatin1String(c.net));
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        EXPECT_FALSE(form->LV1->isColumnHidden(orders::GDiscountAmt));
        EXPECT_EQ(lineCell(form, orders::GBasicAmount),
                  QLatin1String(c.basic) + QStringLiteral(".00"));
        EXPECT_EQ(lineCell(form, orders::GDiscountRate), QStringLiteral("10.00"));
        EXPECT_EQ(lineCell(form, orders::GDiscountAmt), QLatin1String(c.discount));
        EXPECT_EQ(lineCell(form, orders::GSubtotal), QLatin1String(c.net));
        EXPECT_EQ(data::Money::fromText(form->txtTotal1->text()).toFixed(), QLatin1String(c.net));

        // Taken back, a discount amount typed stands and the line's net follows it.
        form->LV1->setCurrentItem(form->LV1->topLevelItem(0));
        emit form->LV1->itemDoubleClicked(form->LV1->topLevelItem(0), 0);
        EXPECT_EQ(form->txtDiscountAmt->text(), QLatin1String(c.discount));
        form->txtDiscountAmt->selectAll();
        type(form->txtDiscountAmt, QStringLiteral("50"));
        EXPECT_EQ(form->txtSubtotal->text(), QLatin1String(c.typedNet));
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        const orders::OrderRecord order = form->currentOrder();
        ASSERT_EQ(order.lines.size(), 1);
        EXPECT_EQ(order.lines.at(0).discountAmt.toFixed(), QStringLiteral("50.00"));
        EXPECT_EQ(order.lines.at(0).subtotal.toFixed(), QLatin1String(c.typedNet));
        delete form;
    }
}

TEST_F(VariantForm, WithoutGstTheServiceTaxFollowsTheRateOrStandsAsTyped)
{
    const struct
    {
        const char *rate;  // Options ON2
        const char *shown; // the box after the line is added (300 less 10 %: 270)
        const char *kept;  // the box after 20 is typed and the bill discount cleared
        const char *net;   // then: 300 + the tax
    } cases[] = {
        {"5", "13.50", "15.00", "315.00"},
        {"NULL", "", "20", "320.00"},
        {"0", "", "20", "320.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        exec(QStringLiteral("UPDATE Options SET ON2 = %1").arg(QLatin1String(c.rate)));
        OrderFormWindow *form = openForm("frmOrderForm");
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        EXPECT_TRUE(form->txtServiceTaxAmt->isVisible());
        EXPECT_EQ(form->txtServiceTaxAmt->text(), QLatin1String(c.shown));

        type(form->txtServiceTaxAmt, QStringLiteral("20"));
        form->txtTotalDiscountPercentage->clear();
        EXPECT_EQ(form->txtServiceTaxAmt->text(), QLatin1String(c.kept));
        EXPECT_EQ(form->txtNetAmount->text(), QLatin1String(c.net));
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT ON2 FROM Voucher")),
                  data::Money::fromText(QString::fromLatin1(c.kept)).toText());
        EXPECT_EQ(scalar(QStringLiteral("SELECT NetAmount FROM Voucher")),
                  data::Money::fromText(QString::fromLatin1(c.net)).toText());
        exec(QStringLiteral("DELETE FROM Voucher"));
        delete form;
    }
}

// Without GST, an order saved again keeps the rate it was stored with, with a bill on it or
// none, whatever the options' rate is now. Reopened, it shows the tax and net its save will
// store.
TEST_F(VariantForm, WithoutGstAReopenedOrderShowsTheRateItWasStoredWith)
{
    const struct
    {
        bool billed;
        const char *tax; // after the update, the options moved to 10 %
        const char *net;
    } cases[] = {
        {true, "13.50", "283.50"},
        {false, "13.50", "283.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.billed ? "billed" : "not billed");
        exec(QStringLiteral("UPDATE Options SET ON2 = 5"));
        OrderFormWindow *form = openWithShirts("frmOrderForm");
        ASSERT_NE(form, nullptr);
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        }
        const QString id = text(QStringLiteral("SELECT VoucherID FROM Voucher"));
        ASSERT_EQ(scalar(QStringLiteral("SELECT ON2 FROM Voucher")), QStringLiteral("13.5"));
        if (c.billed) {
            exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                "PurchaseBillNo, Date, ON2) SELECT 900, 'Sale', '7', '14', Date, "
                                "VoucherID FROM Voucher WHERE VoucherID = %1")
                     .arg(id));
            exec(QStringLiteral("INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, "
                                "Pieces, PiecesBefore) VALUES (900, %1, 0, 0, 0)")
                     .arg(id));
        }
        exec(QStringLiteral("UPDATE Options SET ON2 = 10"));
        form->ModifyFields(id.toLongLong());
        EXPECT_EQ(form->txtServiceTaxAmt->text(), QLatin1String(c.tax));
        EXPECT_EQ(data::Money::fromText(form->txtNetAmount->text()).toFixed(),
                  QLatin1String(c.net));
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Order Form Saved"));
        }
        const QString where = QStringLiteral(" FROM Voucher WHERE VoucherID = ") + id;
        EXPECT_EQ(text(QStringLiteral("SELECT printf('%.2f', ON2)") + where), QLatin1String(c.tax));
        EXPECT_EQ(text(QStringLiteral("SELECT printf('%.2f', NetAmount)") + where),
                  QLatin1String(c.net));
        delete form;
        for (const char *table :
             {"Voucher", "\"Transaction\"", "Details", "BillPieces", "Tran", "Ref"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
}

TEST_F(VariantForm, AJobMayStandInTwoRowsAndEnterOnItsAmountAddsTheNext)
{
    const struct
    {
        const char *window;
        const char *total; // two rows of Dry Clean
    } cases[] = {{"frmOrderFormGST", "708"}, {"frmOrderForm", "600"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        OrderFormWindow *form = openForm(c.window);
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        widgets::Grid *grid = form->LynxGrid1;
        ASSERT_EQ(grid->rowCount(), 1);
        grid->setCurrentCell(0, orders::ColRate);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentColumn(), orders::ColValue);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), orders::ColJob);
        EXPECT_TRUE(form->LV5->isVisible());
        // No box: the same job again is taken.
        test::DialogScript dialogs;
        typeInGrid(QStringLiteral("dc"));
        EXPECT_EQ(grid->cellText(1, orders::ColJob), QStringLiteral("Dry Clean"));
        EXPECT_EQ(form->lblAmount->text(), QLatin1String(c.total));
        delete form;
    }
}

TEST_F(VariantForm, OnlyTheDiscountBeforeTaxFormListsJobLinesWhenTheOptionAsks)
{
    exec(QStringLiteral("UPDATE Options SET ON13 = 1"));
    const struct
    {
        const char *window;
        bool jobLines;
    } cases[] = {{"frmOrderFormGST1", true}, {"frmOrderFormGST", false}, {"frmOrderForm", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        OrderFormWindow *form = openForm(c.window);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LV3->isVisible(), c.jobLines);
        EXPECT_EQ(form->LV1->isVisible(), !c.jobLines);
        delete form;
    }
}

// The job grid's number cells take only digits and ". - ," as they are typed, in every form,
// and keep what is typed only when it is a number ("1,200" is 1200); anything else is refused
// and the cell keeps its figure.
TEST_F(VariantForm, JobGridNumberCellsTakeOnlyDigitsAndNumberMarks)
{
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        widgets::Grid *grid = form->LynxGrid1;
        ASSERT_TRUE(form->fraJob->isVisible());
        const struct
        {
            int column;
            const char *typed, *stored;
        } cases[] = {
            {orders::ColQty, "x3y", "3"},
            {orders::ColRate, "Rs.120/-", "150"},
            {orders::ColRate, "1,2o0", "150"},
            {orders::ColRate, "1,200", "1200"},
        };
        test::DialogScript dialogs;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            grid->setFocus();
            grid->setCurrentCell(0, c.column);
            for (const QChar ch : QString::fromLatin1(c.typed))
                QTest::keyClick(QApplication::focusWidget(), char(ch.unicode()));
            grid->commitEdit();
            QCoreApplication::processEvents();
            EXPECT_EQ(grid->cellText(0, c.column), QLatin1String(c.stored));
        }
        const QString refused = grid->columnCaption(orders::ColRate) + " must be a number.";
        EXPECT_EQ(dialogs.texts(), QStringList({refused, refused}));
        delete form;
    }
}

// A direct print waits about two seconds: bills asked for meanwhile join it, and closing the
// form within the wait sends what waits at once: printed, or named as not printed.
TEST_F(VariantForm, ADirectPrintWaitsAndClosingTheFormMeanwhileSendsIt)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Order Without GST.rpt"),
                            platform::appPath(QStringLiteral("Order Without GST.rpt"))) ||
                QFile::exists(platform::appPath(QStringLiteral("Order Without GST.rpt"))));
    QTemporaryDir dir;
    QStringList printed;
    const auto openPrinting = [&] {
        OrderFormWindow *form = openForm("frmOrderForm");
        form->printPanel()->setDirectPrinter([&] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(QStringLiteral("%1.pdf").arg(printed.size())));
            printed << printer->outputFileName();
            return printer;
        });
        form->chkPrintDirectly->setChecked(true);
        return form;
    };

    OrderFormWindow *form = openPrinting();
    ASSERT_NE(form, nullptr);
    QTimer *timer = form->printPanel()->Timer1;
    EXPECT_EQ(timer->interval(), 2000);
    // The bill as a save stages it.
    form->printPanel()->keepStaged({form->documents().fillBill(form->currentOrder()), {}, {}});
    form->cmdPrintBill->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(timer->isActive());
    ASSERT_EQ(form->printPanel()->PendingDirectPrints.size(), 1);
    EXPECT_EQ(form->printPanel()->PendingDirectPrints[0].reportFile,
              QStringLiteral("Order Without GST.rpt"));
    // Closed within the wait: the bill is printed as the form goes.
    const QPointer<QTimer> gone(timer);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(printed.size(), 1);
    EXPECT_GT(QFileInfo(printed[0]).size(), 0);

    // One whose print is not taken (a file that cannot be written) is named as not printed.
    form = openForm("frmOrderForm");
    ASSERT_NE(form, nullptr);
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/bill.pdf"));
    form->printPanel()->setDirectPrinter([&] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(unwritable);
        return printer;
    });
    form->chkPrintDirectly->setChecked(true);
    form->printPanel()->keepStaged({form->documents().fillBill(form->currentOrder()), {}, {}});
    form->cmdPrintBill->click();
    ASSERT_EQ(form->printPanel()->PendingDirectPrints.size(), 1);
    {
        test::DialogScript dialogs;
        QTest::mouseClick(form->cmdClose, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Error No. : 482\nThe bill was not printed: the file "
                                             "%1 could not be written. The order is saved: print "
                                             "it again from the order.")
                                  .arg(QDir::toNativeSeparators(unwritable))});
    }
    printed.clear();

    // Left open, with the wait shortened: two bills asked for within it print on one tick.
    form = openPrinting();
    ASSERT_NE(form, nullptr);
    form->printPanel()->Timer1->setInterval(20);
    form->printPanel()->keepStaged({form->documents().fillBill(form->currentOrder()), {}, {}});
    form->cmdPrintBill->click();
    form->cmdPrintBill->click();
    EXPECT_EQ(form->printPanel()->PendingDirectPrints.size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed.size() == 2; }));
    EXPECT_TRUE(form->printPanel()->PendingDirectPrints.isEmpty());
    EXPECT_FALSE(form->printPanel()->Timer1->isActive());
    delete form;
}

// Every form refuses, naming it, a bill discount above 100 % as it is entered and at Save, and
// garment pieces that are no number, 0 or less as the line is added; the totals worked out
// from the lines take no typing. Nothing is stored meanwhile.
TEST_F(VariantForm, EveryFormRefusesADiscountAboveAllAndALineOfNoPieces)
{
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openWithShirts(window);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);

        // A bill discount above 100 %, and "5000" typed for 50 with no percentage (more than
        // the order's total): each refusal is one box, the box taking the focus as a real one
        // does, at Enter and again at Save, which stores nothing; the most the order allows is
        // taken.
        QLineEdit *percent = form->txtTotalDiscountPercentage;
        QLineEdit *discount = form->txtDiscount;
        const struct
        {
            QLineEdit *box;
            const char *typed;
            QString refusal;
            QString most;
        } refused[] = {
            {percent, "100.5", QStringLiteral("Disc % cannot be more than 100."),
             QStringLiteral("100")},
            {discount, "5000", QStringLiteral("Discount Amt cannot be more than the Total Amt."),
             QString()},
        };
        for (const auto &r : refused) {
            SCOPED_TRACE(r.typed);
            if (r.box == discount)
                percent->clear();
            r.box->setFocus();
            r.box->setText(QLatin1String(r.typed));
            {
                test::DialogScript dialogs;
                dialogs.boxesTakeFocus = true;
                enter(r.box);
                EXPECT_EQ(dialogs.texts(), QStringList{r.refusal});
                EXPECT_TRUE(dialogs.windowBack());
                EXPECT_TRUE(r.box->hasFocus());
                QTest::mouseClick(form->cmdNew, Qt::LeftButton);
                EXPECT_EQ(dialogs.texts(), (QStringList{r.refusal, r.refusal}));
                EXPECT_TRUE(dialogs.windowBack());
            }
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")), QStringLiteral("0"));
            r.box->setText(r.most.isEmpty() ? form->txtTotal1->text() : r.most);
            {
                test::DialogScript dialogs;
                enter(r.box);
                EXPECT_EQ(dialogs.count(), 0);
            }
            EXPECT_EQ(form->txtNetAmount->text().toDouble(), 0);
        }

        // What is typed over the totals would not be kept: they take no typing.
        for (QLineEdit *total : {form->txtTotal1, form->txtNetAmount}) {
            const QString shown = total->text();
            total->setFocus();
            QTest::keyClicks(total, QStringLiteral("9"));
            EXPECT_EQ(total->text(), shown) << total->objectName().toStdString();
        }

        // Pieces of a line as they may reach the box (pasted or left empty).
        for (const char *pieces : {"0", "-1", "abc", "", "2x", "."}) {
            SCOPED_TRACE(pieces);
            form->txtQty->setText(QLatin1String(pieces));
            type(form->txtItemName, QStringLiteral("SH"));
            enter(form->txtItemName);
            test::DialogScript dialogs;
            QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Qty of Shirt must be more than 0.")});
            EXPECT_TRUE(form->txtQty->hasFocus());
            EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
        }
        form->txtQty->setText(QStringLiteral("1.5"));
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        EXPECT_EQ(form->LV1->topLevelItemCount(), 2);
        delete form;
    }
}

// A garment line's amount and its net amount are what its jobs and its discount make them, in
// every form: their boxes take no typing, and the line, the order and its account keep the
// jobs' figures. A line stored with another amount shows it until its jobs are seen again.
TEST_F(VariantForm, EveryFormsLineAmountIsWhatItsJobsMakeIt)
{
    int number = 20;
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        form->txtVchNo->setText(QString::number(++number)); // each form's order its own
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        const bool gst1 = QLatin1String(window) == QLatin1String("frmOrderFormGST1");
        // The form without a line discount shows the line's amount as its net amount.
        const QList<QLineEdit *> boxes =
            gst1 ? QList<QLineEdit *>{form->txtBasicAmount}
                 : QList<QLineEdit *>{form->txtBasicAmount, form->txtSubtotal};
        const QString jobs = form->txtBasicAmount->text();
        ASSERT_FALSE(jobs.isEmpty());
        for (QLineEdit *box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString shown = box->text();
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("123"));
            EXPECT_EQ(box->text(), shown);
            EXPECT_TRUE(box->isReadOnly());
        }
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        {
            test::DialogScript dialogs;
            dialogs.defaultAnswer = ui::Answer::No; // no print
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Order Form Saved")));
        }
        db::Database &db = data::CompanyDb();
        const qint64 line =
            db.scalar(QStringLiteral("SELECT MAX(TransactionID) FROM [Transaction]")).toLongLong();
        const db::Recordset stored =
            db.query(QStringLiteral("SELECT BasicAmount, Subtotal, VoucherID FROM [Transaction] "
                                    "WHERE TransactionID = ?"),
                     {line});
        EXPECT_EQ(data::Money::fromVariant(stored.value(0)), data::Money::fromText(jobs));
        EXPECT_EQ(data::Money::fromVariant(stored.value(1)), data::Money::fromText(jobs));

        // A line an older form stored at a typed 150: taken back, it shows what is stored until
        // its jobs are seen again.
        db.execute(QStringLiteral("UPDATE [Transaction] SET BasicAmount = 150 WHERE "
                                  "TransactionID = ?"),
                   {line});
        form->ModifyFields(stored.value(2).toLongLong());
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        form->LV1->setCurrentItem(form->LV1->topLevelItem(0));
        emit form->LV1->itemDoubleClicked(form->LV1->topLevelItem(0), 0);
        EXPECT_EQ(data::Money::fromText(form->txtBasicAmount->text()), data::Money(150));
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        ASSERT_TRUE(form->fraJob->isVisible());
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        EXPECT_EQ(data::Money::fromText(form->txtBasicAmount->text()), data::Money::fromText(jobs));
        delete form;
    }
}

// An order saved without a number (the forms that do not ask one, under numbering that needs
// none) stages its bill and tags with no barcode picture and no error, ready to print.
TEST_F(VariantForm, AnOrderWithoutANumberIsSavedAndItsBillStaged)
{
    exec(QStringLiteral("UPDATE VoucherNumbering SET Purchase = 'Not Required'"));
    for (const char *window : {"frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        form->txtVchNo->clear();
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok); // "Order Form Saved"
            dialogs.answer(ui::Answer::No); // no print
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Order Form Saved"),
                                                    QStringLiteral("Do you want to Print ...?")}));
        }
        db::Database &list = data::CompanyListDb();
        EXPECT_EQ(
            test::staged(list).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2")).toInt(), 1);
        EXPECT_EQ(test::staged(list).scalar(QStringLiteral("SELECT C15 FROM Printing2")).toString(),
                  QString());
        EXPECT_GT(
            test::staged(list).scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
        delete form;
    }
}

// A new order whose series box was left by a click, no number drawn: every form refuses it
// at Save and takes the clerk to the number box, nothing stored. Under numbering that needs no
// number the two forms that do not ask one save it; reopened, F9 leaves it in its book.
TEST_F(VariantForm, ANewOrderWithoutANumberIsRefusedUnlessNoneIsRequired)
{
    const auto bookByClicks = [this](OrderFormWindow *form) {
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        QTest::mouseClick(form->txtAccountName, Qt::LeftButton);
        QTest::keyClicks(form->txtAccountName, QStringLiteral("abc traders"));
        enterShirtsAfterCustomer(form);
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        EXPECT_EQ(form->txtVchNo->text(), QString());
    };
    const char *forms[] = {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"};
    for (const char *window : forms) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        bookByClicks(form);
        {
            test::DialogScript dialogs;
            dialogs.boxesTakeFocus = true;
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Order No. is Empty")});
            EXPECT_TRUE(dialogs.windowBack());
        }
        EXPECT_TRUE(form->txtVchNo->hasFocus());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")), QStringLiteral("0"));
        delete form;
    }

    exec(QStringLiteral("UPDATE VoucherNumbering SET Purchase = 'Not Required'"));
    for (const char *window : forms) {
        SCOPED_TRACE(window);
        const bool asksNumber = QLatin1String(window) == QLatin1String("frmOrderFormGST1");
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        bookByClicks(form);
        {
            test::DialogScript dialogs;
            if (!asksNumber) {
                dialogs.answer(ui::Answer::Ok);
                dialogs.answer(ui::Answer::No); // no print
            }
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts().value(0), asksNumber ? QStringLiteral("Order No. is Empty")
                                                           : QStringLiteral("Order Form Saved"));
        }
        if (asksNumber) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")), QStringLiteral("0"));
            delete form;
            continue;
        }
        const qint64 id = data::CompanyDb()
                              .scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher"))
                              .toLongLong();
        ASSERT_TRUE(QMetaObject::invokeMethod(form, "ModifyFields", Q_ARG(qint64, id)));
        QTest::keyClick(form, Qt::Key_F9);
        EXPECT_EQ(form->lblHeader->text(), QStringLiteral("ORDER FORM"));
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Order Form Saved"));
        }
        const db::Recordset stored = data::CompanyDb().query(
            QStringLiteral("SELECT TransactionType, VchNo FROM Voucher WHERE VoucherID = ?"), {id});
        EXPECT_EQ(stored.text(QStringLiteral("TransactionType")), QStringLiteral("Order Form"));
        EXPECT_EQ(stored.text(QStringLiteral("VchNo")), QString());
        delete form;
    }
}

// In every form, a line whose pieces went out on a bill cannot be deleted from the reopened
// order, nor put back with fewer pieces; put back as it was, the order saves unchanged. The
// order's bill discount does not change either.
TEST_F(VariantForm, EveryFormKeepsALineWithPiecesDelivered)
{
    const QString refused = QStringLiteral("Shirt has pieces delivered on bill 14: undo those "
                                           "deliveries to change the line.");
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openWithShirts(window);
        ASSERT_NE(form, nullptr);
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        }
        const QString id = text(QStringLiteral("SELECT VoucherID FROM Voucher"));
        ASSERT_FALSE(id.isEmpty());
        // Both shirts went home on bill 14, on the order's day.
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                            "PurchaseBillNo, Date, ON2) SELECT 900, 'Sale', '7', '14', Date, "
                            "VoucherID FROM Voucher WHERE VoucherID = %1")
                 .arg(id));
        exec(QStringLiteral("INSERT INTO BillPieces (VoucherID, OrderID, TransactionID, Pieces, "
                            "PiecesBefore) SELECT 900, VoucherID, TransactionID, 2, 0 FROM "
                            "\"Transaction\""));
        exec(QStringLiteral("UPDATE \"Transaction\" SET ON15 = 2, ON2 = 900"));
        const QString lineAndJobs = QStringLiteral(
            "SELECT (SELECT group_concat(Qty || ':' || Subtotal) FROM \"Transaction\") || '/' || "
            "(SELECT group_concat(JobID || ':' || Price || ':' || Amount) FROM Details)");
        const QString stored = text(lineAndJobs);
        form->ModifyFields(id.toLongLong());
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);

        form->LV1->setFocus();
        form->LV1->setCurrentItem(form->LV1->topLevelItem(0));
        {
            test::DialogScript dialogs;
            QTest::keyClick(form->LV1, Qt::Key_Delete);
            EXPECT_EQ(dialogs.texts(), QStringList{refused});
        }
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);

        emit form->LV1->itemDoubleClicked(form->LV1->topLevelItem(0), 0);
        form->txtQty->setText(QStringLiteral("1"));
        {
            test::DialogScript dialogs;
            QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{refused});
            EXPECT_TRUE(form->txtQty->hasFocus());
        }
        EXPECT_EQ(form->LV1->topLevelItemCount(), 0);
        form->txtQty->setText(QStringLiteral("2"));
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);
            dialogs.answer(ui::Answer::No);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Order Form Saved"));
        }
        EXPECT_EQ(text(lineAndJobs), stored);

        // Nor does the order's bill discount change, of which the bill took its share.
        const QString percent =
            QStringLiteral("SELECT TotalDiscountPercentage FROM Voucher WHERE VoucherID = ") + id;
        ASSERT_EQ(scalar(percent), QStringLiteral("10")); // the customer's category
        form->ModifyFields(id.toLongLong());
        form->txtTotalDiscountPercentage->setText(QStringLiteral("5"));
        {
            test::DialogScript dialogs;
            dialogs.boxesTakeFocus = true;
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Order 7 has bill 14: its discount cannot "
                                                 "change. Undo the delivery first.")});
            EXPECT_TRUE(dialogs.windowBack());
        }
        EXPECT_EQ(scalar(percent), QStringLiteral("10"));
        delete form;
        for (const char *table :
             {"Voucher", "\"Transaction\"", "Details", "BillPieces", "Tran", "Ref"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
}

// A line's discount is no more than the line in every form: the line's "D. %" above 100 or its
// "Disc." above its amount (the job grid's "D.%" where the line has no discount of its own) is
// refused at Enter, the box keeping the focus, and again at Add, so no line goes below 0. A
// text that is no plain number is refused, never read as a part of it; money typed is kept to
// the paisa.
TEST_F(VariantForm, EveryFormRefusesALineDiscountAboveTheLine)
{
    const QString aboveAll = QStringLiteral("Disc % cannot be more than 100.");
    const QString aboveLine = QStringLiteral("Disc. cannot be more than the Basic Amt.");
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        bookShirts(form);
        const auto addRefused = [&](const QString &refusal) {
            test::DialogScript dialogs;
            QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{refusal});
            EXPECT_EQ(form->LV1->topLevelItemCount(), 0);
        };
        if (!form->txtDiscountRate->isVisible()) {
            // The form that discounts each job before its tax.
            widgets::Grid *grid = form->LynxGrid1;
            grid->setCurrentCell(0, orders::ColDiscountPercent);
            {
                test::DialogScript dialogs;
                typeInGrid(QStringLiteral("150"));
                EXPECT_EQ(dialogs.texts(), QStringList{aboveAll});
                EXPECT_EQ(grid->currentColumn(), orders::ColDiscountPercent);
            }
            QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
            addRefused(aboveAll);
            form->cboRemarks->setFocus();
            enter(form->cboRemarks);
            grid->setCurrentCell(0, orders::ColDiscountPercent);
            typeInGrid(QStringLiteral("10"));
            QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        } else {
            QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
            const QString percentNoNumber = QStringLiteral("Disc. % must be a number.");
            const struct
            {
                QLineEdit *box;
                const char *typed;
                QString refusal;
            } refused[] = {
                {form->txtDiscountRate, "150", aboveAll},
                {form->txtDiscountRate, "NaN", percentNoNumber},
                {form->txtDiscountRate, "12,50", percentNoNumber},
                {form->txtDiscountAmt, "500", aboveLine},
            };
            for (const auto &r : refused) {
                SCOPED_TRACE(r.typed);
                form->txtDiscountRate->clear();
                r.box->setFocus();
                r.box->setText(QLatin1String(r.typed));
                {
                    test::DialogScript dialogs;
                    dialogs.boxesTakeFocus = true;
                    enter(r.box);
                    EXPECT_EQ(dialogs.texts(), QStringList{r.refusal});
                    EXPECT_TRUE(dialogs.windowBack());
                    EXPECT_TRUE(r.box->hasFocus());
                }
                addRefused(r.refusal);
            }
            form->txtDiscountRate->clear();
            form->txtDiscountAmt->setFocus();
            form->txtDiscountAmt->setText(QStringLiteral("1.999"));
            enter(form->txtDiscountAmt);
            EXPECT_EQ(form->txtDiscountAmt->text(), QStringLiteral("2"));
        }
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        form->txtAdvance->setText(QStringLiteral("1.999"));
        {
            test::DialogScript dialogs;
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT Advance FROM Voucher")), QStringLiteral("2"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(Subtotal) > 0 FROM \"Transaction\"")),
                  QStringLiteral("1"));
        if (form->txtDiscountRate->isVisible()) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT DiscountAmt FROM \"Transaction\"")),
                      QStringLiteral("2"));
        }
        exec(QStringLiteral("DELETE FROM Voucher"));
        exec(QStringLiteral("DELETE FROM \"Transaction\""));
        delete form;
    }
}

// Save refuses a delivery date before the order's date in every form, however the dates were
// typed, with the focus on the delivery date; nothing is stored.
TEST_F(VariantForm, EveryFormRefusesADeliveryDateBeforeTheOrder)
{
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        OrderFormWindow *form = openWithShirts(window);
        ASSERT_NE(form, nullptr);
        form->dtpDeliveryDate->setDate(QDate(2026, 12, 17));
        form->dtpDate->setDate(QDate(2026, 12, 25));
        {
            test::DialogScript dialogs;
            dialogs.boxesTakeFocus = true;
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Delivery Date can not be less than order date")});
            EXPECT_TRUE(dialogs.windowBack());
        }
        EXPECT_TRUE(form->dtpDeliveryDate->hasFocus());
        // Save clicked from the delivery date box: told once, for the one click.
        {
            test::DialogScript dialogs;
            dialogs.boxesTakeFocus = true;
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Delivery Date can not be less than order date")});
            EXPECT_TRUE(dialogs.windowBack());
        }
        EXPECT_TRUE(form->dtpDeliveryDate->hasFocus());
        EXPECT_FALSE(form->cmdNew->isDown());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")), QStringLiteral("0"));
        delete form;
    }
}

// Enter on a customer name typed in part takes the one customer whose name begins so; a name
// typed whole wins over the longer ones; several that begin so are listed; only a name no
// customer's begins with is offered as a new customer.
TEST_F(VariantForm, ACustomerNameTypedInPartTakesTheCustomerWhoseNameBeginsSo)
{
    exec(QStringLiteral("UPDATE Options SET OT5 = 'Ask me before creating'"));
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC) VALUES "
                        "(2, 'Meena Stores', 0, 'D'), (3, 'ABC', 0, 'D')"));
    const struct
    {
        const char *typed;
        qint64 customer; // 0: none chosen
        const char *shown;
        int listed;
        int asked;
    } cases[] = {
        {"meen", 2, "Meena Stores", 0, 0},
        {"abc", 3, "ABC", 0, 0},
        {"ab", 0, "ab", 2, 0},
        {"Zed", 0, "Zed", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        OrderFormWindow *form = openForm("frmOrderForm");
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        type(form->txtAccountName, QLatin1String(c.typed));
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        enter(form->txtAccountName);
        EXPECT_EQ(dialogs.count(), c.asked);
        EXPECT_EQ(form->currentOrder().accountId, c.customer);
        EXPECT_EQ(form->txtAccountName->text(), QLatin1String(c.shown));
        if (c.listed) {
            EXPECT_EQ(form->LV4->rowCount(), c.listed);
        }
        delete form;
    }
}

// Two customers of one name: Enter on that name lists just those two (name, mobile and area
// to tell them apart) and takes neither until one is picked. A customer taken is let go as soon
// as the name is typed over: Save then refuses as for no customer, and Enter looks the new
// text up as a first one. The same in all three order forms.
TEST_F(VariantForm, ANameTwoCustomersShareIsChosenFromTheListAndANameTypedOverLetsGo)
{
    exec(QStringLiteral("UPDATE Options SET OT5 = 'Ask me before creating'"));
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile1, Area, OpBal, DC) "
                        "VALUES (2, 'ASHA', '9876543210', 'KOTHRUD', 0, 'D'), "
                        "(3, 'Asha', '9123456780', 'AUNDH', 0, 'D'), "
                        "(4, 'ASHA RAO', '9000000004', 'BANER', 0, 'D')"));
    const struct
    {
        const char *first, *over; // typed and Enter; then typed over it (none: "") and Enter
        qint64 customer;          // taken at the end (0: none)
        int listed;               // rows of the search list at the end
        int asked;                // the question to create a customer
    } cases[] = {
        {"asha", "", 0, 2, 0},
        {"asha rao", "", 4, 0, 0},
        {"abc t", "zed", 0, 0, 1},
        {"abc t", "ASHA", 0, 2, 0},
        {"asha rao", "abc traders", 1, 0, 0},
    };
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(window) + " " + c.first + " / " + c.over);
            OrderFormWindow *form = openForm(window);
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            type(form->txtAccountName, QLatin1String(c.first));
            enter(form->txtAccountName);
            if (*c.over) {
                ASSERT_NE(form->accountId(), 0);
                form->txtAccountName->setFocus();
                form->txtAccountName->selectAll();
                QTest::keyClicks(form->txtAccountName, QLatin1String(c.over));
                EXPECT_EQ(form->accountId(), 0);
                EXPECT_TRUE(form->lblMobile->text().isEmpty());
                test::DialogScript refused;
                QTest::mouseClick(form->cmdNew, Qt::LeftButton);
                EXPECT_EQ(refused.texts(), QStringList{QStringLiteral("Party Name is not Valid")});
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")),
                          QStringLiteral("0"));
            }
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::No);
            enter(form->txtAccountName);
            EXPECT_EQ(dialogs.count(), c.asked);
            EXPECT_EQ(form->accountId(), c.customer);
            if (c.listed) {
                ASSERT_TRUE(form->fraLV->isVisible());
                EXPECT_EQ(form->LV4->rowCount(), c.listed);
            }
            delete form;
        }
        // The list tells the two apart, and the one picked is the one taken.
        OrderFormWindow *form = openForm(window);
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        type(form->txtAccountName, QStringLiteral("ASHA"));
        enter(form->txtAccountName);
        QTreeWidget *list = form->LV4->list();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        const auto row = [&](int r) {
            const QTreeWidgetItem *i = list->topLevelItem(r);
            return QStringList{i->text(1), i->text(3), i->text(4)}.join(u'|');
        };
        EXPECT_EQ(row(0), QStringLiteral("ASHA|9876543210|KOTHRUD"));
        EXPECT_EQ(row(1), QStringLiteral("Asha|9123456780|AUNDH"));
        QTest::keyClick(form->txtAccountName, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(form->accountId(), 3);
        EXPECT_EQ(form->lblMobile->text(), QStringLiteral("9123456780"));
        delete form;
    }
}
