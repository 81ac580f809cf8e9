// A company file that a power cut left empty, or one with a page damaged late in the file, met
// at every place that opens or reads a company: the start screen, the sign-in, Ombrel's start,
// the compaction, the day's copy, restore, a search and a save. Each says the file is damaged,
// names the last sound copy and says what became of its own work; no byte of the file or of
// its log changes.
#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "companies/Windows.h"
#include "companies/frmCompanyMaster.h"
#include "companies/frmRestore.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Passwords.h"
#include "data/ReportsHandOver.h"
#include "gstreturns/HandOver.h"
#include "masters/Windows.h"
#include "masters/frmAccounts.h"
#include "masters/frmAddressBook.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/RibbonContent.h"
#include "shell/frmLogin.h"
#include "support/AppFixture.h"
#include "support/DialogScript.h"
#include "support/PageReads.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>

namespace {

const QString DamagedShop = QStringLiteral("CITY DRY CLEANERS");

// The file and the engine's files beside it (its log and the log's index), each by its
// digest; a file that is not there is not listed.
std::map<QString, QByteArray> damagedWalkDigests(const QString &file)
{
    std::map<QString, QByteArray> digests;
    for (const char *ending : {"", "-wal", "-shm", "-journal"}) {
        QFile f(file + QLatin1String(ending));
        if (f.open(QIODevice::ReadOnly))
            digests[QLatin1String(ending)] =
                QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return digests;
}

void damagedWalkWrite(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

class DamagedFileWalk : public test::AppFixture
{
protected:
    enum class Damage { Empty, LatePage };

    // One place that opens or reads a company. `prepare` brings it to the moment it meets the
    // file (a window open and typed into); `act` is what meets it. Both tell what the clerk
    // is shown; the late page damaged is one `act` reads, found by reading the sound file.
    struct Place
    {
        const char *name;
        std::function<void(QStringList &told)> prepare;
        std::function<void(QStringList &told)> act;
        // What became of the work, for an empty file and for the damaged page.
        QString emptyOutcome, lateOutcome;
        // Restore meets the copy chosen, not the company file; it checks every page of it.
        bool restores = false;
    };

    void SetUp() override
    {
        // Under every connection before the first one opens.
        test::PageReads::install();
        AppFixture::SetUp();
        companies::registerCompaniesWindows();
        registerMastersWindows();
        registerBareWindow(QStringLiteral("frmLogin"));
        shell::setRecorder([](const shell::Action &) { return true; });
        signIn(shell::SuperUser);
        file = data::companyDatabaseFile();
        exec(QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES (?, 'Pune')"),
             {DamagedShop});
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
             {QDate(2024, 4, 1), QDate(2025, 3, 31)});
        exec(QStringLiteral("INSERT INTO Users (UserName, Password, UserPosition) VALUES "
                            "('admin', ?, ?)"),
             {data::hashPassword(QStringLiteral("Secret")), shell::SuperUser});
        // Years of customers and their receipts; the shop's "deals in" typed out late, so the
        // company's row reaches pages near the end of the file.
        history(1, 3000);
        exec(QStringLiteral("UPDATE Company SET DealsIn = ?"),
             {QStringLiteral("Dry cleaning, laundry, steam press, darning. ").repeated(120)});
        history(3001, 1000);
        data::OpenCompanyListDatabase();
        data::CompanyListDb().execute(
            QStringLiteral("INSERT INTO Company (CompanyName, Path) VALUES (?, ?)"),
            {DamagedShop, company});
        data::CloseAllDatabases();
        pristine = fileBytes(file);
        // The stamp beside the file names the file as it was then: both are put back together.
        pristineStamp = fileBytes(file + QStringLiteral("-stamp"));
        {
            auto sound = db::Database::openUnchanged(file, platform::Settings::companyPassword());
            pageSize = sound->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            pageCount = sound->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        }
        // The day's copy of three days ago is the last sound one.
        soundCopy = companies::takeDailyBackup(company, companies::dailyBackupRoot(), DamagedShop,
                                               QFileInfo(company).fileName(),
                                               QDate::currentDate().addDays(-3));
        ASSERT_FALSE(soundCopy.isEmpty());
        // A newer one, written later, which a clerk chooses to restore.
        chosenCopy = companies::dailyBackupFile(companies::dailyBackupRoot(), DamagedShop,
                                                QFileInfo(company).fileName(),
                                                QDate::currentDate().addDays(-2));
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        shell::setRecorder({});
    }

    void history(int first, int customers)
    {
        db::Database &d = db();
        d.execute(QStringLiteral("BEGIN"));
        for (int id = first; id < first + customers; ++id) {
            d.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, Address, City, "
                               "Mobile1) VALUES (?, ?, ?, 'Pune', ?)"),
                {id, QStringLiteral("Customer %1").arg(id, 5, 10, QLatin1Char('0')),
                 QStringLiteral("House %1, Lane %2, near the temple, Kothrud").arg(id).arg(id % 40),
                 QStringLiteral("90%1").arg(id, 8, 10, QLatin1Char('0'))});
            d.execute(
                QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                               "AccountID, AccountName, TotalAmount) VALUES (?, "
                               "'Receipt', ?, ?, ?, ?, 150)"),
                {id, QString::number(id), QDate(2020, 4, 1).addDays(id / 3), id,
                 QStringLiteral("Customer %1").arg(id, 5, 10, QLatin1Char('0'))});
        }
        d.execute(QStringLiteral("COMMIT"));
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Nothing open, the company file as it was made, no copy chosen.
    void reset()
    {
        closeWindows();
        data::CloseAllDatabases();
        for (const char *ending : {"-wal", "-shm", "-journal"})
            QFile::remove(file + QLatin1String(ending));
        damagedWalkWrite(file, pristine);
        QFile::remove(file + QStringLiteral("-stamp"));
        if (!pristineStamp.isEmpty())
            damagedWalkWrite(file + QStringLiteral("-stamp"), pristineStamp);
        QFile::remove(chosenCopy);
        data::DataPath = company;
    }

    void placeChosenCopy()
    {
        QDir().mkpath(QFileInfo(chosenCopy).absolutePath());
        damagedWalkWrite(chosenCopy, fileBytes(soundCopy));
        QFile f(chosenCopy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QFileInfo(soundCopy).lastModified().addSecs(3600),
                      QFileDevice::FileModificationTime);
    }

    // The start screen, listed, with its first company selected.
    frmCompanyMaster *startScreen(QStringList &told)
    {
        auto *w =
            qobject_cast<frmCompanyMaster *>(ui::openWindow(QStringLiteral("frmCompanyMaster")));
        EXPECT_NE(w, nullptr);
        if (!w || w->LV1->topLevelItemCount() == 0)
            return w;
        w->LV1->setCurrentItem(w->LV1->topLevelItem(0));
        const QString row = w->LV1->topLevelItem(0)->text(frmCompanyMaster::ColCompany);
        if (row != DamagedShop)
            told << row;
        return w;
    }

    QList<Place> places()
    {
        const QString notOpened = QStringLiteral("The company was not opened.");
        return {
            {"the start screen",
             {},
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 frmCompanyMaster *w = startScreen(told);
                 if (w)
                     QTest::keyClick(w->LV1, Qt::Key_Return);
                 told << dialogs.texts();
             },
             notOpened,
             QStringLiteral("Cannot be read: ")},
            {"the sign-in",
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 data::OpenCompanyDatabase(); // as the start screen opens it first
                 login = new shell::frmLogin;
                 login->txtUserName->setText(QStringLiteral("admin"));
                 login->txtPassword->setText(QStringLiteral("Secret"));
                 told << dialogs.texts();
             },
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 QTest::mouseClick(login->cmdLogin, Qt::LeftButton);
                 told << dialogs.texts();
             },
             notOpened, QStringLiteral("Nobody was signed in.")},
            {"Ombrel's start",
             [](QStringList &) {
                 data::OpenCompanyListDatabase();
                 data::writeReportsHandOver(data::DataPath); // as Lorvane starts it
             },
             [](QStringList &told) {
                 test::DialogScript dialogs;
                 gstreturns::takeHandOver();
                 told << dialogs.texts();
             },
             notOpened, notOpened},
            {"the compaction",
             {},
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 frmCompanyMaster *w = startScreen(told);
                 told.clear();                    // the list is the start screen's own
                 dialogs.answer(ui::Answer::Yes); // refresh this company file
                 if (w)
                     QTest::keyClick(w->LV1, Qt::Key_F7);
                 told << dialogs.texts();
             },
             QStringLiteral("It was not compacted: the file was left as it was."),
             QStringLiteral("It was not compacted: the file was left as it was.")},
            {"the day's copy",
             {},
             [this](QStringList &told) {
                 const companies::DailyBackupResult r = companies::runDailyBackup(
                     DamagedShop, company, companies::dailyBackupRoot(), QDate::currentDate(), {});
                 if (r.kind == companies::DailyBackupResult::Kind::Damaged)
                     told << QStringLiteral("Damaged: %1 The last sound copy is %2.")
                                 .arg(r.description, QDir::toNativeSeparators(r.lastSoundCopy));
                 else if (r.kind == companies::DailyBackupResult::Kind::Failed)
                     told << QStringLiteral("Failed (%1): %2").arg(r.number).arg(r.description);
                 if (!r.file.isEmpty())
                     QFile::remove(r.file); // taken while the walk read the sound file
             },
             QStringLiteral("Damaged: "),
             QStringLiteral("Damaged: ")},
            {"restore",
             {},
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 QPointer<frmRestore> w =
                     qobject_cast<frmRestore *>(ui::openWindow(QStringLiteral("frmRestore")));
                 EXPECT_FALSE(w.isNull());
                 if (w.isNull())
                     return;
                 dialogs.answerText(chosenCopy);
                 QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
                 QTest::mouseClick(w->cmdRestore, Qt::LeftButton);
                 told << dialogs.texts();
             },
             QStringLiteral("Nothing was restored."),
             QStringLiteral("Nothing was restored."),
             true},
            {"a search",
             {},
             [](QStringList &told) {
                 test::DialogScript dialogs;
                 new frmAddressBook; // it lists every customer as it opens
                 told << dialogs.texts();
             },
             notOpened,
             QStringLiteral("Nothing was listed.")},
            {"a save",
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 data::ModifyMode = 0;
                 accounts = new frmAccounts;
                 accounts->cmdAdd_Click();
                 accounts->txtAccountName->setText(QStringLiteral("ZARA KHAN"));
                 accounts->txtMobile1->setText(QStringLiteral("9999999999"));
                 told << dialogs.texts();
             },
             [this](QStringList &told) {
                 test::DialogScript dialogs;
                 if (accounts)
                     accounts->cmdAdd_Click();
                 told << dialogs.texts();
             },
             notOpened, QStringLiteral("Nothing was saved.")},
        };
    }

    QString file, soundCopy, chosenCopy;
    QByteArray pristine;
    QByteArray pristineStamp;
    qint64 pageSize = 0, pageCount = 0;
    QPointer<shell::frmLogin> login;
    QPointer<frmAccounts> accounts;
};

TEST_F(DamagedFileWalk, EveryPlaceNamesTheDamageTheLastSoundCopyAndWhatBecameOfItsWork)
{
    const QString note =
        QStringLiteral("The last sound copy is %1.").arg(QDir::toNativeSeparators(soundCopy));
    for (const Place &place : places()) {
        for (const Damage damage : {Damage::Empty, Damage::LatePage}) {
            SCOPED_TRACE(std::string(place.name) +
                         (damage == Damage::Empty ? ", an empty file" : ", a late page"));
            reset();
            const QString met = place.restores ? chosenCopy : file;
            qint64 page = 0;
            if (damage == Damage::LatePage) {
                if (place.restores) {
                    page = pageCount; // its check reads every page
                } else {
                    QStringList unused;
                    if (place.prepare)
                        place.prepare(unused);
                    QList<qint64> read;
                    {
                        test::PageReads reads(file);
                        test::DialogScript dialogs;
                        place.act(unused);
                        read = reads.pages(pageSize);
                    }
                    reset();
                    // The first page it reads in the last quarter of the file. (The engine
                    // reads the last page of a long value's chain damaged as zeros, and says
                    // nothing unless it reads on.)
                    const auto late = std::find_if(read.cbegin(), read.cend(), [&](qint64 p) {
                        return p * 4 >= pageCount * 3;
                    });
                    page = late == read.cend() ? 0 : *late;
                }
                ASSERT_GE(page * 4, pageCount * 3) << "the place reads no page late in the file";
            }
            if (place.restores)
                placeChosenCopy();
            if (damage == Damage::Empty) {
                damagedWalkWrite(met, QByteArray());
            } else {
                QByteArray bytes = fileBytes(met);
                const qint64 at = (page - 1) * pageSize + pageSize / 2;
                bytes[at] = char(~bytes.at(at));
                damagedWalkWrite(met, bytes);
            }
            QStringList told;
            if (place.prepare)
                place.prepare(told);
            // The file and its log as the place found them, and after it met them: what was
            // there is as it was; a log the place's own opening began is gone at the close and
            // left the file as it was.
            const auto before = damagedWalkDigests(met);
            place.act(told);
            const auto after = damagedWalkDigests(met);
            for (const auto &[ending, digest] : before)
                EXPECT_EQ(after.count(ending) ? after.at(ending) : QByteArray(), digest)
                    << "the file" << ending.toStdString() << " changed";
            closeWindows();
            data::CloseAllDatabases();
            if (!before.count(QStringLiteral("-wal"))) {
                const auto closed = damagedWalkDigests(met);
                EXPECT_EQ(closed.at(QString()), before.at(QString()));
                for (const auto &[ending, digest] : closed)
                    EXPECT_TRUE(before.count(ending)) << ending.toStdString() << " was left";
            }

            const QString sentence =
                QStringLiteral("The %1 file %2 is damaged: ")
                    .arg(place.restores ? QStringLiteral("backup") : QStringLiteral("company"),
                         QDir::toNativeSeparators(met));
            const QString outcome =
                damage == Damage::Empty ? place.emptyOutcome : place.lateOutcome;
            // The place says it all at once, and whatever it says of the damage names the
            // file and the copy.
            const auto sayingItAll = [&](const QString &text) {
                return text.contains(sentence) && text.contains(outcome) && text.contains(note) &&
                       (damage == Damage::LatePage ||
                        text.contains(sentence + QStringLiteral("it is empty and holds no "
                                                                "company.")));
            };
            EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), sayingItAll))
                << told.join(QStringLiteral(" / ")).toStdString();
            for (const QString &text : told) {
                const bool ofTheDamage = text.contains(QLatin1String("malformed")) ||
                                         text.contains(QLatin1String("not a database")) ||
                                         text.contains(QLatin1String("damaged")) ||
                                         text.contains(QLatin1String("cannot be read")) ||
                                         text.contains(QLatin1String("SQL logic error"));
                if (ofTheDamage) {
                    EXPECT_TRUE(text.contains(sentence) && text.contains(note))
                        << text.toStdString();
                }
            }
        }
    }
}
