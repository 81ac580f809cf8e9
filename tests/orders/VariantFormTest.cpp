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
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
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
        QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
        ASSERT_TRUE(form->fraPrint->isVisible());
        form->optPrint->setChecked(true);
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
