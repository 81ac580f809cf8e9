// Two programs on one database file, each with several connections of its own (a second
// connection for reading, the checkpoints' thread), as Lorvane beside Ombrel and two counters
// work: each sees what the other committed, and every commit of either is in the file when
// both have closed. The test program runs itself as the second program.
#include "platform/db/Database.h"
#include "support/SelfProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::Database;

namespace {

const QString PeerFileVariable = QStringLiteral("LORVANE_PEER_DB");
const QString Password = QStringLiteral("secret");

int countOf(Database &d, const char *program)
{
    return d
        .scalar(QStringLiteral("SELECT count(*) FROM Saved WHERE program = ?"),
                {QLatin1String(program)})
        .toInt();
}

} // namespace

// The second program: opens the file, says how many of the first program's rows it sees,
// saves one row of its own, reads through a second connection and closes.
TEST(TwoPrograms, Peer)
{
    const QString file = qEnvironmentVariable(qPrintable(PeerFileVariable));
    if (file.isEmpty())
        GTEST_SKIP() << "run by TwoPrograms.EachSeesTheOthersCommitsAndEveryCommitStays";
    auto d = Database::open(file, Password);
    test::SelfProcess::say(QStringLiteral("seen"), QString::number(countOf(*d, "first")));
    d->execute(QStringLiteral("INSERT INTO Saved (program, n) VALUES ('peer', ?)"),
               {test::SelfProcess::listen().toInt()});
    d->openAnother()->scalar(QStringLiteral("SELECT count(*) FROM Saved"));
    d.reset();
}

TEST(TwoPrograms, EachSeesTheOthersCommitsAndEveryCommitStays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.mdb"));
    Database::create(file, Password)
        ->executeScript(QStringLiteral("CREATE TABLE Saved (program TEXT, n INTEGER);"));
    auto first = Database::open(file, Password);
    constexpr int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        first->execute(QStringLiteral("INSERT INTO Saved (program, n) VALUES ('first', ?)"),
                       {round});
        // A second connection of the first program opens and closes beside its first.
        first->openAnother()->scalar(QStringLiteral("SELECT count(*) FROM Saved"));
        test::SelfProcess peer(QStringLiteral("TwoPrograms.Peer"), {{PeerFileVariable, file}});
        EXPECT_EQ(peer.waitFor(QStringLiteral("seen")), QString::number(round + 1)) << round;
        peer.send(QString::number(round));
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(countOf(*first, "peer"), round + 1) << round;
    }
    first.reset();

    auto afresh = Database::open(file, Password);
    EXPECT_EQ(afresh->quickCheck(), QStringLiteral("ok"));
    for (const char *program : {"first", "peer"})
        EXPECT_EQ(
            afresh->queryIds(QStringLiteral("SELECT n FROM Saved WHERE program = ? ORDER BY n"),
                             {QLatin1String(program)}),
            QVector<qint64>({0, 1, 2}))
            << program;
}
