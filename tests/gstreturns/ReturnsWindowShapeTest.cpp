/*
 * Shows returns windows as live widgets and checks what a user would see of them. Two tests write
 * the June bills, create windows through the registry, let the event loop lay them out and expect
 * test::cutTexts to return an empty list. Those windows go into owned, from which the fixture's
 * TearDown deletes them. The last test puts plain named widgets into the main window instead and
 * follows which child is active after a close.
 */
#include "ReturnsWindowsFixture.h"

#include "gstreturns/MDIForm1.h"
#include "gstreturns/PeriodReportForm.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"
#include "support/CutTexts.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

class ReturnsWindowShape : public ReturnsWindowsFixture
{
};

// Every returns window at its designed size shows its captions, headings and lists whole.
TEST_F(ReturnsWindowShape, NoCaptionHeadingOrListIsCut)
{
    juneBills();
    const QStringList names = ui::registeredWindows();
    // With no registered names the loop below would check nothing and still pass.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget *window = nullptr;
        try {
            window = ui::createWindow(name);
        } catch (const std::exception &) {
            continue; // the preview opens only over what its opener staged
        }
        if (!window)
            continue;
        owned << window;
        window->show();
        // Pending show and layout events have to run first, or the sizes measured would not be
        // those on screen.
        QCoreApplication::processEvents();
        const QStringList cut = test::cutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        window->hide();
    }
}

// A listed return shows its headings whole, the sorted first one with its arrow too.
TEST_F(ReturnsWindowShape, AListedReturnShowsItsHeadingsWhole)
{
    juneBills();
    for (const char *name : {"frmGSTHSNReport"}) {
        SCOPED_TRACE(name);
        auto *w =
            qobject_cast<gstreturns::PeriodReportForm *>(ui::createWindow(QLatin1String(name)));
        ASSERT_NE(w, nullptr);
        owned << w;
        w->show();
        w->txtFromDate->setText(QStringLiteral("01-06-2024"));
        w->txtDate->setText(QStringLiteral("30-06-2024"));
        w->cmdOK->click();
        QCoreApplication::processEvents();
        // Both June bills carry HSN code 9988, so the listing over June must have a row; an empty
        // grid would not test a listed return.
        ASSERT_GT(w->Grid->rowCount(), 0);
        const QStringList cut = test::cutTexts(w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        // The sorted column's arrow takes room from its heading.
        const QHeaderView *header = w->Grid->horizontalHeader();
        ASSERT_TRUE(header->isSortIndicatorShown());
        const int sorted = header->sortIndicatorSection();
        const QString heading =
            w->Grid->model()->headerData(sorted, Qt::Horizontal, Qt::DisplayRole).toString();
        const QStyle *style = header->style();
        // The width is the heading's text, three header margins (around and between text and
        // arrow) and the arrow itself, all from the current style, so the check holds on any
        // platform.
        const int needed = header->fontMetrics().horizontalAdvance(heading) +
                           3 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                           style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        EXPECT_GE(header->sectionSize(sorted), needed) << heading.toStdString();
    }
}

// Closing the preview gives the keyboard back to the return it was opened from, not to the
// panel opened first.
TEST_F(ReturnsWindowShape, ClosingThePreviewBringsBackItsReturn)
{
    gstreturns::MDIForm1 main;
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const auto child = [](const char *name) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        w->resize(300, 200);
        return w;
    };
    ui::showWindow(child("frmGSTReport1"));
    QWidget *sale = child("frmGSTR1");
    ui::showWindow(sale);
    ui::showWindow(child("frmGSTR2"));
    // Showing GSTR1 again makes it the latest one used, though neither the first nor the last
    // opened. Going back by opening order would therefore pick another window and fail the test.
    ui::showWindow(sale);
    QWidget *preview = child("frmCRViewer");
    ui::showWindow(preview);
    ASSERT_EQ(main.mdiArea()->activeSubWindow()->widget(), preview);
    ui::closeWindow(preview);
    QCoreApplication::processEvents();
    ASSERT_NE(main.mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), sale);
}

} // namespace
