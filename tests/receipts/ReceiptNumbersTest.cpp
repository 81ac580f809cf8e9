// Receipt numbers are unique in their book. Two counters, each a program of its own, draw the
// same number for a quick and a combined receipt; the one saved second finds it taken: under
// automatic numbering its save draws the book's next number, under manual numbering it is
// refused, whoever the other receipt is for. No number is ever stored twice in the book.
#include "ReceiptsFixture.h"

#include "data/Databases.h"
#include "data/ReceiptRepair.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

using namespace receipts;
using data::Money;

namespace {

class ReceiptNumbers : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        registerReceiptWindowsForClerk();
        exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // no print after a save
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // The standard book's receipt numbers held by more than one receipt.
    QStringList repeated()
    {
        const db::Recordset rs = db().query(QStringLiteral(
            "SELECT t.ON1 FROM Tran t JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE "
            "t.TranType = 'Receipt' AND v.TransactionType = 'Receipt' AND IFNULL(v.ON2, 0) = 0 "
            "GROUP BY t.ON1 HAVING count(DISTINCT t.VoucherID) > 1"));
        QStringList numbers;
        for (int i = 0; i < rs.recordCount(); ++i)
            numbers << db::variantText(rs.row(i).value(0));
        return numbers;
    }
    // The numbers Ravi's receipts of the book are stored under.
    QStringList raviNumbers()
    {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT DISTINCT ON1 FROM Tran WHERE TranType = 'Receipt' AND "
                           "AccountID = ? ORDER BY ON1"),
            {ravi});
        QStringList numbers;
        for (int i = 0; i < rs.recordCount(); ++i)
            numbers << Money::fromVariant(rs.row(i).value(0)).toText();
        return numbers;
    }
};

// Another counter: "quick <account> <number>" saves a quick receipt of 10.00 under that number,
// "combined <account> <number>" a combined receipt of one such line; each says how it went.
TEST(ReceiptCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by ReceiptNumbers.ACounterFindingItsNumberTakenDrawsAgainOrIsRefused";
    db::Database &db = data::CompanyDb();
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        const qint64 account = words.value(1).toLongLong();
        const QString number = words.value(2);
        const QString name =
            db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"),
                      {account})
                .toString();
        try {
            if (words.first() == QLatin1String("quick")) {
                QuickReceipt r;
                r.number = number;
                r.date = day(6, 10);
                r.accountId = account;
                r.accountText = name;
                r.amount = Money(10);
                saveQuickReceipt(db, test::FullRights, r);
            } else {
                CombinedReceipt r;
                r.date = day(6, 10);
                r.vchNo = number;
                r.lines = {{number, account, name, Money(10), QString()}};
                saveCombinedReceipt(db, test::FullRights, r);
            }
            test::SelfProcess::say(QStringLiteral("result"), QStringLiteral("saved"));
        } catch (const ReceiptRefused &r) {
            test::SelfProcess::say(QStringLiteral("result"), r.message());
        } catch (const platform::Refusal &r) {
            test::SelfProcess::say(QStringLiteral("result"), r.text);
        }
    }
    data::CloseAllDatabases();
}

TEST_F(ReceiptNumbers, ACounterFindingItsNumberTakenDrawsAgainOrIsRefused)
{
    test::SelfProcess counter(QStringLiteral("ReceiptCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    const struct
    {
        const char *scheme;
        bool quickHere; // this counter takes a quick receipt, the other a combined one
    } cases[] = {{"Automatic", true}, {"Automatic", false}, {"Manual", true}, {"Manual", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + (c.quickHere ? " quick here" : " combined here"));
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"), {QLatin1String(c.scheme)});
        test::DialogScript dialogs;
        // Ravi's receipt of 25.00 here, its number drawn as the clerk comes to it.
        std::unique_ptr<QWidget> window(
            ui::createWindow(c.quickHere ? QStringLiteral("frmQuickPayment")
                                         : QStringLiteral("frmCombinedReceipt")));
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QString drawn;
        QPushButton *save = nullptr;
        if (auto *quick = qobject_cast<frmQuickPayment *>(window.get())) {
            quick->dtpDate->setDate(day(6, 10));
            quick->txtVchNo->setFocus();
            drawn = quick->txtVchNo->text();
            quick->cboAccountName->setCurrentIndex(quick->cboAccountName->findData(ravi));
            quick->txtPaymentAmount->setText(QStringLiteral("25"));
            save = quick->cmdSave;
        } else {
            auto *combined = qobject_cast<frmCombinedReceipt *>(window.get());
            ASSERT_TRUE(combined);
            combined->dtpDate->setDate(day(6, 10));
            combined->txtReceiptNo->setFocus();
            drawn = combined->txtReceiptNo->text();
            combined->cboAccountName->setCurrentIndex(combined->cboAccountName->findData(ravi));
            combined->txtReceiptAmount->setText(QStringLiteral("25"));
            combined->cmdAddItemDr->click();
            ASSERT_EQ(combined->LVDr->topLevelItemCount(), 1);
            if (combined->txtVchNo->text().isEmpty()) // the clerk's own under manual numbering
                combined->txtVchNo->setText(QStringLiteral("900"));
            save = combined->cmdSave;
        }
        ASSERT_FALSE(drawn.isEmpty());
        const QStringList before = raviNumbers();

        // The other counter stores the same number for Asha meanwhile.
        counter.send(QStringLiteral("%1 %2 %3")
                         .arg(c.quickHere ? QStringLiteral("combined") : QStringLiteral("quick"))
                         .arg(asha)
                         .arg(drawn));
        EXPECT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("saved"));

        save->click();
        if (QLatin1String(c.scheme) == QLatin1String("Automatic")) {
            EXPECT_EQ(dialogs.texts().value(0), c.quickHere
                                                    ? QStringLiteral("Receipt Saved Successfully")
                                                    : QStringLiteral("Receipt Transaction Saved"));
            EXPECT_EQ(raviNumbers(), before + QStringList{QString::number(drawn.toInt() + 1)});
        } else {
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Receipt No. : %1 has been entered already\r"
                                                 "Account: Asha\rDated: 10-06-2024")
                                      .arg(drawn)});
            EXPECT_EQ(raviNumbers(), before);
        }
        EXPECT_EQ(repeated(), QStringList());
    }
    EXPECT_TRUE(counter.finish());
}

} // namespace

namespace {

// The receipt number, the remarks and the narrations as they were read by a pass over every
// posting and voucher of the book: what the counter reads from the indexes must equal them.
qint64 numberByEveryPosting(db::Database &db, Book book)
{
    const QVariant max = db.scalar(
        QStringLiteral("SELECT max(t.ON1) FROM Tran t JOIN Voucher v ON v.VoucherID = t.VoucherID "
                       "WHERE t.TranType = ?1 AND v.TransactionType = ?1 "
                       "AND IFNULL(v.ON2, 0) = 0"),
        {receiptType(book)});
    if (max.isNull())
        return 1;
    return std::max<qint64>(Money::fromVariant(max).roundedAway(0).toDouble() + 1, 1);
}

QStringList textsByEveryRow(db::Database &db, const QString &sql, Book book)
{
    const db::Recordset rs = db.query(sql, {receiptType(book)});
    QStringList texts;
    for (int i = 0; i < rs.recordCount(); ++i)
        texts << db::variantText(rs.row(i).value(0));
    return texts;
}

} // namespace

// Step by step through the ways numbers come to the books, the next number of each book is
// the one the pass over every posting gives, and so are the remarks and narrations lists:
// deliveries' and whole-line receipts' postings, which carry their order's number, never count.
TEST_F(ReceiptsFixture, TheNextNumberAndTheListsAreThoseOfEveryPosting)
{
    db::Database &d = db();
    const auto quick = [&](const QString &number, const QString &remark, double discount = 0,
                           Book book = Book::Standard) {
        QuickReceipt r = receipt(asha, day(6, 10), 10, discount, book);
        r.number = number;
        r.remark = remark;
        return saveQuickReceipt(d, test::FullRights, r);
    };
    const auto combined = [&](const QStringList &numbers, const QString &narration) {
        CombinedReceipt r;
        r.date = day(6, 11);
        r.vchNo = numbers.first();
        r.longNarration = narration;
        for (const QString &n : numbers)
            r.lines.append({n, ravi, QStringLiteral("Ravi"), Money(5),
                            n.isEmpty() ? QStringLiteral("none") : QStringLiteral("UPI ") + n});
        saveCombinedReceipt(d, test::FullRights, r);
    };
    const qint64 order = this->order(asha, QStringLiteral("900"), day(6, 1), 100, 0);
    // Money taken on the order, as its deliveries post it.
    const auto moneyOfOrder = [&](qint64 voucher, const char *type, int number,
                                  const char *remark) {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                            "LongNarration, AccountName, ON2) VALUES (?, ?, ?, ?, 'Delivery', "
                            "'Asha', ?)"),
             {voucher, QLatin1String(type), QString::number(number), day(6, 12), order});
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, ON1, DC, "
                            "Amount, ShortNarration, ON2) VALUES (?, ?, 'Receipt', ?, ?, 'C', 50, "
                            "?, ?)"),
             {voucher, day(6, 12), asha, number, QLatin1String(remark), order});
    };
    qint64 dailyReceipt = 0;
    const struct
    {
        const char *what;
        std::function<void()> act;
        qint64 standard; // the next number of each book after it
        qint64 second;
    } steps[] = {
        {"no receipt yet", [] {}, 1, 1},
        {"Automatic",
         [&] {
             exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Automatic'"));
             quick(QStringLiteral("1"), QStringLiteral("cash"));
             quick(QString::number(nextReceiptNo(d, Book::Standard)), QStringLiteral("Cash"), 2);
         },
         3, 1},
        {"Manual, out of order",
         [&] {
             exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Manual'"));
             quick(QStringLiteral("40"), QStringLiteral("Ändern"));
             combined({QStringLiteral("12"), QStringLiteral("41")}, QStringLiteral("evening"));
         },
         42, 1},
        {"Daily",
         [&] {
             exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Daily'"));
             dailyReceipt =
                 quick(QString::number(nextReceiptNo(d, Book::Standard)), QStringLiteral("cash"));
         },
         43, 1},
        {"Not Required",
         [&] {
             exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Not Required'"));
             combined({QString(), QString()}, QStringLiteral("Evening"));
         },
         43, 1},
        {"the second book",
         [&] {
             exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Automatic'"));
             quick(QStringLiteral("5"), QStringLiteral("my cash"), 0, Book::Second);
         },
         43, 6},
        // as a delivery writes its money: under its bill, naming the order
        {"a delivery's posting of a higher number",
         [&] { moneyOfOrder(500, "Sale", 900, "Delivery"); }, 43, 6},
        // and the whole-line delivery: under a receipt of the order's number, naming it
        {"a whole-line receipt's posting of a higher number",
         [&] { moneyOfOrder(501, "Receipt", 950, "Discount on Delivery"); }, 43, 6},
        {"the latest receipt deleted", [&] { deleteReceipts(d, test::FullRights, {dailyReceipt}); },
         42, 6},
        {"a combined receipt of an older program, split by the repair",
         [&] {
             exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "LongNarration) VALUES (600, 'My Receipt', '7', ?, 'old')"),
                  {day(6, 13)});
             exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                 "AccountName, ON1, DC, Amount, ShortNarration) VALUES "
                                 "(600, ?1, 'My Receipt', 1, 'Asha', 60, 'C', 5, 'old one'), "
                                 "(600, ?1, 'My Receipt', 2, 'Ravi', 61, 'C', 5, 'old two')"),
                  {day(6, 13)});
             data::RepairReceipts(d);
         },
         42, 62},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(nextReceiptNo(d, Book::Standard), step.standard);
        EXPECT_EQ(nextReceiptNo(d, Book::Second), step.second);
        for (const Book book : {Book::Standard, Book::Second}) {
            EXPECT_EQ(nextReceiptNo(d, book), numberByEveryPosting(d, book));
            EXPECT_EQ(remarkList(d, book),
                      textsByEveryRow(d,
                                      QStringLiteral("SELECT DISTINCT ShortNarration FROM Tran "
                                                     "WHERE TranType = ? AND ShortNarration <> "
                                                     "'' ORDER BY ShortNarration"),
                                      book));
            EXPECT_EQ(longNarrationList(d, book),
                      textsByEveryRow(d,
                                      QStringLiteral("SELECT DISTINCT LongNarration FROM Voucher "
                                                     "WHERE TransactionType = ? AND "
                                                     "LongNarration <> '' ORDER BY LongNarration"),
                                      book));
        }
    }
    // what the lists hold at the end, sorted as the engine sorts: capitals first, then accents
    EXPECT_EQ(remarkList(d, Book::Standard),
              (QStringList{"Cash", "Delivery", "Discount Given", "Discount on Delivery", "UPI 12",
                           "UPI 41", "cash", "none", "Ändern"}));
    EXPECT_EQ(remarkList(d, Book::Second), (QStringList{"my cash", "old one", "old two"}));
}
