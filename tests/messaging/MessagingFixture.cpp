/*
 * Sets up the customers, the user, the gateway options and the local server that the messaging
 * tests share, and gives them helpers to add templates, to write and read SMS rows and to list
 * gateway requests. SMS sending and bill sharing are both pointed at the same server, whose
 * handler asks the test's own reply function first.
 */
#include "MessagingFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "messaging/SmsGateway.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"

void MessagingFixture::SetUp()
{
    // Runs before the inserts below, which add to what the delivery fixture prepares.
    DeliveryFixture::SetUp();
    // Account 4 combines characters that are special in an address with a Null and an empty
    // mobile, so its phone is the first usable number. Account 5 has no number at all but does
    // have an e-mail address.
    exec(QStringLiteral(
        "INSERT INTO Account (AccountID, AccountName, OpBal, DC, Mobile1, Mobile2, Phone, Email, "
        "City, Address, Area) VALUES "
        "(4, 'ज़ोया & Sons #1? 1+1 🙂', 250, 'C', NULL, '', '+91 80 2222', NULL, "
        "'Pune & Co', 'Flat #3', 'Baner'), "
        "(5, 'Nobody', 0, 'D', NULL, NULL, NULL, 'nobody@example.in', 'Pune', NULL, NULL)"));
    // The signed-in user, stored on the position the tests sign in with.
    exec(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (1, 'Clerk')"));
    exec(QStringLiteral(
        "INSERT INTO Users (UserID, UserName, UserPosition) VALUES (7, 'Meera', 'Clerk')"));
    // Must match the UserID inserted above, so that the current user can be found in the table.
    data::CurrentUserID = 7;
    // The first part holds the running server's address, so it is made at set-up rather than kept
    // as a constant like the other two.
    setOption(QStringLiteral("OM1"), part1());
    setOption(QStringLiteral("OM2"), QString::fromLatin1(Part2));
    setOption(QStringLiteral("OM3"), QString::fromLatin1(Part3));
    platform::Settings::setValue(QStringLiteral("Web/Host"), server.url(QString()));
    // "reply" is looked up at each request, so a test may set or change it after set-up. Without
    // one the answer is "OK " and the number of requests so far, "OK 1" for the first.
    server.handler = [this](const test::HttpServer::Request &r) {
        if (reply)
            return reply(r);
        test::HttpServer::Response res;
        res.body = "OK " + QByteArray::number(server.requests.size());
        return res;
    };
}

void MessagingFixture::TearDown()
{
    // The timeout is kept outside the fixture, so a test that shortened it must not leave it so
    // for the next.
    messaging::setSmsRequestTimeoutMs(20000);
    data::CurrentUserID = 0;
}

QString MessagingFixture::part1() const
{
    // Ends in "to=" because the encoded number is joined on directly.
    return server.url(QStringLiteral("/api/send?user=shop&pass=s3cret&to="));
}

qint64 MessagingFixture::addTemplate(const QString &process, const QString &text, bool enabled,
                                     bool isDefault)
{
    // Takes the highest id plus one. MAX gives Null on an empty table, which IFNULL turns into 0,
    // so the first template gets id 1.
    const qint64 id =
        scalar(QStringLiteral("SELECT IFNULL(MAX(ProcessID), 0) + 1 FROM ByProducts")).toLongLong();
    exec(QStringLiteral("INSERT INTO ByProducts (ProcessID, ProcessName, OM1, ON1, ON2) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {id, process, text, isDefault ? 1 : 0, enabled ? 1 : 0});
    return id;
}

QList<QStringList> MessagingFixture::smsRows(const QString &table)
{
    // Opened here so that a test can read the rows without having opened the SMS database itself.
    data::openSms();
    // A table name cannot be bound as a parameter, so it is quoted into the statement. Ordering by
    // rowid gives the rows in the order they were inserted.
    const db::Recordset rs =
        data::SmsDb().query(QStringLiteral("SELECT m1, m2, m3, m4, n1 FROM %1 ORDER BY rowid")
                                .arg(db::quoteName(table)));
    QList<QStringList> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList row;
        // The bound of 5 must match the number of columns selected above.
        for (int c = 0; c < 5; ++c)
            row << db::variantText(rs.row(r).at(c));
        rows << row;
    }
    return rows;
}

void MessagingFixture::addSmsRow(const QString &table, const QString &m1, const QString &m3,
                                 const QVariant &n1)
{
    data::openSms();
    // The fixed text 'old' marks rows put in by a test, and the column not named here stays at its
    // default.
    data::SmsDb().execute(QStringLiteral("INSERT INTO %1 (m1, m3, m4, n1) VALUES (?, ?, 'old', ?)")
                              .arg(db::quoteName(table)),
                          {m1, m3, n1});
}

// Lists the gateway's paths in order of arrival and leaves out other requests, since bill sharing
// uses the same server.
QList<QByteArray> MessagingFixture::gatewayPaths() const
{
    QList<QByteArray> paths;
    for (const auto &r : server.requests)
        if (r.path.startsWith("/api/send"))
            paths << r.path;
    return paths;
}
