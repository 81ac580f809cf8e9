#include "ReceiptsFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <tuple>

using namespace receipts;
using data::Money;

namespace {

// Another counter on the same file: "save <book 0|1> <yyyy-MM-dd> <Vch No.>" saves a combined
// receipt of one line through the store, "quick <yyyy-MM-dd>" a quick receipt, "delete <id>"
// deletes a combined receipt; each says "done <id>". It says "ready" once it has opened the file
// (and its repair has run).
TEST(CombinedCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by CombinedSteps.EachMoveShowsWhatTheFileHoldsAtThatMoment";
    db::Database &db = data::CompanyDb();
    int savedByCounter = 0;
    test::SelfProcess::say(QStringLiteral("ready"));
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        qint64 id = 0;
        if (words.first() == QLatin1String("save")) {
            CombinedReceipt r;
            r.book = words.value(1) == QLatin1String("1") ? Book::Second : Book::Standard;
            r.date = QDate::fromString(words.value(2), Qt::ISODate);
            r.longNarration = QStringLiteral("Counter two");
            r.lines = {{QString(), 1, QStringLiteral("Asha"), Money(10), QString()}};
            // A Vch No. another receipt of the book holds, as books from before the numbers
            // were checked hold them: saved under a free number, then given the shared one.
            r.vchNo = QString::number(900000000 + ++savedByCounter);
            id = saveCombinedReceipt(db, test::FullRights, r);
            db.execute(QStringLiteral("UPDATE Voucher SET VchNo = ? WHERE VoucherID = ?"),
                       {words.value(3), id});
        } else if (words.first() == QLatin1String("quick")) {
            QuickReceipt r;
            r.date = QDate::fromString(words.value(1), Qt::ISODate);
            r.accountId = 1;
            r.accountText = QStringLiteral("Asha");
            r.amount = Money(10);
            id = saveQuickReceipt(db, test::FullRights, r);
        } else {
            id = words.value(1).toLongLong();
            deleteCombinedReceipt(db, test::FullRights, id);
        }
        test::SelfProcess::say(QStringLiteral("done"), QString::number(id));
    }
    data::CloseAllDatabases();
}

class CombinedSteps : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        registerReceiptWindowsForClerk();
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // The combined receipt the window's order picks on the file as it stands, read here from
    // every voucher of the standard book without a customer: with `shown`, |<< and << among
    // smaller ids, >> and >>| among larger; |<< and >> the earliest by Date, VchNo, VoucherID,
    // << and >>| the latest; with none shown, all of them.
    std::optional<qint64> picked(CombinedStep step, qint64 shown)
    {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT VoucherID, Date, VchNo FROM Voucher NOT INDEXED WHERE "
                           "TransactionType = 'Receipt' AND AccountName IS NULL"));
        const bool smaller = step == CombinedStep::First || step == CombinedStep::Previous;
        const bool earliest = step == CombinedStep::First || step == CombinedStep::Next;
        std::optional<std::tuple<QString, QString, qint64>> best;
        for (int i = 0; i < rs.recordCount(); ++i) {
            const qint64 id = rs.at(i, QStringLiteral("VoucherID")).toLongLong();
            if (shown != 0 && (smaller ? id >= shown : id <= shown))
                continue;
            const std::tuple<QString, QString, qint64> key{
                rs.at(i, QStringLiteral("Date")).toString(),
                rs.at(i, QStringLiteral("VchNo")).toString(), id};
            if (!best || (earliest ? key < *best : key > *best))
                best = key;
        }
        if (!best)
            return std::nullopt;
        return std::get<2>(*best);
    }
};

// The other counter is opened before the walk, so its repair at open has split nothing of it;
// between the window's moves it saves and deletes combined receipts (of both books), and quick
// receipts the buttons never reach. After every move the window shows what the order picks on
// the file at that moment, and says "No More Records" exactly when the ids it searches hold none.
TEST_F(CombinedSteps, EachMoveShowsWhatTheFileHoldsAtThatMoment)
{
    test::SelfProcess counter(QStringLiteral("CombinedCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    counter.waitFor(QStringLiteral("ready"));
    ASSERT_FALSE(HasFailure());
    test::DialogScript dialogs;
    std::unique_ptr<frmCombinedReceipt> window(
        qobject_cast<frmCombinedReceipt *>(ui::createWindow(QStringLiteral("frmCombinedReceipt"))));
    ASSERT_TRUE(window);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    using S = CombinedStep;
    // What the other counter does before each move: "delete shown" deletes the receipt on show,
    // "delete saved" the one it saved last.
    const struct
    {
        const char *other;
        CombinedStep move;
    } walk[] = {
        {"", S::Last},
        {"", S::First},
        {"quick 2024-06-05", S::Next},
        {"save 1 2024-06-05 1", S::Previous},
        {"save 0 2024-06-10 5", S::Last},
        {"save 0 2024-06-09 7", S::Next},
        {"", S::First},
        {"save 0 2024-06-09 10", S::Previous},
        {"", S::Next},
        {"save 0 2024-06-12 3", S::First},
        {"", S::Last},
        {"", S::Next},
        {"save 0 2024-06-09 10", S::Previous},
        {"delete shown", S::Previous},
        {"", S::First},
        {"", S::Last},
        {"delete saved", S::Previous},
        {"quick 2024-06-01", S::First},
        {"save 0 2024-06-01 2", S::Previous},
        {"", S::Next},
        {"", S::Last},
        {"delete shown", S::Next},
        {"", S::First},
        {"", S::Previous},
    };
    qint64 saved = 0;
    int noMore = 0;
    for (const auto &step : walk) {
        const qint64 shown = window->voucherId;
        QString other = QString::fromLatin1(step.other);
        SCOPED_TRACE(QStringLiteral("shown %1, other \"%2\", move %3")
                         .arg(shown)
                         .arg(other)
                         .arg(int(step.move))
                         .toStdString());
        if (other == QLatin1String("delete shown"))
            other = QStringLiteral("delete %1").arg(shown);
        else if (other == QLatin1String("delete saved"))
            other = QStringLiteral("delete %1").arg(saved);
        if (!other.isEmpty()) {
            counter.send(other);
            const qint64 id = counter.waitFor(QStringLiteral("done")).toLongLong();
            ASSERT_GT(id, 0);
            if (other.startsWith(QLatin1String("save 0")))
                saved = id;
        }
        const std::optional<qint64> expected = picked(step.move, shown);
        const qsizetype boxes = dialogs.texts().size();
        QPushButton *button = step.move == S::First      ? window->cmdFirst
                              : step.move == S::Previous ? window->cmdPrev
                              : step.move == S::Next     ? window->cmdNext
                                                         : window->cmdLast;
        button->click();
        if (expected) {
            EXPECT_EQ(window->voucherId, *expected);
            EXPECT_EQ(dialogs.texts().size(), boxes);
        } else {
            ++noMore;
            EXPECT_EQ(window->voucherId, shown);
            ASSERT_EQ(dialogs.texts().size(), boxes + 1);
            EXPECT_EQ(dialogs.texts().last(), QStringLiteral("No More Records"));
        }
    }
    // The walk meets both outcomes, with receipts stored and with none.
    EXPECT_GE(noMore, 3);
    EXPECT_TRUE(counter.finish());
}

} // namespace
