/*
 * Opens the admin windows by name through the window registry and checks which are shared while
 * open and which are created anew, then follows the keyboard focus through the users window.
 */
#include "AdminFixture.h"

#include "admin/Windows.h"
#include "admin/frmUsers.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class AdminWindows : public AdminTest
{
protected:
    // Clears what registerAdminWindows() registered, so that it does not reach later tests in the
    // same process.
    void TearDown() override
    {
        ui::clearWindowRegistry();
        AdminTest::TearDown();
    }
};

TEST_F(AdminWindows, AreOpenedByNameSingleOrOneEachTime)
{
    registerAdminWindows();
    for (const char *name : {"frmOptions", "frmUsers", "frmPosition", "frmVoucherNumbering"}) {
        QWidget *first = ui::createWindow(QString::fromLatin1(name));
        ASSERT_NE(first, nullptr) << name;
        EXPECT_EQ(ui::createWindow(QString::fromLatin1(name)), first) << name;
        delete first;
    }
    QWidget *a = ui::createWindow(QStringLiteral("frmSeries"));
    QWidget *b = ui::createWindow(QStringLiteral("frmSeries"));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    delete a;
    delete b;
}

TEST_F(AdminWindows, EnterMovesOnAndAFieldSelectsItsTextInItsFocusColour)
{
    Window<frmUsers> w;
    // A widget reports hasFocus() only while its window is active, so the focus checks below
    // depend on this wait.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->cmdAdd->click();
    QTest::keyClicks(w->txtUserName, QStringLiteral("RAVI"));
    // setText() selects nothing, so the selection found later must come from the field gaining
    // focus.
    w->txtPassword->setText(QStringLiteral("pw"));

    QTest::keyClick(w->txtUserName, Qt::Key_Return);
    EXPECT_TRUE(w->cboPosition->hasFocus());
    EXPECT_EQ(w->txtUserName->palette().color(QPalette::Base), ui::UnfocusedFieldColour);
    QTest::keyClick(w->cboPosition, Qt::Key_Enter);
    EXPECT_TRUE(w->txtPassword->hasFocus());
    EXPECT_EQ(w->txtPassword->selectedText(), QStringLiteral("pw"));
    EXPECT_EQ(w->txtPassword->palette().color(QPalette::Base), ui::FocusedFieldColour);
}
