#include "data/Databases.h"
#include "platform/core/Settings.h"
#include "platform/db/Transaction.h"
#include "printing/StagingTables.h"
#include "support/SelfProcess.h"
#include "support/TestApp.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <atomic>

// A long print beside another counter: its rows never reach the company file nor the company
// list, so a save at the other counter passes while it fills, and a print killed in the middle
// of its fill leaves both files as they were.
namespace {

constexpr qsizetype StagingApartRows = 6000;
constexpr qsizetype StagingApartHeldAt = 700; // the row the program's fill holds at

// Every row of every table of the file, in one digest: the documents and everything else.
QByteArray stagingApartDigest(db::Database &database)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const db::Recordset tables = database.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (int t = 0; t < tables.recordCount(); ++t) {
        const QString table = tables.at(t, QStringLiteral("name")).toString();
        hash.addData(table.toUtf8());
        const db::Recordset rows =
            database.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)));
        for (int r = 0; r < rows.recordCount(); ++r)
            for (int c = 0; c < rows.fieldCount(); ++c)
                hash.addData(rows.cell(r, c).toString().toUtf8() + '\x1f');
    }
    return hash.result();
}

std::shared_ptr<db::Database> stagingApartOpen(const QString &file)
{
    return db::Database::open(file, platform::Settings::companyPassword());
}

} // namespace

// The program: a short print staged in the company list, then a long one in the company file,
// its fill held at a row until it is told to go on (or killed there).
TEST(StagingApart, Program)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by StagingApart.ALongFillHoldsNeitherFile";
    data::openCompanyList();
    printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing"),
                               {printing::StagingRow().set(QStringLiteral("T1"), 1)});
    std::atomic<bool> held{false};
    const printing::StagingSource rows{
        StagingApartRows, [&held](qsizetype i) {
            if (i == StagingApartHeldAt && !held.exchange(true)) {
                test::SelfProcess::say(QStringLiteral("filling"), QString::number(i));
                test::SelfProcess::listen();
            }
            return printing::StagingRow()
                .set(QStringLiteral("T1"), QStringLiteral("Row %1").arg(i))
                .set(QStringLiteral("N1"), double(i));
        }};
    db::Recordset fed = printing::FeedStagingTable(
        data::CompanyDb(), QStringLiteral("Printing"), rows,
        {QStringLiteral("T1"), QStringLiteral("N1")}, [](const db::DbError &) {});
    fed.fetchAll();
    test::SelfProcess::say(QStringLiteral("filled"), QString::number(fed.recordCount()));
}

TEST(StagingApart, ALongFillHoldsNeitherFile)
{
    test::TestApp app;
    const QString company = app.createCompany();
    data::openCompanyList();
    const QString companyFile = data::CompanyDb().path();
    const QString listFile = data::CompanyListDb().path();

    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed mid-fill" : "filled whole");
        const QByteArray companyBefore = stagingApartDigest(data::CompanyDb());
        const QByteArray listBefore = stagingApartDigest(data::CompanyListDb());
        test::SelfProcess program(QStringLiteral("StagingApart.Program"),
                                  test::SelfProcess::companyEnvironment(app.folder(), company));
        ASSERT_EQ(program.waitFor(QStringLiteral("filling")), QString::number(StagingApartHeldAt));

        // The other counter saves while the fill is under way: the file is free for it.
        EXPECT_NO_THROW({
            db::Transaction save(data::CompanyDb());
            data::CompanyDb().execute(
                QStringLiteral("UPDATE Company SET CompanyName = CompanyName"));
            save.commit();
        });
        EXPECT_NO_THROW({
            db::Transaction save(data::CompanyListDb());
            data::CompanyListDb().execute(QStringLiteral("DELETE FROM Printing4 WHERE 0"));
            save.commit();
        });

        if (killed) {
            program.kill();
        } else {
            program.send(QStringLiteral("go"));
            EXPECT_EQ(program.waitFor(QStringLiteral("filled")), QString::number(StagingApartRows));
            EXPECT_TRUE(program.finish());
        }
        // Both files as they were: nothing of the print in them, every document the same.
        for (const auto &[file, before] :
             {std::pair{companyFile, companyBefore}, std::pair{listFile, listBefore}}) {
            const auto afresh = stagingApartOpen(file);
            EXPECT_EQ(afresh->integrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(afresh->scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 0);
            EXPECT_EQ(stagingApartDigest(*afresh), before) << file.toStdString();
        }
    }
}
