// A long report in the preview window: its first page shows at once and the rest formats a
// slice at a time while the program answers; its export, written in slices, is the document
// formatted in one go, and Cancel leaves no file.
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/report/PagesWork.h"
#include "platform/ui/WindowRegistry.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "printing/Windows.h"
#include "printing/frmCRViewer.h"
#include "support/DialogScript.h"
#include "support/PdfText.h"
#include "support/TestApp.h"
#include "support/TickGaps.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const char *LongRegisterLayout = R"({
  "page": {"size": "A5", "margins": 8},
  "sections": [
    {"name": "PH", "kind": "pageHeader", "height": 7,
     "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 60, "y": 0, "w": 60, "h": 5}]},
    {"name": "GH", "kind": "groupHeader", "group": "T2", "height": 6,
     "items": [{"type": "text", "text": "Customer {dao.T2}", "x": 0, "y": 0, "w": 100, "h": 5}]},
    {"name": "Row", "kind": "detail", "height": 5,
     "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 50, "h": 5},
               {"type": "field", "field": "N1", "format": "#,##0.00", "x": 70, "y": 0,
                "w": 40, "h": 5, "align": "right"}]},
    {"name": "GF", "kind": "groupFooter", "group": "T2", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                "prefix": "Customer total ", "x": 20, "y": 0, "w": 90, "h": 5}]},
    {"name": "PF", "kind": "pageFooter", "height": 5,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                "prefix": "Register total ", "x": 0, "y": 0, "w": 100, "h": 4}]}
  ]
})";

db::Recordset longRegisterRows(int rows)
{
    QVector<QVector<QVariant>> values;
    for (int i = 1; i <= rows; ++i)
        values << QVector<QVariant>{QStringLiteral("Order %1").arg(i),
                                    QStringLiteral("C%1").arg((i - 1) / 25 + 1), 2.5 * i};
    return db::Recordset({"T1", "T2", "N1"}, values);
}

int pdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(p.waitForFinished(30000));
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The most this thread works between two turns of its events, in its own CPU time: generous
// for sanitizers, and a machine busy with other work does not stretch it.
constexpr qint64 LongestGapMs = 1500;

} // namespace

class LongPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.createCompany();
        ui::clearWindowRegistry();
        registerPrintingWindows();
        QFile file(app.path("Register.rpt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LongRegisterLayout);
    }
    void TearDown() override
    {
        delete ui::openSingleWindow(QStringLiteral("frmCRViewer"));
        ui::clearWindowRegistry();
    }
    frmCRViewer *open(const db::Recordset &rows)
    {
        data::ReportNumber = printing::ReportFileNumber;
        data::ReportFileName = QStringLiteral("Register.rpt");
        printing::ShowReportViewer(rows);
        return qobject_cast<frmCRViewer *>(ui::openSingleWindow(QStringLiteral("frmCRViewer")));
    }
    static QString label(frmCRViewer *w)
    {
        for (QLabel *l : w->CRViewer1->findChildren<QLabel *>())
            if (l->text().startsWith(QLatin1String("Page ")))
                return l->text();
        return {};
    }
    report::Document whole(const db::Recordset &rows) const
    {
        return printing::OpenReportFile(QStringLiteral("Register.rpt"), rows).format();
    }

    test::TestApp app;
};

TEST_F(LongPreview, TheFirstPageShowsAtOnceAndTheCountGrowsWhileTheWindowAnswers)
{
    const db::Recordset rows = longRegisterRows(8000);
    frmCRViewer *w = open(rows);
    ASSERT_TRUE(w);
    report::ViewerWidget *viewer = w->CRViewer1;
    // The window is up with its first page before the rest is formatted.
    ASSERT_TRUE(viewer->isFormatting());
    const int first = viewer->pageCount();
    EXPECT_GE(first, 1);
    EXPECT_EQ(label(w), QStringLiteral("Page 1 of %1 ...").arg(first));
    EXPECT_TRUE(viewer->printButton()->isEnabled());
    EXPECT_TRUE(viewer->exportButton()->isEnabled());

    test::TickGaps ticks;
    int seen = first;
    bool grew = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            grew = grew || (viewer->isFormatting() && viewer->pageCount() > seen);
            seen = viewer->pageCount();
            return !viewer->isFormatting();
        },
        300000));
    EXPECT_LE(ticks.longestCpuMs(), LongestGapMs) << ticks.longestWallMs() << " ms in wall time";
    EXPECT_TRUE(grew);
    const report::Document doc = whole(rows);
    EXPECT_EQ(viewer->pageCount(), doc.pageCount());
    EXPECT_EQ(label(w), QStringLiteral("Page 1 of %1").arg(doc.pageCount()));
    EXPECT_EQ(viewer->document().text(), doc.text());
}

TEST_F(LongPreview, AnExportWhileItFormatsIsTheWholeDocumentAndTheWindowAnswers)
{
    const db::Recordset rows = longRegisterRows(6000);
    frmCRViewer *w = open(rows);
    ASSERT_TRUE(w);
    report::ViewerWidget *viewer = w->CRViewer1;
    ASSERT_TRUE(viewer->isFormatting());

    const QString pdf = app.path("PDFs/Register.pdf");
    test::TickGaps ticks;
    {
        test::DialogScript dialogs;
        dialogs.answerText(pdf);
        QTest::mouseClick(viewer->exportButton(), Qt::LeftButton);
        EXPECT_EQ(dialogs.count(), 1);
    }
    ASSERT_TRUE(viewer->work());
    // Its box shows at the first slice after the work has gone on for its moment: this thread
    // is held past that moment here, so a fast machine does not end the export before.
    QTest::qSleep(report::SlicedWork::BoxAfterMs);
    bool boxShown = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            boxShown = boxShown || (viewer->work() && viewer->work()->box() &&
                                    viewer->work()->box()->isVisible());
            return !viewer->work();
        },
        300000));
    EXPECT_LE(ticks.longestCpuMs(), LongestGapMs) << ticks.longestWallMs() << " ms in wall time";
    EXPECT_TRUE(boxShown);

    // Page for page the document formatted in one go.
    const report::Document doc = whole(rows);
    const QString wholePdf = app.path("PDFs/Whole.pdf");
    ASSERT_TRUE(doc.exportPdf(wholePdf));
    EXPECT_EQ(pdfPageCount(pdf), doc.pageCount());
    const QString text = test::pdfText(pdf);
    EXPECT_EQ(text, test::pdfText(wholePdf));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(doc.pageCount())));
    EXPECT_FALSE(text.contains(QLatin1String("...")));
}

TEST_F(LongPreview, CancelLeavesNoFile)
{
    frmCRViewer *w = open(longRegisterRows(6000));
    ASSERT_TRUE(w);
    report::ViewerWidget *viewer = w->CRViewer1;
    // A file of that name before stays as it was.
    const QString before = app.path("PDFs/Before.pdf");
    {
        QFile f(before);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    for (const QString &pdf : {app.path("PDFs/Register.pdf"), before}) {
        SCOPED_TRACE(pdf.toStdString());
        viewer->exportInSlices(pdf);
        ASSERT_TRUE(viewer->work());
        // Held past the box's moment, as above: the preview is formatted by the second export,
        // whose pages a fast machine writes before the box would show otherwise.
        QTest::qSleep(report::SlicedWork::BoxAfterMs);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return viewer->work() && viewer->work()->box() &&
                       viewer->work()->box()->isVisible();
            },
            60000));
        auto *cancel = viewer->work()->box()->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        ASSERT_TRUE(cancel);
        QElapsedTimer stopping;
        stopping.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(viewer->work());
        EXPECT_LE(stopping.elapsed(), LongestGapMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(QFile::exists(app.path("PDFs/Register.pdf")));
    QFile kept(before);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    // Nothing half-written stays beside them either.
    EXPECT_EQ(QDir(app.path("PDFs")).entryList(QDir::Files), QStringList{"Before.pdf"});
}
