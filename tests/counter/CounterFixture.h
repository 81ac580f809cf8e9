#pragma once

// The counter as staff work it, through the real windows: orders booked in the GST order
// form, delivered on GST bills in the delivery window, paid in the quick receipt; and what a
// tax invoice printed, read back from the print's staging table.

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Money.h"
#include "data/VoucherDispatch.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "movement/frmDelivery.h"
#include "orders/JobArithmetic.h"
#include "orders/OrderRecord.h"
#include "orders/Windows.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "printing/AmountInWords.h"
#include "printing/Windows.h"
#include "receipts/BillAdjustments.h"
#include "receipts/Windows.h"
#include "receipts/frmQuickPayment.h"
#include "support/AppFixture.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

// A bill as its tax invoice prints it, read back from the print's staging table: its number,
// its total (the sum of its lines' nets), its tax table (HSN, rate, taxable value, SGST, CGST,
// IGST and cess on each line) and its foot: the line discounts, the share of the bill discount
// and of the service tax, and the Bill Amount it asks for.
struct PrintedBill
{
    struct TaxLine
    {
        QString hsn;
        data::Money rate, taxable, sgst, cgst, igst, cess;
    };
    qint64 voucherId = 0;
    QString number;
    data::Money total;
    QVector<TaxLine> lines;
    data::Money lineDiscount, billDiscount, serviceTax;
    data::Money amount; // "Bill Amount"

    data::Money taxable() const { return sum(&TaxLine::taxable); }
    data::Money sgst() const { return sum(&TaxLine::sgst); }
    data::Money cgst() const { return sum(&TaxLine::cgst); }
    data::Money igst() const { return sum(&TaxLine::igst); }
    data::Money cess() const { return sum(&TaxLine::cess); }
    data::Money value() const { return taxable() + sgst() + cgst() + igst() + cess(); }
    data::Money sum(data::Money TaxLine::*amount) const
    {
        data::Money total;
        for (const TaxLine &l : lines)
            total += l.*amount;
        return total;
    }
};

inline qint64 paise(const data::Money &m)
{
    return qint64(std::llround((m.rounded(2) * data::Money(100)).toDouble()));
}
inline qint64 paise(const QString &text)
{
    return paise(data::Money::fromText(text));
}

// An order of customer 1 (`customer`) booked on `day` in series 1, as a store takes it: two
// shirts (item 1) given job 1 (`job`) at 150 each, 300 in all, ready two days later.
// An order of `count` shirts (item 1) with job 1 `job` at 150 each and one tag, for account 1
// `customer` in series 1, due two days on, as the order form hands it to the store.
inline orders::OrderRecord shirtsOrder(const QDate &day, const QString &number,
                                       const QString &customer, const QString &job, int count)
{
    const data::Money amount(150 * count);
    orders::OrderRecord o;
    o.transactionType = QStringLiteral("Order Form");
    o.date = day;
    o.deliveryDate = day.addDays(2);
    o.seriesId = 1;
    o.vchNo = number;
    o.accountId = 1;
    o.accountName = customer;
    orders::GarmentLine shirts;
    shirts.qty = data::Money(count);
    shirts.itemId = 1;
    shirts.itemName = QStringLiteral("Shirt");
    shirts.basicAmount = shirts.subtotal = amount;
    shirts.noOfTags = data::Money(1);
    orders::JobLine done;
    done.jobId = 1;
    done.jobName = job;
    done.qty = data::Money(count);
    done.rate = data::Money(150);
    done.value = done.taxable = done.netAmount = amount;
    shirts.jobs = {done};
    o.lines = {shirts};
    return o;
}

inline orders::OrderRecord twoShirtsOrder(const QDate &day, const QString &number,
                                          const QString &customer, const QString &job)
{
    return shirtsOrder(day, number, customer, job, 2);
}

struct Garment
{
    QString qty;
    QString item;            // as typed: the short name
    QStringList extraJobs{}; // short names added in the job grid beside the default job
    QString discountRate{};  // the line's discount %, typed where the form shows the box
};

// The order's bill discount as typed at its foot: a percentage, or an amount without one.
struct BillDiscount
{
    QString percent;
    QString amount;
};

// Makes the row of a delivery window's list that shows `number` its current row; a list
// without it fails the test.
inline void chooseOrder(QTreeWidget *orders, const QString &number)
{
    for (int i = 0; i < orders->topLevelItemCount(); ++i)
        for (int c = 0; c < orders->columnCount(); ++c)
            if (orders->topLevelItem(i)->text(c) == number)
                orders->setCurrentItem(orders->topLevelItem(i));
    EXPECT_TRUE(orders->currentItem()) << number.toStdString();
}

// A new order of one shirt washed for ASHA RAO at 150 in series A (the rows
// addShirtWashedFor150 adds), as the order form hands it to the store.
inline orders::OrderRecord shirtWashedFor150Order(const QDate &date, const QString &vchNo)
{
    orders::OrderRecord o =
        shirtsOrder(date, vchNo, QStringLiteral("ASHA RAO"), QStringLiteral("Wash"), 1);
    o.seriesName = QStringLiteral("A");
    o.deliveryDate = date;
    return o;
}

class CounterFixture : public test::AppFixture
{
protected:
    // The day the windows are given; a test moves it on.
    QDate day = QDate(2024, 6, 15);
    // The HSN column of the delivery frame's tax table at the last delivery, and its "Bill
    // Amt.", as the clerk sees them before Done.
    QStringList frameHsn;
    QString frameBillAmount;

    // The counter's windows, the year, GST bills at delivery with the tax added to the
    // rates, no printing asked after a receipt, and the shop whose heading the bills carry
    // (in Maharashtra, 27).
    void SetUp() override
    {
        AppFixture::SetUp();
        signIn(QStringLiteral("Clerk"));
        registerOrdersWindows();
        registerDeliveryWindows();
        registerReceiptsWindows();
        registerPrintingWindows();
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
             {QDate(2024, 4, 1), QDate(2025, 3, 31)});
        exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Automatic'"));
        exec(QStringLiteral("UPDATE Options SET ON10 = 0, OT5 = 'Create Without Asking', "
                            "BillFooter1 = NULL, BillFooter3 = 'Both', ON8 = 1, ON9 = 1, ON6 = 0"));
        exec(QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
        exec(QStringLiteral("INSERT INTO Company (CompanyName, City, StateCode, GSTNo) VALUES "
                            "('CITY DRY CLEANERS', 'Pune', '27', '27AAPFC1234D1ZR')"));
    }

    // ASHA RAO (account 1) and a shirt ("SH") whose default job is Wash at 150 with 9 % + 9 %
    // (177), and a 5 % service tax on the form without GST (157.50).
    void addShirtWashedFor150()
    {
        exec(QStringLiteral("UPDATE Options SET ON2 = 5")); // the service tax without GST
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC, OT23) "
                            "VALUES (1, 'ASHA RAO', 'Pune', 0, 'D', '27')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                            "VALUES (1, 'Shirt', 'SH', 1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (1, 'Wash', 'WA', 9, 9, 0, '998712')"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Wash', 150, 'Y')"));
    }

    template <class W> W *openActive(const char *name)
    {
        auto *w = qobject_cast<W *>(ui::createWindow(QLatin1String(name)));
        EXPECT_NE(w, nullptr) << name;
        if (w)
            showActive(w);
        return w;
    }

    // --- the order form -------------------------------------------------------------------
    void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClicks(w, text);
    }
    void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

    void addGarment(OrderFormWindow *form, const Garment &g)
    {
        type(form->txtQty, g.qty);
        type(form->txtItemName, g.item);
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        ASSERT_TRUE(form->fraJob->isVisible());
        for (const QString &job : g.extraJobs) {
            widgets::Grid *grid = form->LynxGrid1;
            grid->addItem();
            grid->setCurrentCell(grid->rowCount() - 1, orders::ColJob);
            grid->setFocus();
            for (const QChar c : job)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        if (!g.discountRate.isEmpty()) {
            ASSERT_TRUE(form->txtDiscountRate->isVisibleTo(form));
            type(form->txtDiscountRate, g.discountRate);
        }
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
    }

    void saveOrderForm(OrderFormWindow *form)
    {
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::No; // no print
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Order Form Saved")))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    }

    // A new order: its number, the customer as typed, the garments and the cash paid now.
    qint64 bookOrder(const QString &number, const QString &customer, const QList<Garment> &garments,
                     const QString &advance = QString(), const char *window = "frmOrderFormGST1",
                     const BillDiscount &discount = {})
    {
        auto *form = openActive<OrderFormWindow>(window);
        if (!form)
            return 0;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        // New dates the order on the working day; the clerk dates it on the day booked, and
        // the delivery date as many days on as New gave it.
        const qint64 toDelivery = form->dtpDate->date().daysTo(form->dtpDeliveryDate->date());
        form->dtpDate->setDate(day);
        form->dtpDeliveryDate->setDate(day.addDays(toDelivery));
        form->txtVchNo->setText(number);
        type(form->txtAccountName, customer);
        enter(form->txtAccountName);
        for (const Garment &g : garments)
            addGarment(form, g);
        if (!discount.percent.isEmpty())
            type(form->txtTotalDiscountPercentage, discount.percent);
        if (!discount.amount.isEmpty())
            type(form->txtDiscount, discount.amount);
        if (!advance.isEmpty()) {
            QTest::mouseClick(form->cmdPaymentOptions, Qt::LeftButton);
            type(form->txtCashAmt, advance);
            QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        }
        saveOrderForm(form);
        const qint64 id = scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE "
                                                "TransactionType = 'Order Form' AND VchNo = ?"),
                                 {number})
                              .toLongLong();
        EXPECT_GT(id, 0) << number.toStdString();
        delete form;
        return id;
    }

    // --- the delivery window --------------------------------------------------------------
    // Delivers the order's pending lines; `pieces` gives, by item, how many go now where
    // fewer than all do ("0": the line is not ticked). Returns the bill's VoucherID.
    qint64 deliver(const QString &orderNo, const QHash<QString, QString> &pieces = {},
                   const QString &received = QString())
    {
        auto *w = openActive<frmDeliveryGST>("frmDeliveryGST");
        if (!w)
            return 0;
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        QTreeWidget *orders = w->LV1->list();
        QTreeWidgetItem *row = nullptr;
        for (int i = 0; i < orders->topLevelItemCount() && !row; ++i)
            for (int c = 0; c < orders->columnCount(); ++c)
                if (orders->topLevelItem(i)->text(c) == orderNo)
                    row = orders->topLevelItem(i);
        EXPECT_NE(row, nullptr) << orderNo.toStdString();
        if (!row)
            return 0;
        orders->setCurrentItem(row);
        test::DialogScript dialogs;
        for (int i = 0; i < w->LV2->topLevelItemCount(); ++i) {
            QTreeWidgetItem *line = w->LV2->topLevelItem(i);
            const QString item = line->text(frmDeliveryGST::ColItem);
            if (!pieces.contains(item))
                continue;
            if (pieces.value(item) == QLatin1String("0")) {
                line->setCheckState(0, Qt::Unchecked);
                continue;
            }
            w->LV2->setCurrentItem(line);
            dialogs.answerText(pieces.value(item));
            w->LV2_DblClick();
        }
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        // The frame's tax table, as the clerk sees it before Done.
        frameHsn.clear();
        for (int i = 0; i < w->LV4->topLevelItemCount(); ++i)
            frameHsn << w->LV4->topLevelItem(i)->text(0);
        frameBillAmount = w->lblBillAmt->text();
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        w->txtAmountReceived->setText(received);
        w->cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
        // The bill was staged for printing without an error box.
        EXPECT_FALSE(dialogs.texts().join(QStringLiteral(" / ")).contains(QStringLiteral("Info")))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        delete w;
        return scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                     "TransactionType = 'Sale'"))
            .toLongLong();
    }

    // --- the whole-line delivery (the movement windows registered) ------------------------
    // The order's lines handed over whole, with `received` taken. The receipt's VoucherID, 0
    // for none.
    qint64 handOverWhole(const QString &orderNo, const QString &received)
    {
        auto *w = openActive<frmDelivery>("frmDelivery");
        if (!w)
            return 0;
        w->dtpDate->setDate(day);
        w->chkSelectAll->setChecked(true);
        chooseOrder(w->LV1->list(), orderNo);
        w->cmdUpdate->click();
        EXPECT_TRUE(w->fraDelivery->isVisible());
        w->txtDeliveredTo->setText(QStringLiteral("Self"));
        w->txtAmountReceived->setText(received);
        test::DialogScript dialogs;
        dialogs.defaultAnswer = ui::Answer::No; // no print
        w->cmdDone->click();
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        delete w;
        return scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE TransactionType = "
                                     "'Receipt' AND ON2 = (SELECT VoucherID FROM Voucher WHERE "
                                     "TransactionType = 'Order Form' AND VchNo = ?)"),
                      {orderNo})
            .toLongLong();
    }

    // The window a saved voucher opens in, as the dispatcher opens it; null for none.
    template <class W> static W *openedOn(qint64 voucher)
    {
        data::OpenVoucherForModify(voucher);
        W *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<W *>(top))
                w = found;
        return w;
    }

    // The money the customer hands over for a bill just printed: the bill opened again in the
    // delivery window, which shows what it asks for, the amount typed and the bill saved again.
    void payAtDelivery(qint64 bill, const QString &amount)
    {
        test::DialogScript dialogs;
        frmDeliveryGST *w = openedOn<frmDeliveryGST>(bill);
        ASSERT_TRUE(w) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        EXPECT_EQ(w->lblBillAmt->text(), amount);
        w->txtAmountReceived->setText(amount);
        w->cmdDone->click();
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        closeWindows();
    }

    // Undoes the deliveries of a bill's order from the bill, as the delivery window opened
    // on it does.
    void undoDelivery(qint64 bill)
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        frmDeliveryGST *w = openedOn<frmDeliveryGST>(bill);
        ASSERT_TRUE(w) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        w->cmdDelete->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Deleted Successfully"));
        closeWindows();
    }

    // --- the quick receipt ----------------------------------------------------------------
    // A receipt spread over the customer's open bills as the grid proposes it.
    void receive(const QString &customer, const QString &amount)
    {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        if (!w)
            return;
        w->dtpDate->setDate(day);
        const int index = w->cboAccountName->findText(customer, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << customer.toStdString();
        w->cboAccountName->setCurrentIndex(index);
        w->txtVchNo->setFocus(); // the next number of the book
        w->txtPaymentAmount->setText(amount);
        w->txtDiscountAmount->setFocus();
        QTest::keyClick(w->txtDiscountAmount, Qt::Key_Return);
        ASSERT_TRUE(w->fraRef->isVisible());
        // Enter through the bills, as proposed.
        for (int i = 0; i < 10 && w->fraRef->isVisible(); ++i)
            QTest::keyClick(w->GridRef, Qt::Key_Return);
        EXPECT_FALSE(w->fraRef->isVisible());
        test::DialogScript dialogs;
        w->cmdSave->click();
        EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Receipt Saved Successfully")))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        delete w;
    }

    // --- what the books say ---------------------------------------------------------------
    // Every row of every table of the company file, each as its values, sorted.
    QStringList everyRow()
    {
        QStringList rows;
        // The file's token tells the file, not what it holds: it changes as the log is emptied.
        const db::Recordset tables = db().query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite_%' AND name <> 'FileToken'"));
        for (int t = 0; t < tables.recordCount(); ++t) {
            const QString table = db::variantText(tables.row(t).value(0));
            const db::Recordset rs =
                db().query(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)));
            for (int i = 0; i < rs.recordCount(); ++i) {
                QStringList cells{table};
                for (const QVariant &v : rs.row(i))
                    cells << (v.isNull() ? QStringLiteral("<null>") : db::variantText(v));
                rows << cells.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }
    // The rows gone ("- ") and come ("+ ") since `before` was read.
    QStringList movedSince(const QStringList &before)
    {
        const QStringList now = everyRow();
        QStringList moved;
        for (const QString &row : before)
            if (!now.contains(row))
                moved << QStringLiteral("- ") + row;
        for (const QString &row : now)
            if (!before.contains(row))
                moved << QStringLiteral("+ ") + row;
        return moved;
    }
    double customerBalance(qint64 account)
    {
        return data::CustomerBalances(db()).balance(account).toDouble();
    }
    // The bill as the receipt window's grid sees it.
    double billBalance(qint64 order)
    {
        return data::CustomerBalances(db()).billBalance(order).toDouble();
    }
    double orderDue(qint64 order) { return data::OrderBalanceDue(order).value_or(-1).toDouble(); }
    double pendingPieces(qint64 order)
    {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(Qty - ON16 + ON17 - ON15), 0) FROM "
                                     "[Transaction] WHERE VoucherID = ?"),
                      {order})
            .toDouble();
    }
    // The bill the delivery window staged for printing at Done.
    PrintedBill printedBill(qint64 voucherId = 0)
    {
        const db::Recordset rs =
            test::staged(data::CompanyListDb())
                .query(QStringLiteral(
                    "SELECT T22, M1, M2, M3, M5, M6, M10, C10, C11, C12, C13, C14, M12 "
                    "FROM Printing2 ORDER BY rowid LIMIT 1"));
        PrintedBill bill;
        bill.voucherId = voucherId;
        EXPECT_FALSE(rs.isEmpty());
        if (rs.isEmpty())
            return bill;
        bill.number = rs.text(QStringLiteral("T22"));
        const db::Recordset nets =
            test::staged(data::CompanyListDb()).query(QStringLiteral("SELECT N9 FROM Printing2"));
        for (int i = 0; i < nets.recordCount(); ++i)
            bill.total += data::Money::fromVariant(nets.at(i, QStringLiteral("N9")));
        const auto column = [&rs](const char *name) {
            QStringList cells = rs.text(QLatin1String(name)).split(QLatin1Char('\r'));
            cells.removeLast(); // each line ends with a carriage return
            return cells;
        };
        const QStringList hsn = column("M1"), rate = column("M2"), taxable = column("M3"),
                          sgst = column("M5"), cgst = column("M6"), igst = column("M10"),
                          cess = column("C10");
        for (int i = 0; i < hsn.size(); ++i)
            bill.lines.append(
                {hsn[i], data::Money::fromText(rate.value(i)),
                 data::Money::fromText(taxable.value(i)), data::Money::fromText(sgst.value(i)),
                 data::Money::fromText(cgst.value(i)), data::Money::fromText(igst.value(i)),
                 data::Money::fromText(cess.value(i))});
        // The printed total and its tax table agree.
        EXPECT_EQ(paise(bill.total), paise(bill.value())) << bill.number.toStdString();
        // Its foot asks for the total less the discounts plus the service tax, in figures and
        // in words.
        bill.lineDiscount = data::Money::fromText(rs.text(QStringLiteral("C11")));
        bill.billDiscount = data::Money::fromText(rs.text(QStringLiteral("C12")));
        bill.serviceTax = data::Money::fromText(rs.text(QStringLiteral("C13")));
        bill.amount = data::Money::fromText(rs.text(QStringLiteral("C14")));
        EXPECT_EQ(paise(bill.amount),
                  paise(bill.total - bill.lineDiscount - bill.billDiscount + bill.serviceTax))
            << bill.number.toStdString();
        EXPECT_EQ(rs.text(QStringLiteral("M12")), printing::AmountInWords(bill.amount.toFixed()))
            << bill.number.toStdString();
        return bill;
    }
    double billTotal(qint64 bill)
    {
        return scalar(QStringLiteral("SELECT ROUND(ItemsAmount + SGSTAmount + CGSTAmount, 2) "
                                     "FROM Voucher WHERE VoucherID = ?"),
                      {bill})
            .toDouble();
    }
};
