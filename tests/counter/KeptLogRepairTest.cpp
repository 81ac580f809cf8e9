// A company's log set aside at an opening is brought back by the program (Company > Repair):
// a counter killed mid-saves, its log set aside for want of the stamp, then brought back whole
// with the next order numbered after it; refused in words, with nothing changed, while another
// program holds the company and once there has been new work on it.

#include "../companies/CompanyRowsDump.h"
#include "CounterFixture.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/Settings.h"

#include "companies/DataFiles.h"
#include "companies/Windows.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmRepair.h"
#include "data/ReportsHandOver.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderStore.h"
#include "platform/db/KeptLogs.h"
#include "platform/db/LogAtPath.h"
#include "support/SelfProcess.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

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
    const orders::OrderRecord o = shirtWashedFor150Order(
        day, orders::nextOrderNo(d, QStringLiteral("Order Form"), 1));
    const qint64 id =
        orders::saveOrder(d, test::FullRights, orders::withoutGstPolicy(), o).voucherId;
    return {id, o.vchNo.toLongLong()};
}

} // namespace

// Another counter on the company: "book <count>" books orders one a save, saying "saved <id>
// <number>" as each save returns; "close" closes the company and ends.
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

    void startCounter()
    {
        QMap<QString, QString> env = test::SelfProcess::companyEnvironment(app.folder(), company);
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
        startCounter();
        counter->send(QStringLiteral("book 1000000"));
        for (int i = 0; i < 12; ++i) {
            const QStringList said = counter->waitFor(QStringLiteral("saved")).split(' ');
            acked << BookedOrder{said.value(0).toLongLong(), said.value(1).toLongLong()};
        }
        counter->kill();
        counter.reset();
        EXPECT_TRUE(QFile::remove(db::logpath::stampFile(file)));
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

// The kept log brought back through Company > Repair: every acknowledged save is there, the
// file sound, the kept log gone, and the next order is numbered and keyed after the orders
// brought back; another program opening the company sees them.
TEST_F(KeptLogRepair, BringsBackEveryAcknowledgedSaveAndNumbersOnAfterThem)
{
    const QString notes = counterKilledAndLogSetAside();
    EXPECT_TRUE(notes.contains(QStringLiteral("cannot tell"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Company > Repair"))) << notes.toStdString();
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

// The start screen that finds the company's log set aside opens nothing, so the sign-in saves
// nothing that would keep the log from being brought back; its Repair brings the log back, and
// the company then opens with every acknowledged save.
TEST_F(KeptLogRepair, TheStartScreenOpensNothingOverAKeptLogAndItsRepairBringsItBack)
{
    counterKilledAndStampLost();
    data::openCompanyList();
    data::CompanyListDb().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"),
                                  {QFileInfo(company).absolutePath()});
    QPointer<frmCompanyMaster> start = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_FALSE(start.isNull());
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < start->LV1->topLevelItemCount(); ++i)
        if (QFileInfo(start->LV1->topLevelItem(i)->text(frmCompanyMaster::ColPath)) ==
            QFileInfo(company))
            row = start->LV1->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    start->LV1->setCurrentItem(row);
    {
        test::DialogScript script;
        QTest::keyClick(start->LV1, Qt::Key_Return);
        QTest::qWait(50);
        const QString said = script.texts().join('|');
        EXPECT_EQ(script.count(), 2) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Company > Repair"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("The company was not opened, so that nothing "
                                                 "is saved in it")))
            << said.toStdString();
    }
    EXPECT_FALSE(data::isCompanyDatabaseOpen());
    ASSERT_FALSE(start.isNull());
    ASSERT_EQ(kept().size(), 1);

    start->cmdRepair->click();
    frmRepair *repair = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmRepair *>(w))
            repair = r;
    ASSERT_NE(repair, nullptr);
    bringBackTheOneKeptLog(repair);
    EXPECT_TRUE(kept().isEmpty());
    data::openCompany();
    EXPECT_TRUE(db::logpath::takeSetAsideNotes().isEmpty());
    expectEveryAcknowledgedOrder();
}
