// The receipts' number boxes keep what the clerk typed: a number the window or the store refuses
// stays in its box as typed, selected, nothing written, and no proposal is ever written over a
// number the clerk typed; a receipt renumbered at another counter since it was opened is told
// as such.
#include "ReceiptsFixture.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"
#include "receipts/frmQuickPayment.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace receipts;
using data::Money;

namespace {

// Another counter on the same company file: "quick <account> <number>" saves a quick receipt of
// 10.00 dated 10-06-2024 under that number; "renumber <voucher> <number>" opens a stored quick
// receipt and saves it again under another number. Each says how it went.
TEST(NumberBoxCounter, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the NumberBoxes tests";
    db::Database &db = data::CompanyDb();
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        try {
            QuickReceipt r;
            if (words.first() == QLatin1String("renumber")) {
                r = loadQuickReceipt(db, words.value(1).toLongLong());
            } else {
                r.date = day(6, 10);
                r.accountId = words.value(1).toLongLong();
                r.accountText = db.scalar(QStringLiteral("SELECT AccountName FROM Account "
                                                         "WHERE AccountID = ?"),
                                          {r.accountId})
                                    .toString();
                r.amount = Money(10);
            }
            r.number = words.value(2);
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

const char *const AllNumberings[] = {"Automatic", "Manual", "Daily", "Separate", "Not Required"};

class NumberBoxes : public ReceiptsFixture
{
protected:
    void SetUp() override
    {
        ReceiptsFixture::SetUp();
        registerReceiptWindowsForClerk();
        exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // no print after a save
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // The book each case starts from: Asha's quick receipt No. 5, Ravi's No. 6; the combined
    // voucher Vch No. 3 with line 4, and Vch No. 7 with Ravi's line 8 and Asha's 9.
    void book()
    {
        for (const char *table : {"Tran", "Voucher", "Ref", "Ref1"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const auto quick = [this](qint64 account, const char *number, const QDate &date) {
            QuickReceipt r = receipt(account, date, 10);
            r.number = QLatin1String(number);
            return saveQuickReceipt(db(), test::FullRights, r);
        };
        quick(asha, "5", day(6, 1));
        raviQuick = quick(ravi, "6", day(6, 2));
        const auto combined = [this](const char *vchNo, QVector<CombinedLine> lines) {
            CombinedReceipt r;
            r.date = day(6, 3);
            r.vchNo = QLatin1String(vchNo);
            r.lines = std::move(lines);
            return saveCombinedReceipt(db(), test::FullRights, r);
        };
        combined("3", {{QStringLiteral("4"), asha, QStringLiteral("Asha"), Money(15), QString()}});
        combinedSeven = combined(
            "7", {{QStringLiteral("8"), ravi, QStringLiteral("Ravi"), Money(20), QString()},
                  {QStringLiteral("9"), asha, QStringLiteral("Asha"), Money(30), QString()}});
    }
    // Every number the book's rows hold, as stored.
    QStringList numberRows()
    {
        QStringList held;
        for (const char *sql : {"SELECT VoucherID || ':' || IFNULL(VchNo, '') || '/' || "
                                "IFNULL(PurchaseBillNo, '') FROM Voucher ORDER BY VoucherID",
                                "SELECT VoucherID || ':' || IFNULL(ON1, '') FROM Tran ORDER BY "
                                "VoucherID, rowid"}) {
            const db::Recordset rs = db().query(QString::fromLatin1(sql));
            for (int i = 0; i < rs.recordCount(); ++i)
                held << db::variantText(rs.row(i).value(0));
        }
        return held;
    }
    template <class W> std::unique_ptr<W> open(const char *name)
    {
        std::unique_ptr<W> w(qobject_cast<W *>(ui::createWindow(QLatin1String(name))));
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->dtpDate->setDate(day(6, 10));
        return w;
    }

    qint64 raviQuick = 0;
    qint64 combinedSeven = 0;
};

// The boxes, and what the clerk gives them.
enum class Box { Quick, Line, VchNo };
enum class Given {
    Taken,          // a number another receipt (voucher) of the book holds
    TakenElsewhere, // free as the line is added, taken at another counter before the save
    Repeated,       // a number another line of the voucher holds
    NotWhole,       // 10.5, pasted
    FreeBackTab,    // a free number typed, the box left by Tab and come back to by Shift+Tab
};
// How the number is put to the window: Enter in its box (or the box left, for the Vch No.), or
// the mouse on Add (a line) or Save.
enum class By { Keys, Mouse };

struct BoxCase
{
    Box box;
    bool stored;
    Given given;
    By by;
    bool pasted;
};

const char *boxName(Box box)
{
    return box == Box::Quick ? "quick receipt" : box == Box::Line ? "combined line" : "Vch No.";
}

QVector<BoxCase> boxCases()
{
    QVector<BoxCase> cases;
    for (const Box box : {Box::Quick, Box::Line, Box::VchNo})
        for (const bool stored : {false, true})
            for (const By by : {By::Keys, By::Mouse}) {
                // The quick receipt's number is looked at by its save alone.
                if (box == Box::Quick && by == By::Keys)
                    continue;
                for (const bool pasted : {false, true})
                    cases.append({box, stored, Given::Taken, by, pasted});
                cases.append({box, stored, Given::NotWhole, by, true});
                if (box == Box::Line)
                    cases.append({box, stored, Given::Repeated, by, false});
                if (by == By::Mouse)
                    cases.append({box, stored, Given::FreeBackTab, by, false});
            }
    cases.append({Box::Line, false, Given::TakenElsewhere, By::Mouse, false});
    return cases;
}

void giveText(QLineEdit *box, const QString &text, bool pasted)
{
    box->setFocus();
    box->selectAll();
    if (pasted) {
        QApplication::clipboard()->setText(text);
        box->paste();
    } else {
        box->del();
        QTest::keyClicks(box, text);
    }
}

} // namespace

// Every number box, on a new and a stored document, under every numbering, by keys, mouse and
// paste: a number another receipt holds (one taken at another counter between Add and Save), a
// number another line of the voucher holds and one that is not whole are refused in words with
// nothing written, the box holding the number as typed, selected, even after a save tried again;
// a free number typed, left by Tab and come back to by Shift+Tab, is still in its box and is the
// number stored.
TEST_F(NumberBoxes, ARefusedNumberStaysAsTypedAndNoProposalGoesOverATypedOne)
{
    test::SelfProcess counter(QStringLiteral("NumberBoxCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    const QString takenText =
        QStringLiteral("Receipt No. : %1 has been entered already\rAccount: %2\rDated: %3");
    for (const char *numbering : AllNumberings) {
        for (const BoxCase &c : boxCases()) {
            SCOPED_TRACE(std::string(numbering) + ", " + boxName(c.box) +
                         (c.stored ? ", stored" : ", new") + ", given " +
                         std::to_string(int(c.given)) + (c.by == By::Keys ? ", keys" : ", mouse") +
                         (c.pasted ? ", pasted" : ""));
            exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Automatic'"));
            book();
            exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = ?"),
                 {QLatin1String(numbering)});
            test::DialogScript dialogs;
            std::unique_ptr<frmQuickPayment> quick;
            std::unique_ptr<frmCombinedReceipt> combined;
            QLineEdit *box = nullptr;
            QPushButton *save = nullptr;
            if (c.box == Box::Quick) {
                quick = open<frmQuickPayment>("frmQuickPayment");
                if (c.stored) {
                    quick->ModifyFields(raviQuick);
                } else {
                    quick->cboAccountName->setCurrentIndex(quick->cboAccountName->findData(ravi));
                    quick->txtPaymentAmount->setText(QStringLiteral("25"));
                }
                box = quick->txtVchNo;
                save = quick->cmdSave;
            } else {
                combined = open<frmCombinedReceipt>("frmCombinedReceipt");
                frmCombinedReceipt &w = *combined;
                if (c.stored) {
                    w.ShowReceiptVoucher(combinedSeven);
                } else {
                    w.txtVchNo->setFocus();
                    w.txtVchNo->setText(QStringLiteral("70"));
                    if (c.box == Box::VchNo || c.given == Given::Repeated) {
                        // a line already in the voucher
                        giveText(w.txtReceiptNo, QStringLiteral("50"), false);
                        w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(ravi));
                        w.txtReceiptAmount->setText(QStringLiteral("10"));
                        w.cmdAddItemDr->click();
                        ASSERT_EQ(w.LVDr->topLevelItemCount(), 1);
                    }
                }
                if (c.box == Box::Line) {
                    if (c.stored) { // Ravi's line 8 lifted into the boxes
                        w.LVDr->setCurrentItem(w.LVDr->topLevelItem(0));
                        w.LVDr_DblClick();
                        ASSERT_EQ(w.txtReceiptNo->text(), QStringLiteral("8"));
                    } else {
                        w.cboAccountName->setCurrentIndex(w.cboAccountName->findData(asha));
                        w.txtReceiptAmount->setText(QStringLiteral("25"));
                    }
                }
                box = c.box == Box::Line ? w.txtReceiptNo : w.txtVchNo;
                save = w.cmdSave;
            }
            if (!(box->focusPolicy() & Qt::TabFocus) && c.given == Given::FreeBackTab)
                continue; // a box the keyboard does not visit ("Not Required")
            ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

            QString typed;
            QString refusal;
            switch (c.given) {
            case Given::Taken:
                typed = c.box == Box::VchNo ? QStringLiteral("3") : QStringLiteral("5");
                refusal = c.box == Box::VchNo ? VchNoTakenText
                                              : takenText.arg(typed, QStringLiteral("Asha"),
                                                              QStringLiteral("01-06-2024"));
                break;
            case Given::TakenElsewhere:
                typed = QStringLiteral("60");
                refusal =
                    takenText.arg(typed, QStringLiteral("Asha"), QStringLiteral("10-06-2024"));
                break;
            case Given::Repeated:
                typed = c.stored ? QStringLiteral("9") : QStringLiteral("50");
                refusal = CombinedNumberRepeatedText;
                break;
            case Given::NotWhole:
                typed = QStringLiteral("10.5");
                refusal = receiptNoRangeText(c.box == Box::VchNo ? VchNoCaption : ReceiptNoCaption);
                break;
            case Given::FreeBackTab:
                typed = QStringLiteral("80");
                break;
            }
            giveText(box, typed, c.pasted);
            ASSERT_EQ(box->text(), typed);
            const QStringList before = numberRows();

            if (c.given == Given::FreeBackTab) {
                QTest::keyClick(box, Qt::Key_Tab);
                // the account list dropped open as the keyboard reached it closed again
                for (QComboBox *list : box->window()->findChildren<QComboBox *>())
                    list->hidePopup();
                QWidget *next = QApplication::focusWidget();
                ASSERT_NE(next, box);
                QTest::keyClick(next, Qt::Key_Backtab);
                QTRY_VERIFY(box->hasFocus());
                EXPECT_EQ(box->text(), typed);
                if (c.box == Box::Line)
                    combined->cmdAddItemDr->click();
                save->click();
                EXPECT_EQ(dialogs.texts().value(0),
                          c.box == Box::Quick ? QStringLiteral("Receipt Saved Successfully")
                                              : QStringLiteral("Receipt Transaction Saved"));
                const QString stored =
                    c.box == Box::VchNo
                        ? QStringLiteral("SELECT count(*) FROM Voucher WHERE VchNo = '80'")
                        : QStringLiteral("SELECT count(*) FROM Tran WHERE ON1 = 80");
                EXPECT_EQ(count(stored), 1);
                if (c.box == Box::Line && c.stored) {
                    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Tran WHERE ON1 = 8")), 0);
                }
                continue;
            }

            if (c.given == Given::TakenElsewhere) {
                combined->cmdAddItemDr->click();
                ASSERT_EQ(combined->LVDr->topLevelItemCount(), 1);
                counter.send(QStringLiteral("quick %1 %2").arg(asha).arg(typed));
                ASSERT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
                save->click();
            } else if (c.by == By::Keys) {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (c.box == Box::Line) {
                combined->cmdAddItemDr->click();
            } else {
                save->click();
            }
            ASSERT_FALSE(dialogs.texts().isEmpty());
            if (c.given == Given::Repeated) {
                EXPECT_TRUE(dialogs.texts().first().startsWith(
                    QStringLiteral("Receipt No. already entered in the same voucher."),
                    Qt::CaseInsensitive))
                    << dialogs.texts().first().toStdString();
            } else {
                EXPECT_EQ(dialogs.texts().first(), refusal);
            }
            EXPECT_EQ(box->text(), typed);
            EXPECT_EQ(box->selectedText(), typed);
            EXPECT_TRUE(box->hasFocus());
            // The save tried again, and the box come back to by the keyboard: still nothing
            // but the clerk's number, and nothing written but the other counter's receipt.
            save->click();
            box->clearFocus();
            box->setFocus();
            EXPECT_EQ(box->text(), typed);
            const QStringList after = numberRows();
            if (c.given == Given::TakenElsewhere) {
                EXPECT_EQ(after.size(), before.size() + 2); // its voucher and its posting
            } else {
                EXPECT_EQ(after, before);
            }
        }
    }
    EXPECT_TRUE(counter.finish());
}

// A typed number equal to the window's own proposal, taken at another counter meanwhile, is
// drawn again and named, as ever; a quick receipt renumbered at another counter after it was
// opened, whose old number another receipt now holds, is told it is no longer stored as it was
// opened, nothing written.
TEST_F(NumberBoxes, AReceiptRenumberedAtAnotherCounterIsToldAsSuch)
{
    test::SelfProcess counter(QStringLiteral("NumberBoxCounter.Run"),
                              test::SelfProcess::companyEnvironment(app.folder(), data::DataPath));
    book();
    test::DialogScript dialogs;
    auto w = open<frmQuickPayment>("frmQuickPayment");
    w->ModifyFields(raviQuick);
    ASSERT_EQ(w->txtVchNo->text(), QStringLiteral("6"));
    counter.send(QStringLiteral("renumber %1 12").arg(raviQuick));
    ASSERT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
    counter.send(QStringLiteral("quick %1 6").arg(asha));
    ASSERT_EQ(counter.waitFor(QStringLiteral("result")), QStringLiteral("saved"));
    const QStringList before = numberRows();
    w->cboShortNarration->setEditText(QStringLiteral("changed here"));
    w->cmdSave->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Receipt 6 is no longer stored: it was deleted or "
                                         "renumbered meanwhile.")});
    EXPECT_EQ(numberRows(), before);
    EXPECT_TRUE(counter.finish());
}
