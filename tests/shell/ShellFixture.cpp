#include "ShellFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Passwords.h"
#include "platform/core/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/Windows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace test {

StandIn::StandIn(const QString &name)
{
    setObjectName(name);
    // Copied while the window is being built, so a test can still see the mode the opener had set
    // even if the global changes afterwards.
    modifyModeAtLoad = data::ModifyMode;
    if (name == QLatin1String("frmOrderRegister")) {
        auto *layout = new QVBoxLayout(this);
        auto *header = new QLabel(QStringLiteral("ORDER REGISTER"), this);
        header->setObjectName(QStringLiteral("lblHeader"));
        auto *status = new QComboBox(this);
        status->setObjectName(QStringLiteral("cboStatus"));
        // Filling the empty combo box selects index 0, the heading entry. "Due Items" is therefore
        // 1 and "Ready for Delivery" 4 in statusAtSearch.
        status->addItems({QStringLiteral("---Status of Items----"), QStringLiteral("Due Items"),
                          QStringLiteral("Delivered Items"), QStringLiteral("In Store"),
                          QStringLiteral("Ready for Delivery")});
        layout->addWidget(header);
        layout->addWidget(status);
    }
}

void StandIn::DoSearch()
{
    searched = true;
    visibleAtSearch = isVisible();
    if (auto *header = findChild<QLabel *>(QStringLiteral("lblHeader")))
        headerAtSearch = header->text();
    if (auto *status = findChild<QComboBox *>(QStringLiteral("cboStatus")))
        statusAtSearch = status->currentIndex();
}

QStringList singleWindowNames()
{
    return {QStringLiteral("frmOptions"), QStringLiteral("frmUsers"),
            QStringLiteral("frmPosition")};
}

QStringList standInNames()
{
    return {QStringLiteral("frmCompanyMaster"),
            QStringLiteral("frmCreateCompany"),
            QStringLiteral("frmOptions"),
            QStringLiteral("frmUsers"),
            QStringLiteral("frmPosition"),
            QStringLiteral("frmAddressBook"),
            QStringLiteral("frmCategory"),
            QStringLiteral("frmDeliveryMode"),
            QStringLiteral("frmItemsList"),
            QStringLiteral("frmJob"),
            QStringLiteral("frmSeries"),
            QStringLiteral("frmOrderForm"),
            QStringLiteral("frmOrderFormGST"),
            QStringLiteral("frmOrderFormGST1"),
            QStringLiteral("frmDeliveryGST"),
            QStringLiteral("frmQuickPayment"),
            QStringLiteral("frmOrderList"),
            QStringLiteral("frmOrderRegister"),
            QStringLiteral("frmReceiptRegister"),
            QStringLiteral("frmSummary"),
            QStringLiteral("frmOrderDetails"),
            QStringLiteral("frmOutstandingRecievable"),
            QStringLiteral("frmCustomerStatement"),
            QStringLiteral("frmLedger"),
            QStringLiteral("frmStore"),
            QStringLiteral("frmShop"),
            QStringLiteral("frmStockChecking"),
            QStringLiteral("frmSMSTemplate"),
            QStringLiteral("frmOutstandingRecievableSummary"),
            QStringLiteral("frmTaxReport"),
            QStringLiteral("frmDeliveryList"),
            QStringLiteral("frmPending"),
            QStringLiteral("frmCalendar"),
            QStringLiteral("frmConversions")};
}

void registerStandIns(const QStringList &names)
{
    const QStringList single = singleWindowNames();
    // The factory captures the name by value because it can run long after this loop has ended.
    // The last argument is true just for the three names in singleWindowNames.
    for (const QString &name : names)
        ui::registerWindow(
            name, [name] { return new StandIn(name); }, single.contains(name));
}

// The base class goes first, since signing in and the later database helpers build on what it
// prepares. The recorder answers true to every action passed to it, and a test may replace or
// remove it.
void ShellTest::SetUp()
{
    AppFixture::SetUp();
    shell::registerShellWindows();
    registerStandIns();
    signIn(QStringLiteral("CLERK"));
    shell::ProgramVersion = shell::ReleaseVersion;
    shell::SoftwareId = QStringLiteral("lorvane");
    shell::setRecorder([](const shell::Action &) { return true; });
}

// The window goes before the base class clears up, while the things it was using still exist. If
// it is already gone, the pointer is null and the delete does nothing.
void ShellTest::TearDown()
{
    delete main.data();
    AppFixture::TearDown();
    shell::setRecorder(nullptr);
}

shell::MdiMain *ShellTest::createMain()
{
    main = new shell::MdiMain;
    main->show();
    main->activateWindow();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    return main;
}

void ShellTest::openMainAtScreenSize()
{
    ui::clearWindowRegistry();
    shell::registerAllWindows();
    data::CurrentUserPosition = shell::SuperUser;
    main = new shell::MdiMain;
    main->resize(1366, 768);
    main->show();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    main->ShowCompanyOpenState();
}

// Gives an empty list when there is no main window. A window opened twice appears twice, which is
// what countOpen relies on.
QStringList ShellTest::openWindows() const
{
    QStringList names;
    if (main)
        for (QWidget *w : main->childWindows())
            names << w->objectName();
    return names;
}

int ShellTest::countOpen(const QString &name) const
{
    return int(openWindows().count(name));
}

// Adds a row and does not change an existing one. The view is a variant so that a test can store
// Null as well as "N" or "Y".
void ShellTest::setRight(const QString &position, const QString &entry, const QVariant &view)
{
    data::ExecuteOnCompany(
        QStringLiteral("INSERT INTO UserProfile (Position, Entry, [View]) VALUES (?, ?, ?)"),
        {position, entry, view});
}

// With hashed set to false the password is stored exactly as given, which lets a test sign in
// against a plain-text row.
void ShellTest::addUser(const QString &name, const QString &password, const QVariant &position,
                        bool hashed)
{
    data::ExecuteOnCompany(QStringLiteral("INSERT INTO Users (UserName, Password, UserPosition) "
                                          "VALUES (?, ?, ?)"),
                           {name, hashed ? data::hashPassword(password) : password, position});
}

void ShellTest::setWebHost(const QString &host)
{
    platform::Settings::setValue(QStringLiteral("Web/Host"), host);
}

} // namespace test
