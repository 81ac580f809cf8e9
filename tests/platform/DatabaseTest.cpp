#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using db::Database;
using db::DbError;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("t.mdb"));
        auto d = Database::create(file, QStringLiteral("secret"));
        d->executeScript(QStringLiteral(
            "CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, AccountName TEXT, "
            "Balance REAL DEFAULT 0, Date TEXT);"
            "CREATE TABLE \"Transaction\" (VoucherID INTEGER, Amount REAL DEFAULT 0);"));
    }

    QTemporaryDir dir;
    QString file;
};

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DbError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(DatabaseTest, OpeningRefusesWrongPasswordMissingFileAndNonDatabaseWithoutWriting)
{
    const QByteArray before = fileHash(file);
    EXPECT_EQ(errorOf([&] { Database::open(file, QStringLiteral("wrong")); }), 3031);
    EXPECT_EQ(fileHash(file), before);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));

    EXPECT_EQ(errorOf([&] { Database::open(dir.filePath(QStringLiteral("none.mdb")), QStringLiteral("x")); }),
              3024);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.mdb"))));

    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QByteArray textBefore = fileHash(text);
    EXPECT_EQ(errorOf([&] { Database::open(text, QStringLiteral("secret")); }), 3031);
    EXPECT_EQ(fileHash(text), textBefore);

    EXPECT_NO_THROW(Database::open(file, QStringLiteral("secret")));
}

TEST_F(DatabaseTest, ValuesTravelAsParametersAndReadBackTyped)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    const QString name = QStringLiteral("O'Brien \"Laundry\" %_ 洗衣 ; DROP TABLE Account");
    d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Balance, Date) VALUES (?,?,?,?)"),
               {qint64(5000000000LL), name, 12.5, QDate(2024, 3, 31)});
    d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?,?)"), {2, QVariant()});

    db::Recordset rs = d->query(QStringLiteral("SELECT * FROM Account WHERE AccountName = ? "), {name});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.id(QStringLiteral("accountid")), 5000000000LL);
    EXPECT_EQ(rs.text(QStringLiteral("ACCOUNTNAME")), name);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Balance")), 12.5);
    EXPECT_EQ(rs.date(QStringLiteral("Date")), QDate(2024, 3, 31));
    EXPECT_EQ(rs.value(QStringLiteral("Date")).toString(), QStringLiteral("2024-03-31"));

    rs = d->query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {2});
    EXPECT_TRUE(rs.isNull(QStringLiteral("AccountName")));
    EXPECT_EQ(rs.text(QStringLiteral("AccountName")), QString());
    EXPECT_EQ(rs.number(QStringLiteral("Balance")), 0.0); // number columns default to 0

    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 2);
    EXPECT_TRUE(d->scalar(QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = 99")).isNull());
    EXPECT_EQ(d->queryIds(QStringLiteral("SELECT AccountID FROM Account WHERE AccountID >= ? "
                                         "ORDER BY AccountID DESC"),
                          {2}),
              (QVector<qint64>{5000000000LL, 2}));
}

TEST_F(DatabaseTest, RepeatedTextsDownAColumnReadAsStoredAndEqualNamesFindTheFirst)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    // Texts that repeat, come back after a Null or a number, or differ only in case or a
    // composed letter; each reads exactly as stored.
    const QStringList texts{QStringLiteral("27-Maharashtra"),
                            QStringLiteral("27-Maharashtra"),
                            QString(),
                            QStringLiteral("27-Maharashtra"),
                            QStringLiteral("27-maharashtra"),
                            QStringLiteral("Café"),
                            QStringLiteral("Cafe\u0301"),
                            QStringLiteral("Cafe\u0301"),
                            QStringLiteral("12"),
                            QStringLiteral("")};
    for (int i = 0; i < texts.size(); ++i)
        d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, ?)"),
                   {i + 1, texts[i].isNull() ? QVariant() : QVariant(texts[i])});
    d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, ?)"),
               {100, QStringLiteral("12")});
    d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, ?)"),
               {101, QStringLiteral("12")});
    // Row 100 gives the number 12 between the text "12" above and below it.
    db::Recordset rs = d->query(
        QStringLiteral("SELECT CASE WHEN AccountID = 100 THEN 12 ELSE AccountName END, "
                       "AccountID AS n, AccountName AS N FROM Account ORDER BY AccountID"));
    ASSERT_EQ(rs.recordCount(), texts.size() + 2);
    for (int i = 0; i < texts.size(); ++i) {
        rs.moveTo(i);
        EXPECT_EQ(rs.value(0).isNull(), texts[i].isNull()) << i;
        EXPECT_EQ(rs.value(0).toString(), texts[i]) << i;
        EXPECT_EQ(rs.value(QStringLiteral("N")).toLongLong(), i + 1); // the first "n"
    }
    rs.moveTo(int(texts.size()));
    EXPECT_EQ(rs.value(0).typeId(), QMetaType::LongLong);
    rs.moveNext();
    EXPECT_EQ(rs.value(0).typeId(), QMetaType::QString);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("12"));
}

TEST_F(DatabaseTest, EngineErrorsBecomeTheNumbersTheWindowsTest)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    struct Case
    {
        const char *sql;
        int number;
    } cases[] = {
        {"SELECT State FROM Account", 3061},
        {"SELECT * FROM Nowhere", 3078},
        {"ALTER TABLE Account ADD COLUMN AccountName TEXT", 3380},
        {"SELEC * FROM Account", 3075},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf([&] { d->query(QString::fromLatin1(c.sql)); }), c.number) << c.sql;

    d->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (1)"));
    EXPECT_EQ(errorOf([&] { d->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (1)")); }), 3022);
    EXPECT_EQ(errorOf([&] { d->execute(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {}); }), 3001);
    const QString byId = QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = ?");
    EXPECT_EQ(errorOf([&] { d->queryIds(byId, {}); }), 3001);
    EXPECT_EQ(errorOf([&] { d->queryIds(QStringLiteral("SELECT State FROM Account")); }), 3061);
    EXPECT_EQ(d->queryIds(byId, {1}), QVector<qint64>{1});

    db::Recordset rs = d->query(QStringLiteral("SELECT * FROM Account"));
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("NoSuchField")); }), 3265);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("AccountID")); }), 3021);
}

// A read passing once over many pages keeps the page cache small while it lasts, and gives the
// connection its own size back after, when a statement inside it fails too.
TEST_F(DatabaseTest, APassingReadKeepsASmallCacheWhileItLastsAndGivesTheOwnBack)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    const auto cacheKiB = [&] {
        const qint64 size = d->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        return size < 0 ? -size
                        : size * d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong() / 1024;
    };
    const qint64 own = cacheKiB();
    {
        const Database::PassingRead passing(*d);
        EXPECT_LT(cacheKiB(), own);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 0);
    }
    EXPECT_EQ(cacheKiB(), own);
    EXPECT_EQ(errorOf([&] {
                  const Database::PassingRead passing(*d);
                  d->execute(QStringLiteral("SELECT * FROM NoSuchTable"));
              }),
              errorOf([&] { d->execute(QStringLiteral("SELECT * FROM NoSuchTable")); }));
    EXPECT_EQ(cacheKiB(), own);
}

TEST_F(DatabaseTest, TransactionsAreAllOrNothingAndNest)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    try {
        db::Transaction tx(*d);
        d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (1, 10)"));
        d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (1, 'x', 'too many')"));
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM \"Transaction\"")).toInt(), 0);
    EXPECT_FALSE(d->inTransaction());

    {
        db::Transaction outer(*d);
        d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (1, 10)"));
        {
            db::Transaction inner(*d);
            d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (2, 20)"));
            // inner is dropped without commit: only its row goes
        }
        outer.commit();
    }
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT sum(Amount) FROM \"Transaction\"")).toDouble(), 10.0);
}

// A print's staging commits without waiting for the disk; every other commit, before, after
// or around it, keeps the full sync (2) that carries a document through a power cut.
TEST_F(DatabaseTest, OnlyScratchCommitsSkipTheSync)
{
    using Durability = db::Transaction::Durability;
    auto d = Database::open(file, QStringLiteral("secret"));
    const auto sync = [&] { return d->scalar(QStringLiteral("PRAGMA synchronous")).toInt(); };
    const auto rows = [&] {
        return d->scalar(QStringLiteral("SELECT count(*) FROM \"Transaction\"")).toInt();
    };
    EXPECT_EQ(sync(), 2);
    {
        db::Transaction scratch(*d, Durability::Scratch);
        EXPECT_EQ(sync(), 1);
        d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (1, 10)"));
        // Nothing of a document may ride on the unsynced commit.
        EXPECT_THROW(db::Transaction inner(*d), DbError);
        scratch.commit();
    }
    EXPECT_EQ(sync(), 2);
    EXPECT_EQ(rows(), 1);
    try {
        db::Transaction scratch(*d, Durability::Scratch);
        d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (1, 'x', 'too many')"));
        scratch.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(sync(), 2);
    EXPECT_FALSE(d->inTransaction());
    {
        // Inside a document the scratch is part of it and synced with it.
        db::Transaction document(*d);
        {
            db::Transaction scratch(*d, Durability::Scratch);
            d->execute(QStringLiteral("INSERT INTO \"Transaction\" VALUES (2, 20)"));
            scratch.commit();
        }
        EXPECT_EQ(sync(), 2);
        document.commit();
    }
    EXPECT_EQ(sync(), 2);
    EXPECT_EQ(rows(), 2);
}

TEST_F(DatabaseTest, CompactionAndExportKeepTheRowsAndThePassword)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    for (int i = 1; i <= 200; ++i)
        d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, ?)"),
                   {i, QString(200, QLatin1Char('a'))});
    d->execute(QStringLiteral("DELETE FROM Account WHERE AccountID > 10"));
    d->vacuum();
    EXPECT_EQ(d->integrityCheck(), QStringLiteral("ok"));

    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    d->exportTo(copy, QStringLiteral("other"));
    EXPECT_EQ(errorOf([&] { Database::open(copy, QStringLiteral("secret")); }), 3031);
    auto c = Database::open(copy, QStringLiteral("other"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 10);
    EXPECT_EQ(errorOf([&] { d->exportTo(copy, QStringLiteral("x")); }), 3051);
}

TEST_F(DatabaseTest, StatementsInUseStayPreparedWhileManyOthersComeAndGo)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    for (int i = 1; i <= 50; ++i)
        d->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (?)"), {i});
    const QString hot = QStringLiteral("SELECT count(*) + ? FROM Account");
    // The engine's step counter of the prepared hot statement: it restarts from 0 whenever
    // the statement is finalized and prepared again.
    const auto hotSteps = [&] {
        for (sqlite3_stmt *s = sqlite3_next_stmt(d->handle(), nullptr); s;
             s = sqlite3_next_stmt(d->handle(), s))
            if (QString::fromUtf8(sqlite3_sql(s)) == hot)
                return sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
        return -1;
    };
    EXPECT_EQ(d->scalar(hot, {0}).toInt(), 50);
    const int once = hotSteps();
    ASSERT_GT(once, 0);
    // Far more distinct statements than the cache holds, the hot one among them.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT %1 + count(*) FROM Account").arg(i)).toInt(),
                  i + 50);
        EXPECT_EQ(d->scalar(hot, {i}).toInt(), 50 + i);
    }
    EXPECT_GE(hotSteps(), 1000 * once);
    int prepared = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(d->handle(), nullptr); s;
         s = sqlite3_next_stmt(d->handle(), s))
        ++prepared;
    EXPECT_LE(prepared, 200);
}

TEST_F(DatabaseTest, LetterCaseIsFoldedInEveryScriptAndAsciiKeepsItsOrder)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    const struct
    {
        const char *sql;
        int expected;
    } cases[] = {
        {"SELECT 'chloë' = 'CHLOË' COLLATE NOCASE", 1},
        {"SELECT 'ZOË' = 'Zoë' COLLATE NOCASE", 1},
        {"SELECT 'ΣΊΣΥΦΟΣ' = 'σίσυφος' COLLATE NOCASE", 1},
        {"SELECT 'Ǆemal' = 'ǆEMAL' COLLATE NOCASE", 1},
        {"SELECT 'राम' = 'राम' COLLATE NOCASE", 1},
        {"SELECT 'Zoe' = 'Zoë' COLLATE NOCASE", 0},
        {"SELECT 'abc' < 'ABD' COLLATE NOCASE", 1},
        {"SELECT '_' < 'a' COLLATE NOCASE", 1}, // as before: 'A' folds to 'a' first
        {"SELECT 'Émile' > 'ébène' COLLATE NOCASE", 1},
        {"SELECT 'CHLOË DSOUZA' LIKE 'chloë%'", 1},
        {"SELECT 'ÉLODIE' LIKE '_lodie'", 1},
        {"SELECT 'Zoë' LIKE 'zoe'", 0},
        {"SELECT '50% OFF' LIKE '50\\%%' ESCAPE '\\'", 1},
        {"SELECT '500 OFF' LIKE '50\\%%' ESCAPE '\\'", 0},
        {"SELECT 'a%b' LIKE '%\\%%' ESCAPE '\\'", 1},
        {"SELECT 'ab' LIKE 'a%%b%'", 1},
        {"SELECT NULL LIKE 'a' IS NULL", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(d->scalar(QString::fromUtf8(c.sql)).toInt(), c.expected) << c.sql;

    // An index ordered by the folding finds every spelling and stays consistent.
    d->executeScript(
        QStringLiteral("CREATE INDEX ix_Name ON Account (AccountName COLLATE NOCASE)"));
    const QStringList names = {"CHLOË", "chloe", "Émile", "ébène", "Zoë", "zoe", "ZOË", "राम"};
    for (const QString &name : names)
        d->execute(QStringLiteral("INSERT INTO Account (AccountName) VALUES (?)"), {name});
    EXPECT_EQ(d->integrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountName = ? "
                                       "COLLATE NOCASE"),
                        {QStringLiteral("zoë")})
                  .toInt(),
              2);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountName = ? "
                                       "COLLATE NOCASE"),
                        {QStringLiteral("chloë")})
                  .toString(),
              QStringLiteral("CHLOË"));
}

// The one-row tables (Company, Options, Path) are written through updateFirstRow: it must
// touch the first row only, and tell an empty table apart so the store can refuse (3021)
// or insert. Names are quoted, so a reserved word as table or column name works.
TEST_F(DatabaseTest, RowHelpersWriteNamedValuesAndTheFirstRowOnly)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    EXPECT_FALSE(db::updateFirstRow(*d, QStringLiteral("Account"),
                                    {{QStringLiteral("AccountName"), QStringLiteral("x")}}));
    db::insertRow(*d, QStringLiteral("Account"),
                  {{QStringLiteral("AccountID"), 7},
                   {QStringLiteral("AccountName"), QStringLiteral("Zoë's \"%\"")}});
    db::insertRow(*d, QStringLiteral("Account"),
                  {{QStringLiteral("AccountID"), 9},
                   {QStringLiteral("AccountName"), QStringLiteral("second")}});
    db::insertRow(*d, QStringLiteral("Transaction"),
                  {{QStringLiteral("VoucherID"), 1}, {QStringLiteral("Amount"), 2.5}});
    EXPECT_TRUE(db::updateFirstRow(*d, QStringLiteral("Account"),
                                   {{QStringLiteral("AccountName"), QStringLiteral("first")},
                                    {QStringLiteral("Date"), QStringLiteral("2024-04-01")}}));

    const db::Recordset rs =
        d->query(QStringLiteral("SELECT AccountName, Date FROM Account ORDER BY AccountID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.at(0, QStringLiteral("AccountName")).toString(), QStringLiteral("first"));
    EXPECT_EQ(rs.at(0, QStringLiteral("Date")).toString(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(rs.at(1, QStringLiteral("AccountName")).toString(), QStringLiteral("second"));
    EXPECT_TRUE(rs.at(1, QStringLiteral("Date")).isNull());
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT Amount FROM [Transaction]")).toDouble(), 2.5);

    const DbError none = db::noCurrentRecord(QStringLiteral("The account was not found."));
    EXPECT_EQ(none.number(), 3021);
    EXPECT_EQ(none.description(),
              QStringLiteral("No current record. (The account was not found.)"));
    EXPECT_EQ(db::noCurrentRecord().description(), QStringLiteral("No current record."));
}

TEST_F(DatabaseTest, RowsByKeyReadInChunksOf500AndComeBackInTheKeysOrder)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    {
        db::Transaction t(*d);
        for (int id = 1; id <= 1001; ++id)
            db::insertRow(*d, QStringLiteral("Account"),
                          {{QStringLiteral("AccountID"), id},
                           {QStringLiteral("AccountName"), QStringLiteral("n%1").arg(id)}});
        t.commit();
    }
    const QString select =
        QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID IN (%1)");
    for (const int n : {0, 1, 499, 500, 501, 1000, 1001}) {
        SCOPED_TRACE(n);
        // Descending keys, every seventh one without a row.
        QVector<qint64> keys;
        QStringList expected;
        for (int id = n; id >= 1; --id) {
            const bool missing = id % 7 == 0;
            keys << (missing ? id + 5000 : id);
            if (!missing)
                expected << QStringLiteral("n%1").arg(id);
        }
        QList<int> chunks;
        db::queryByKeys(*d, keys, select,
                        [&](const db::Recordset &rs) { chunks << rs.recordCount(); });
        EXPECT_EQ(chunks.size(), (n + 499) / 500);

        const QVector<QString> rows =
            db::rowsByKey(*d, keys, select, [](const db::Recordset &rs, int r) {
                return rs.row(r).at(1).toString();
            });
        EXPECT_EQ(QStringList(rows.begin(), rows.end()), expected);
    }
}

// Values streamed from a statement order, group and sum as the engine's own ORDER BY,
// GROUP BY and sum() do, whatever mix of types a column holds.
TEST_F(DatabaseTest, StreamedValuesOrderGroupAndSumAsTheEngine)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    d->executeScript(QStringLiteral("CREATE TABLE Mixed (g INTEGER, v);"));
    const QVariantList values = {QVariant(),
                                 qlonglong(5),
                                 5.0,
                                 -0.0,
                                 qlonglong(0),
                                 2.5,
                                 qlonglong(-3),
                                 1e300,
                                 QStringLiteral("12abc"),
                                 QStringLiteral("abc"),
                                 QStringLiteral("Abc"),
                                 QStringLiteral("ébène"),
                                 QStringLiteral("\u0915\u093e"),
                                 QStringLiteral("\U0001F600"),
                                 QStringLiteral("\uFFFD"),
                                 QString(),
                                 QStringLiteral(""),
                                 QByteArray("\x01\x02", 2),
                                 QStringLiteral("5"),
                                 qlonglong(9000000000000000000LL),
                                 qlonglong(9000000000000000000LL)};
    // Groups of rows: whole numbers only, reals, texts, Nulls only, and an integer sum that
    // passes the 64-bit range.
    const QList<int> groupOf = {4, 1, 2, 2, 1, 2, 1, 6, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 3, 5, 5};
    for (int i = 0; i < values.size(); ++i)
        d->execute(QStringLiteral("INSERT INTO Mixed (g, v) VALUES (?, ?)"),
                   {groupOf[i], values[i]});

    std::vector<db::Value> streamed;
    d->forEachRow(QStringLiteral("SELECT v FROM Mixed ORDER BY rowid"), {},
                  [&](const db::RowView &row) { streamed.push_back(row.value(0)); });
    ASSERT_EQ(int(streamed.size()), int(values.size()));

    // Order: sorted in our code as the engine sorts (ties keep the order of the rows).
    std::vector<int> order(streamed.size());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return streamed[size_t(a - 1)] < streamed[size_t(b - 1)]; });
    const QVector<qint64> engineOrder =
        d->queryIds(QStringLiteral("SELECT rowid FROM Mixed ORDER BY v, rowid"));
    EXPECT_EQ(QVector<qint64>(order.begin(), order.end()), engineOrder);

    // Groups: as many as the engine makes of the same values.
    std::vector<db::Value> distinct = streamed;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(qlonglong(distinct.size()),
              d->scalar(QStringLiteral("SELECT count(*) FROM (SELECT v FROM Mixed GROUP BY v)"))
                  .toLongLong());
    // A value back as a recordset gives it.
    const db::Recordset all = d->query(QStringLiteral("SELECT v FROM Mixed ORDER BY rowid"));
    for (int i = 0; i < all.recordCount(); ++i) {
        SCOPED_TRACE(i);
        const QVariant ours = streamed[size_t(i)].toVariant();
        EXPECT_EQ(ours.typeId(), all.row(i).at(0).typeId());
        EXPECT_EQ(ours, all.row(i).at(0));
    }

    // Sums per group: type and value as the engine's, Null for Nulls only.
    for (int g = 1; g <= 4; ++g) {
        SCOPED_TRACE(g);
        db::EngineSum sum;
        for (int i = 0; i < values.size(); ++i) {
            if (groupOf[i] == g)
                sum.add(streamed[size_t(i)]);
        }
        const QVariant engine =
            d->scalar(QStringLiteral("SELECT sum(v) FROM Mixed WHERE g = ?"), {g});
        EXPECT_EQ(sum.result().typeId(), engine.typeId());
        EXPECT_EQ(sum.result(), engine);
        // Summed in two parts and the parts added: the same kind of value, the same amount.
        db::EngineSum early, late;
        for (int i = 0; i < values.size(); ++i) {
            if (groupOf[i] == g)
                (i < values.size() / 2 ? early : late).add(streamed[size_t(i)]);
        }
        early.add(late);
        EXPECT_EQ(early.result().typeId(), engine.typeId());
        EXPECT_NEAR(early.result().toDouble(), engine.toDouble(), 1e-9);
    }
    // Past the range of whole numbers the engine refuses the sum; ours goes on in doubles.
    db::EngineSum big;
    big.add(streamed[19]);
    big.add(streamed[20]);
    EXPECT_DOUBLE_EQ(big.result().toDouble(), 1.8e19);
}

TEST_F(DatabaseTest, AnotherConnectionReadsWhatIsCommittedWithTheSamePassword)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    d->execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (1, ?)"),
               {QStringLiteral("साड़ी")});
    auto other = d->openAnother();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT AccountName FROM Account")).toString(),
              QStringLiteral("साड़ी"));
    {
        db::Transaction tx(*d);
        d->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (2)"));
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 1);
        tx.commit();
    }
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 2);
    // Handed back and taken again, a connection reads what was committed meanwhile, a new
    // table too; one handed back inside a transaction is not taken again half done.
    other.reset();
    d->executeScript(QStringLiteral("CREATE TABLE Later (a); INSERT INTO Later VALUES (5);"));
    {
        auto left = d->openAnother();
        left->execute(QStringLiteral("BEGIN"));
        left->execute(QStringLiteral("INSERT INTO Later VALUES (6)"));
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(d->openAnother()->scalar(QStringLiteral("SELECT sum(a) FROM Later")).toInt(), 5);
    d->close();
    EXPECT_THROW(d->openAnother(), DbError);
}

// A connection for one thread at a time takes none of the engine's locks; handed back, it is
// given again only to a caller that asked for one, never to work that may share it between
// threads, and a connection with its lock is never given in its place.
TEST_F(DatabaseTest, AConnectionForOneThreadIsKeptApartFromTheOthers)
{
    using Threads = Database::Threads;
    auto d = Database::open(file, QStringLiteral("secret"));
    d->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (1)"));
    EXPECT_NE(sqlite3_db_mutex(d->handle()), nullptr);
    sqlite3 *oneHandle = nullptr;
    {
        auto one = d->openAnother(Threads::OneAtATime);
        oneHandle = one->handle();
        EXPECT_EQ(sqlite3_db_mutex(oneHandle), nullptr);
        EXPECT_EQ(one->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 1);
    }
    sqlite3 *anyHandle = nullptr;
    {
        auto any = d->openAnother();
        anyHandle = any->handle();
        EXPECT_NE(anyHandle, oneHandle);
        EXPECT_NE(sqlite3_db_mutex(anyHandle), nullptr);
    }
    // Both kept: each caller takes its own kind again.
    auto one = d->openAnother(Threads::OneAtATime);
    auto any = d->openAnother();
    EXPECT_EQ(one->handle(), oneHandle);
    EXPECT_EQ(any->handle(), anyHandle);
    EXPECT_EQ(sqlite3_db_mutex(one->handle()), nullptr);
    EXPECT_NE(sqlite3_db_mutex(any->handle()), nullptr);
}

namespace {

int defaultKdfIterations(sqlite3 *handle)
{
    sqlite3_stmt *stmt = nullptr;
    int iterations = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA cipher_default_kdf_iter", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        iterations = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return iterations;
}

// The engine's derivation of keys from passwords, for every connection made from now on.
void setDefaultKdfIterations(sqlite3 *handle, int iterations)
{
    const QByteArray pragma = "PRAGMA cipher_default_kdf_iter = " + QByteArray::number(iterations);
    ASSERT_EQ(sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

} // namespace

// The key derived from the password at the first open of a file is kept for the run, so
// later connections open without deriving it again: they open even after the engine's own
// derivation has changed. A wrong password is still refused, and another file put in the
// place of the first (a restored copy, with its own salt) opens with its own key.
TEST_F(DatabaseTest, LaterConnectionsOpenWithTheKeyOfTheFirstOpen)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    d->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (1)"));
    const int iterations = defaultKdfIterations(d->handle());
    ASSERT_GT(iterations, 0);
    setDefaultKdfIterations(d->handle(), iterations / 2);
    EXPECT_EQ(d->openAnother()->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 1);
    EXPECT_EQ(Database::open(file, QStringLiteral("secret"))
                  ->scalar(QStringLiteral("SELECT count(*) FROM Account"))
                  .toInt(),
              1);
    EXPECT_EQ(errorOf([&] { Database::open(file, QStringLiteral("Secret")); }), 3031);
    setDefaultKdfIterations(d->handle(), iterations);

    const QString other = dir.filePath(QStringLiteral("other.mdb"));
    Database::create(other, QStringLiteral("secret"))
        ->executeScript(
            QStringLiteral("CREATE TABLE Restored (a); INSERT INTO Restored VALUES (7);"));
    d->close();
    ASSERT_TRUE(QFile::remove(file));
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::copy(other, file));
    EXPECT_EQ(Database::open(file, QStringLiteral("secret"))
                  ->scalar(QStringLiteral("SELECT a FROM Restored"))
                  .toInt(),
              7);
}

// A file made after the engine's settings of the derivation changed opens by its password as
// the engine opens it; a wrong password is refused.
TEST_F(DatabaseTest, AFileKeyedOtherwiseOpensByItsPassword)
{
    auto d = Database::open(file, QStringLiteral("secret"));
    const int iterations = defaultKdfIterations(d->handle());
    ASSERT_GT(iterations, 0);
    setDefaultKdfIterations(d->handle(), iterations / 2);
    const QString other = dir.filePath(QStringLiteral("other.mdb"));
    Database::create(other, QStringLiteral("secret"))
        ->executeScript(QStringLiteral("CREATE TABLE Other (a); INSERT INTO Other VALUES (4);"));
    EXPECT_EQ(errorOf([&] { Database::open(other, QStringLiteral("wrong")); }), 3031);
    EXPECT_EQ(Database::open(other, QStringLiteral("secret"))
                  ->scalar(QStringLiteral("SELECT a FROM Other"))
                  .toInt(),
              4);
    setDefaultKdfIterations(d->handle(), iterations);
    EXPECT_EQ(d->openAnother()->scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 0);
}

namespace {

// The engine's files as seen through a layer of our own over its default one, which notes
// the threads that write into a database file (not its log): made the default while alive.
class WritersOfTheFile
{
public:
    WritersOfTheFile()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "writers-of-the-file";
        s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = open;
        s_methods = {};
        s_methods.iVersion = 3;
        s_methods.xClose = [](sqlite3_file *f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        };
        s_methods.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        s_methods.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            if (static_cast<File *>(static_cast<void *>(f))->database) {
                const std::lock_guard<std::mutex> lock(s_mutex);
                s_writers.insert(std::this_thread::get_id());
            }
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        s_methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 s) {
            return real(f)->pMethods->xTruncate(real(f), s);
        };
        s_methods.xSync = [](sqlite3_file *f, int flags) {
            return real(f)->pMethods->xSync(real(f), flags);
        };
        s_methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *s) {
            return real(f)->pMethods->xFileSize(real(f), s);
        };
        s_methods.xLock = [](sqlite3_file *f, int l) {
            return real(f)->pMethods->xLock(real(f), l);
        };
        s_methods.xUnlock = [](sqlite3_file *f, int l) {
            return real(f)->pMethods->xUnlock(real(f), l);
        };
        s_methods.xCheckReservedLock = [](sqlite3_file *f, int *r) {
            return real(f)->pMethods->xCheckReservedLock(real(f), r);
        };
        s_methods.xFileControl = [](sqlite3_file *f, int op, void *a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        };
        s_methods.xSectorSize = [](sqlite3_file *f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        s_methods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        s_methods.xShmMap = [](sqlite3_file *f, int i, int s, int w, void volatile **p) {
            return real(f)->pMethods->xShmMap(real(f), i, s, w, p);
        };
        s_methods.xShmLock = [](sqlite3_file *f, int o, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), o, n, flags);
        };
        s_methods.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
        s_methods.xShmUnmap = [](sqlite3_file *f, int d) {
            return real(f)->pMethods->xShmUnmap(real(f), d);
        };
        s_methods.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
            return real(f)->pMethods->xFetch(real(f), o, n, p);
        };
        s_methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) {
            return real(f)->pMethods->xUnfetch(real(f), o, p);
        };
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~WritersOfTheFile() { sqlite3_vfs_unregister(&s_vfs); }

    static std::set<std::thread::id> writers()
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        return s_writers;
    }
    static void forget()
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        s_writers.clear();
    }

private:
    struct File
    {
        sqlite3_file base;
        bool database;
    };
    static sqlite3_file *real(sqlite3_file *f)
    {
        return reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + sizeof(File));
    }
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *out)
    {
        auto *file = static_cast<File *>(static_cast<void *>(f));
        file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        f->pMethods = nullptr;
        const int rc = s_real->xOpen(s_real, name, real(f), flags, out);
        if (rc == SQLITE_OK && real(f)->pMethods)
            f->pMethods = &s_methods;
        return rc;
    }

    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_io_methods s_methods{};
    static inline std::mutex s_mutex;
    static inline std::set<std::thread::id> s_writers;
};

} // namespace

// A save's commit only appends to the log and syncs it: once the log is long, copying it
// into the file falls to a thread of the connection's own, so the commit never waits for
// that copy (nor for the readers that hold it back). The copy happens all the same, and
// closing the connection leaves no log behind.
TEST_F(DatabaseTest, CommitsLeaveCopyingTheLogIntoTheFileToAThreadOfTheirOwn)
{
    WritersOfTheFile layer;
    auto d = Database::open(file, QStringLiteral("secret"));
    auto reader = d->openAnother();
    d->execute(QStringLiteral("CREATE TABLE Big (b BLOB)"));
    for (int round = 0; round < 3; ++round) {
        WritersOfTheFile::forget();
        {
            // Far more pages than the log holds before it is copied.
            db::Transaction tx(*d);
            d->execute(QStringLiteral("WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                      "WHERE i < 1500) INSERT INTO Big SELECT randomblob(3000) "
                                      "FROM n"));
            tx.commit();
        }
        EXPECT_EQ(WritersOfTheFile::writers().count(std::this_thread::get_id()), 0u) << round;
        // The other connections' commits ask alike.
        reader->execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (?)"), {round});
        EXPECT_EQ(WritersOfTheFile::writers().count(std::this_thread::get_id()), 0u) << round;
    }
    for (int waited = 0; WritersOfTheFile::writers().empty() && waited < 10000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(WritersOfTheFile::writers().empty());
    EXPECT_EQ(reader->scalar(QStringLiteral("SELECT count(*) FROM Big")).toInt(), 4500);
    reader.reset();
    d->close();
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    EXPECT_EQ(Database::open(file, QStringLiteral("secret"))
                  ->scalar(QStringLiteral("SELECT count(*) FROM Big"))
                  .toInt(),
              4500);
}
