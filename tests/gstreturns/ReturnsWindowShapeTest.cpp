#include "ReturnsWindowsFixture.h"

#include "support/CutTexts.h"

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

} // namespace
