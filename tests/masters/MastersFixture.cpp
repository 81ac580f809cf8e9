/*
 * Gives the master window tests a signed-in "Clerk" and the few rows they start from. SetUp()
 * registers the windows and puts a recorder in the shell's place, which gathers actions in
 * shellActions. The add functions write straight to the database, past the windows; those for
 * accounts, jobs and items return the new ID, which a test can hand on to addRate().
 */
#include "MastersFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "masters/Windows.h"
#include "platform/ui/WindowRegistry.h"

#include <QTest>

void MastersTest::SetUp()
{
    AppFixture::SetUp();
    registerMastersWindows();
    // These globals outlive a test, so an ID left by the one before must not reach the next.
    data::ModifyAccountID = 0;
    data::ModifyItemID = 0;
    signIn(QStringLiteral("Clerk"));
    shell::setRecorder([this](const shell::Action &a) {
        shellActions << a;
        return true;
    });
}

void MastersTest::TearDown()
{
    AppFixture::TearDown();
    // The recorder captures this fixture, so it has to go before the fixture is destroyed.
    shell::setRecorder({});
}

void MastersTest::deny(const QString &entry, const QString &action)
{
    db().execute(
        QStringLiteral("INSERT INTO UserProfile (Position, Entry, [Add], Modify, [Delete], "
                       "View, Print) VALUES ('Clerk', ?, 'Y', 'Y', 'Y', 'Y', 'Y')"),
        {entry});
    // A column name can't be a bound value, so it goes into the SQL text, quoted because Add and
    // Delete are SQL keywords.
    db().execute(
        QStringLiteral("UPDATE UserProfile SET %1 = 'N' WHERE Position = 'Clerk' AND Entry = ?")
            .arg(db::quoteName(action)),
        {entry});
}

qint64 MastersTest::addAccount(const QString &name, const QString &extraColumns,
                               const db::Params &extraValues)
{
    // An empty table gives 0 + 1, so the first account has ID 1.
    const qint64 id =
        value(QStringLiteral("SELECT coalesce(max(AccountID), 0) + 1 FROM Account")).toLongLong();
    // Two extra values give ", ?, ?", so extraColumns must name as many columns, in the same
    // order.
    QString marks;
    for (int i = 0; i < extraValues.size(); ++i)
        marks += QStringLiteral(", ?");
    db::Params params{id, name};
    params += extraValues;
    db().execute(
        QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName, DC, Tag%1) VALUES (?, ?, 'D', 'Y'%2)")
            .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns, marks),
        params);
    return id;
}

qint64 MastersTest::addJob(const QString &name, const QString &shortName)
{
    const qint64 id =
        value(QStringLiteral("SELECT coalesce(max(JobID), 0) + 1 FROM Job")).toLongLong();
    db().execute(
        QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, OT1) VALUES (?, ?, ?, 'N')"),
        {id, name, shortName});
    return id;
}

qint64 MastersTest::addItem(const QString &name, double tags)
{
    const qint64 id =
        value(QStringLiteral("SELECT coalesce(max(ItemID), 0) + 1 FROM Items")).toLongLong();
    db().execute(
        QStringLiteral(
            "INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES (?, ?, '', ?)"),
        {id, name, tags});
    return id;
}

void MastersTest::addRate(qint64 jobRateId, qint64 itemId, qint64 jobId, double rate,
                          const QString &def)
{
    // The job's name is copied from Job, so an unknown jobId adds no row. The values follow the
    // marks, which puts jobId last.
    db().execute(
        QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, DefaultJob) "
                       "SELECT ?, ?, JobID, JobName, ?, ? FROM Job WHERE JobID = ?"),
        {jobRateId, itemId, rate, def, jobId});
}
