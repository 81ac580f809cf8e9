// A company's log set aside at an opening is brought back by the program (the start screen's
// Repair): a counter killed mid-saves, its log set aside for want of the stamp, then brought back
// whole with the next order numbered after it; brought back too after another company's stamp
// was copied beside the file, after the shop's own file was put back where a wrong one had been
// opened, and after an opening whose sign-in was cancelled; refused in words, with nothing
// changed, while another program holds the company, for another company's log and once there
// has been new work on it. The copy and check keep the window answering.

#include "../companies/CompanyRowsDump.h"
#include "CounterFixture.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/Settings.h"

#include "companies/DataFiles.h"
#include "companies/Windows.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmRepair.h"
#include "data/Globals.h"
#include "data/ReportsHandOver.h"
#include "orders/OrderFormPolicy.h"
#include "platform/core/Settings.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderStore.h"
#include "platform/core/Settings.h"
#include "platform/db/KeptLogs.h"
#include "platform/db/LogAtPath.h"
#include "platform/core/Settings.h"
#include "platform/db/LogStamp.h"
#include "platform/db/Transaction.h"
#include "shell/Windows.h"
#include "shell/frmLogin.h"
#include "support/SelfProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using data::Money;

namespace {

struct BookedOrder
{
    qint64 voucherId = 0;
    qint64 number = 0;
};

BookedOrder keptLogBook(db::Database &d, const QDate &day)
{
    const orders::OrderRecord o =
        shirtWashedFor150Order(day, orders::nextOrderNo(d, QStringLiteral("Order Form"), 1));
    const qint64 id =
        orders::saveOrder(d, test::FullRights, orders::withoutGstPolicy(), o).voucherId;
    return {id, o.vchNo.toLongLong()};
}

// The company grown to about `orders` orders: the orders booked so far copied again and again,
// each copy's keys and numbers after the last, in one transaction.
void keptLogGrowTo(db::Database &d, int orders)
{
    const qint64 vouchers =
        d.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
    const qint64 lines =
        d.scalar(QStringLiteral("SELECT max(TransactionID) FROM \"Transaction\"")).toLongLong();
    const qint64 booked =
        d.scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = 'Order "
                                "Form'"))
            .toLongLong();
    const qint64 numbers =
        d.scalar(QStringLiteral("SELECT max(CAST(VchNo AS INTEGER)) FROM Voucher")).toLongLong();
    const qint64 copies = orders / std::max<qint64>(booked, 1);
    db::Transaction tx(d);
    for (const QString &table :
         {QStringLiteral("Voucher"), QStringLiteral("Transaction"), QStringLiteral("Details"),
          QStringLiteral("Tran"), QStringLiteral("Ref"), QStringLiteral("VAT")}) {
        const QStringList columns = d.columns(table);
        QStringList quoted, select;
        for (const QString &c : columns) {
            quoted << db::quoteName(c);
            if (c == QLatin1String("VoucherID"))
                select << QStringLiteral("s.VoucherID + n.k * %1").arg(vouchers);
            else if (c == QLatin1String("TransactionID"))
                select << QStringLiteral("s.TransactionID + n.k * %1").arg(lines);
            else if (c == QLatin1String("VchNo"))
                select << QStringLiteral("CASE WHEN s.VchNo GLOB '[0-9]*' THEN "
                                         "CAST(CAST(s.VchNo AS INTEGER) + n.k * %1 AS TEXT) ELSE "
                                         "s.VchNo END")
                              .arg(numbers);
            else
                select << QStringLiteral("s.") + db::quoteName(c);
        }
        d.execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
                                 "WHERE k < ?) INSERT INTO %1 (%2) SELECT %3 FROM n, %1 s WHERE "
                                 "s.VoucherID BETWEEN 1 AND ? ORDER BY n.k, s.rowid")
                      .arg(db::quoteName(table), quoted.join(QStringLiteral(", ")),
                           select.join(QStringLiteral(", "))),
                  {copies, vouchers});
    }
    tx.commit();
}

} // namespace

// Another counter on the company: "book <count>" books orders one a save, saying "saved <id>
// <number>" as each save returns; "accounts <first> <count>" saves accounts one a save, saying
// "saved <id>"; "close" closes the company and ends.
TEST(KeptLogCounter, Run)
{
    if (qEnvironmentVariable("LORVANE_KEPT_LOG_COUNTER").isEmpty() ||
        !test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by KeptLogRepair.*";
    test::SelfProcess::say(QStringLiteral("open"));
    const QDate day(2024, 6, 15);
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("book")) {
            for (qint64 i = 0; i < words.value(1).toLongLong(); ++i) {
                const BookedOrder o = keptLogBook(data::CompanyDb(), day);
                test::SelfProcess::say(QStringLiteral("saved"),
                                       QStringLiteral("%1 %2").arg(o.voucherId).arg(o.number));
            }
            test::SelfProcess::say(QStringLiteral("stopped"));
        } else if (words[0] == QLatin1String("accounts")) {
            const qint64 first = words.value(1).toLongLong();
            for (qint64 id = first; id < first + words.value(2).toLongLong(); ++id) {
                data::CompanyDb().execute(QStringLiteral("INSERT INTO Account (AccountID, "
                                                         "AccountName) VALUES (?, 'Held')"),
                                          {id});
                test::SelfProcess::say(QStringLiteral("saved"), QString::number(id));
            }
        } else if (words[0] == QLatin1String("close")) {
            data::CloseAllDatabases();
            test::SelfProcess::say(QStringLiteral("closed"));
            return;
        }
    }
}

class KeptLogRepair : public CounterFixture
{
protected:
    QString file;
    QList<BookedOrder> acked;
    std::unique_ptr<test::SelfProcess> counter;

    void SetUp() override
    {
        CounterFixture::SetUp();
        companies::registerCompaniesWindows();
        addShirtWashedFor150();
        file = QDir(company).filePath(data::CompanyDatabaseName);
        // Orders booked before: in the file, under the log to be set aside.
        keptLogBook(db(), day);
        keptLogBook(db(), day);
        // The other counter is the only program on the company from here on.
        data::CloseAllDatabases();
    }

    void TearDown() override
    {
        counter.reset();
        CounterFixture::TearDown();
    }

    void startCounter(const QString &folder = QString())
    {
        QMap<QString, QString> env = test::SelfProcess::companyEnvironment(
            app.folder(), folder.isEmpty() ? company : folder);
        env.insert(QStringLiteral("LORVANE_KEPT_LOG_COUNTER"), QStringLiteral("1"));
        counter = std::make_unique<test::SelfProcess>(QStringLiteral("KeptLogCounter.Run"), env);
        counter->waitFor(QStringLiteral("open"));
    }

    // The other counter books on and on and is killed after a few of its saves returned; the
    // stamp beside the file is then lost, and the next opening sets the log aside.
    QString counterKilledAndLogSetAside()
    {
        counterKilledAndStampLost();
        db::logpath::takeSetAsideNotes();
        data::openCompany();
        const QString notes = db::logpath::takeSetAsideNotes().join(QLatin1Char(' '));
        data::CloseAllDatabases();
        return notes;
    }

    void counterKilledAndStampLost()
    {
        counterKilled();
        EXPECT_TRUE(QFile::remove(db::logpath::stampFile(file)));
    }

    void counterKilled()
    {
        startCounter();
        counter->send(QStringLiteral("book 1000000"));
        for (int i = 0; i < 12; ++i) {
            const QStringList said = counter->waitFor(QStringLiteral("saved")).split(' ');
            acked << BookedOrder{said.value(0).toLongLong(), said.value(1).toLongLong()};
        }
        counter->kill();
        counter.reset();
    }

    // Another company of the shop ("Other"), opened by the program once, as any company in use
    // has been; its file.
    QString otherCompany()
    {
        const QString other = app.copyTemplateTo(app.path(QStringLiteral("Other")));
        data::openCompanyFile(other)->close();
        return other;
    }

    // The next opening of the company sets its log aside: its notes.
    QString logSetAsideAtOpening()
    {
        db::logpath::takeSetAsideNotes();
        data::DataPath = company;
        data::openCompany();
        const QString notes = db::logpath::takeSetAsideNotes().join(QLatin1Char(' '));
        data::CloseAllDatabases();
        return notes;
    }

    // Every acknowledged order is in the open company, the file sound.
    void expectEveryAcknowledgedOrder()
    {
        EXPECT_EQ(db().integrityCheck(), QStringLiteral("ok"));
        for (const BookedOrder &o : std::as_const(acked))
            EXPECT_EQ(count(QStringLiteral("Voucher"),
                            QStringLiteral("VoucherID = ? AND VchNo = ?"),
                            {o.voucherId, QString::number(o.number)}),
                      1)
                << "acknowledged order " << o.number << " missing";
    }

    QList<db::logpath::KeptLog> kept() const { return db::logpath::keptLogsAt(file); }

    // The window's one kept log brought back, by Bring Back or by Enter on the list: asked,
    // then told so.
    static void bringBackTheOneKeptLog(frmRepair *window, bool byEnterOnTheList = false)
    {
        ASSERT_EQ(window->LV1->topLevelItemCount(), 1);
        test::DialogScript script;
        script.answer(ui::Answer::Yes);
        script.answer(ui::Answer::Ok, QStringLiteral("The kept log was brought back into the "
                                                     "company."));
        if (byEnterOnTheList)
            QTest::keyClick(window->LV1, Qt::Key_Return);
        else
            window->cmdRepair->click();
        EXPECT_EQ(script.count(), 2) << script.texts().join('|').toStdString();
    }

    // Every file of the company's folder with its bytes.
    QMap<QString, QByteArray> folderBytes() const
    {
        QMap<QString, QByteArray> bytes;
        for (const QFileInfo &f :
             QDir(company).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile in(f.absoluteFilePath());
            if (in.open(QIODevice::ReadOnly))
                bytes.insert(f.fileName(), in.readAll());
        }
        return bytes;
    }
    // The files of the folder that are not as they were in `before` (added, removed, changed).
    QStringList changedSince(const QMap<QString, QByteArray> &before) const
    {
        const QMap<QString, QByteArray> now = folderBytes();
        QStringList changed;
        for (const QString &name : (QStringList(before.keys()) + now.keys()))
            if (before.value(name) != now.value(name) && !changed.contains(name))
                changed << name;
        return changed;
    }
};

// The kept log brought back through Repair: every acknowledged save is there, the
// file sound, the kept log gone, and the next order is numbered and keyed after the orders
// brought back; another program opening the company sees them.
TEST_F(KeptLogRepair, BringsBackEveryAcknowledgedSaveAndNumbersOnAfterThem)
{
    const QString notes = counterKilledAndLogSetAside();
    EXPECT_TRUE(notes.contains(QStringLiteral("cannot tell"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Repair on Lorvane's start screen")))
        << notes.toStdString();
    ASSERT_EQ(kept().size(), 1);

    data::DataPath = company;
    auto *window = openWindow<frmRepair>(QStringLiteral("frmRepair"));
    ASSERT_NE(window, nullptr);
    // The keyboard starts on the list, past the boxes that only show the company.
    showActive(window->window());
    EXPECT_EQ(QApplication::focusWidget(), window->LV1)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    bringBackTheOneKeptLog(window, true);
    EXPECT_EQ(window->LV1->topLevelItemCount(), 0);
    EXPECT_TRUE(kept().isEmpty());
    const QStringList left = QDir(company).entryList(
        {QStringLiteral("*set-aside*"), QStringLiteral("~lorvane-repair-*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();

    data::openCompany();
    EXPECT_TRUE(db::logpath::takeSetAsideNotes().isEmpty());
    EXPECT_EQ(db().integrityCheck(), QStringLiteral("ok"));
    qint64 lastId = 0, lastNumber = 0;
    for (const BookedOrder &o : std::as_const(acked)) {
        EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = ? AND VchNo = ?"),
                        {o.voucherId, QString::number(o.number)}),
                  1)
            << "acknowledged order " << o.number << " missing";
        lastId = std::max(lastId, o.voucherId);
        lastNumber = std::max(lastNumber, o.number);
    }
    const BookedOrder next = keptLogBook(db(), day);
    EXPECT_GT(next.voucherId, lastId);
    EXPECT_GT(next.number, lastNumber);
    const QString orders =
        scalar(QStringLiteral("SELECT group_concat(VchNo, ' ') FROM (SELECT VchNo FROM Voucher "
                              "WHERE TransactionType = 'Order Form' ORDER BY VoucherID)"))
            .toString();
    // Ombrel, started on the company as the counter starts it, sees them.
    data::openCompanyList();
    data::CompanyListDb().execute(
        QStringLiteral("INSERT INTO Company (CompanyName, Path) VALUES ('Lotus', ?)"), {company});
    data::writeReportsHandOver(company);
    data::CloseAllDatabases();
    test::SelfProcess ombrel(QStringLiteral("OmbrelBesideLorvane.Run"),
                             {{QStringLiteral("LORVANE_OMBREL_APP"), app.folder()}});
    const QString seen = ombrel.waitFor(QStringLiteral("documents"));
    EXPECT_TRUE(ombrel.finish());
    EXPECT_EQ(seen.section(QStringLiteral(", "), 0, 0), QStringLiteral("Order Form=") + orders);
}

// While another program holds the company, and once there has been new work on the file since
// the log was set aside, Repair refuses in words and changes nothing: the company's folder
// stays byte for byte as it was, and the company opens sound with its new work.
TEST_F(KeptLogRepair, RefusesWhileHeldAndAfterNewWorkChangingNothing)
{
    counterKilledAndLogSetAside();
    const QList<db::logpath::KeptLog> logs = kept();
    ASSERT_EQ(logs.size(), 1);
    const auto attempt = [&] {
        try {
            companies::BringBackKeptLog(file, logs[0].file, platform::Settings::companyPassword());
        } catch (const db::logpath::KeptLogNotBrought &e) {
            return e.description();
        }
        return QStringLiteral("brought back");
    };

    startCounter();
    QMap<QString, QByteArray> before = folderBytes();
    QString words = attempt();
    EXPECT_TRUE(words.contains(QStringLiteral("open in a program"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Nothing was changed"))) << words.toStdString();
    EXPECT_EQ(changedSince(before), QStringList());
    counter->send(QStringLiteral("close"));
    counter->waitFor(QStringLiteral("closed"));
    EXPECT_TRUE(counter->finish());
    counter.reset();

    // New work: an order booked after the log was set aside.
    data::openCompany();
    const BookedOrder newer = keptLogBook(db(), day);
    const QString dump = test::companyRowsDump(db());
    data::CloseAllDatabases();
    before = folderBytes();
    words = attempt();
    EXPECT_TRUE(words.contains(QStringLiteral("new work"))) << words.toStdString();
    EXPECT_EQ(changedSince(before), QStringList());

    data::openCompany();
    EXPECT_EQ(db().integrityCheck(), QStringLiteral("ok"));
    EXPECT_EQ(test::companyRowsDump(db()), dump);
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = ?"), {newer.voucherId}),
              1);
}

// Repair of a company of 100,000 orders copies and checks the file off the window's thread: a
// bar shows, and the window's own timer never waits 250 ms for its turn; every acknowledged save
// is brought back.
TEST_F(KeptLogRepair, AtAHundredThousandOrdersTheWindowAnswersWhileTheLogIsBroughtBack)
{
    QElapsedTimer took;
    took.start();
    data::openCompany();
    keptLogGrowTo(db(), 100000);
    data::CloseAllDatabases();
    std::printf("Grown to 100,000 orders in %lld ms: %lld bytes.\n", took.restart(),
                QFileInfo(file).size());
    counterKilledAndLogSetAside();
    ASSERT_EQ(kept().size(), 1);

    data::DataPath = company;
    auto *window = openWindow<frmRepair>(QStringLiteral("frmRepair"));
    ASSERT_NE(window, nullptr);
    showActive(window->window());
    QElapsedTimer sinceTick;
    qint64 longestWait = 0;
    int ticks = 0;
    bool barShown = false;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (ticks++ > 0)
            longestWait = std::max(longestWait, sinceTick.elapsed());
        sinceTick.restart();
        for (QWidget *w : QApplication::topLevelWidgets())
            barShown =
                barShown || (w->objectName() == QLatin1String("LongWorkBox") && w->isVisible());
    });
    tick.start();
    sinceTick.start();
    took.restart();
    bringBackTheOneKeptLog(window);
    tick.stop();
    std::printf("Brought back in %lld ms; %d ticks, the longest wait %lld ms.\n", took.elapsed(),
                ticks, longestWait);
    EXPECT_TRUE(barShown);
    EXPECT_GT(ticks, 10);
    EXPECT_LT(longestWait, 250) << ticks << " ticks";
    EXPECT_TRUE(kept().isEmpty());
    data::openCompany();
    expectEveryAcknowledgedOrder();
}

// What a shop may do around a kept log, and what Repair then does with it, through its window.
enum class KeptLogShape {
    // Another company's stamp copied over the company's own after its counter was killed.
    AnothersStampBesideTheFile,
    // A wrong company's file put at the path and opened, then the shop's own file put back.
    OwnFilePutBackAfterAWrongOneWasOpened,
    // Another company's killed counter's log put beside the company's file.
    AnotherCompanysLog,
    // Another company's stamp beside the file, then an order booked and the company closed.
    NewWorkAfterItWasSetAside,
};
struct KeptLogCase
{
    const char *name;
    KeptLogShape shape;
    const char *refusal; // empty: every acknowledged save brought back
};

void PrintTo(const KeptLogCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeptLogRepairShapes : public KeptLogRepair, public testing::WithParamInterface<KeptLogCase>
{
};

TEST_P(KeptLogRepairShapes, BringsBackTheFilesOwnLogAndRefusesAnyOtherChangingNothing)
{
    const KeptLogCase &c = GetParam();
    const QString other = otherCompany();
    switch (c.shape) {
    case KeptLogShape::AnothersStampBesideTheFile:
    case KeptLogShape::NewWorkAfterItWasSetAside:
        counterKilled();
        ASSERT_TRUE(QFile::remove(db::logpath::stampFile(file)));
        ASSERT_TRUE(QFile::copy(db::logpath::stampFile(other), db::logpath::stampFile(file)));
        logSetAsideAtOpening();
        if (c.shape == KeptLogShape::NewWorkAfterItWasSetAside) {
            data::openCompany();
            keptLogBook(db(), day);
            data::CloseAllDatabases();
        }
        break;
    case KeptLogShape::OwnFilePutBackAfterAWrongOneWasOpened: {
        counterKilled();
        const QString ours = app.path(QStringLiteral("Aside/") + data::CompanyDatabaseName);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ours).absolutePath()));
        ASSERT_TRUE(QFile::rename(file, ours));
        ASSERT_TRUE(QFile::copy(other, file));
        const QString notes = logSetAsideAtOpening();
        EXPECT_TRUE(notes.contains(QStringLiteral("another company's file")))
            << notes.toStdString();
        for (const char *side : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(side));
        ASSERT_TRUE(QFile::rename(ours, file));
        break;
    }
    case KeptLogShape::AnotherCompanysLog: {
        counterKilled();
        acked.clear(); // the company's own log goes; another's is put in its place
        startCounter(QFileInfo(other).absolutePath());
        counter->send(QStringLiteral("accounts 1000 1000000"));
        for (int i = 0; i < 5; ++i)
            counter->waitFor(QStringLiteral("saved"));
        counter->kill();
        counter.reset();
        for (const char *side : {"-wal", "-shm"})
            QFile::remove(file + QLatin1String(side));
        ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
        logSetAsideAtOpening();
        break;
    }
    }
    ASSERT_EQ(kept().size(), 1);

    data::DataPath = company;
    auto *window = openWindow<frmRepair>(QStringLiteral("frmRepair"));
    ASSERT_NE(window, nullptr);
    if (QLatin1String(c.refusal).isEmpty()) {
        bringBackTheOneKeptLog(window);
        EXPECT_TRUE(kept().isEmpty());
        data::openCompany();
        EXPECT_TRUE(db::logpath::takeSetAsideNotes().isEmpty());
        expectEveryAcknowledgedOrder();
        return;
    }
    const QMap<QString, QByteArray> before = folderBytes();
    test::DialogScript script;
    script.answer(ui::Answer::Yes);
    script.answer(ui::Answer::Ok);
    window->cmdRepair->click();
    ASSERT_EQ(script.count(), 2);
    const QString words = script.texts().last();
    EXPECT_TRUE(words.contains(QLatin1String(c.refusal))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Nothing was changed"))) << words.toStdString();
    EXPECT_EQ(changedSince(before), QStringList());
    EXPECT_EQ(window->LV1->topLevelItemCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, KeptLogRepairShapes,
    testing::Values(KeptLogCase{"AnothersStampBesideTheFile",
                                KeptLogShape::AnothersStampBesideTheFile, ""},
                    KeptLogCase{"OwnFilePutBackAfterAWrongOneWasOpened",
                                KeptLogShape::OwnFilePutBackAfterAWrongOneWasOpened, ""},
                    KeptLogCase{"AnotherCompanysLog", KeptLogShape::AnotherCompanysLog,
                                "It is another company's log"},
                    KeptLogCase{"NewWorkAfterItWasSetAside",
                                KeptLogShape::NewWorkAfterItWasSetAside, "new work"}),
    [](const testing::TestParamInfo<KeptLogCase> &info) { return std::string(info.param.name); });

// The start screen that finds the company's log set aside opens nothing, so the sign-in saves
// nothing that would keep the log from being brought back, and leaves the keyboard on its
// Repair. A clerk who opens the company all the same and cancels the sign-in is back on the start
// screen with nothing saved; its Repair brings the log back, and the company then opens with
// every acknowledged save.
TEST_F(KeptLogRepair,
       TheStartScreenOpensNothingOverAKeptLogAndItsRepairBringsItBackAfterACancelledSignIn)
{
    shell::registerShellWindows();
    counterKilledAndStampLost();
    data::openCompanyList();
    data::CompanyListDb().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"),
                                  {QFileInfo(company).absolutePath()});
    const auto startScreen = [&]() -> frmCompanyMaster * {
        frmCompanyMaster *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<frmCompanyMaster *>(w); m && m->isVisible())
                found = m;
        if (!found)
            return nullptr;
        for (int i = 0; i < found->LV1->topLevelItemCount(); ++i)
            if (QFileInfo(found->LV1->topLevelItem(i)->text(frmCompanyMaster::ColPath)) ==
                QFileInfo(company))
                found->LV1->setCurrentItem(found->LV1->topLevelItem(i));
        showActive(found);
        return found;
    };
    openWindow<frmCompanyMaster>("frmCompanyMaster");
    QPointer<frmCompanyMaster> start = startScreen();
    ASSERT_FALSE(start.isNull());
    // The keyboard starts on the list of companies.
    EXPECT_EQ(QApplication::focusWidget(), start->LV1);
    {
        test::DialogScript script;
        QTest::keyClick(start->LV1, Qt::Key_Return);
        QTest::qWait(50);
        const QString said = script.texts().join('|');
        EXPECT_EQ(script.count(), 2) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Repair on Lorvane's start screen")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Company > Repair"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("The company was not opened, so that nothing "
                                                 "is saved in it")))
            << said.toStdString();
    }
    EXPECT_FALSE(data::isCompanyDatabaseOpen());
    ASSERT_FALSE(start.isNull());
    ASSERT_EQ(kept().size(), 1);
    // The next key goes to Repair: Enter there opens it.
    EXPECT_EQ(QApplication::focusWidget(), start->cmdRepair)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    QTest::keyClick(start->cmdRepair, Qt::Key_Return);
    QPointer<frmRepair> repair;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmRepair *>(w))
            repair = r;
    ASSERT_FALSE(repair.isNull());
    EXPECT_EQ(repair->LV1->topLevelItemCount(), 1);
    repair->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The clerk opens the company all the same and cancels the sign-in: back on the start
    // screen, the company closed, nothing saved.
    start->LV1->setFocus();
    {
        test::DialogScript script;
        QTest::keyClick(start->LV1, Qt::Key_Return);
        EXPECT_EQ(script.count(), 0) << script.texts().join('|').toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<shell::frmLogin> login;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *l = qobject_cast<shell::frmLogin *>(w))
            login = l;
    ASSERT_FALSE(login.isNull());
    EXPECT_TRUE(data::isCompanyDatabaseOpen());
    login->cmdCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(login.isNull() || !login->isVisible());
    EXPECT_FALSE(data::isCompanyDatabaseOpen());
    start = startScreen();
    ASSERT_FALSE(start.isNull());
    ASSERT_EQ(kept().size(), 1);

    start->cmdRepair->click();
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmRepair *>(w))
            repair = r;
    ASSERT_FALSE(repair.isNull());
    bringBackTheOneKeptLog(repair);
    EXPECT_TRUE(kept().isEmpty());
    data::openCompany();
    EXPECT_TRUE(db::logpath::takeSetAsideNotes().isEmpty());
    expectEveryAcknowledgedOrder();
}
