// A walk over every number box and editable grid cell of the counter's windows (the three order
// forms and their job grids, the GST and the whole-line delivery, the quick and the combined
// receipt) with the slips of a busy clerk, each typed and pasted, the document then saved: the
// window may refuse or take it, but nothing stored has a line's, a job's, an order's or a bill's
// figure below 0 or past the amount cap, nor money below the paisa.

#include "CounterFixture.h"

#include "movement/Windows.h"
#include "movement/frmDelivery.h"
#include "receipts/frmCombinedReceipt.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Each slip tests a different rule: a sign, an exponent, a word that is no figure, a fraction of a
// paisa and a comma. 1e9 alone is within the cap of 10000000000, but multiplied by anything above
// 10 it passes it, so it tests products as well as the box itself.
const char *const Slips[] = {"-1", "-150", "1e9", "NaN", "0.004", "1,5"};

// A figure past the cap, below 0, or (for money) below the paisa.
QString beyondCap(const char *column)
{
    // Both bounds are allowed values: 0 and exactly 10000000000 pass. The outer brackets keep the
    // OR together when the text is joined to other conditions by AND. The argument may be a whole
    // SQL expression, such as an IFNULL, since it is only pasted in.
    return QStringLiteral("(%1 < 0 OR %1 > 10000000000)").arg(QLatin1String(column));
}
QString belowPaisa(const char *column)
{
    // Compares the figure with itself rounded to two places. 0.004 rounds to 0 and differs by
    // 0.004, so it is caught; 12.35 differs by no more than floating point noise, which the small
    // tolerance lets through.
    return QStringLiteral("ABS(%1 - ROUND(%1, 2)) > 0.0000001").arg(QLatin1String(column));
}

class SlipsWalk : public CounterFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, as the steps after it add to what it prepares.
        CounterFixture::SetUp();
        registerMovementWindows();
        addShirtWashedFor150();
    }

    // The slip typed over the box's text or pasted over it, and the box left by Enter.
    static void putSlip(QLineEdit *box, const QString &slip, bool paste)
    {
        box->setFocus();
        // Selecting the old text makes the slip replace it; otherwise the slip would be added to
        // whatever the form had already filled in.
        box->selectAll();
        // The two ways reach the box differently. Keys arrive one by one, so a box that refuses
        // only the comma of 1,5 would keep 15, while a paste offers the whole text at once.
        if (paste) {
            QGuiApplication::clipboard()->setText(slip);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, slip);
        }
        // Enter lets the form act on the slip as it would for a clerk, and running the pending
        // events finishes any work queued by that before the next step looks at the form.
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The same in a grid's cell (row 0).
    static void putSlip(widgets::Grid *grid, int column, const QString &slip, bool paste)
    {
        grid->setFocus();
        grid->setCurrentCell(0, column);
        // The editor exists only while the cell is being edited. It is found as the widget that
        // has the focus, so the grid must have the focus and the right current cell first.
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            return; // a cell that takes no typing
        editor->selectAll();
        if (paste) {
            QGuiApplication::clipboard()->setText(slip);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The focus widget is asked for again at every key, so the keys follow the focus if
            // the grid swaps or closes its editor midway. The cast to char suits the slips above,
            // which are plain ASCII; other characters would be cut short.
            for (const QChar c : slip)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // What is stored against the rule, as "what: how many".
    QStringList unsoundFigures()
    {
        // Limits a check to rows that belong to order forms. It works through VoucherID, so the
        // same text serves the line table, the job table and the Voucher table itself.
        const QString orders = QStringLiteral("VoucherID IN (SELECT VoucherID FROM Voucher WHERE "
                                              "TransactionType = 'Order Form')");
        // Each entry pairs a label with a query that counts offending rows. All the values go into
        // one arg call, which fills the markers in a single pass. The rules differ by table: a
        // garment line needs a quantity above 0 while a job's may be 0, and amounts in Tran may be
        // negative, so there only the size is capped.
        const QList<std::pair<const char *, QString>> checks = {
            {"garment lines",
             QStringLiteral("SELECT COUNT(*) FROM [Transaction] WHERE %1 AND (Qty <= 0 OR %2 OR "
                            "%3 OR %4 OR %5 OR %6 OR %7 OR %8)")
                 .arg(orders, beyondCap("BasicAmount"), beyondCap("DiscountRate"),
                      beyondCap("DiscountAmt"), beyondCap("Subtotal"), belowPaisa("BasicAmount"),
                      belowPaisa("DiscountAmt"), belowPaisa("Subtotal"))},
            {"jobs", QStringLiteral("SELECT COUNT(*) FROM Details WHERE %1 AND (%2 OR %3 OR %4 OR "
                                    "%5 OR %6 OR %7 OR %8 OR %9)")
                         .arg(orders, beyondCap("Qty1"), beyondCap("Price"), beyondCap("Amount"),
                              beyondCap("IFNULL(ON1, 0)"), beyondCap("IFNULL(ON2, 0)"),
                              beyondCap("IFNULL(ON11, 0)"), beyondCap("IFNULL(ON12, 0)"),
                              beyondCap("IFNULL(ON13, 0)"))},
            {"orders", QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE %1 AND (%2 OR %3 OR %4 "
                                      "OR %5 OR %6 OR %7 OR %8 OR %9)")
                           .arg(orders, beyondCap("Total1"), beyondCap("Discount"),
                                beyondCap("IFNULL(ON2, 0)"), beyondCap("NetAmount"),
                                belowPaisa("Total1"), belowPaisa("Discount"),
                                belowPaisa("IFNULL(ON2, 0)"), belowPaisa("NetAmount"))},
            {"bills", QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale' "
                                     "AND (%1 OR %2 OR %3 OR %4)")
                          .arg(beyondCap("ItemsAmount"), beyondCap("SGSTAmount"),
                               beyondCap("CGSTAmount"), beyondCap("IFNULL(IGSTAmount, 0)"))},
            {"bill amounts",
             QStringLiteral("SELECT COUNT(*) FROM BillShares WHERE %1 OR %2 OR %3 OR %4 OR %5 OR "
                            "%6 OR %7")
                 .arg(beyondCap("JobsAmount"), beyondCap("LineDiscount"), beyondCap("BillDiscount"),
                      beyondCap("TaxAmount"), beyondCap("BillAmount"), belowPaisa("BillAmount"),
                      belowPaisa("TaxAmount"))},
            {"money in the books",
             QStringLiteral("SELECT COUNT(*) FROM Tran WHERE ABS(Amount) > 10000000000 OR %1")
                 .arg(belowPaisa("Amount"))},
        };
        // Only counts other than 0 are listed, so sound books give an empty list and a failed
        // comparison shows just the tables concerned, such as "jobs: 2".
        QStringList unsound;
        for (const auto &[what, sql] : checks)
            if (const int n = scalar(sql).toInt())
                unsound << QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(n);
        return unsound;
    }

    // Each slip, typed and pasted, tried by `attempt`; what is stored is checked after each
    // (nothing unsound added).
    template <class Attempt> void walk(const char *where, Attempt attempt)
    {
        // Six slips, each typed and then pasted, make twelve runs of the attempt for every call.
        for (const char *slip : Slips)
            for (const bool paste : {false, true}) {
                // Adds a line such as "frmOrderForm Qty: -1 pasted" to any failure raised while
                // the attempt runs, including those inside the helpers it calls.
                SCOPED_TRACE(QStringLiteral("%1: %2 %3")
                                 .arg(QLatin1String(where), QLatin1String(slip),
                                      paste ? QStringLiteral("pasted") : QStringLiteral("typed"))
                                 .toStdString());
                // The state before is compared with the state after, instead of with an empty
                // list, so a bad row left by one slip is reported against that slip and not again
                // for every later one.
                const QStringList before = unsoundFigures();
                {
                    // The script lives only for this block, and the windows are closed inside it,
                    // so a question asked on closing is still answered. No is the answer to any
                    // question the attempt gives no other answer for.
                    test::DialogScript dialogs;
                    dialogs.defaultAnswer = ui::Answer::No; // no print
                    attempt(QLatin1String(slip), paste);
                    closeWindows();
                }
                EXPECT_EQ(unsoundFigures(), before);
            }
    }

    // Raised before use, so the first number is 101. GoogleTest builds a new fixture object for
    // each test, so every test starts from 101 again, and within one test no number comes twice.
    int m_number = 100;
    QString nextNumber() { return QString::number(++m_number); }
};

// Where an order form takes the slip.
enum class OrderPlace { Line, Grid, Foot, Payment };

// One order form and one place of it: each a test of its own, every place of every form walked.
struct OrderFormSlipPlace
{
    const char *window;
    OrderPlace place;
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name; // the test's
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's own namespace. Without
// it a failure would show the parameter as raw bytes.
void PrintTo(const OrderFormSlipPlace &p, std::ostream *out)
{
    *out << p.name;
}

// The parameter is mixed in here and not in the base, so the delivery and receipt tests can use
// the base with plain TEST_F.
class OrderFormSlipsWalk : public SlipsWalk,
                           public ::testing::WithParamInterface<OrderFormSlipPlace>
{
protected:
    void walkOrderForm(const char *window, OrderPlace place);
};

} // namespace

// Every number box and editable job grid cell at `place` that the order form `window` shows, an
// order booked around each slip and saved.
void OrderFormSlipsWalk::walkOrderForm(const char *window, OrderPlace place)
{
    using namespace orders;
    // This window is opened only to learn which targets the form offers. Their names are kept, not
    // pointers into the window, because it is closed before the walk starts.
    auto *probe = openActive<OrderFormWindow>(window);
    ASSERT_TRUE(probe);
    const struct
    {
        const char *name;
        OrderPlace place;
        // A pointer to member, so one table serves every new window the walk opens. It is null for
        // grid targets, which use the column instead; for the boxes the column is unused.
        QLineEdit *OrderFormWindow::*box;
        int column;
    } targets[] = {
        {"Qty", OrderPlace::Line, &OrderFormWindow::txtQty, 0},
        {"Basic Amt", OrderPlace::Line, &OrderFormWindow::txtBasicAmount, 0},
        {"Disc. %", OrderPlace::Line, &OrderFormWindow::txtDiscountRate, 0},
        {"Disc. Amt", OrderPlace::Line, &OrderFormWindow::txtDiscountAmt, 0},
        {"Net Amt", OrderPlace::Line, &OrderFormWindow::txtSubtotal, 0},
        {"job Qty", OrderPlace::Grid, nullptr, ColQty},
        {"job Rate", OrderPlace::Grid, nullptr, ColRate},
        {"job Value", OrderPlace::Grid, nullptr, ColValue},
        {"job D.%", OrderPlace::Grid, nullptr, ColDiscountPercent},
        {"job Disc.", OrderPlace::Grid, nullptr, ColDiscount},
        {"job Taxable", OrderPlace::Grid, nullptr, ColTaxable},
        {"Disc %", OrderPlace::Foot, &OrderFormWindow::txtTotalDiscountPercentage, 0},
        {"Discount Amt", OrderPlace::Foot, &OrderFormWindow::txtDiscount, 0},
        {"Service Tax", OrderPlace::Foot, &OrderFormWindow::txtServiceTaxAmt, 0},
        {"Amt. Received", OrderPlace::Foot, &OrderFormWindow::txtAdvance, 0},
        {"Cash Amt.", OrderPlace::Payment, &OrderFormWindow::txtCashAmt, 0},
        {"Card Amt", OrderPlace::Payment, &OrderFormWindow::txtCardAmt, 0},
        {"e-Wallet Amt", OrderPlace::Payment, &OrderFormWindow::txtWalletAmt, 0},
        {"Cheque Amt", OrderPlace::Payment, &OrderFormWindow::txtChequeAmt, 0},
    };
    QStringList shown; // the targets of the place this form shows
    QTest::mouseClick(probe->cmdNew, Qt::LeftButton);
    for (const auto &t : targets) {
        if (t.place != place)
            continue;
        // A box counts if it would show once the window itself is shown, a grid column if it is
        // visible and not locked. Payment boxes are accepted as they are, since they come up only
        // after the payment button is clicked, which the attempt does later.
        const bool visible =
            t.box ? (probe->*t.box)->isVisibleTo(probe) || t.place == OrderPlace::Payment
                  : probe->LynxGrid1->isColumnVisible(t.column) &&
                        !probe->LynxGrid1->isColumnLocked(t.column);
        if (visible)
            shown << QLatin1String(t.name);
    }
    closeWindows();
    // Without this a form with no target at the place would pass with nothing tried.
    ASSERT_FALSE(shown.isEmpty()) << "the form shows nothing at this place";
    for (const auto &t : targets) {
        if (!shown.contains(QLatin1String(t.name)))
            continue;
        // The label's temporary text lives until the whole call to walk ends, so the pointer stays
        // valid for all twelve attempts.
        walk(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(window), QLatin1String(t.name))),
             [&](const QString &slip, bool paste) {
                 auto *form = openActive<OrderFormWindow>(window);
                 QTest::mouseClick(form->cmdNew, Qt::LeftButton);
                 form->dtpDate->setDate(day);
                 form->txtVchNo->setText(nextNumber());
                 type(form->txtAccountName, QStringLiteral("ASHA RAO"));
                 enter(form->txtAccountName);
                 // The quantity is entered before the item, so its slip has to go in here in place
                 // of the usual 2. The other line boxes get theirs later, once the item and its
                 // jobs are in.
                 if (t.box == &OrderFormWindow::txtQty)
                     putSlip(form->txtQty, slip, paste);
                 else
                     type(form->txtQty, QStringLiteral("2"));
                 type(form->txtItemName, QStringLiteral("SH"));
                 enter(form->txtItemName);
                 form->cboRemarks->setFocus();
                 enter(form->cboRemarks);
                 // The job frame may not have opened, for instance if the form turned the slip
                 // down earlier, so it is checked before the grid is used and again before
                 // Continue is clicked.
                 if (t.place == OrderPlace::Grid && form->fraJob->isVisible())
                     putSlip(form->LynxGrid1, t.column, slip, paste);
                 if (form->fraJob->isVisible())
                     QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
                 // Put in just before the line is added, so the slip overrides what the item and
                 // its jobs worked out. The place is tested first, which keeps the null box of a
                 // grid target from being followed.
                 if (t.place == OrderPlace::Line && t.box != &OrderFormWindow::txtQty)
                     putSlip(form->*t.box, slip, paste);
                 QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
                 // The foot boxes wait until the line has been added, so a discount, tax or
                 // advance meets an order that already has an amount.
                 if (t.place == OrderPlace::Foot)
                     putSlip(form->*t.box, slip, paste);
                 if (t.place == OrderPlace::Payment) {
                     QTest::mouseClick(form->cmdPaymentOptions, Qt::LeftButton);
                     putSlip(form->*t.box, slip, paste);
                     QTest::mouseClick(form->cmdOK, Qt::LeftButton);
                 }
                 // No separate save is clicked: the attempt ends with New, and the check after the
                 // loop requires that orders were stored on the way.
                 QTest::mouseClick(form->cmdNew, Qt::LeftButton);
                 QCoreApplication::processEvents();
             });
    }
    // The walk saved orders: the slips that are figures were taken.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                    "'Order Form'"))
                  .toInt(),
              0);
}

TEST_P(OrderFormSlipsWalk, EveryBoxAndJobGridCellOfThePlace)
{
    walkOrderForm(GetParam().window, GetParam().place);
}

// The discount-before-tax form, the gross-value form and the form without GST, each with its
// job grid.
INSTANTIATE_TEST_SUITE_P(
    OrderForms, OrderFormSlipsWalk,
    ::testing::Values(
        OrderFormSlipPlace{"frmOrderFormGST1", OrderPlace::Line, "DiscountBeforeTaxLine"},
        OrderFormSlipPlace{"frmOrderFormGST1", OrderPlace::Grid, "DiscountBeforeTaxJobGrid"},
        OrderFormSlipPlace{"frmOrderFormGST1", OrderPlace::Foot, "DiscountBeforeTaxFoot"},
        OrderFormSlipPlace{"frmOrderFormGST1", OrderPlace::Payment, "DiscountBeforeTaxPayment"},
        OrderFormSlipPlace{"frmOrderFormGST", OrderPlace::Line, "GrossValueLine"},
        OrderFormSlipPlace{"frmOrderFormGST", OrderPlace::Grid, "GrossValueJobGrid"},
        OrderFormSlipPlace{"frmOrderFormGST", OrderPlace::Foot, "GrossValueFoot"},
        OrderFormSlipPlace{"frmOrderFormGST", OrderPlace::Payment, "GrossValuePayment"},
        OrderFormSlipPlace{"frmOrderForm", OrderPlace::Line, "WithoutGstLine"},
        OrderFormSlipPlace{"frmOrderForm", OrderPlace::Grid, "WithoutGstJobGrid"},
        OrderFormSlipPlace{"frmOrderForm", OrderPlace::Foot, "WithoutGstFoot"},
        OrderFormSlipPlace{"frmOrderForm", OrderPlace::Payment, "WithoutGstPayment"}),
    [](const auto &info) { return std::string(info.param.name); });

// The two delivery windows' money boxes: the amount received (which may give credit) and the
// discount, each on an order of its own.
TEST_F(SlipsWalk, TheDeliveryWindows)
{
    // An order of its own for each attempt, booked before the walk.
    QStringList orders;
    // Two windows, two boxes, six slips and two ways of entry make 48 orders, numbered 101 to 148.
    // The walk takes one per attempt and uses them all up, so another window or box needs this
    // count raised too.
    for (int i = 0; i < 2 * 2 * int(std::size(Slips)) * 2; ++i) {
        orders << nextNumber();
        ASSERT_GT(bookOrder(orders.last(), QStringLiteral("ASHA RAO"),
                            {{QStringLiteral("1"), QStringLiteral("SH"), {}}}),
                  0);
    }
    for (const char *window : {"frmDeliveryGST", "frmDelivery"}) {
        for (const bool discount : {false, true}) {
            walk(qPrintable(QStringLiteral("%1 %2").arg(
                     QLatin1String(window),
                     discount ? QStringLiteral("Discount") : QStringLiteral("Amount Received"))),
                 [&](const QString &slip, bool paste) {
                     const QString number = orders.takeFirst();
                     auto *w = qobject_cast<QWidget *>(ui::createWindow(QLatin1String(window)));
                     // An ASSERT in a lambda leaves only the lambda. The walk then still closes
                     // the windows and compares the figures before going on to the next slip.
                     ASSERT_TRUE(w);
                     showActive(w);
                     // A generic lambda, compiled once for each of the two window classes; it
                     // needs only that both have members of these names.
                     const auto deliverWith = [&](auto *d) {
                         d->dtpDate->setDate(day);
                         d->chkSelectAll->setChecked(true);
                         QTreeWidget *orders = d->LV1->list();
                         // The order's number is looked for as the exact text of any column, so
                         // the search does not depend on where the window shows it. The match
                         // becomes the current row before Update is clicked.
                         for (int i = 0; i < orders->topLevelItemCount(); ++i)
                             for (int c = 0; c < orders->columnCount(); ++c)
                                 if (orders->topLevelItem(i)->text(c) == number)
                                     orders->setCurrentItem(orders->topLevelItem(i));
                         d->cmdUpdate->click();
                         ASSERT_TRUE(d->fraDelivery->isVisible());
                         d->txtDeliveredTo->setText(QStringLiteral("Self"));
                         // Only one of the two boxes gets the slip; the other keeps what the
                         // window put there.
                         putSlip(discount ? d->txtDiscount : d->txtAmountReceived, slip, paste);
                         d->cmdDone->click();
                         QCoreApplication::processEvents();
                     };
                     if (auto *gst = qobject_cast<frmDeliveryGST *>(w))
                         deliverWith(gst);
                     else if (auto *whole = qobject_cast<frmDelivery *>(w))
                         deliverWith(whole);
                 });
        }
    }
    // If every slip were refused, the comparisons in the walk would pass with nothing stored, so
    // at least one bill or receipt must exist.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType IN "
                                    "('Sale', 'Receipt')"))
                  .toInt(),
              0);
}

// The quick receipt's amount, discount and a bill's adjustment, and the combined receipt's
// amount, against a customer owing a delivered bill.
TEST_F(SlipsWalk, TheQuickAndCombinedReceipts)
{
    // Three delivered orders of 100 pieces leave the customer with bills to set receipts against.
    // The walks share them, so an attempt that is saved changes what the next one finds owing.
    for (int i = 0; i < 3; ++i) {
        const QString number = nextNumber();
        ASSERT_GT(bookOrder(number, QStringLiteral("ASHA RAO"),
                            {{QStringLiteral("100"), QStringLiteral("SH"), {}}}),
                  0);
        ASSERT_GT(deliver(number), 0);
    }
    enum class Place { Amount, Discount, Adjustment };
    for (const Place place : {Place::Amount, Place::Discount, Place::Adjustment}) {
        walk("frmQuickPayment", [&](const QString &slip, bool paste) {
            auto *w = openActive<frmQuickPayment>("frmQuickPayment");
            ASSERT_TRUE(w);
            w->dtpDate->setDate(day);
            w->cboAccountName->setCurrentIndex(
                w->cboAccountName->findText(QStringLiteral("ASHA RAO"), Qt::MatchStartsWith));
            w->txtVchNo->setFocus();
            // When the slip is meant for another box, a plain 100 is received, so the discount or
            // the adjustment has a payment to go with it.
            if (place == Place::Amount)
                putSlip(w->txtPaymentAmount, slip, paste);
            else
                w->txtPaymentAmount->setText(QStringLiteral("100"));
            if (place == Place::Discount) {
                putSlip(w->txtDiscountAmount, slip, paste);
            } else {
                // The discount box is left by Enter even when it is not the target, because the
                // adjustment frame is looked for straight after it.
                w->txtDiscountAmount->setFocus();
                QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
            }
            if (place == Place::Adjustment && w->fraRef->isVisible())
                putSlip(w->GridRef, 4, slip, paste); // "Adj Amt"
            // Enter is pressed until the adjustment frame closes. The limit of ten keeps the test
            // from hanging if a refused slip holds the frame open.
            for (int i = 0; i < 10 && w->fraRef->isVisible(); ++i)
                QTest::keyClick(w->GridRef, Qt::Key_Return);
            w->cmdSave->click();
            QCoreApplication::processEvents();
        });
    }
    walk("frmCombinedReceipt", [&](const QString &slip, bool paste) {
        auto *w = openActive<frmCombinedReceipt>("frmCombinedReceipt");
        ASSERT_TRUE(w);
        w->dtpDate->setDate(day);
        w->txtReceiptNo->setFocus();
        // The customer is picked by the data value 1 stored with the entry, not by its text as in
        // the quick receipt.
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findData(1));
        putSlip(w->txtReceiptAmount, slip, paste);
        // The amount is first added as a line of the receipt and only then saved, so the slip can
        // be refused at either step.
        w->cmdAddItemDr->click();
        w->cmdSave->click();
        QCoreApplication::processEvents();
    });
    // The slips that are figures were received.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                    "'Receipt'"))
                  .toInt(),
              0);
}
