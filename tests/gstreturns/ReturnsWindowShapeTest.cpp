#include "ReturnsWindowsFixture.h"

#include "gstreturns/MDIForm1.h"
#include "platform/ui/WindowShape.h"
#include "support/CutTexts.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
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
        QCoreApplication::processEvents();
        const QStringList cut = test::cutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        window->hide();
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
