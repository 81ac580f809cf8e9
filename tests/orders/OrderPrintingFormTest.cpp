#include "OrderFixture.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "orders/OrderPrintPanel.h"
#include "orders/OrderStore.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/core/AppFolder.h"
#include "platform/ui/WindowRegistry.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "printing/frmReport.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orders;

namespace {

class OrderPrintingForm : public orders_test::OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        registerOrdersWindows();
        registerPrintingWindows();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        QDir(platform::appPath(QString())).mkpath(QStringLiteral("Report"));
        for (const char *file : {"Order.rpt", "Order Slip.rpt", "Tags.rpt", "Report/Catalogue.rpt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/") + QLatin1String(file),
                                    platform::appPath(QLatin1String(file))));
        // Both lines stored with the shirt's 2 tags a piece: 7 tags.
        OrderRecord stored = order();
        stored.lines[1].noOfTags = orders_test::money("2");
        id = saveOrder(db(), test::FullRights, policy(), stored).voucherId;
        data::ModifyMode = 1;
        data::ModifyVoucher =
            db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
        form =
            qobject_cast<frmOrderFormGST1 *>(ui::createWindow(QStringLiteral("frmOrderFormGST1")));
        ASSERT_NE(form, nullptr);
        data::ModifyMode = 0;
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // Every direct print becomes a PDF of its own, read back as text once printed.
        form->printPanel()->setDirectPrinter([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(
                dir.filePath(QStringLiteral("print%1.pdf").arg(printed.size())));
            printed << printer->outputFileName();
            return printer;
        });
        // The print's two seconds' wait, shortened.
        form->printPanel()->Timer1->setInterval(0);
    }
    void TearDown() override
    {
        delete form;
        ui::clearWindowRegistry();
    }
    // What each direct print put on paper, in the order printed.
    QStringList printedTexts()
    {
        QTest::qWait(50); // the tick comes once the requesting handler has returned
        QStringList texts;
        for (const QString &pdf : printed) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            EXPECT_TRUE(p.waitForFinished(30000));
            texts << QString::fromUtf8(p.readAllStandardOutput());
        }
        return texts;
    }
    static bool isBill(const QString &text) { return text.contains(QLatin1String("FIVE HUNDRED")); }
    static bool isTags(const QString &text) { return text.contains(QLatin1String("7/7")); }
    frmCRViewer *viewer()
    {
        return qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    }

    qint64 id = 0;
    frmOrderFormGST1 *form = nullptr;
    QTemporaryDir dir;
    QStringList printed;
};

} // namespace

TEST_F(OrderPrintingForm, ThePanelStagesTheShownOrderAndPreviewsTheChosenDocument)
{
    EXPECT_TRUE(form->optPreview->isChecked()); // OT1 is not "Y"
    EXPECT_FALSE(form->fraPrint->isVisible());
    QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    ASSERT_TRUE(form->fraPrint->isVisible());
    EXPECT_TRUE(form->cmdPrintBill->hasFocus());
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                  .toInt(),
              3);
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing"))
                  .toInt(),
              7);

    QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
    EXPECT_EQ(data::ReportFileName, QStringLiteral("Order.rpt"));
    EXPECT_EQ(data::ReportTableName, QStringLiteral("Printing2"));
    EXPECT_TRUE(viewer()->document().text().contains(QLatin1String("537.20")));

    // Email and Whatsapp preview the tags: the one preview is reloaded with them.
    form->optEmail->setChecked(true);
    QTest::mouseClick(form->cmdPrintTags, Qt::LeftButton);
    EXPECT_EQ(data::ReportFileName, QStringLiteral("Tags.rpt"));
    EXPECT_EQ(data::ReportTableName, QStringLiteral("Printing"));
    EXPECT_TRUE(viewer()->document().text().contains(QLatin1String("7/7")));
    EXPECT_TRUE(form->printPanel()->PendingDirectPrints.isEmpty());

    // Barcodes ignore the option and show the tag window, maximised.
    QTest::mouseClick(form->cmdBarcode, Qt::LeftButton);
    auto *tags = qobject_cast<frmReport *>(ui::openSingleWindow(QStringLiteral("frmReport")));
    ASSERT_NE(tags, nullptr);
    EXPECT_TRUE(tags->isMaximized());
    EXPECT_GT(test::staged(data::ReportConn())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Cake"))
                  .toInt(),
              0);

    // Sticker cancelled: no labels, the window shows the empty table.
    {
        test::DialogScript dialogs;
        dialogs.cancel();
        QTest::mouseClick(form->cmdSticker, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Enter No. of Stickers to Print")});
    }
    EXPECT_EQ(test::staged(data::ReportConn())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Cake"))
                  .toInt(),
              0);

    // Closing the panel over an opened order keeps the order on screen.
    QApplication::setActiveWindow(form);
    QTest::mouseClick(form->lblClose, Qt::LeftButton);
    EXPECT_FALSE(form->fraPrint->isVisible());
    EXPECT_EQ(form->voucherId(), id);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(OrderPrintingForm, PrintChosenPrintsEveryRequestAfterTheHandlerInTheOrderMade)
{
    QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    form->optPrint->setChecked(true);
    QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
    QTest::mouseClick(form->cmdPrintTags, Qt::LeftButton);
    const QStringList texts = printedTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(isBill(texts[0]));
    EXPECT_TRUE(isTags(texts[1]));
    EXPECT_TRUE(form->printPanel()->PendingDirectPrints.isEmpty());

    // A report file gone: the box as the slip is asked for, nothing of it left waiting to be
    // retried; the bill asked for after it is its own request, and prints.
    QFile::remove(platform::appPath(QStringLiteral("Order Slip.rpt")));
    test::DialogScript dialogs;
    QTest::mouseClick(form->cmdPrintSlip, Qt::LeftButton);
    QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(dialogs.lastText().startsWith(QLatin1String("Error No. : ")));
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(form->printPanel()->PendingDirectPrints.isEmpty());
    ASSERT_EQ(printed.size(), 3);
    EXPECT_TRUE(isBill(printedTexts().last()));
}

TEST_F(OrderPrintingForm, YesToThePrintQuestionPrintsTheSavedOrderAsTheOptionsSay)
{
    struct Case
    {
        int mode;
        int bills;
        int tags;
    };
    for (const Case c : {Case{1, 1, 0}, Case{4, 1, 1}, Case{6, 2, 0}}) {
        SCOPED_TRACE(c.mode);
        printed.clear();
        if (c.mode != 1) { // the first save updates the order opened at the start
            ASSERT_TRUE(QMetaObject::invokeMethod(form, "ModifyFields", Q_ARG(qint64, id)));
        }
        exec(QStringLiteral("UPDATE Options SET ON4 = ?"), {c.mode});
        form->optPreview->setChecked(true); // the save prints whatever the panel's option
        {
            test::DialogScript dialogs;
            dialogs.answer(ui::Answer::Ok);  // "Order Form Saved"
            dialogs.answer(ui::Answer::Yes); // print
            QTest::mouseClick(form->cmdNew, Qt::LeftButton);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Print ...?"));
        }
        const QStringList texts = printedTexts();
        EXPECT_EQ(texts.size(), c.bills + c.tags);
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), isBill), c.bills);
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), isTags), c.tags);
        if (c.tags) {
            EXPECT_TRUE(isTags(texts.last()));
        }
        EXPECT_EQ(form->voucherId(), 0); // emptied
        EXPECT_FALSE(form->fraPrint->isVisible());
    }

    // ON4 0: the panel over the saved order; its own option decides; closing empties.
    ASSERT_TRUE(QMetaObject::invokeMethod(form, "ModifyFields", Q_ARG(qint64, id)));
    exec(QStringLiteral("UPDATE Options SET ON4 = 0"));
    printed.clear();
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        dialogs.answer(ui::Answer::Yes);
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
    }
    ASSERT_TRUE(form->fraPrint->isVisible());
    EXPECT_FALSE(form->printPanel()->DirectPrintBySave);
    EXPECT_EQ(form->voucherId(), id);
    QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
    EXPECT_TRUE(printedTexts().isEmpty());
    EXPECT_EQ(data::ReportFileName, QStringLiteral("Order.rpt"));
    QApplication::setActiveWindow(form);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(form->fraPrint->isVisible());
    EXPECT_EQ(form->voucherId(), 0);
}

// With no printer installed a print says so, and that nothing was printed, without sending
// the clerk to the vendor.
TEST_F(OrderPrintingForm, APrintWithoutAPrinterSaysNothingWasPrinted)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    form->printPanel()->setDirectPrinter({}); // the default printer, as the program prints
    QTest::mouseClick(form->cmdPrint, Qt::LeftButton);
    form->optPrint->setChecked(true);
    test::DialogScript dialogs;
    QTest::mouseClick(form->cmdPrintBill, Qt::LeftButton);
    QTest::qWait(50);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.lastText().toStdString(),
              "Error No. : 482\nNo printer is installed, so nothing was printed.");
    EXPECT_TRUE(form->printPanel()->PendingDirectPrints.isEmpty());
}
