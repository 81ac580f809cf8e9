// The preview's printer chooser as a clerk meets it on a 1366x768 screen: filled from the print
// system's answer, nothing of it cut, one Enter a field from the printer to Print, and what it
// hands over is what was chosen (a printer and its paper, copies and pages, or a PDF file).

#include "platform/report/Report.h"
#include "platform/report/frmPrinterChooser.h"
#include "support/CutTexts.h"
#include "support/QtPrint.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Thirty lines on A5, a page of ten each.
report::Document chooserRegister()
{
    // Each row takes 18 mm, so thirty need 540 mm, more than two A5 sheets of 210 mm. The register
    // therefore runs past page 2, which leaves room for the first test to start its range there.
    const char *layout = R"({
      "page": {"size": "A5", "margins": 5},
      "sections": [
        {"name": "Row", "kind": "detail", "height": 18,
         "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 60, "h": 5}]}
      ]
    })";
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 30; ++i)
        rows << QVector<QVariant>{QStringLiteral("Line %1").arg(i)};
    report::Report r(report::Layout::fromJson(layout, QStringLiteral("Register.rpt")));
    r.setDataSource(db::Recordset({QStringLiteral("T1")}, rows));
    return r.format();
}

// The default printer stands second in the list, so a chooser that simply took the first entry
// would show "Back" and fail. "Back" names no papers, while "Counter" names three.
report::PrintersOffered chooserOffer()
{
    report::PrintersOffered offered;
    offered.answered = true;
    offered.defaultPrinter = QStringLiteral("Counter");
    offered.printers = {
        {QStringLiteral("Back"), {}, {}},
        {QStringLiteral("Counter"),
         {QStringLiteral("iso_a4_210x297mm"), QStringLiteral("iso_a5_148x210mm"),
          QStringLiteral("na_letter_8.5x11in")},
         QStringLiteral("iso_a4_210x297mm")},
    };
    return offered;
}

} // namespace

TEST(PrinterChooser, ShowsWholeTakesOneEnterAFieldAndHandsOverTheChoice)
{
    const report::Document document = chooserRegister();
    ASSERT_GE(document.pageCount(), 2);
    report::frmPrinterChooser chooser(chooserOffer(), document);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // QApplication::focusWidget() is null while no window of the application is active, so both
    // tests activate the chooser and wait before they look at the focus.
    QApplication::setActiveWindow(&chooser);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    // It fits a small counter screen, and nothing of it is cut.
    EXPECT_LE(chooser.frameGeometry().width(), 1366);
    EXPECT_LE(chooser.frameGeometry().height(), 700);
    const QStringList cut = test::cutTexts(&chooser);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();

    // The default printer first offered; its paper, the report's own first.
    EXPECT_EQ(QApplication::focusWidget(), chooser.cboPrinter);
    EXPECT_EQ(chooser.cboPrinter->currentText(), QStringLiteral("Counter"));
    EXPECT_EQ(chooser.cboPrinter->itemText(chooser.cboPrinter->count() - 1),
              report::frmPrinterChooser::printToFileCaption());
    EXPECT_FALSE(chooser.txtFileName->isEnabled());
    // The report's own paper at index 0 and the three of "Counter" make four, so A4 sits at index
    // 1 and Letter at index 3.
    EXPECT_EQ(chooser.cboPaper->count(), 4);
    EXPECT_EQ(chooser.cboPaper->itemText(0), QStringLiteral("As the report (A5)"));
    EXPECT_EQ(chooser.cboPaper->itemText(1), QStringLiteral("A4 (210 x 297 mm)"));
    EXPECT_EQ(chooser.cboPaper->itemText(3), QStringLiteral("Letter (8.5 x 11 in)"));
    EXPECT_EQ(chooser.txtToPage->value(), document.pageCount());

    // One Enter a field, from the printer to Print, which the last presses.
    const QList<QWidget *> fields{chooser.cboPaper, chooser.txtCopies, chooser.txtFromPage,
                                  chooser.txtToPage, chooser.cmdPrint};
    // Set from code, the paper changes without moving the focus, so the walk still starts at the
    // printer. Index 0 would not show that a choice is carried over.
    chooser.cboPaper->setCurrentIndex(1);
    for (QWidget *next : fields) {
        // The key goes to whatever holds the focus, so a wrong stop has to end the test at once:
        // later keys would land in the wrong field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "nothing");
        // One Up takes the copies from 1 to 2, and further down the first page from 1 to 2. The
        // choice is checked for both.
        if (next == chooser.txtCopies)
            QTest::keyClick(next, Qt::Key_Up);
        if (next == chooser.txtFromPage)
            QTest::keyClick(next, Qt::Key_Up);
    }
    // The spy is set up after the walk, so the one accept it counts comes from the Enter on Print
    // itself.
    QSignalSpy done(&chooser, &QDialog::accepted);
    QTest::keyClick(chooser.cmdPrint, Qt::Key_Return);
    ASSERT_EQ(done.size(), 1);
    const report::PrintChoice choice = chooser.choice();
    EXPECT_EQ(choice.printer, QStringLiteral("Counter"));
    EXPECT_EQ(choice.paper, QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(choice.copies, 2);
    EXPECT_EQ(choice.firstPage, 2);
    EXPECT_EQ(choice.lastPage, document.pageCount());
    EXPECT_TRUE(choice.file.isEmpty());
}

TEST(PrinterChooser, PrintToFileTakesTheFileNameInTheEnterWalk)
{
    const report::Document document = chooserRegister();
    report::frmPrinterChooser chooser(chooserOffer(), document);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QApplication::setActiveWindow(&chooser);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    // End picks the last entry of the list, which is the print to a file. That enables the file
    // name and disables the paper, so the walk below has no stop at the paper.
    QTest::keyClick(chooser.cboPrinter, Qt::Key_End);
    EXPECT_EQ(chooser.cboPrinter->currentText(), report::frmPrinterChooser::printToFileCaption());
    EXPECT_TRUE(chooser.txtFileName->isEnabled());
    EXPECT_FALSE(chooser.cboPaper->isEnabled());
    QTest::keyClick(chooser.cboPrinter, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), chooser.txtFileName);
    // Ctrl+A selects whatever name the field already holds, so the typed one replaces it.
    QTest::keyClick(chooser.txtFileName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(chooser.txtFileName, QStringLiteral("/tmp/register"));
    for (QWidget *next :
         {static_cast<QWidget *>(chooser.txtCopies), static_cast<QWidget *>(chooser.txtFromPage),
          static_cast<QWidget *>(chooser.txtToPage), static_cast<QWidget *>(chooser.cmdPrint)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), next);
    }
    // The last Enter only moved the focus to Print, so the choice is read here without the dialog
    // being accepted.
    const report::PrintChoice choice = chooser.choice();
    EXPECT_TRUE(choice.printer.isEmpty());
    // The name was typed without an ending; the chooser adds ".pdf".
    EXPECT_EQ(choice.file, QStringLiteral("/tmp/register.pdf"));
    EXPECT_EQ(choice.firstPage, 1);
    EXPECT_EQ(choice.lastPage, document.pageCount());
}
