/*
 * Tests the splash window from its release check to the moment it hands over to the main window,
 * and the address that check uses. A local server answers with whatever the test put in reply.
 * Depending on that answer the splash either starts its timer or shows a news panel that waits to
 * be closed. After a hand-over the tests store the new main window in the fixture's pointer, so
 * that TearDown deletes it. The remaining tests cover where the splash picture comes from and how
 * the link is opened.
 */
#include "ShellFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Schema.h"
#include "platform/core/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/widgets/Ribbon.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/ReleaseCheck.h"
#include "shell/frmSplash.h"
#include "support/DialogScript.h"
#include "support/HttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace test;

namespace {

class Splash : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Emptied again after the base SetUp filled it, so the version the tests find later must
        // have been set by the splash.
        shell::ProgramVersion.clear();
        // The handler reads reply when a request arrives, so a test can set or change it at any
        // time before it creates a splash.
        server.handler = [this](const HttpServer::Request &) {
            HttpServer::Response r;
            r.body = reply;
            return r;
        };
    }

    // Has to be called before the splash is created. Without a host in the settings no request is
    // sent at all.
    void useServer() { setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.port())); }

    HttpServer server;
    QByteArray reply;
};

QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a memory buffer has no file extension to derive it from.
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

TEST_F(Splash, WithoutAHostNothingIsSentAndItHandsOverAfterOneSecond)
{
    QPointer<shell::frmSplash> splash = new shell::frmSplash;
    splash->show();
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(shell::ProgramVersion, QStringLiteral("200127"));
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(splash->Timer1->interval(), 1000);
    EXPECT_TRUE(splash->fraNewVersion->isHidden());

    // The splash deletes itself after the hand-over, which turns the QPointer null. The limit of
    // three seconds leaves room beyond the one-second timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 3000));
    main = shell::MdiMain::instance();
    ASSERT_FALSE(main.isNull());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->ACPRibbon2->isVisible()); // no company yet
    EXPECT_EQ(openWindows(), QStringList({QStringLiteral("frmCompanyMaster")}));
}

TEST_F(Splash, AClickHandsOverOnceAndTheTimerDoesNotAgain)
{
    QPointer<shell::frmSplash> splash = new shell::frmSplash;
    splash->show();
    QTest::mouseClick(splash, Qt::LeftButton);
    main = shell::MdiMain::instance();
    ASSERT_FALSE(main.isNull());
    // Waits past the one-second timer. If it still fired after the click, frmCompanyMaster could
    // be opened again and the count below would not be 1.
    QTest::qWait(1300);
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(countOpen(QStringLiteral("frmCompanyMaster")), 1);
}

TEST_F(Splash, NewsFromTheReleaseServiceCoversTheSplashUntilClosed)
{
    useServer();
    // The first entry is marked "B" and is passed over, so the panel must show the second, marked
    // with a lower-case "c". Its link is filled and its download link empty, which decides the two
    // buttons checked below.
    reply = R"([{"title":"Old","whatsnew":"x","showto":"B"},
               {"title":"Faster billing","whatsnew":"Bills print twice as fast.",
                "releasedate":"01-02-2025","version":"200201","httplink":"https://vendor.test/n",
                "downloadlink":"","showto":"c","setupsize":1234,"jpgfilename":"news.jpg"}])";
    // The picture must be on disk before the splash is created. It is looked up by the reply's
    // jpgfilename in the Updates folder.
    QDir(app.folder()).mkpath(QStringLiteral("Updates"));
    QFile picture(app.path(QStringLiteral("Updates/news.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(jpeg(Qt::red));
    picture.close();

    QPointer<shell::frmSplash> splash = new shell::frmSplash;
    splash->show();
    // A fatal check, because the lines after it index the first request.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].method, QByteArray("POST"));
    EXPECT_EQ(server.requests[0].path,
              QByteArray("/testapi/json.php?fetch=releasedetails&software=lorvane&version=200127"));
    EXPECT_EQ(server.requests[0].body, QByteArray("param1=value2&param2=value2"));
    EXPECT_FALSE(splash->Timer1->isActive());
    EXPECT_TRUE(splash->fraNewVersion->isVisible());
    EXPECT_EQ(splash->lblTitle->text(), QStringLiteral("Faster billing"));
    EXPECT_EQ(splash->lblWhatsNew->text(), QStringLiteral("Bills print twice as fast."));
    EXPECT_EQ(splash->lblNewVersion->text(), QStringLiteral("200201"));
    EXPECT_EQ(splash->lblReleaseDate->text(), QStringLiteral("Release Date:      01-02-2025"));
    EXPECT_EQ(splash->lblCurrentVersion->text(), QStringLiteral("Current Version:     200127"));
    EXPECT_EQ(splash->lblProduct->text(), shell::programFileName() + QStringLiteral("  # 200127"));
    EXPECT_EQ(splash->setupSize, 1234);
    EXPECT_FALSE(splash->Image1->pixmap().isNull());
    EXPECT_TRUE(splash->cmdMoreInfo->isVisible());
    EXPECT_FALSE(splash->cmdUpdateSoftware->isVisible());

    QStringList opened;
    shell::setRecorder([&](const shell::Action &a) {
        opened << a.target;
        return true;
    });
    QTest::mouseClick(splash->Image1, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://vendor.test/n")}));

    // Clicks on the panel lead nowhere; only the "X" hands over.
    QTest::mouseClick(splash->lblTitle, Qt::LeftButton);
    // Longer than the timer's 1000 ms, so a timer left running behind the panel would have handed
    // over by now.
    QTest::qWait(1200);
    ASSERT_FALSE(splash.isNull());
    EXPECT_EQ(shell::MdiMain::instance(), nullptr);
    QTest::mouseClick(splash->lblClose, Qt::LeftButton);
    main = shell::MdiMain::instance();
    ASSERT_FALSE(main.isNull());
    EXPECT_EQ(countOpen(QStringLiteral("frmCompanyMaster")), 1);
}

TEST_F(Splash, RepliesThatCarryNoNewsLetItHandOver)
{
    useServer();
    struct Case
    {
        QByteArray reply;
        bool panel;
    };
    // Length is judged before content: up to ten characters count as no news. "[]" falls under
    // that, while the "B" and "d" entries are long enough but hold nothing meant for this program.
    // The last reply has 18 characters and brings up the panel although it cannot be parsed.
    const Case cases[] = {
        {"", false},
        {"0123456789", false}, // ten characters: nothing new
        {"[]", false},
        {R"([{"showto":"B"}])", false},
        {R"([{"showto":"d","title":"t"}])", false},
        {R"([{"showto":"A","title":"t"}])", true},
        {"Not JSON, but long", true}, // eleven or more: shown, with no links
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        reply = c.reply;
        // Lives on the stack and ends with the iteration. The loop does not wait, so the timer
        // gets no chance to hand over between cases.
        shell::frmSplash splash;
        splash.show();
        EXPECT_EQ(splash.fraNewVersion->isVisible(), c.panel);
        // Timer and panel exclude each other: a running timer would take the news away before it
        // was read.
        EXPECT_EQ(splash.Timer1->isActive(), !c.panel);
        if (c.panel && !c.reply.startsWith('[')) {
            EXPECT_TRUE(splash.lblTitle->text().isEmpty());
            EXPECT_FALSE(splash.cmdMoreInfo->isVisible());
            EXPECT_FALSE(splash.cmdUpdateSoftware->isVisible());
            // The current version comes from the program and not from the reply, so it is filled
            // even when nothing could be parsed.
            EXPECT_FALSE(splash.lblCurrentVersion->text().isEmpty());
        }
    }
}

TEST_F(Splash, MoreInfoOpensOnlyAWebAddress)
{
    useServer();
    reply = R"([{"title":"t","httplink":"file:///etc/passwd"}])";
    shell::frmSplash splash;
    // The recorder from SetUp answers true to every action, so it is removed to let the click take
    // its ordinary path. The link is a file address, and the user gets the vendor message instead
    // of an opened target.
    shell::setRecorder(nullptr);
    DialogScript dialogs;
    splash.cmdMoreInfo_Click();
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("Please consult your software vendor for more info")}));
}

// Goes through the picture sources in turn: no branding database, a database without a row, a row
// with Null, and a row with a picture. The file 2.jpg is there throughout. It is used in the first
// two cases, but a Null picture rules it out and a stored picture takes precedence over it.
TEST_F(Splash, PictureComesFromTheBrandingDatabaseOrTwoJpg)
{
    QFile alternative(app.path(QStringLiteral("2.jpg")));
    ASSERT_TRUE(alternative.open(QIODevice::WriteOnly));
    alternative.write(jpeg(Qt::green));
    alternative.close();
    {
        shell::frmSplash splash;
        EXPECT_TRUE(splash.pictureFromFile());
    }
    data::createDatabaseFromSchema(data::packageDatabaseFile(),
                                   platform::Settings::packagePassword(),
                                   data::SchemaKind::Package);
    {
        shell::frmSplash splash; // no Develop row yet
        EXPECT_TRUE(splash.pictureFromFile());
    }
    ASSERT_TRUE(data::OpenPackageDatabase());
    data::PackageConn().execute(
        QStringLiteral("INSERT INTO Develop (SplashPicture) VALUES (NULL)"));
    // Closed before each splash is created, because the splash opens the database by itself. The
    // last check confirms that it also closes it again.
    data::ClosePackageDatabase();
    {
        shell::frmSplash splash; // a Null picture keeps the built-in one
        EXPECT_FALSE(splash.pictureFromFile());
        EXPECT_FALSE(splash.pictureFromBranding());
    }
    ASSERT_TRUE(data::OpenPackageDatabase());
    data::PackageConn().execute(QStringLiteral("UPDATE Develop SET SplashPicture = ?"),
                                {jpeg(Qt::blue)});
    data::ClosePackageDatabase();
    shell::frmSplash splash;
    EXPECT_TRUE(splash.pictureFromBranding());
    EXPECT_FALSE(data::isPackageDatabaseOpen());
}

// Needs no window, so it uses a bare TestApp and sets the two globals that go into the query
// itself.
TEST(ReleaseCheck, AddressNeedsAHostAndAnEncryptedLine)
{
    TestApp app;
    const auto urlFor = [](const QString &host) {
        platform::Settings::setValue(QStringLiteral("Web/Host"), host);
        return shell::releaseCheckUrl().toString();
    };
    shell::SoftwareId = QStringLiteral("lorvane");
    shell::ProgramVersion = QStringLiteral("200127");
    EXPECT_TRUE(urlFor(QString()).isEmpty());
    // A host without a scheme gets https. An explicit http or ftp address to a named host gives an
    // empty URL, whereas the loopback address gets plain http, which is what lets the splash tests
    // talk to their local server.
    EXPECT_EQ(urlFor(QStringLiteral("updates.vendor.test")),
              QStringLiteral("https://updates.vendor.test/testapi/json.php"
                             "?fetch=releasedetails&software=lorvane&version=200127"));
    EXPECT_TRUE(urlFor(QStringLiteral("https://updates.vendor.test/")).startsWith("https://"));
    EXPECT_TRUE(urlFor(QStringLiteral("http://updates.vendor.test")).isEmpty());
    EXPECT_TRUE(urlFor(QStringLiteral("ftp://updates.vendor.test")).isEmpty());
    EXPECT_TRUE(urlFor(QStringLiteral("127.0.0.1:8080")).startsWith("http://127.0.0.1:8080/"));
}
