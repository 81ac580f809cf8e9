// The shop's year turns over on 1 April, and a year closed stays closed. The books kept in
// March, the clock is moved to 1 April (and, again, to a day in the middle of the next year),
// and every window that makes, saves again, deletes or undoes a bill or a receipt is walked
// before the company's year is moved in Company Info and after. Before, each opens on today,
// an order is booked, and each new bill and receipt is refused with words that tell the shop
// to move its year. After, April's are made, and March's bills and receipts are neither saved
// again, deleted nor undone, by their windows or by their stores, each refused with the words
// of a closed year, every row of the file as it was; March's returns as they were throughout.

#include "CounterFixture.h"
#include "MovedClock.h"

#include "companies/Windows.h"
#include "companies/frmCreateCompany.h"
#include "delivery/DeliveryStore.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Sections.h"
#include "movement/WholeLineDelivery.h"
#include "movement/Windows.h"
#include "movement/frmDelivery.h"
#include "platform/core/Refusal.h"
#include "platform/ui/WindowShape.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "receipts/frmCombinedReceipt.h"

#include <QPointer>

#include <functional>
#include <ostream>

namespace {

using data::Money;

const QDate March(2025, 3, 20);

QString yearWords(const char *from, const char *to, const QString &howToGoOn)
{
    return QStringLiteral("The selected Date does not fall within current Financial Year "
                          "Limits.\rDate must be within %1 and %2.\r")
               .arg(QLatin1String(from), QLatin1String(to)) +
           howToGoOn;
}
// Today after the end of the year 2024-25.
const QString MoveOn =
    yearWords("01-04-2024", "31-03-2025",
              QStringLiteral("Move the financial year in Company Info to go on."));
// March, once the year is 2025-26.
const QString Closed =
    yearWords("01-04-2025", "31-03-2026",
              QStringLiteral("The year it falls in is closed: move the financial year back in "
                             "Company Info to change it."));

// The day the clock is moved to.
struct ClockDay
{
    QDate today;
};
void PrintTo(const ClockDay &day, std::ostream *os)
{
    *os << day.today.toString(Qt::ISODate).toStdString();
}

// What a window did: the date it showed and the boxes it showed.
struct Done
{
    QDate shown;
    QStringList said;
};

// Orders M1 (billed, 100 taken), M2 (handed over whole, 50 taken) and M3 (pending), a quick
// receipt and a combined receipt of ASHA RAO, all of 20 March 2025, the last month of the year
// 2024-25.
class YearEnd : public CounterFixture, public ::testing::WithParamInterface<ClockDay>
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        registerMovementWindows();
        companies::registerCompaniesWindows();
        addShirtWashedFor150();
        day = March;
        billedOrder = bookOrder(QStringLiteral("M1"), QStringLiteral("ASHA RAO"), {{"2", "SH"}});
        marchBill = deliver(QStringLiteral("M1"), {}, QStringLiteral("100"));
        wholeOrder = bookOrder(QStringLiteral("M2"), QStringLiteral("ASHA RAO"), {{"1", "SH"}});
        movement::WholeLineDeliveryStore whole(db());
        movement::WholeLineDelivery handed;
        handed.orderId = wholeOrder;
        handed.details = {March, QStringLiteral("Self"), {}, {}, QStringLiteral("50"), {}, {}};
        for (const movement::WholeLine &l : whole.dueLines(wholeOrder)) {
            handed.lines << movement::WholeLineTick{l.transactionId, true, false, false};
            wholeLines << l.transactionId;
        }
        wholeReceipt = whole.deliver(test::FullRights, handed).receiptId;
        bookOrder(QStringLiteral("M3"), QStringLiteral("ASHA RAO"), {{"1", "SH"}});
        receive(QStringLiteral("ASHA RAO"), QStringLiteral("40"));
        marchReceipt = scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                             "TransactionType = 'Receipt' AND IFNULL(ON2, 0) = 0"))
                           .toLongLong();
        receipts::CombinedReceipt combined;
        combined.date = March;
        combined.vchNo = QStringLiteral("31"); // a number no other receipt holds
        combined.lines = {{QString(), 1, QStringLiteral("ASHA RAO"), Money(20), QString()}};
        marchCombined = receipts::saveCombinedReceipt(db(), test::FullRights, combined);
        for (const qint64 made : {marchBill, wholeReceipt, marchReceipt, marchCombined})
            ASSERT_NE(made, 0);
    }
    void TearDown() override
    {
        closeWindows();
        CounterFixture::TearDown();
    }

    // March's returns as Ombrel reads them: the documents issued and the small consumer sales.
    QVector<QStringList> marchReturns()
    {
        const gstreturns::Period month{QDate(2025, 3, 1), QDate(2025, 3, 31)};
        QVector<QStringList> cells =
            gstreturns::documentsIssuedCells(gstreturns::documentsIssued(db(), month).rows);
        cells += gstreturns::b2cSmallCells(db(), month);
        return cells;
    }

    // The year moved on to 2025-26 in Company Info, as the shop moves it.
    void moveTheYear()
    {
        test::DialogScript dialogs;
        QPointer<frmCreateCompany> w =
            qobject_cast<frmCreateCompany *>(companies::showCompanyDetails());
        ASSERT_TRUE(w);
        showActive(w);
        EXPECT_EQ(w->dtpStartDate->date(), QDate(2024, 4, 1));
        w->dtpStartDate->setDate(QDate(2025, 4, 1));
        EXPECT_EQ(w->dtpEndDate->date(), QDate(2026, 3, 31));
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        settle();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Company Info Saved successfully")});
        if (!w.isNull())
            ui::closeWindow(w);
        settle();
    }

    // --- each window, new ------------------------------------------------------------------
    // The order's pending lines billed in the delivery window on the date its frame shows.
    Done billInDeliveryWindow(const QString &orderNo)
    {
        Done done;
        auto *w = openActive<frmDeliveryGST>("frmDeliveryGST");
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(listed(w->LV1->list(), orderNo));
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        done.shown = w->dtpDate->date();
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        test::DialogScript dialogs;
        w->cmdDone->click();
        done.said = dialogs.texts().mid(0, 1);
        closeWindows();
        return done;
    }
    // The order's lines handed over whole, 10 taken, on the date the frame shows.
    Done handOverWhole(const QString &orderNo)
    {
        Done done;
        auto *w = openActive<frmDelivery>("frmDelivery");
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(listed(w->LV1->list(), orderNo));
        w->cmdUpdate_Click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        done.shown = w->dtpDate->date();
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        w->txtAmountReceived->setText(QStringLiteral("10"));
        test::DialogScript dialogs;
        w->cmdDone->click();
        done.said = dialogs.texts().mid(0, 1);
        closeWindows();
        return done;
    }
    // 10 received from ASHA RAO in the quick receipt, on the date it opens on.
    Done quickReceipt()
    {
        Done done;
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        done.shown = w->dtpDate->date();
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(1));
        w->txtVchNo->setFocus(); // the next number of the book
        w->txtPaymentAmount->setText(QStringLiteral("10"));
        w->txtDiscountAmount->setFocus();
        QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
        // Enter through the bills, as proposed.
        for (int i = 0; i < 10 && w->fraRef->isVisible(); ++i)
            QTest::keyClick(w->GridRef, Qt::Key_Return);
        test::DialogScript dialogs;
        w->cmdSave->click();
        done.said = dialogs.texts();
        closeWindows();
        return done;
    }
    // 30 received from ASHA RAO on a combined receipt, on the date it opens on.
    Done combinedReceipt()
    {
        Done done;
        auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
        done.shown = w->dtpDate->date();
        w->txtReceiptNo->setFocus();
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(1));
        w->txtReceiptAmount->setText(QStringLiteral("30"));
        w->cmdAddItemDr->click();
        EXPECT_EQ(w->LVDr->topLevelItemCount(), 1);
        test::DialogScript dialogs;
        w->cmdSave->click();
        done.said = dialogs.texts();
        closeWindows();
        return done;
    }

    // --- each window, on a stored document ---------------------------------------------------
    // A stored document's window: the date it shows, and what the clerk's change and click say
    // (questions answered Yes).
    Done onStored(const std::function<QDate()> &act)
    {
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::Yes;
        Done done;
        done.shown = act();
        done.said = dialogs.texts();
        closeWindows();
        return done;
    }
    QDate billWindow(const std::function<void(frmDeliveryGST *)> &click)
    {
        frmDeliveryGST *w = openedOn<frmDeliveryGST>(marchBill);
        EXPECT_TRUE(w && w->fraDelivery->isVisible());
        if (!w)
            return {};
        const QDate shown = w->dtpDate->date();
        click(w);
        return shown;
    }
    QDate wholeWindow(const std::function<void(frmDelivery *)> &click)
    {
        auto *w = openActive<frmDelivery>("frmDelivery");
        w->ModifyFields(wholeOrder);
        const QDate shown = w->dtpDate->date();
        click(w);
        return shown;
    }
    QDate quickWindow(const std::function<void(frmQuickPayment *)> &click)
    {
        auto *w = openedOn<frmQuickPayment>(marchReceipt);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        const QDate shown = w->dtpDate->date();
        click(w);
        return shown;
    }
    QDate combinedWindow(const std::function<void(frmCombinedReceipt *)> &click)
    {
        auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
        w->cmdFirst->click();
        const QDate shown = w->dtpDate->date();
        click(w);
        return shown;
    }

    // The March receipt in the day's list of the window's date.
    QTreeWidgetItem *dayListRow(frmQuickPayment *w)
    {
        w->FillDayList();
        for (int r = 0; r < w->LVDr->topLevelItemCount(); ++r)
            if (w->LVDr->topLevelItem(r)->data(0, Qt::UserRole).toLongLong() == marchReceipt)
                return w->LVDr->topLevelItem(r);
        ADD_FAILURE() << "the receipt is not in the day's list";
        return nullptr;
    }

    static QTreeWidgetItem *listed(QTreeWidget *list, const QString &orderNo)
    {
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->topLevelItem(r)->text(c) == orderNo)
                    return list->topLevelItem(r);
        ADD_FAILURE() << orderNo.toStdString() << " is not listed";
        return nullptr;
    }

    qint64 billedOrder = 0, marchBill = 0, wholeOrder = 0, wholeReceipt = 0, marchReceipt = 0,
           marchCombined = 0;
    QVector<qint64> wholeLines;
};

// The refusal a store throws, as its text; empty when it went ahead.
QString refusalOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const delivery::DeliveryRefused &e) {
        return e.text();
    } catch (const receipts::ReceiptRefused &e) {
        return e.message();
    } catch (const platform::Refusal &e) {
        return e.text;
    }
    return QString();
}

TEST_P(YearEnd, EveryBillAndReceiptWindowBeforeAndAfterTheYearIsMoved)
{
    const QDate today = GetParam().today;
    test::MovedClock clock(today);
    ASSERT_EQ(QDate::currentDate(), today);
    day = today;
    const QVector<QStringList> march = marchReturns();
    ASSERT_FALSE(march.isEmpty());

    // Today, in the year 2024-25 that has ended: each new bill or receipt is refused, dated
    // today, with the words that say how to go on, nothing written; the order form opens on the
    // working day, which falls back to the latest document's (20 March), and an order dated
    // today is booked. The receipts are tried first, while March holds the latest document.
    const auto refusedBeforeTheMove = [this, &today](const char *what, const Done &done,
                                                     const QStringList &rows) {
        SCOPED_TRACE(what);
        EXPECT_EQ(done.shown, today);
        EXPECT_EQ(done.said, QStringList{MoveOn});
        EXPECT_EQ(movedSince(rows), QStringList());
    };
    const QStringList inMarch = everyRow();
    refusedBeforeTheMove("a quick receipt", quickReceipt(), inMarch);
    refusedBeforeTheMove("a combined receipt", combinedReceipt(), inMarch);
    {
        auto *form = openActive<OrderFormWindow>("frmOrderFormGST1");
        EXPECT_EQ(form->dtpDate->date(), March);
        closeWindows();
    }
    const qint64 april = bookOrder(QStringLiteral("A1"), QStringLiteral("ASHA RAO"), {{"1", "SH"}});
    bookOrder(QStringLiteral("A2"), QStringLiteral("ASHA RAO"), {{"1", "SH"}});
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Date FROM Voucher WHERE VoucherID = ?"), {april}).toDate(),
        today);
    const QStringList booked = everyRow();
    refusedBeforeTheMove("a bill of A1", billInDeliveryWindow(QStringLiteral("A1")), booked);
    refusedBeforeTheMove("a bill of March's M3", billInDeliveryWindow(QStringLiteral("M3")),
                         booked);
    refusedBeforeTheMove("A2 handed over whole", handOverWhole(QStringLiteral("A2")), booked);
    EXPECT_EQ(marchReturns(), march);

    // The year moved on to 2025-26. March's bills and receipts, opened in their windows on
    // the date they carry, are neither saved again nor deleted nor undone.
    moveTheYear();
    EXPECT_EQ(scalar(QStringLiteral("SELECT EndDate FROM FinancialYear")).toDate(),
              QDate(2026, 3, 31));
    const QStringList moved = everyRow();
    const QString question = QStringLiteral("(a question)");
    const struct
    {
        const char *what;
        std::function<QDate()> act;
        bool asked; // the window asks before it deletes
    } stored[] = {
        {"the bill saved again",
         [this] {
             return billWindow([](frmDeliveryGST *w) {
                 w->txtRemarks->setText(QStringLiteral("collected"));
                 w->cmdDone->click();
             });
         },
         false},
        {"the bill deleted",
         [this] { return billWindow([](frmDeliveryGST *w) { w->cmdDelete->click(); }); }, false},
        {"the whole-line delivery saved again",
         [this] {
             return wholeWindow([](frmDelivery *w) {
                 w->txtRemarks->setText(QStringLiteral("collected"));
                 w->cmdDone->click();
             });
         },
         false},
        {"the whole-line delivery undone",
         [this] { return wholeWindow([](frmDelivery *w) { w->cmdDelete->click(); }); }, true},
        {"the quick receipt saved again",
         [this] {
             return quickWindow([](frmQuickPayment *w) {
                 w->cboShortNarration->setEditText(QStringLiteral("cash"));
                 w->cmdSave->click();
             });
         },
         false},
        {"the quick receipt deleted",
         [this] { return quickWindow([](frmQuickPayment *w) { w->cmdDelete->click(); }); }, true},
        {"the quick receipt deleted from the day's list",
         [this] {
             return quickWindow([this](frmQuickPayment *w) {
                 w->LVDr->setCurrentItem(dayListRow(w));
                 w->LVDr_KeyDown();
             });
         },
         true},
        {"the quick receipt ticked and deleted",
         [this] {
             return quickWindow([this](frmQuickPayment *w) {
                 if (QTreeWidgetItem *row = dayListRow(w))
                     row->setCheckState(0, Qt::Checked);
                 w->cmdDelete->click();
             });
         },
         true},
        {"the combined receipt saved again",
         [this] {
             return combinedWindow([](frmCombinedReceipt *w) {
                 w->cboLongNarration->setEditText(QStringLiteral("counter"));
                 w->cmdSave->click();
             });
         },
         false},
        {"the combined receipt deleted",
         [this] { return combinedWindow([](frmCombinedReceipt *w) { w->cmdDelete->click(); }); },
         true},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.what);
        const Done done = onStored(c.act);
        EXPECT_EQ(done.shown, March);
        QStringList said = done.said;
        if (c.asked && !said.isEmpty())
            said.first() = question;
        EXPECT_EQ(said, c.asked ? QStringList({question, Closed}) : QStringList{Closed});
        EXPECT_EQ(movedSince(moved), QStringList());
    }

    // Their stores refuse the same inside their transactions, however they are called: saved
    // again on today's date, deleted, undone.
    movement::WholeLineDelivery again;
    again.orderId = wholeOrder;
    again.earlierReceiptId = wholeReceipt;
    again.details = {today, QStringLiteral("Self"), {}, {}, QStringLiteral("50"), {}, {}};
    for (const qint64 line : std::as_const(wholeLines))
        again.lines << movement::WholeLineTick{line, true, true, true};
    receipts::QuickReceipt quick = receipts::loadQuickReceipt(db(), marchReceipt);
    quick.date = today;
    receipts::CombinedReceipt combined = receipts::loadCombinedReceipt(db(), marchCombined);
    combined.date = today;
    delivery::DeliveryStore bills(db());
    const delivery::LoadedDelivery billed = bills.load(marchBill);
    delivery::DeliveryInput billAgain;
    billAgain.orderId = billedOrder;
    billAgain.billId = marchBill;
    billAgain.details = billed.details;
    billAgain.details.date = today;
    for (int i = 0; i < billed.lines.size(); ++i)
        if (billed.ticked.value(i))
            billAgain.lines << delivery::LineDelivery{billed.lines.at(i).transactionId, QString()};
    movement::WholeLineDeliveryStore whole(db());
    const struct
    {
        const char *what;
        std::function<void()> work;
    } stores[] = {
        {"the bill moved to today", [&] { bills.save(test::FullRights, billAgain); }},
        {"the bill undone", [&] { bills.undoBill(test::FullRights, marchBill); }},
        {"the order's bills undone", [&] { bills.undo(test::FullRights, billedOrder); }},
        {"the whole-line delivery moved to today", [&] { whole.deliver(test::FullRights, again); }},
        {"the whole-line delivery undone",
         [&] { whole.undo(test::FullRights, wholeOrder, wholeLines); }},
        {"the quick receipt moved to today",
         [&] { receipts::saveQuickReceipt(db(), test::FullRights, quick); }},
        {"the quick receipt deleted",
         [&] { receipts::deleteReceipts(db(), test::FullRights, {marchReceipt}); }},
        {"the combined receipt moved to today",
         [&] { receipts::saveCombinedReceipt(db(), test::FullRights, combined); }},
        {"the combined receipt deleted",
         [&] { receipts::deleteCombinedReceipt(db(), test::FullRights, marchCombined); }},
    };
    for (const auto &c : stores) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf(c.work), Closed);
        EXPECT_EQ(movedSince(moved), QStringList());
    }
    EXPECT_EQ(marchReturns(), march);

    // April's bills and receipts are made, each window on today; March's returns hold only
    // March's.
    const struct
    {
        const char *what;
        std::function<Done()> make;
        QString saved;
    } aprilMade[] = {
        {"a bill of A1", [this] { return billInDeliveryWindow(QStringLiteral("A1")); },
         QStringLiteral("Orders Delivered Successfully")},
        {"a bill of March's M3", [this] { return billInDeliveryWindow(QStringLiteral("M3")); },
         QStringLiteral("Orders Delivered Successfully")},
        {"A2 handed over whole", [this] { return handOverWhole(QStringLiteral("A2")); },
         QStringLiteral("Orders Delivered Successfully")},
        {"a quick receipt", [this] { return quickReceipt(); },
         QStringLiteral("Receipt Saved Successfully")},
        {"a combined receipt", [this] { return combinedReceipt(); },
         QStringLiteral("Receipt Transaction Saved")},
    };
    for (const auto &c : aprilMade) {
        SCOPED_TRACE(c.what);
        const qint64 before =
            scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
        const Done done = c.make();
        EXPECT_EQ(done.shown, today);
        EXPECT_TRUE(done.said.contains(c.saved)) << done.said.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE VoucherID > ? AND "
                                        "Date <> ?"),
                         {before, today})
                      .toInt(),
                  0);
        EXPECT_GT(scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong(),
                  before);
    }
    EXPECT_EQ(marchReturns(), march);
}

INSTANTIATE_TEST_SUITE_P(
    OnTheFirstOfAprilAndInTheMiddleOfTheNextYear, YearEnd,
    ::testing::Values(ClockDay{QDate(2025, 4, 1)}, ClockDay{QDate(2025, 10, 15)}),
    [](const ::testing::TestParamInfo<ClockDay> &day) {
        return day.param.today.toString(QStringLiteral("yyyyMMdd")).toStdString();
    });

} // namespace
