/*
 * Drives the report viewer and the tag window and reads back the documents they laid out. A report
 * is asked for in steps: FillStagingTable writes the rows, the globals ReportNumber and
 * ReportFileName say which report is meant, and ShowReportViewer is handed the rows, so the
 * globals must be set before that call. Tags go through ShowTagReport, which needs neither global
 * here. The windows are looked up by name afterwards, which lets a test tell a reused window from
 * a new one. Plain coloured squares serve as logo and default picture, so a wrong picture is seen
 * by comparing images.
 */
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/AppFolder.h"
#include "platform/ui/WindowRegistry.h"
#include "printing/Barcode39.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "printing/StagingTables.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "printing/frmReport.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsView>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using printing::FillStagingTable;
using printing::StagingRow;

namespace {

// An order bill: the barcode picture in the report header, one line per job.
const char *OrderLayout = R"({
  "page": {"size": "A5"},
  "sections": [
    {"name": "RHa", "kind": "reportHeader", "height": 30, "items": [
      {"type": "field", "field": "T1", "x": 0, "y": 0, "w": 80, "h": 6},
      {"type": "field", "field": "{dao.C15}", "x": 0, "y": 0, "w": 10, "h": 2, "suppress": true},
      {"type": "picture", "name": "picCake", "file": "Bar/logo.png", "x": 80, "y": 0, "w": 40, "h": 15}]},
    {"name": "Job", "kind": "detail", "height": 6, "items": [
      {"type": "field", "field": "T16", "x": 0, "y": 0, "w": 60, "h": 6},
      {"type": "field", "field": "T20", "x": 60, "y": 0, "w": 40, "h": 6}]}
  ]
})";

// A slip that prints C15 but not in its report header: its picture is not served.
const char *SlipLayout = R"({
  "page": {"size": "A6"},
  "sections": [
    {"name": "RHa", "kind": "reportHeader", "height": 20, "items": [
      {"type": "picture", "name": "picCake", "file": "Bar/logo.png", "x": 0, "y": 0, "w": 40, "h": 15}]},
    {"name": "Job", "kind": "detail", "height": 6, "items": [
      {"type": "field", "field": "C15", "x": 0, "y": 0, "w": 60, "h": 6}]}
  ]
})";

// Has to return void, because ASSERT_TRUE leaves the function with a plain return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QImage solid(const QColor &colour)
{
    // RGB32 has no alpha channel and PNG loses nothing, so a square saved as PNG and read back
    // equals a fresh one of the same colour.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// One row per item, with customer and barcode repeated on each: "Asha" with Shirt and Saree gives
// two rows that differ only in T16. T20 is left unset although the order layout prints it.
QList<StagingRow> jobs(const QString &customer, const QString &barcode, const QStringList &items)
{
    QList<StagingRow> rows;
    for (const QString &item : items)
        rows << StagingRow().set("T1", customer).set("T16", item).set("C15", barcode);
    return rows;
}

} // namespace

// Base of the tag tests too: a company folder with both layouts and a red logo, the company list
// open and the printing windows registered.
class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The company folder comes first, since the database, the layouts and the logo below are
        // all looked for in it.
        app.createCompany();
        ui::clearWindowRegistry();
        registerPrintingWindows();
        ASSERT_TRUE(data::OpenCompanyListDatabase());
        writeFile(app.path("Order.rpt"), OrderLayout);
        writeFile(app.path("Order Slip.rpt"), SlipLayout);
        ASSERT_TRUE(solid(Qt::red).save(app.path("Bar/logo.png")));
    }
    void TearDown() override
    {
        // The windows go before the member app is destroyed. One that is not open comes back as
        // null, which delete accepts.
        for (const char *name : {"frmCRViewer", "frmReport"})
            delete ui::openSingleWindow(QLatin1String(name));
        ui::clearWindowRegistry();
    }

    frmCRViewer *viewer() const
    {
        // Null when the window is not open; the tests use that to show that a failed request or
        // Escape left no viewer behind.
        return qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    }
    frmReport *tags() const
    {
        return qobject_cast<frmReport *>(ui::openSingleWindow(QStringLiteral("frmReport")));
    }
    // The report file over the rows of the company list's table as it was just filled.
    void askForFile(const char *file, const char *table)
    {
        askForFile(file, test::staged(data::CompanyListDb())
                             .query(QStringLiteral("SELECT * FROM ") + QLatin1String(table)));
    }
    void askForFile(const char *file, const db::Recordset &rows)
    {
        // ShowReportViewer takes only the rows. This number tells it to use a layout file, and
        // ReportFileName tells it which one.
        data::ReportNumber = printing::ReportFileNumber;
        data::ReportFileName = QLatin1String(file);
        printing::ShowReportViewer(rows);
    }
    QImage headerPicture() const
    {
        // Needs an open viewer. An empty document has no page 0, so value(0) gives a blank page
        // and the result is a null image instead of a failed index.
        const auto pictures =
            viewer()->document().pages.value(0).objects(QStringLiteral("picCake"));
        return pictures.isEmpty() ? QImage() : pictures.first()->picture;
    }

    test::TestApp app;
};

TEST_F(Preview, ABuiltInDesignShowsTheCompanysPrintingRows)
{
    // The second row spells its columns t1 and n1, so names must match whatever their case. It
    // sets no C1; the company's name in the heading comes from the first row. Amounts print with
    // two decimals: 950.5 becomes 950.50.
    const db::Recordset staged = FillStagingTable(
        data::CompanyDb(), "Printing",
        {StagingRow().set("T1", "January").set("N1", 1200).set("C1", "Sparkle Cleaners"),
         StagingRow().set("t1", "February").set("n1", 950.5)});
    // A design built into the program, so no file name is set.
    data::ReportNumber = 22;
    printing::ShowReportViewer(staged);
    frmCRViewer *w = viewer();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Report"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    const QString text = w->document().text();
    EXPECT_TRUE(text.contains(QLatin1String("Monthly Summary Sparkle Cleaners")));
    EXPECT_TRUE(text.contains(QLatin1String("January\n1200.00")));
    EXPECT_TRUE(text.contains(QLatin1String("February\n950.50")));
    EXPECT_EQ(w->CRViewer1->pageCount(), 1);
    EXPECT_NEAR(w->CRViewer1->preview()->zoomFactor(), 1.15, 1e-9);
    {   // Its PDF is offered under the report's own name, not the design's.
        test::DialogScript dialogs;
        QTest::mouseClick(w->CRViewer1->exportButton(), Qt::LeftButton);
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown[0].value, app.path("PDFs/Monthly Summary.pdf"));
    }
    // It opens at the top of the page, its header in view, also once the window has its size.
    QCoreApplication::processEvents();
    // Only 500 pixels high, so that the page does not fit and the scroll bar has a range. Without
    // one, the bar would stand at its minimum wherever the view had opened.
    w->resize(1000, 500);
    QCoreApplication::processEvents();
    const QScrollBar *bar =
        w->CRViewer1->preview()->findChild<QGraphicsView *>()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(Preview, ANewRequestWhileOpenShowsTheNewReport)
{
    FillStagingTable(data::CompanyListDb(), "Printing2", jobs("Asha", "", {"Shirt", "Saree"}));
    askForFile("Order.rpt", "Printing2");
    // A QPointer turns null when its window is destroyed, so the comparisons below fail if the
    // viewer was replaced and not reused.
    QPointer<frmCRViewer> first = viewer();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->document().text().contains(QLatin1String("Asha")));

    // Filling the table again has to replace the rows of the first bill; if they were added to,
    // Asha would still be in the text.
    FillStagingTable(data::CompanyListDb(), "Printing2", jobs("Ravi", "", {"Blanket"}));
    askForFile("Order.rpt", "Printing2");
    EXPECT_EQ(viewer(), first.data());
    EXPECT_TRUE(first->document().text().contains(QLatin1String("Ravi\nBlanket")));
    EXPECT_FALSE(first->document().text().contains(QLatin1String("Asha")));

    // Another kind of report replaces it as well.
    const db::Recordset march =
        FillStagingTable(data::CompanyDb(), "Printing", {StagingRow().set("T1", "March")});
    data::ReportNumber = 22;
    printing::ShowReportViewer(march);
    EXPECT_EQ(viewer(), first.data());
    EXPECT_TRUE(first->document().text().contains(QLatin1String("March")));
    EXPECT_FALSE(first->document().text().contains(QLatin1String("Ravi")));
}

TEST_F(Preview, TheOrdersBarcodeGoesIntoTheReportHeader)
{
    const QString barcode = printing::SaveBarcodePicture(QStringLiteral("00042"));
    ASSERT_FALSE(barcode.isEmpty());
    // Read back from the saved file, since JPEG loses detail: only an image decoded from the same
    // file is sure to match pixel for pixel.
    const QImage expected(barcode);

    FillStagingTable(data::CompanyListDb(), "Printing2", jobs("Asha", "00042.jpg", {"Shirt"}));
    askForFile("Order.rpt", "Printing2");
    EXPECT_EQ(headerPicture(), expected);

    // No name, a missing file or a name outside the folder "Bar" keep the layout's picture.
    for (const char *c15 : {"", "00077.jpg", "../Settings.ini"}) {
        FillStagingTable(data::CompanyListDb(), "Printing2",
                         jobs("Asha", QLatin1String(c15), {"Shirt"}));
        askForFile("Order.rpt", "Printing2");
        // Red is the Bar/logo.png from SetUp, which the layout names itself. The barcode from the
        // pass before must not linger either.
        EXPECT_EQ(headerPicture(), solid(Qt::red)) << c15;
    }

    // Only the report header is watched: a file printing C15 elsewhere keeps its picture.
    FillStagingTable(data::CompanyListDb(), "Printing2", jobs("Asha", "00042.jpg", {"Shirt"}));
    askForFile("Order Slip.rpt", "Printing2");
    EXPECT_EQ(headerPicture(), solid(Qt::red));
    // Shows that C15 did hold the barcode's name, so the red picture above is not merely the
    // result of an empty field.
    EXPECT_TRUE(viewer()->document().text().contains(QLatin1String("00042.jpg")));
}

TEST_F(Preview, LoadErrorsReachTheCallerAndLeaveNoOldReport)
{
    // Runs the request and compares the number of the DbError it throws. Coming back without an
    // error counts as a failure as well.
    const auto failsWith = [this](int number, const std::function<void()> &request) {
        try {
            request();
            ADD_FAILURE() << "no error";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.number(), number) << e.description().toStdString();
        }
    };
    // No layout of this name was written to the folder, and a request that fails with no viewer
    // open must not leave an empty one.
    failsWith(3024, [this] { askForFile("Delivery.rpt", "Printing2"); });
    EXPECT_EQ(viewer(), nullptr);
    failsWith(3024, [] {
        data::ReportNumber = 605; // no filler, so the program has no such design
        printing::ShowReportViewer(db::Recordset());
    });
    // Unlike 605, which ends like a missing file, this number is turned down as an invalid
    // argument.
    failsWith(db::err::InvalidArgument, [] {
        data::ReportNumber = 999;
        printing::ShowReportViewer(db::Recordset());
    });
    EXPECT_EQ(viewer(), nullptr);

    // A good bill has to be on show first, otherwise the empty document further down would prove
    // nothing.
    FillStagingTable(data::CompanyListDb(), "Printing2", jobs("Asha", "", {"Shirt"}));
    askForFile("Order.rpt", "Printing2");
    ASSERT_TRUE(viewer());
    EXPECT_FALSE(viewer()->document().isEmpty());
    // An open preview whose new report fails shows nothing rather than the old bill.
    EXPECT_THROW(askForFile("Order.rpt", db::Recordset()), db::DbError);
    ASSERT_TRUE(viewer());
    EXPECT_TRUE(viewer()->document().isEmpty());
    EXPECT_FALSE(viewer()->CRViewer1->printButton()->isEnabled());
    // A layout that names a column its table lacks (the tags' table has no T20).
    EXPECT_THROW(askForFile("Order.rpt", "Printing"), report::ReportError);
}

TEST_F(Preview, ExportAndEscapeFromTheViewer)
{
    FillStagingTable(data::CompanyListDb(), "Printing2", jobs("Asha", "", {"Shirt", "Saree"}));
    askForFile("Order.rpt", "Printing2");
    QPointer<frmCRViewer> w = viewer();
    ASSERT_TRUE(w);

    // By keys: Tab to Export, Enter, the real file chooser answered by the name typed; the
    // keyboard is back on Export once the file is written.
    w->activateWindow();
    // Without an active window there is no focus widget, and the Tab keys below would have no
    // receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    test::DialogScript dialogs(test::DialogScript::Boxes::Real);
    const QString pdf = app.path("PDFs/bill");
    // The answer is lined up before Enter opens the chooser. The typed name has no extension; the
    // file is looked for below as bill.pdf.
    dialogs.answerText(pdf, QStringLiteral("Export"));
    QWidget *exportButton = w->CRViewer1->exportButton();
    // At most eight Tabs, so a tab order that never reaches Export fails at the next check instead
    // of looping for ever.
    for (int i = 0; i < 8 && QApplication::focusWidget() != exportButton; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), exportButton);
    QTest::keyClick(exportButton, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.allAnswered(); }, dialogs.DeadlineMs));
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ui::Dialog::Kind::SaveFile);
    // The name offered comes from the layout file, Order.rpt, while the file written carries the
    // typed name.
    EXPECT_EQ(dialogs.shown[0].value, app.path("PDFs/Order.pdf"));
    EXPECT_GT(QFile(pdf + ".pdf").size(), 0);
    EXPECT_TRUE(dialogs.windowBack());
    EXPECT_EQ(QApplication::focusWidget(), exportButton);

    QTest::keyClick(w->CRViewer1->preview(), Qt::Key_Escape);
    // Closing only schedules the window's deletion; it is carried out here so that the pointer can
    // be checked at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(viewer(), nullptr);
}

// Adds what the tag window needs to the base fixture: the catalogue layout, the report database,
// one saved barcode and a green default picture.
class TagWindow : public Preview
{
protected:
    void SetUp() override
    {
        // Must run first: it creates the folder that the files below are put into.
        Preview::SetUp();
        QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Report/Catalogue.rpt"),
                    app.path("Report/Catalogue.rpt"));
        ASSERT_TRUE(data::OpenReportDatabase());
        ASSERT_FALSE(printing::SaveBarcodePicture(QStringLiteral("00042")).isEmpty());
        barcode = QImage(app.path("Bar/00042.jpg"));
        // The default picture, whatever its format: the loader reads the content.
        ASSERT_TRUE(solid(Qt::green).save(app.path("Bar/ck99.gif"), "PNG"));
    }
    // One tag per file name, numbered from 1: two names give "Asha 1" and "Asha 2". The order
    // number in T4 stays 00042 whatever the file, so only Filename decides which picture is
    // expected.
    QList<StagingRow> tagRows(const QStringList &files)
    {
        QList<StagingRow> rows;
        int n = 0;
        for (const QString &file : files) {
            ++n;
            rows << StagingRow()
                        .set("T1", QStringLiteral("Asha %1").arg(n))
                        .set("T4", "00042")
                        .set("T11", "Sparkle Cleaners")
                        .set("M1", "Saree, ")
                        .set("N1", n)
                        .set("Filename", file);
        }
        return rows;
    }
    // Collects the pictures in page order. A picture that failed to load stays in the list as a
    // null image, so with one label a page the index still matches the tag.
    QList<QImage> tagPictures() const
    {
        QList<QImage> out;
        for (const report::Page &page : tags()->document().pages)
            for (const report::PlacedItem *item : page.objects(QStringLiteral("picCake")))
                out << item->picture;
        return out;
    }
    QImage barcode;
};

TEST_F(TagWindow, EachTagShowsItsOwnPictureOrTheDefault)
{
    printing::ShowTagReport(FillStagingTable(data::ReportConn(), "Cake",
                                             tagRows({"00042.jpg", "", "00099.jpg", "00042.jpg"})));
    frmReport *w = tags();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Catalogue"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    ASSERT_EQ(w->document().pageCount(), 4); // one label a page
    EXPECT_TRUE(w->document().pages[1].text().contains(QLatin1String("Asha 2")));
    EXPECT_TRUE(w->document().pages[0].text().contains(QLatin1String("Order : 00042")));
    const QList<QImage> pictures = tagPictures();
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_EQ(pictures[0], barcode);
    EXPECT_EQ(pictures[1], solid(Qt::green)); // no file name: the default
    EXPECT_TRUE(pictures[2].isNull());        // a missing file: no picture at all
    // The same file as the first tag, after a default and a missing one: neither outcome may carry
    // over to the next tag.
    EXPECT_EQ(pictures[3], barcode);
}

TEST_F(TagWindow, AskingAgainShowsTheNewTagsAndClosingReleasesTheDatabase)
{
    printing::ShowTagReport(FillStagingTable(data::ReportConn(), "Cake",
                                             tagRows({"00042.jpg", "00042.jpg", "00042.jpg"})));
    QPointer<frmReport> w = tags();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->document().pageCount(), 3);

    // One row in place of three: the page count must fall from 3 to 1 in the same window, and the
    // empty file name brings the green default.
    printing::ShowTagReport(FillStagingTable(data::ReportConn(), "Cake", tagRows({""})));
    EXPECT_EQ(tags(), w.data());
    EXPECT_EQ(w->document().pageCount(), 1);
    EXPECT_EQ(tagPictures().value(0), solid(Qt::green));

    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // With the window gone the report database is closed, and asking for its connection throws.
    EXPECT_THROW(data::ReportConn(), db::DbError);
}

TEST_F(TagWindow, AMissingLayoutIsReported)
{
    QFile::remove(app.path("Report/Catalogue.rpt"));
    const db::Recordset staged =
        FillStagingTable(data::ReportConn(), "Cake", tagRows({"00042.jpg"}));
    // Has to exist before the call, so that the message is caught. Unlike ShowReportViewer,
    // ShowTagReport does not throw for a missing layout: it shows the error and leaves its window
    // open with an empty document.
    test::DialogScript dialogs;
    printing::ShowTagReport(staged);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QLatin1String("Error No. : 3024")));
    ASSERT_TRUE(tags());
    EXPECT_TRUE(tags()->document().isEmpty());
}
