// Receipt numbers in their book: a stored receipt keeps the number it was given, a number typed
// that another receipt holds is refused, and only the window's own proposal, taken by another
// counter (a program of its own) meanwhile, is drawn again and named; drawing at once at two
// counters never gives one number twice.
#include "ReceiptsFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/ReceiptRepair.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"
#include "support/StagedRows.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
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
// "draw <account> <count>" that many with the number left for the save to draw; each says how it
// went.
TEST(ReceiptCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the ReceiptNumbers tests";
    db::Database &db = data::CompanyDb();
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        const qint64 account = words.value(1).toLongLong();
        const bool drawn = words.first() == QLatin1String("draw");
        QuickReceipt r;
        r.number = drawn ? QString() : words.value(2);
        r.date = day(6, 10);
        r.accountId = account;
        r.accountText =
            db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"),
                      {account})
                .toString();
        r.amount = Money(10);
        try {
            for (int i = 0; i < (drawn ? words.value(2).toInt() : 1); ++i)
                saveQuickReceipt(db, test::FullRights, r);
            test::SelfProcess::say(QStringLiteral("result"), QStringLiteral("saved"));
        } catch (const ReceiptRefused &refused) {
            test::SelfProcess::say(QStringLiteral("result"), refused.message());
        } catch (const platform::Refusal &refused) {
            test::SelfProcess::say(QStringLiteral("result"), refused.text);
        }
    }
    data::CloseAllDatabases();
}

// Books from before the numbers were checked hold receipts that share a number: Ravi's quick
// receipt (settling his bill) and his line of a combined voucher hold No. 5, as Asha's receipt
// does. Under every numbering, in both windows:
// (a) Ravi's receipt saved again as it is, and with a new remark, keeps No. 5 in every row;
// (b) a number the clerk typed that another receipt holds is refused in the words of the manual
//     numbering, nothing is written, and the number waits selected in its box;
// (c) the number the window proposed, taken by another counter (a program of its own) before
//     the save, is refused under manual numbering, and otherwise stored as the book's next
//     number, which the message names beside the one taken, and which the print carries.
TEST_F(ReceiptNumbers, AReceiptKeepsItsNumberATypedTakenOneIsRefusedATakenProposalIsDrawnAgain)
{
    test::SelfProcess counter(QStringLiteral("ReceiptCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    ASSERT_TRUE(data::OpenCompanyListDatabase());
    order(ravi, "10", day(4, 1), 500, 0);
    QuickReceipt ashas = receipt(asha, day(6, 1), 10);
    ashas.number = QStringLiteral("5");
    saveQuickReceipt(db(), test::FullRights, ashas);
    const qint64 raviQuick = saveSpread(ravi, day(6, 2), 100);
    CombinedReceipt lines;
    lines.date = day(6, 3);
    lines.vchNo = QStringLiteral("7");
    lines.lines = {{QStringLiteral("8"), ravi, QStringLiteral("Ravi"), Money(20), QString()}};
    const qint64 raviCombined = saveCombinedReceipt(db(), test::FullRights, lines);
    for (const char *table : {"Tran", "Ref"})
        exec(QStringLiteral("UPDATE %1 SET %2 = 5 WHERE VoucherID IN (?, ?)")
                 .arg(QLatin1String(table),
                      QLatin1String(table == QLatin1String("Tran") ? "ON1" : "VchNo")),
             {raviQuick, raviCombined});
    exec(QStringLiteral("UPDATE Voucher SET VchNo = '5', PurchaseBillNo = '5' WHERE VoucherID = ?"),
         {raviQuick});
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM Ref WHERE VoucherID = ?"), {raviQuick}),
              1);
    // Every number the voucher's rows hold.
    const auto numbers = [this](qint64 id) {
        QStringList held;
        for (const char *sql :
             {"SELECT VchNo || '/' || IFNULL(PurchaseBillNo, '') FROM Voucher WHERE VoucherID = ?",
              "SELECT ON1 FROM Tran WHERE VoucherID = ? ORDER BY rowid",
              "SELECT VchNo FROM Ref WHERE VoucherID = ?"}) {
            const db::Recordset rs = db().query(QString::fromLatin1(sql), {id});
            for (int i = 0; i < rs.recordCount(); ++i)
                held << db::variantText(rs.row(i).value(0));
        }
        return held;
    };
    const QStringList raviQuickNumbers = numbers(raviQuick);
    const QStringList raviCombinedNumbers = numbers(raviCombined);
    const QString takenText = QStringLiteral("Receipt No. : %1 has been entered already\r"
                                             "Account: Asha\rDated: %2");
    const auto vouchers = [this] { return count(QStringLiteral("SELECT count(*) FROM Voucher")); };
    // Numbers free as they are typed: above every number the book holds.
    const auto freeNo = [this](int above) {
        return QString::number(std::max(nextReceiptNo(db(), Book::Standard),
                                        nextCombinedVoucherNo(db(), Book::Standard)) +
                               above);
    };

    for (const char *scheme : {"Automatic", "Manual", "Not Required", "Separate", "Daily"}) {
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"), {QLatin1String(scheme)});
        const bool manual = QLatin1String(scheme) == QLatin1String("Manual");
        for (const bool quick : {true, false}) {
            SCOPED_TRACE(std::string(scheme) + (quick ? " quick" : " combined"));
            const auto open = [&] {
                std::unique_ptr<QWidget> w(
                    ui::createWindow(quick ? QStringLiteral("frmQuickPayment")
                                           : QStringLiteral("frmCombinedReceipt")));
                w->show();
                QApplication::setActiveWindow(w.get());
                EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
                return w;
            };

            // (a) Saved again unchanged, then with a new remark.
            for (const QString &remark :
                 {QString(), QStringLiteral("Paid in cash, %1").arg(scheme)}) {
                SCOPED_TRACE(remark.isEmpty() ? "unchanged" : "a new remark");
                test::DialogScript dialogs;
                auto window = open();
                if (auto *q = qobject_cast<frmQuickPayment *>(window.get())) {
                    q->ModifyFields(raviQuick);
                    ASSERT_EQ(q->txtVchNo->text(), QStringLiteral("5"));
                    if (!remark.isEmpty())
                        q->cboShortNarration->setEditText(remark);
                    q->cmdSave->click();
                } else {
                    auto *c = qobject_cast<frmCombinedReceipt *>(window.get());
                    c->ShowReceiptVoucher(raviCombined);
                    ASSERT_EQ(c->LVDr->topLevelItem(0)->text(0), QStringLiteral("5"));
                    if (!remark.isEmpty())
                        c->cboLongNarration->setEditText(remark);
                    c->cmdSave->click();
                }
                EXPECT_EQ(dialogs.texts(),
                          QStringList{quick ? QStringLiteral("Receipt Saved Successfully")
                                            : QStringLiteral("Receipt Transaction Saved")});
                EXPECT_EQ(numbers(quick ? raviQuick : raviCombined),
                          quick ? raviQuickNumbers : raviCombinedNumbers);
                if (!remark.isEmpty()) {
                    EXPECT_EQ(db().scalar(QStringLiteral("SELECT LongNarration FROM Voucher WHERE "
                                                         "VoucherID = ?"),
                                          {quick ? raviQuick : raviCombined})
                                  .toString(),
                              remark);
                }
            }

            // (b) A number typed that another receipt holds: Asha's No. 5 in the quick receipt;
            // in the combined one a number free as the line is added, taken at another counter
            // before the save.
            {
                SCOPED_TRACE("typed and taken");
                test::DialogScript dialogs;
                auto window = open();
                const int before = vouchers();
                QLineEdit *box = nullptr;
                QString typed;
                if (auto *q = qobject_cast<frmQuickPayment *>(window.get())) {
                    q->dtpDate->setDate(day(6, 10));
                    q->txtVchNo->setFocus();
                    typed = QStringLiteral("5");
                    q->txtVchNo->setText(typed);
                    q->cboAccountName->setCurrentIndex(q->cboAccountName->findData(ravi));
                    q->txtPaymentAmount->setText(QStringLiteral("25"));
                    q->cmdSave->click();
                    box = q->txtVchNo;
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{takenText.arg(typed, QStringLiteral("01-06-2024"))});
                } else {
                    auto *c = qobject_cast<frmCombinedReceipt *>(window.get());
                    c->dtpDate->setDate(day(6, 10));
                    c->txtVchNo->setFocus();
                    c->txtVchNo->setText(freeNo(20));
                    c->txtReceiptNo->setFocus();
                    typed = freeNo(10);
                    c->txtReceiptNo->setText(typed);
                    c->cboAccountName->setCurrentIndex(c->cboAccountName->findData(ravi));
                    c->txtReceiptAmount->setText(QStringLiteral("25"));
                    c->cmdAddItemDr->click();
                    ASSERT_EQ(c->LVDr->topLevelItemCount(), 1);
                    counter.send(QStringLiteral("quick %1 %2").arg(asha).arg(typed));
                    ASSERT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
                    c->cmdSave->click();
                    box = c->txtReceiptNo;
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{takenText.arg(typed, QStringLiteral("10-06-2024"))});
                }
                EXPECT_EQ(vouchers(), before + (quick ? 0 : 1)); // the other counter's alone
                EXPECT_EQ(box->text(), typed);
                EXPECT_EQ(box->selectedText(), typed);
            }

            // (c) The proposal taken at another counter before the save.
            {
                SCOPED_TRACE("the proposal taken");
                test::DialogScript dialogs;
                auto window = open();
                QString proposed, vchProposed;
                QPushButton *save = nullptr;
                if (auto *q = qobject_cast<frmQuickPayment *>(window.get())) {
                    q->dtpDate->setDate(day(6, 10));
                    q->txtVchNo->setFocus();
                    proposed = q->txtVchNo->text();
                    q->cboAccountName->setCurrentIndex(q->cboAccountName->findData(ravi));
                    q->txtPaymentAmount->setText(QStringLiteral("25"));
                    save = q->cmdSave;
                } else {
                    auto *c = qobject_cast<frmCombinedReceipt *>(window.get());
                    c->dtpDate->setDate(day(6, 10));
                    c->txtVchNo->setFocus();
                    vchProposed = c->txtVchNo->text(); // proposed under automatic numbering
                    if (manual)
                        c->txtVchNo->setText(freeNo(20));
                    c->txtReceiptNo->setFocus();
                    proposed = c->txtReceiptNo->text();
                    c->cboAccountName->setCurrentIndex(c->cboAccountName->findData(ravi));
                    c->txtReceiptAmount->setText(QStringLiteral("25"));
                    c->cmdAddItemDr->click();
                    ASSERT_EQ(c->LVDr->topLevelItemCount(), 1);
                    save = c->cmdSave;
                }
                ASSERT_FALSE(proposed.isEmpty());
                QStringList taken{proposed};
                if (!vchProposed.isEmpty() && vchProposed != proposed)
                    taken << vchProposed;
                for (const QString &number : taken) {
                    counter.send(QStringLiteral("quick %1 %2").arg(asha).arg(number));
                    ASSERT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
                }
                const int before = vouchers();
                save->click();
                if (manual) {
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{takenText.arg(proposed, QStringLiteral("10-06-2024"))});
                    EXPECT_EQ(vouchers(), before);
                    continue;
                }
                ASSERT_EQ(vouchers(), before + 1);
                const qint64 saved =
                    db().scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
                const QString stored =
                    Money::fromVariant(db().scalar(QStringLiteral("SELECT ON1 FROM Tran WHERE "
                                                                  "VoucherID = ?"),
                                                   {saved}))
                        .toText();
                EXPECT_EQ(stored,
                          QString::number(std::max(proposed.toInt(), vchProposed.toInt()) + 1));
                QString told = QStringLiteral(" as No. %1: No. %2 was").arg(stored, proposed);
                if (!vchProposed.isEmpty()) {
                    const QString vch = db().scalar(QStringLiteral("SELECT VchNo FROM Voucher "
                                                                   "WHERE VoucherID = ?"),
                                                    {saved})
                                            .toString();
                    EXPECT_NE(vch, vchProposed);
                    told = QStringLiteral(" as Vch No. %1, No. %2: Vch No. %3, No. %4 were")
                               .arg(vch, stored, vchProposed, proposed);
                }
                EXPECT_EQ(dialogs.texts().value(0),
                          (quick ? QStringLiteral("Receipt Saved Successfully")
                                 : QStringLiteral("Receipt Transaction Saved")) +
                              told + QStringLiteral(" taken at another counter meanwhile."));
                if (quick) {
                    EXPECT_EQ(test::staged(data::CompanyListDb())
                                  .scalar(QStringLiteral("SELECT T10 FROM Printing"))
                                  .toString(),
                              stored);
                }
            }
            // Only the numbers the older books shared are held twice.
            EXPECT_EQ(repeated(), QStringList{QStringLiteral("5")});
        }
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

namespace {

// A receipt number as the clerk gives it: typed by keys or pasted.
struct GivenNumber
{
    const char *text;
    bool pasted;
};

void giveNumber(QLineEdit *box, const GivenNumber &given)
{
    box->clear();
    if (given.pasted) {
        QApplication::clipboard()->setText(QString::fromLatin1(given.text));
        box->paste();
    } else {
        QTest::keyClicks(box, QString::fromLatin1(given.text));
    }
}

// What a save makes of a number under a numbering: stored as the whole number it is, refused,
// drawn (the book's next) or kept empty (stored as 0).
enum class NumberOutcome { Stored, Refused, Drawn, Kept };

NumberOutcome numberOutcome(const QString &numbering, const QString &given)
{
    if (given.isEmpty())
        return numbering == QLatin1String("Manual")         ? NumberOutcome::Refused
               : numbering == QLatin1String("Not Required") ? NumberOutcome::Kept
                                                            : NumberOutcome::Drawn;
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    return whole.match(given).hasMatch() && given.toLongLong() >= 1 ? NumberOutcome::Stored
                                                                    : NumberOutcome::Refused;
}

const GivenNumber GivenNumbers[] = {
    {"", false},          {"0", false},          {"1", false},
    {"007", false},       {"10.5", true},        {"-3", true},
    {"999999999", false}, {"1000000000", false}, {"12345678901234567890", false},
};
const char *const Numberings[] = {"Automatic", "Manual", "Not Required"};

} // namespace

// Every number a clerk may give, in each of the three boxes (the quick receipt's, a combined
// line's, the combined Vch No.) under each numbering: a whole number from 1 to 999999999 is
// stored as it is; an empty box is given the book's next number by the save (the box never
// entered), refused under manual numbering and stored as 0 when none is required; anything else
// is refused in words with the focus on the box and its text kept, nothing stored.
TEST_F(ReceiptNumbers, EveryBoxTakesWholeNumbersFromOneTo999999999)
{
    const auto storedCount = [this] {
        return count(QStringLiteral("SELECT count(*) FROM Voucher"));
    };
    const auto activate = [](QWidget *window) {
        window->show();
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window);
    };
    const QString asRefused = receiptNoRangeText(ReceiptNoCaption);
    for (const char *numbering : Numberings) {
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"), {QLatin1String(numbering)});
        for (const GivenNumber &given : GivenNumbers) {
            const QString text = QString::fromLatin1(given.text);
            SCOPED_TRACE(std::string(numbering) + " \"" + given.text + "\"");
            // The book before: Ravi's receipt 41 and his combined voucher 41, so the next is 42.
            exec(QStringLiteral("DELETE FROM Tran"));
            exec(QStringLiteral("DELETE FROM Voucher"));
            exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                "PurchaseBillNo, Date, AccountID, AccountName, TotalAmount) "
                                "VALUES (1, 'Receipt', '41', '41', ?1, 2, 'Ravi', 5)"),
                 {day(6, 9)});
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, AccountID, ON1, AccountName, "
                                "Amount, DC, TranType) VALUES (1, ?, 2, 41, 'Ravi', 5, 'C', "
                                "'Receipt')"),
                 {day(6, 9)});
            const NumberOutcome outcome = numberOutcome(QLatin1String(numbering), text);
            const qint64 expected = outcome == NumberOutcome::Drawn  ? 42
                                    : outcome == NumberOutcome::Kept ? 0
                                                                     : text.toLongLong();
            const auto ashaNumbers = [this] {
                QStringList numbers;
                const db::Recordset rs = db().query(QStringLiteral(
                    "SELECT ON1 FROM Tran WHERE AccountID = 1 AND TranType = 'Receipt'"));
                for (int i = 0; i < rs.recordCount(); ++i)
                    numbers << Money::fromVariant(rs.row(i).value(0)).toText();
                return numbers;
            };

            {
                SCOPED_TRACE("quick receipt");
                test::DialogScript dialogs;
                std::unique_ptr<frmQuickPayment> w(qobject_cast<frmQuickPayment *>(
                    ui::createWindow(QStringLiteral("frmQuickPayment"))));
                ASSERT_TRUE(activate(w.get()));
                w->dtpDate->setDate(day(6, 10));
                w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
                w->txtPaymentAmount->setText(QStringLiteral("10"));
                giveNumber(w->txtVchNo, given);
                const int before = storedCount();
                w->cmdSave->click();
                if (outcome == NumberOutcome::Refused) {
                    EXPECT_EQ(dialogs.texts(), QStringList{asRefused});
                    EXPECT_TRUE(w->txtVchNo->hasFocus());
                    EXPECT_EQ(w->txtVchNo->text(), text);
                    EXPECT_EQ(storedCount(), before);
                } else {
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{QStringLiteral("Receipt Saved Successfully")});
                    EXPECT_EQ(ashaNumbers(), QStringList{QString::number(expected)});
                    // The day list shows the receipt under the number it was stored with.
                    QStringList listed;
                    for (int i = 0; i < w->LVDr->topLevelItemCount(); ++i)
                        listed << w->LVDr->topLevelItem(i)->text(1);
                    // a number typed as it was typed ("007"), one drawn as a number
                    const QString shown = outcome == NumberOutcome::Stored ? text
                                          : expected == 0                  ? QString()
                                                          : QString::number(expected);
                    EXPECT_TRUE(listed.contains(shown))
                        << listed.join(QLatin1Char(',')).toStdString();
                    exec(QStringLiteral("DELETE FROM Tran WHERE AccountID = 1"));
                    exec(QStringLiteral("DELETE FROM Voucher WHERE AccountID = 1"));
                }
            }
            {
                SCOPED_TRACE("combined line");
                test::DialogScript dialogs;
                std::unique_ptr<frmCombinedReceipt> w(qobject_cast<frmCombinedReceipt *>(
                    ui::createWindow(QStringLiteral("frmCombinedReceipt"))));
                ASSERT_TRUE(activate(w.get()));
                w->dtpDate->setDate(day(6, 10));
                w->txtReceiptNo->setFocus(); // proposes the next number, given over below
                giveNumber(w->txtReceiptNo, given);
                w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
                w->txtReceiptAmount->setText(QStringLiteral("10"));
                w->cmdAddItemDr->click();
                if (outcome == NumberOutcome::Refused) {
                    EXPECT_EQ(dialogs.texts(), QStringList{asRefused});
                    EXPECT_TRUE(w->txtReceiptNo->hasFocus());
                    EXPECT_EQ(w->txtReceiptNo->text(), text);
                    EXPECT_EQ(w->LVDr->topLevelItemCount(), 0);
                } else {
                    ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
                    w->txtVchNo->setText(QStringLiteral("300"));
                    w->cmdSave->click();
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{QStringLiteral("Receipt Transaction Saved")});
                    EXPECT_EQ(ashaNumbers(), QStringList{QString::number(expected)});
                    exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID IN (SELECT "
                                        "VoucherID FROM Tran WHERE AccountID = 1)"));
                    exec(QStringLiteral("DELETE FROM Tran WHERE AccountID = 1"));
                }
            }
            {
                SCOPED_TRACE("combined Vch No.");
                test::DialogScript dialogs;
                std::unique_ptr<frmCombinedReceipt> w(qobject_cast<frmCombinedReceipt *>(
                    ui::createWindow(QStringLiteral("frmCombinedReceipt"))));
                ASSERT_TRUE(activate(w.get()));
                w->dtpDate->setDate(day(6, 10));
                w->txtReceiptNo->setFocus();
                w->txtReceiptNo->setText(QStringLiteral("300"));
                w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(asha));
                w->txtReceiptAmount->setText(QStringLiteral("10"));
                w->cmdAddItemDr->click();
                ASSERT_EQ(w->LVDr->topLevelItemCount(), 1);
                giveNumber(w->txtVchNo, given);
                const int before = storedCount();
                w->cmdSave->click();
                if (outcome == NumberOutcome::Refused) {
                    EXPECT_EQ(dialogs.texts(), QStringList{receiptNoRangeText(VchNoCaption)});
                    EXPECT_TRUE(w->txtVchNo->hasFocus());
                    EXPECT_EQ(w->txtVchNo->text(), text);
                    EXPECT_EQ(storedCount(), before);
                } else {
                    EXPECT_EQ(dialogs.texts(),
                              QStringList{QStringLiteral("Receipt Transaction Saved")});
                    EXPECT_EQ(db().scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE "
                                                         "VoucherID IN (SELECT VoucherID FROM "
                                                         "Tran WHERE AccountID = 1)"))
                                  .toString(),
                              QString::number(expected));
                }
            }
        }
    }
}

// An older book: its highest number 10.5 is followed by 11; one at 999999999 leaves no number
// to draw, and a save that would draw one is refused in words, nothing stored; numbers an older
// program stored past the bound (and a text) are passed over, so the series never wraps.
TEST_F(ReceiptsFixture, TheNextNumberOfAnOlderBookStaysWithinTheBound)
{
    const auto olderReceipt = [this](qint64 id, const QVariant &number) {
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                            "PurchaseBillNo, Date, AccountID, AccountName, TotalAmount) VALUES "
                            "(?1, 'Receipt', ?2, ?2, ?3, 2, 'Ravi', 5)"),
             {id, number, day(6, 9)});
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, AccountID, ON1, AccountName, "
                            "Amount, DC, TranType) VALUES (?, ?, 2, ?, 'Ravi', 5, 'C', "
                            "'Receipt')"),
             {id, day(6, 9), number});
    };
    const auto drawn = [this] {
        QuickReceipt r = receipt(asha, day(6, 10), 10);
        r.number.clear();
        const qint64 id = saveQuickReceipt(db(), test::FullRights, r);
        return quickReceiptNo(db(), id);
    };
    olderReceipt(100, 10.5);
    olderReceipt(101, QStringLiteral("99999999999.999"));
    olderReceipt(102, 1e19); // past 2^63
    olderReceipt(103, QStringLiteral("abc"));
    EXPECT_EQ(nextReceiptNo(db(), Book::Standard), 11);
    EXPECT_EQ(nextCombinedVoucherNo(db(), Book::Standard), 11);
    EXPECT_EQ(drawn(), QStringLiteral("11"));

    olderReceipt(200, 999999999);
    EXPECT_EQ(nextReceiptNo(db(), Book::Standard), MaxReceiptNo + 1);
    EXPECT_EQ(nextCombinedVoucherNo(db(), Book::Standard), MaxReceiptNo + 1);
    const int vouchers = count(QStringLiteral("SELECT count(*) FROM Voucher"));
    const QString runOut = QStringLiteral("Receipt No. cannot be drawn: this book's numbers have "
                                          "reached 999999999, the highest there is. Type a "
                                          "number not used yet.");
    try {
        drawn();
        ADD_FAILURE() << "a number past the bound was drawn";
    } catch (const ReceiptNoRefusal &refusal) {
        EXPECT_EQ(refusal.text, runOut);
    }
    CombinedReceipt combined;
    combined.date = day(6, 10);
    combined.vchNo = QStringLiteral("7");
    combined.lines = {{QStringLiteral("12"), asha, QStringLiteral("Asha"), Money(5), QString()},
                      {QString(), ravi, QStringLiteral("Ravi"), Money(5), QString()}};
    try {
        saveCombinedReceipt(db(), test::FullRights, combined);
        ADD_FAILURE() << "a line's number past the bound was drawn";
    } catch (const ReceiptNoRefusal &refusal) {
        EXPECT_EQ(refusal.text, runOut);
        EXPECT_EQ(refusal.line, 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher")), vouchers);
    // A number typed that is free still stands.
    QuickReceipt typed = receipt(asha, day(6, 10), 10);
    typed.number = QStringLiteral("12");
    EXPECT_EQ(quickReceiptNo(db(), saveQuickReceipt(db(), test::FullRights, typed)),
              QStringLiteral("12"));
}

// Two counters, each a program of its own, save receipts with the number box left empty at the
// same moment: every receipt gets a number of its own, the book's numbers running on without a
// gap or a repeat.
TEST_F(ReceiptNumbers, TwoCountersDrawingAtOnceNeverShareANumber)
{
    const auto environment = test::SelfProcess::companyEnvironment(app.folder(), data::DataPath);
    test::SelfProcess first(QStringLiteral("ReceiptCounter.Run"), environment);
    test::SelfProcess second(QStringLiteral("ReceiptCounter.Run"), environment);
    constexpr int Each = 15;
    first.send(QStringLiteral("draw %1 %2").arg(asha).arg(Each));
    second.send(QStringLiteral("draw %1 %2").arg(ravi).arg(Each));
    EXPECT_EQ(first.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
    EXPECT_EQ(second.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
    EXPECT_TRUE(first.finish());
    EXPECT_TRUE(second.finish());
    EXPECT_EQ(repeated(), QStringList());
    const db::Recordset rs =
        db().query(QStringLiteral("SELECT ON1 FROM Tran WHERE TranType = 'Receipt' ORDER BY ON1"));
    ASSERT_EQ(rs.recordCount(), 2 * Each);
    for (int i = 0; i < rs.recordCount(); ++i)
        EXPECT_EQ(rs.row(i).value(0).toLongLong(), i + 1);
}
