// The customers the receipt windows keep between openings, brought up to date after changes at
// another counter: the customers changed are read by their keys and placed in the kept list in
// memory by the list's own order; whatever changed, the list equals a new reading of the file.

#include "ReceiptsFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/db/Transaction.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/ReceiptAccountList.h"
#include "receipts/ReceiptBook.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTreeWidget>

#include <memory>

using namespace receipts;

namespace {

// The customers stored before the changes: keys 300 to 539, their names from this pool in turn,
// so that many share a name.
const char *const keptCustomersNames[] = {
    "ASHA RAO", "asha rao",   "",    "O'NEIL & SONS", "50% OFF",   "राम कुमार", "रमेश", "Zoë",
    "ZED",      "\"QUOTED\"", "100", "a_b%",          "ASHA RAO ", "Ärzte",    "ab",  "abc"};
constexpr int keptCustomersFirst = 300;
constexpr int keptCustomersCount = 240;

// The `n` changes of a case, a statement each, touching one customer each: renames up and down
// the list, deletes, inserts before and after others of the same name, Devanagari names, a name
// made empty and one given back, quotes and %, a city, a name taken away, a key changed. Each
// names a customer still stored (the first from a key on), so each is one change of the list.
// Each `series` of a test gives its own new keys.
QStringList keptCustomersChanges(int n, int series)
{
    QStringList sql;
    const auto target = [](int i) {
        return QStringLiteral("(SELECT AccountID FROM Account WHERE AccountID >= %1 ORDER BY "
                              "AccountID LIMIT 1)")
            .arg(keptCustomersFirst + (i * 37 + 11) % keptCustomersCount);
    };
    const auto pooled = [](int i) {
        return QString::fromUtf8(keptCustomersNames[i % std::size(keptCustomersNames)])
            .replace(QLatin1Char('\''), QStringLiteral("''"));
    };
    for (int i = 0; i < n; ++i) {
        const int k = i + 10000 * series;
        const QString at = target(i + series);
        switch (i % 12) {
        case 0: // up the list
            sql << QStringLiteral("UPDATE Account SET AccountName = ' UP %1' WHERE AccountID = %2")
                       .arg(k)
                       .arg(at);
            break;
        case 1: // down the list
            sql << QStringLiteral("UPDATE Account SET AccountName = 'zz %1' WHERE AccountID = %2")
                       .arg(k)
                       .arg(at);
            break;
        case 2:
            sql << QStringLiteral("DELETE FROM Account WHERE AccountID = %1").arg(at);
            break;
        case 3: // after those of its name
            sql << QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, Mobile1) "
                                  "VALUES (%1, '%2', 'Pune', '9%1')")
                       .arg(1000000 + k)
                       .arg(pooled(i));
            break;
        case 4: // before those of its name
            sql << QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, Mobile1) "
                                  "VALUES (%1, '%2', 'Wai', NULL)")
                       .arg(-1 - k)
                       .arg(pooled(i + 3));
            break;
        case 5:
            sql << QStringLiteral("UPDATE Account SET AccountName = '%1' WHERE AccountID = %2")
                       .arg(i % 2 ? QStringLiteral("सुरेश %1").arg(k) : QStringLiteral("रमेश"))
                       .arg(at);
            break;
        case 6:
            sql << QStringLiteral("UPDATE Account SET AccountName = '' WHERE AccountID = %1")
                       .arg(at);
            break;
        case 7: // an empty name given back
            sql << QStringLiteral("UPDATE Account SET AccountName = 'NAMED %1' WHERE AccountID = "
                                  "IFNULL((SELECT max(AccountID) FROM Account WHERE AccountName "
                                  "= ''), %2)")
                       .arg(k)
                       .arg(at);
            break;
        case 8:
            sql << QStringLiteral("UPDATE Account SET AccountName = 'D''SOUZA \"%1%\" 100%' "
                                  "WHERE AccountID = %2")
                       .arg(k)
                       .arg(at);
            break;
        case 9:
            sql << QStringLiteral("UPDATE Account SET City = 'City %1', Mobile1 = '8%1' WHERE "
                                  "AccountID = %2")
                       .arg(k)
                       .arg(at);
            break;
        case 10: // no longer listed
            sql << QStringLiteral("UPDATE Account SET AccountName = NULL WHERE AccountID = %1")
                       .arg(at);
            break;
        case 11:
            sql << QStringLiteral("UPDATE Account SET AccountID = %1 WHERE AccountID = %2")
                       .arg(2000000 + k)
                       .arg(at);
            break;
        }
    }
    return sql;
}

// A list of customers as a row of texts each: key, how the name is stored, name, city, mobile.
QStringList keptCustomersRows(const ReceiptAccounts &a)
{
    QStringList rows;
    for (const ReceiptAccounts::Row &r : a.rows)
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(r.accountId)
                    .arg(int(r.nameType))
                    .arg(a.name(r), a.city(r), a.mobile(r));
    return rows;
}

class ReceiptCustomersKept : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        for (int i = 0; i < keptCustomersCount; ++i)
            exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, Mobile1) "
                                "VALUES (?, ?, ?, ?)"),
                 {keptCustomersFirst + i,
                  QString::fromUtf8(keptCustomersNames[i % std::size(keptCustomersNames)]),
                  i % 5 ? QVariant(QStringLiteral("C%1").arg(i % 7)) : QVariant(),
                  QStringLiteral("9%1").arg(i)});
    }
    void changeHere(const QStringList &statements)
    {
        db::Transaction tx(db());
        for (const QString &sql : statements)
            exec(sql);
        tx.commit();
    }
};

} // namespace

// After each case's changes, the kept list brought up to date equals a new reading of the file,
// and the count it stands for is the file's; it is placed in memory (the whole list not read
// again) unless the file no longer tells every change since or a changed name is not a text.
// Each case goes on from its own result for its rounds, as a window open all day does.
TEST_F(ReceiptCustomersKept, KeptListBroughtUpToDateEqualsANewReading)
{
    const struct
    {
        const char *name;
        int changes;
        const char *more = nullptr; // written after the changes
        bool placed = true;
        int rounds = 1;
    } cases[] = {
        {"nothing changed", 0},
        {"one customer", 1},
        {"32 customers", 32},
        {"33 customers", 33},
        {"200 customers, five times over", 200, nullptr, true, 5},
        {"a name stored as bytes", 3,
         "UPDATE Account SET AccountName = X'5A41' WHERE AccountID = (SELECT min(AccountID) FROM "
         "Account WHERE AccountID >= 300)",
         false},
        {"32 beside a name stored as bytes, listed after the texts", 32},
        {"more changes than the file keeps", 1200, nullptr, false},
    };
    int series = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptAccounts kept = receiptAccounts(db());
        qint64 keptChanges = receiptAccountsChanges(db());
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(round);
            QStringList statements = keptCustomersChanges(c.changes, series++);
            if (c.more)
                statements << QString::fromUtf8(c.more);
            changeHere(statements);
            qint64 changes = -1;
            const std::optional<ReceiptAccounts> since =
                receiptAccountsSince(db(), kept, keptChanges, changes);
            ASSERT_EQ(since.has_value(), c.placed);
            if (!since)
                break;
            EXPECT_EQ(changes, receiptAccountsChanges(db()));
            EXPECT_EQ(keptCustomersRows(*since), keptCustomersRows(receiptAccounts(db())));
            kept = *since;
            keptChanges = changes;
        }
    }
}

// The other counter of the window's case: runs the statements it is sent, one change each, and
// says so.
TEST(ReceiptCustomersOtherCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the kept customers' window case";
    for (QString line = test::SelfProcess::listen(); !line.isEmpty();
         line = test::SelfProcess::listen()) {
        try {
            for (const QJsonValue &sql : QJsonDocument::fromJson(line.toUtf8()).array())
                data::CompanyDb().execute(sql.toString());
            test::SelfProcess::say(QStringLiteral("written"), QStringLiteral("ok"));
        } catch (const std::exception &e) {
            test::SelfProcess::say(QStringLiteral("written"), QString::fromUtf8(e.what()));
        }
    }
    data::CloseAllDatabases();
}

// The quick receipt window open at one counter while another counter, a program of its own,
// changes 33 and then 200 customers: a stored receipt opened from the day list shows the list as
// a new reading gives it, its customer chosen.
TEST_F(ReceiptCustomersKept, TheQuickReceiptShowsTheCustomersAnotherCounterChanged)
{
    registerReceiptWindowsForClerk();
    exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // no print after a save
    order(asha, QStringLiteral("11"), day(6, 1), 500, 0);
    saveSpread(asha, day(6, 10), 100);
    test::DialogScript dialogs;
    std::unique_ptr<frmQuickPayment> w(
        qobject_cast<frmQuickPayment *>(ui::createWindow(QStringLiteral("frmQuickPayment"))));
    ASSERT_TRUE(w);
    w->show();
    w->dtpDate->setDate(day(6, 10));
    w->FillDayList();
    ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
    const auto shown = [&] {
        QStringList rows;
        const QAbstractItemModel *m = w->cboAccountName->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, 0).data(Qt::UserRole).toString() + QLatin1Char('|') +
                        m->index(r, 0).data().toString() + QLatin1Char('|') +
                        m->index(r, 1).data().toString();
        return rows;
    };
    const auto read = [&] {
        const ReceiptAccounts a = receiptAccounts(db());
        QStringList rows;
        for (const ReceiptAccounts::Row &r : a.rows)
            rows << QStringLiteral("%1|%2 : %3|%4")
                        .arg(r.accountId)
                        .arg(a.name(r), a.city(r), a.mobile(r));
        return rows;
    };
    ASSERT_EQ(shown(), read());

    test::SelfProcess counter(QStringLiteral("ReceiptCustomersOtherCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    int series = 0;
    for (const int n : {33, 200}) {
        SCOPED_TRACE(n);
        counter.send(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(keptCustomersChanges(n, series++)))
                .toJson(QJsonDocument::Compact)));
        ASSERT_EQ(counter.waitFor(QStringLiteral("written")), QStringLiteral("ok"));
        w->LVDr->setCurrentItem(w->LVDr->topLevelItem(0));
        w->LVDr_DoubleClick();
        EXPECT_EQ(shown(), read());
        EXPECT_EQ(w->cboAccountName->currentData().toLongLong(), asha);
        w->ClearEntryFields();
    }
    EXPECT_TRUE(counter.finish());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}
