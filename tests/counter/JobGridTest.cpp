// The job grid at the counter, through the real order forms and the GST delivery window: a cell
// typed into and left however the clerk leaves it (Enter, Tab, a click on another cell, Space,
// a click on Continue or on Add) is worked out by its row's rule, and the order's foot, the job
// rows stored and the bill delivered charge the same; a figure below 0 typed or pasted into a
// cell is refused by the cell, and no such order or bill is stored; money typed or pasted into
// a cell is read to the paisa, and the job rows, the bill and the returns agree.

#include "CounterFixture.h"

#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Sections.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <functional>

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

    // A new order of `pieces` shirts in `window`, its job frame open on the default job.
    OrderFormWindow *startOrder(const char *window, const QString &number,
                                const QString &pieces = QStringLiteral("1"))
    {
        auto *form = openActive<OrderFormWindow>(window);
        if (!form)
            return nullptr;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(number);
        type(form->txtAccountName, QStringLiteral("ASHA RAO"));
        enter(form->txtAccountName);
        type(form->txtQty, pieces);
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

// Money typed or pasted into a money cell of the job grid is read to the paisa, as every money
// box reads it, in each form: a "Rate", "Value" ("Amount"), "Disc." or "Taxable" of three
// shirts. The job rows stored, the order's foot, the bill and the day's returns (b2cs, hsn and
// GSTR-3B, as Ombrel reads them) then agree to the paisa: the stored figures are whole paise,
// each job's net is its taxable value and taxes, the order and its bill ask for the jobs' nets,
// and the returns file the jobs' taxable values and taxes. A rate worked out from a value typed
// keeps its decimals, so that its pieces times it give the value back.
TEST_F(JobGrid, MoneyInTheGridsCellsIsReadToThePaisaFromTheJobRowsToTheReturns)
{
    using data::Money;
    using namespace orders;
    exec(QStringLiteral("UPDATE Options SET ON2 = 0")); // no service tax on the bill
    const struct
    {
        const char *window;
        int column;
        const char *typed;
        const char *value; // the job's value, and its net amount (the order's and the bill's)
        const char *net;
    } cells[] = {
        {"frmOrderFormGST1", ColRate, "33.335", "100.02", "118.02"},
        {"frmOrderFormGST1", ColRate, "0.335", "1.02", "1.20"},
        {"frmOrderFormGST1", ColRate, "0.004", "0", "0"},
        {"frmOrderFormGST1", ColDiscount, "100.005", "450", "531"}, // worked out from "D.%"
        {"frmOrderFormGST1", ColTaxable, "100.005", "450", "118.01"},
        {"frmOrderFormGST", ColRate, "33.335", "100.02", "118.02"},
        {"frmOrderFormGST", ColRate, "0.335", "1.02", "1.20"},
        {"frmOrderFormGST", ColRate, "0.004", "0", "0"},
        {"frmOrderFormGST", ColValue, "100.005", "100.01", "118.01"},
        {"frmOrderForm", ColRate, "33.335", "100.02", "100.02"},
        {"frmOrderForm", ColRate, "0.335", "1.02", "1.02"},
        {"frmOrderForm", ColRate, "0.004", "0", "0"},
        {"frmOrderForm", ColValue, "100.005", "100.01", "100.01"},
    };
    // A stored figure as its text, which must be whole paise.
    const auto stored = [](const QVariant &figure) {
        const Money m = Money::fromVariant(figure);
        EXPECT_EQ(m.toText(), m.rounded(2).toText()) << "no whole paise";
        return m.toText();
    };
    const auto sum = [](std::initializer_list<QString> figures) {
        Money total;
        for (const QString &f : figures)
            total += Money::fromText(f);
        return total.toText();
    };
    int number = 700, date = 0;
    for (const auto &cell : cells) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1: %2 %3 into column %4")
                             .arg(QLatin1String(cell.window), QLatin1String(cell.typed),
                                  paste ? QStringLiteral("pasted") : QStringLiteral("typed"))
                             .arg(cell.column)
                             .toStdString());
            // Each case on a day of its own, whose returns hold its bill alone.
            day = QDate(2024, 6, ++date);
            const QString no = QString::number(++number);
            OrderFormWindow *form = startOrder(cell.window, no, QStringLiteral("3"));
            ASSERT_TRUE(form);
            typeIntoCell(form, cell.column, QLatin1String(cell.typed), paste);
            {
                test::DialogScript dialogs; // no box
                leaveAndAdd(form, Leave::ClickContinue);
                EXPECT_EQ(dialogs.texts(), QStringList());
            }
            ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
            saveOrderForm(form);
            delete form;
            const QString value = Money::fromText(QString::fromLatin1(cell.value)).toText();
            const QString net = Money::fromText(QString::fromLatin1(cell.net)).toText();

            // The job row and the order's foot, as stored.
            const db::Recordset job = db().query(
                QStringLiteral("SELECT d.Qty1, d.Price, d.Amount, IFNULL(NULLIF(d.ON13, 0), "
                               "d.Amount - IFNULL(d.ON12, 0)), IFNULL(d.ON4, 0), IFNULL(d.ON6, "
                               "0), IFNULL(d.ON10, 0), CASE WHEN v.OT2 IS NULL THEN d.Amount "
                               "ELSE d.ON2 END, v.NetAmount, v.Total1 FROM Details d JOIN "
                               "Voucher v USING (VoucherID) WHERE v.TransactionType = 'Order "
                               "Form' AND v.VchNo = ?"),
                {no});
            ASSERT_EQ(job.recordCount(), 1);
            const QString taxable = stored(job.value(3)), sgst = stored(job.value(4)),
                          cgst = stored(job.value(5)), cess = stored(job.value(6));
            EXPECT_EQ(stored(job.value(2)), value);
            // The rate, whatever its decimals, gives the value back.
            EXPECT_EQ((Money::fromVariant(job.value(0)) * Money::fromVariant(job.value(1)))
                          .roundedAway(2)
                          .toText(),
                      value);
            EXPECT_EQ(stored(job.value(7)), net);
            EXPECT_EQ(sum({taxable, sgst, cgst, cess}), net);
            EXPECT_EQ(stored(job.value(8)), net);
            EXPECT_EQ(stored(job.value(9)), net);

            // The bill: what it asks for and its tax lines.
            const qint64 bill = deliver(no);
            ASSERT_GT(bill, 0);
            EXPECT_EQ(Money::fromText(frameBillAmount.remove(QLatin1Char(','))).toText(), net);
            EXPECT_EQ(stored(scalar(
                          QStringLiteral("SELECT BillAmount FROM BillShares WHERE VoucherID = ?"),
                          {bill})),
                      net);
            const db::Recordset billed = db().query(
                QStringLiteral("SELECT SUM(TaxableAmt), SUM(SGSTAmount), SUM(CGSTAmount), "
                               "SUM(IFNULL(AdditionalTaxAmount, 0)) FROM VAT WHERE "
                               "VoucherID = ?"),
                {bill});
            EXPECT_EQ(stored(billed.value(0)), taxable);
            EXPECT_EQ(stored(billed.value(1)), sgst);
            EXPECT_EQ(stored(billed.value(2)), cgst);
            EXPECT_EQ(stored(billed.value(3)), cess);

            // The day's returns, as Ombrel reads them: the GST forms' jobs taxed at 18 %, the
            // form without GST's nil-rated.
            const gstreturns::Period period{day, day};
            const bool taxed = QLatin1String(cell.window) != QLatin1String("frmOrderForm");
            Money b2csTaxable, hsnTaxable, hsnCgst, hsnSgst;
            for (const QStringList &row : gstreturns::b2cSmallCells(db(), period)) {
                EXPECT_EQ(row.value(2), QStringLiteral("18"));
                b2csTaxable += Money::fromText(row.value(3));
            }
            for (const QStringList &row : gstreturns::hsnCells(db(), period)) {
                hsnTaxable += Money::fromText(row.value(6));
                hsnCgst += Money::fromText(row.value(8));
                hsnSgst += Money::fromText(row.value(9));
            }
            EXPECT_EQ(b2csTaxable.toText(), taxed ? taxable : QStringLiteral("0"));
            EXPECT_EQ(hsnTaxable.toText(), taxable);
            EXPECT_EQ(hsnCgst.toText(), cgst);
            EXPECT_EQ(hsnSgst.toText(), sgst);
            const gstreturns::Gstr3BReturn summary = gstreturns::gstr3b(db(), period);
            const auto row3b = [&summary](int row) {
                QStringList figures;
                for (const QString &cell : summary.outward.rows[row].cells.mid(1, 5))
                    figures << Money::fromText(cell).toText(); // empty: nothing, 0
                return figures;
            };
            const QStringList heads{taxable, QStringLiteral("0"), cgst, sgst, cess};
            const QStringList nothing(5, QStringLiteral("0"));
            EXPECT_EQ(row3b(0), taxed ? heads : nothing);                        // (a) taxed
            EXPECT_EQ(row3b(2).value(0), taxed ? QStringLiteral("0") : taxable); // (c) nil
        }
    }
}

// Every grid and list of the three order forms given each key while it has no current row
// (rows there, none current) and while it is empty (the job grid given the focus on a cell and
// then emptied, as the clerk met it): a figure, Enter, the arrows, Tab, Space, Delete, Backspace
// and F3. None works on a row that is not there: the form stays, its lines as they were, and the
// order it saves afterwards is the one typed.
TEST_F(JobGrid, NoKeyInAGridOfTheOrderFormsWorksOnARowThatIsNotThere)
{
    const int keys[] = {Qt::Key_5,      Qt::Key_Return,    Qt::Key_Enter,   Qt::Key_Up,
                        Qt::Key_Down,   Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Space,
                        Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F3};
    const auto viewsOf = [](OrderFormWindow *form) {
        QList<QAbstractItemView *> all;
        for (QTreeWidget *list : form->findChildren<QTreeWidget *>())
            all << list;
        for (widgets::Grid *grid : form->findChildren<widgets::Grid *>())
            all << grid;
        return all;
    };
    // Each key to `view` in the state `prepare` puts it in, as the clerk presses it there;
    // windows a key opens are closed again.
    const auto press = [&](OrderFormWindow *form, QAbstractItemView *view, const char *state,
                           const std::function<void()> &prepare) {
        QPointer<OrderFormWindow> alive(form);
        for (const int key : keys) {
            SCOPED_TRACE(QStringLiteral("%1 %2, key %3")
                             .arg(view->objectName(), QLatin1String(state))
                             .arg(key)
                             .toStdString());
            const QList<QWidget *> before = QApplication::topLevelWidgets();
            test::DialogScript dialogs;
            view->setFocus();
            prepare();
            QTest::keyClick(view, Qt::Key(key));
            QCoreApplication::processEvents();
            ASSERT_TRUE(alive);
            for (QWidget *top : QApplication::topLevelWidgets())
                if (!before.contains(top) && top->isVisible())
                    top->close();
            QCoreApplication::processEvents();
        }
    };
    int number = 600;
    for (const char *window : {"frmOrderFormGST1", "frmOrderFormGST", "frmOrderForm"}) {
        SCOPED_TRACE(window);
        // Empty: no line yet, and the job grid emptied under its focus.
        OrderFormWindow *form = startOrder(window, QString::number(++number));
        ASSERT_TRUE(form);
        for (QAbstractItemView *view : viewsOf(form)) {
            auto *grid = qobject_cast<widgets::Grid *>(view);
            press(form, view, "empty", [&] {
                if (grid) {
                    grid->setCurrentCell(0, orders::ColQty);
                    grid->clearRows();
                } else {
                    static_cast<QTreeWidget *>(view)->clear();
                }
            });
            if (grid) {
                EXPECT_EQ(grid->rowCount(), 0);
            }
        }
        delete form;

        // No current row: a line added, the next one's job frame open on its default job.
        const QString no = QString::number(++number);
        form = startOrder(window, no);
        ASSERT_TRUE(form);
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        ASSERT_EQ(form->LV1->topLevelItemCount(), 1);
        type(form->txtQty, QStringLiteral("2"));
        type(form->txtItemName, QStringLiteral("SH"));
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        ASSERT_EQ(form->LynxGrid1->rowCount(), 1);
        for (QAbstractItemView *view : viewsOf(form)) {
            if (view->model()->rowCount() == 0)
                continue; // no rows to have none current
            press(form, view, "with no current row", [&] {
                view->selectionModel()->clearCurrentIndex();
                if (auto *list = qobject_cast<QTreeWidget *>(view))
                    list->setCurrentItem(nullptr);
            });
            EXPECT_EQ(form->LV1->topLevelItemCount(), 1);
        }
        // The lines typed are the order saved.
        if (form->fraJob->isVisible())
            QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        EXPECT_EQ(form->LV1->topLevelItemCount(), 2);
        saveOrderForm(form);
        delete form;
        EXPECT_EQ(scalar(QStringLiteral("SELECT sum(t.Qty) FROM [Transaction] t JOIN Voucher v "
                                        "USING (VoucherID) WHERE v.VchNo = ?"),
                         {no})
                      .toInt(),
                  3);
    }
}
