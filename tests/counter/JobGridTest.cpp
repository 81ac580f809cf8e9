// The job grid at the counter, through the real order forms and the GST delivery window: a cell
// typed into and left however the clerk leaves it (Enter, Tab, a click on another cell, Space,
// a click on Continue or on Add) is worked out by its row's rule, and the order's foot, the job
// rows stored and the bill delivered charge the same; a figure below 0 typed or pasted into a
// cell is refused by the cell, and no such order or bill is stored.

#include "CounterFixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

enum class Leave { Enter, Tab, ClickCell, Space, ClickContinue, ClickAdd };

const struct
{
    Leave how;
    const char *name;
} LeaveWays[] = {{Leave::Enter, "Enter"},
                 {Leave::Tab, "Tab"},
                 {Leave::ClickCell, "a click on another cell"},
                 {Leave::Space, "Space"},
                 {Leave::ClickContinue, "a click on Continue"},
                 {Leave::ClickAdd, "a click on Add"}};

// A cell of the shirt's job (Wash, 1 at 150, 9 % + 9 %: 177; 157.50 without GST, with its 5 %
// service tax) typed into, and what the order then charges: its net amount (and the bill's),
// the stored jobs' net ("Amount" without GST) and their discount.
struct TypedCell
{
    int column;
    const char *typed;
    const char *net;
    const char *jobs;
    const char *jobDiscount;
};

class JobGrid : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
    }

    // A new order of one shirt in `window`, its job frame open on the default job.
    OrderFormWindow *startOrder(const char *window, const QString &number)
    {
        auto *form = openActive<OrderFormWindow>(window);
        if (!form)
            return nullptr;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(number);
        type(form->txtAccountName, QStringLiteral("ASHA RAO"));
        enter(form->txtAccountName);
        type(form->txtQty, QStringLiteral("1"));
        type(form->txtItemName, QStringLiteral("SH"));
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        EXPECT_TRUE(form->fraJob->isVisible());
        return form;
    }

    // Types `text` into the first job's cell, or pastes it over the cell's text.
    static void typeIntoCell(OrderFormWindow *form, int column, const QString &text, bool paste)
    {
        widgets::Grid *grid = form->LynxGrid1;
        grid->setFocus();
        grid->setCurrentCell(0, column);
        if (!paste) {
            for (const QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            return;
        }
        QGuiApplication::clipboard()->setText(text);
        grid->edit(grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), text);
    }

    // Leaves the cell being typed in `how`, then goes on as the clerk does: Continue, Add.
    static void leaveAndAdd(OrderFormWindow *form, Leave how)
    {
        widgets::Grid *grid = form->LynxGrid1;
        switch (how) {
        case Leave::Enter:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Leave::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Leave::ClickCell:
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, orders::ColJob)).center());
            break;
        case Leave::Space:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCoreApplication::processEvents(); // Continue is pressed after the key
            break;
        case Leave::ClickContinue:
        case Leave::ClickAdd:
            break;
        }
        QCoreApplication::processEvents();
        if (how != Leave::ClickAdd && form->fraJob->isVisible())
            QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Each cell left each way in `window`: the order saved and delivered, its foot, its stored
    // jobs and its bill compared.
    void eachCellLeftEachWay(const char *window, std::initializer_list<TypedCell> cells)
    {
        int number = 100;
        for (const TypedCell &cell : cells) {
            for (const auto &way : LeaveWays) {
                SCOPED_TRACE(QStringLiteral("%1 typed into column %2, left by %3")
                                 .arg(QLatin1String(cell.typed))
                                 .arg(cell.column)
                                 .arg(QLatin1String(way.name))
                                 .toStdString());
                const QString no = QString::number(++number);
                OrderFormWindow *form = startOrder(window, no);
                ASSERT_TRUE(form);
                typeIntoCell(form, cell.column, QLatin1String(cell.typed), false);
                leaveAndAdd(form, way.how);
                ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
                EXPECT_EQ(data::Money::fromText(form->txtNetAmount->text()),
                          data::Money::fromText(QString::fromLatin1(cell.net)));
                saveOrderForm(form);
                delete form;
                const qint64 order = scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE "
                                                           "TransactionType = 'Order Form' AND "
                                                           "VchNo = ?"),
                                            {no})
                                         .toLongLong();
                ASSERT_GT(order, 0);
                const auto stored = [&](const char *sql) {
                    return data::Money::fromVariant(scalar(QLatin1String(sql), {order}))
                        .roundedAway(2);
                };
                const data::Money net = data::Money::fromText(QString::fromLatin1(cell.net));
                EXPECT_EQ(stored("SELECT NetAmount FROM Voucher WHERE VoucherID = ?"), net);
                EXPECT_EQ(stored("SELECT SUM(CASE WHEN v.OT2 IS NULL THEN d.Amount ELSE d.ON2 "
                                 "END) FROM Details d JOIN Voucher v USING (VoucherID) WHERE "
                                 "VoucherID = ?"),
                          data::Money::fromText(QString::fromLatin1(cell.jobs)));
                EXPECT_EQ(stored("SELECT SUM(IFNULL(ON12, 0)) FROM Details WHERE VoucherID = ?"),
                          data::Money::fromText(QString::fromLatin1(cell.jobDiscount)));
                const qint64 bill = deliver(no);
                ASSERT_GT(bill, 0);
                EXPECT_EQ(data::Money::fromText(frameBillAmount.remove(QLatin1Char(','))), net);
                EXPECT_EQ(data::Money::fromVariant(
                              scalar(QStringLiteral("SELECT BillAmount FROM BillShares WHERE "
                                                    "VoucherID = ?"),
                                     {bill}))
                              .roundedAway(2),
                          net);
            }
        }
    }
};

} // namespace

// The form that discounts each job before its tax: a "Rate" of 200 (236), a "D.%" of 10
// (taxable 135: 159.30), a "Disc." typed over (worked out from "D.%" again: 177), a "Taxable"
// of 100 (its discount 50 follows: 118), a "Qty" of 2 (354).
TEST_F(JobGrid, EveryCellOfTheDiscountBeforeTaxFormIsWorkedOutHoweverItIsLeft)
{
    using namespace orders;
    eachCellLeftEachWay("frmOrderFormGST1", {{ColRate, "200", "236", "236", "0"},
                                             {ColDiscountPercent, "10", "159.30", "159.30", "15"},
                                             {ColDiscount, "100", "177", "177", "0"},
                                             {ColTaxable, "100", "118", "118", "50"},
                                             {ColQty, "2", "354", "354", "0"}});
}

// The form that taxes the gross value: a "Value" of 1000 typed stands (its rate follows) and
// is taxed (1,180).
TEST_F(JobGrid, EveryCellOfTheGrossValueFormIsWorkedOutHoweverItIsLeft)
{
    using namespace orders;
    eachCellLeftEachWay("frmOrderFormGST", {{ColRate, "200", "236", "236", "0"},
                                            {ColValue, "1000", "1180", "1180", "0"},
                                            {ColQty, "2", "354", "354", "0"}});
}

// The form without GST, with its 5 % service tax on the bill: an "Amount" of 1000 typed
// stands (1,050).
TEST_F(JobGrid, EveryCellOfTheFormWithoutGstIsWorkedOutHoweverItIsLeft)
{
    using namespace orders;
    eachCellLeftEachWay("frmOrderForm", {{ColRate, "200", "210", "200", "0"},
                                         {ColValue, "1000", "1050", "1000", "0"},
                                         {ColQty, "2", "315", "300", "0"}});
}

// "-150" into "Rate" and "-1" into "Qty", typed or pasted, in each form: the cell refuses it by
// its caption and keeps its figure, and the order and its bill charge 177 (157.50 without GST).
TEST_F(JobGrid, AFigureBelowZeroIsRefusedByTheCellAndNeverReachesTheBill)
{
    using namespace orders;
    const struct
    {
        const char *window;
        const char *net;
    } forms[] = {
        {"frmOrderFormGST1", "177"}, {"frmOrderFormGST", "177"}, {"frmOrderForm", "157.50"}};
    const struct
    {
        int column;
        const char *typed;
        const char *refusal;
        const char *kept;
    } slips[] = {{ColRate, "-150", "Rate of Shirt cannot be less than 0.", "150"},
                 {ColQty, "-1", "Qty of Shirt cannot be less than 0.", "1"}};
    int number = 500;
    for (const auto &f : forms) {
        for (const auto &slip : slips) {
            for (const bool paste : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1: %2 %3")
                                 .arg(QLatin1String(f.window), QLatin1String(slip.typed),
                                      paste ? QStringLiteral("pasted") : QStringLiteral("typed"))
                                 .toStdString());
                const QString no = QString::number(++number);
                OrderFormWindow *form = startOrder(f.window, no);
                ASSERT_TRUE(form);
                typeIntoCell(form, slip.column, QLatin1String(slip.typed), paste);
                {
                    test::DialogScript dialogs;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(dialogs.texts(), QStringList{QLatin1String(slip.refusal)});
                }
                EXPECT_EQ(data::Money::fromText(form->LynxGrid1->cellText(0, slip.column)),
                          data::Money::fromText(QString::fromLatin1(slip.kept)));
                EXPECT_EQ(form->LynxGrid1->currentColumn(), slip.column);
                QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
                QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
                saveOrderForm(form);
                delete form;
                const qint64 bill = deliver(no);
                ASSERT_GT(bill, 0);
                EXPECT_EQ(data::Money::fromVariant(
                              scalar(QStringLiteral("SELECT BillAmount FROM BillShares WHERE "
                                                    "VoucherID = ?"),
                                     {bill})),
                          data::Money::fromText(QString::fromLatin1(f.net)));
            }
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Details WHERE Qty1 < 0 OR Price < 0 OR "
                                    "Amount < 0 OR ON2 < 0")),
              QVariant(0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE NetAmount < 0 OR "
                                    "ItemsAmount < 0")),
              QVariant(0));
}
