/*
 * Plays the web server on the local machine and checks what the login window's job and lead forms
 * send and how they take the answer. SetUp leaves one known Company row, points the web host at
 * the server and then creates the window. A test sets `reply` before submitting and reads the last
 * request back through sent() and field(). A reply that counts as a reference closes the form,
 * while any other keeps it open with its entries; the last test checks that rule without a window.
 */
#include "ShellFixture.h"
#include "companies/CompanyStore.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Globals.h"
#include "shell/WebForms.h"
#include "shell/frmLogin.h"
#include "support/DialogScript.h"
#include "support/HttpServer.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace test;

namespace {

class WebForms : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Leaves the row inserted next as the only one, so the company fields sent have known
        // values. Its name holds an ampersand, which would cut the value short if sent unencoded,
        // and DutyType differs from GSTNo so that a mix-up shows.
        data::ExecuteOnCompany(QStringLiteral("DELETE FROM Company"));
        data::ExecuteOnCompany(QStringLiteral(
            "INSERT INTO Company (CompanyName, City, phone, Mobile, GSTNo, "
            "DutyType) VALUES ('Fresh & Clean', 'Pune', '555', '999', '27AAAAA0000A1Z2', "
            "'Exempt')"));
        companies::ListedCompanyCount = 3;
        // `reply` is read when a request arrives, not here, so a test can still change it after
        // SetUp.
        server.handler = [this](const HttpServer::Request &) {
            HttpServer::Response r;
            r.body = reply;
            return r;
        };
        setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.port()));
        login = new shell::frmLogin;
    }
    void TearDown() override
    {
        // The window goes before the base class takes down the surroundings it was created in.
        delete login;
        ShellTest::TearDown();
    }

    // The last request's fields, in order: they travel in the query.
    QList<QPair<QString, QString>> sent() const
    {
        // Calling last() on an empty list is not allowed, so a test that sent nothing gets no
        // fields.
        if (server.requests.isEmpty())
            return {};
        const QUrl url = QUrl::fromEncoded("http://h" + server.requests.last().path);
        return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    }
    // Gives the first field of that name. The marker for an absent field keeps it apart from one
    // sent with an empty value.
    QString field(const QString &name) const
    {
        for (const auto &f : sent())
            if (f.first == name)
                return f.second;
        return QStringLiteral("<missing>");
    }

    HttpServer server;
    QByteArray reply = "17";
    shell::frmLogin *login = nullptr;
};

} // namespace

TEST_F(WebForms, AnUntouchedJobFormSendsItsDefaultsAndTheInstallation)
{
    login->cmdPostFree_Click();
    DialogScript dialogs;
    login->cmdSubmit->click();

    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].path.startsWith("/testapi/?addjob=addjob&companyname="));
    EXPECT_EQ(server.requests[0].body, QByteArray("param1=value2&param2=value2"));
    QStringList names;
    for (const auto &f : sent())
        names << f.first;
    // Comparing whole lists makes a missing, additional or moved field fail, not only a misnamed
    // one.
    EXPECT_EQ(names,
              QStringList({"addjob",         "companyname",    "address",       "address2",
                           "city",           "phone",          "mobile",        "email",
                           "website",        "software",       "entrydate",     "accountmasters",
                           "itemmasters",    "vouchers",       "ledgers",       "totalcompanies",
                           "bcompanyname",   "bmobile",        "bemail",        "bwebsite",
                           "bcontactperson", "franchiseecode", "gstno",         "jobprofile",
                           "timings",        "gender",         "qualification", "qualification1",
                           "jobdescription"}));
    EXPECT_EQ(field("companyname"), QStringLiteral("Fresh & Clean"));
    EXPECT_EQ(field("phone"), QStringLiteral("555 ")); // the blank before "&mobile="
    EXPECT_EQ(field("mobile"), QStringLiteral("999"));
    EXPECT_EQ(field("software"), QStringLiteral("lorvane"));
    EXPECT_EQ(field("entrydate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(field("accountmasters"), QStringLiteral("0"));
    EXPECT_EQ(field("totalcompanies"), QStringLiteral("3"));
    // An empty value still has to be sent; an absent field would read "<missing>" and fail here.
    EXPECT_EQ(field("bcompanyname"), QString());
    EXPECT_EQ(field("gstno"), QStringLiteral("27AAAAA0000A1Z2")); // GSTNo, not DutyType
    EXPECT_EQ(field("jobprofile"), QStringLiteral("Computer Operator"));
    EXPECT_EQ(field("timings"), QStringLiteral("Full Time"));
    EXPECT_EQ(field("gender"), QStringLiteral("Male"));
    EXPECT_EQ(field("qualification"), QStringLiteral("Graduate"));
    EXPECT_EQ(field("jobdescription"), QString());

    EXPECT_EQ(dialogs.texts(),
              QStringList(
                  {QStringLiteral("Thanks for posting your job requirements\nReference ID = 17")}));
    // The tests never show the login window itself, so isVisible() would be false either way;
    // isHidden() tells the frame's own state.
    EXPECT_TRUE(login->fraJob->isHidden());
}

TEST_F(WebForms, TypedValuesTravelEncodedAndAFailureKeepsTheEntries)
{
    login->cmdPostFree_Click();
    login->cboJobProfile->setEditText(QStringLiteral("Ironing & Pressing"));
    login->optPartTime->setChecked(true);
    login->optAnyOne->setChecked(true);
    // In a raw query "#" would start the fragment, "=" divides name from value and "+" is often
    // read as a blank, so the text returns whole only if encoded.
    login->txtJobDescription->setPlainText(QStringLiteral("Two shifts\n#1 = morning + evening"));
    reply = "0";
    DialogScript dialogs;
    login->PostJobRequirement();
    EXPECT_EQ(field("jobprofile"), QStringLiteral("Ironing & Pressing"));
    EXPECT_EQ(field("timings"), QStringLiteral("Part Time"));
    EXPECT_EQ(field("gender"), QStringLiteral("Anyone"));
    EXPECT_EQ(field("jobdescription"), QStringLiteral("Two shifts\n#1 = morning + evening"));
    // Looks at the raw path because field() decodes: blanks must travel as %20 and the ampersand
    // as %26, with a bare "&" only after the value.
    EXPECT_TRUE(server.requests.last().path.contains("jobprofile=Ironing%20%26%20Pressing&"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Make sure your internet connection is working\n"
                                                 "Can not connect to job server"));
    EXPECT_FALSE(login->fraJob->isHidden());
    EXPECT_EQ(login->txtJobDescription->toPlainText().left(10), QStringLiteral("Two shifts"));
}

TEST_F(WebForms, ALeadIsSentAndTheFormEmptiedOnSuccess)
{
    login->cmdFriends_Click();
    login->txtBusinessName->setText(QStringLiteral("Star Cleaners"));
    login->txtContactNo->setText(QStringLiteral("98200 12345"));
    reply = "245";
    DialogScript dialogs;
    login->cmdSubmit1->click();
    // value(0) yields an empty pair when nothing was sent, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(sent().value(0).first, QStringLiteral("addfriend"));
    EXPECT_EQ(field("businessname"), QStringLiteral("Star Cleaners"));
    EXPECT_EQ(field("contactpersonno"), QStringLiteral("98200 12345"));
    EXPECT_EQ(field("natureofbusiness"), QString());
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("\nReference ID = 245")));
    EXPECT_TRUE(login->txtBusinessName->text().isEmpty());
    EXPECT_TRUE(login->fraFriends->isHidden());
}

TEST_F(WebForms, NothingIsSentWithoutACompanyRowOrAHost)
{
    data::ExecuteOnCompany(QStringLiteral("DELETE FROM Company"));
    {
        // The braces end this script before the next begins. Without a Company row the call
        // returns silently, with no box at all.
        DialogScript dialogs;
        login->PostLeads();
        EXPECT_EQ(dialogs.count(), 0);
    }
    // With a row present again, the empty host is the only obstacle, and this time the user is
    // told.
    data::ExecuteOnCompany(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('A')"));
    setWebHost(QString());
    DialogScript dialogs;
    login->PostLeads();
    // Checked once, after both calls, so it covers the missing row and the missing host.
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Make sure your internet connection is working\n"
                             "Can not connect to leads server\nPlease try again"));
}

TEST(WebFormReply, OnlyALeadingPositiveNumberIsAReference)
{
    struct Case
    {
        const char *reply;
        bool reference;
    };
    // Leading blanks and text after the number are accepted, so "  42 filed" counts, but "abc 5"
    // does not begin with its number. "0.5" counts because it is above zero; cut to a whole number
    // it would be 0 and be refused.
    const Case cases[] = {{"17", true}, {"  42 filed", true}, {"0", false},  {"-3", false},
                          {"", false},  {"abc 5", false},     {"0.5", true}, {"<html>", false}};
    for (const Case &c : cases)
        EXPECT_EQ(shell::isReference(QLatin1String(c.reply)), c.reference) << c.reply;
}
