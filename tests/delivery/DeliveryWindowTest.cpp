#include "DeliveryFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/VoucherDispatch.h"
#include "delivery/DeliveryBillTable.h"
#include "delivery/DeliveryHooks.h"
#include "delivery/PendingOrders.h"
#include "delivery/Windows.h"
#include "delivery/frmDeliveryGST.h"
#include "delivery/frmDeliveryList.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"
#include "support/CutTexts.h"
#include "support/DialogScript.h"
#include "support/StagedRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <iostream>

using test::DeliveryFixture;

namespace {

class DeliveryWindow : public DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        setOption(QStringLiteral("ON8"), 1);
        setOption(QStringLiteral("ON6"), 0);
        // Shirt x2, a wash of 100 less 10 with 9% + 9%; Saree x1, 150 with 9% + 9%.
        addOrder(10, QStringLiteral("42"), 1, QDate(2024, 6, 1),
                 {{101,
                   QStringLiteral("Shirt"),
                   2,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 2, 50, 10, 9, 9}}},
                  {102,
                   QStringLiteral("Saree"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9}}}},
                 100);
        ui::clearWindowRegistry();
        registerDeliveryWindows();
    }
    void TearDown() override { ui::clearWindowRegistry(); }

    // A bill opened from the Delivery Book as the clerk opens it: the book of its month, the
    // bill's row opened; the delivery window it opens in.
    frmDeliveryGST *openedFromTheBook(qint64 bill)
    {
        frmDeliveryList book;
        book.dtpFromDate->setDate(QDate(2024, 6, 1));
        book.dtpToDate->setDate(QDate(2024, 6, 30));
        book.cmdOK->click();
        QTreeWidget *rows = book.LV1->list();
        for (int r = 0; r < rows->topLevelItemCount(); ++r)
            if (rows->topLevelItem(r)->text(0) == QString::number(bill))
                rows->setCurrentItem(rows->topLevelItem(r));
        EXPECT_EQ(book.LV1->selectedKey(), QString::number(bill));
        emit book.LV1->rowOpened(book.LV1->selectedKey());
        frmDeliveryGST *opened = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmDeliveryGST *>(top); w && w->isVisible())
                opened = w;
        return opened;
    }
    QString billNoOf(qint64 bill)
    {
        return scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"),
                      {bill})
            .toString();
    }

    QStringList column(const QTreeWidget *list, int c)
    {
        QStringList texts;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            texts << list->topLevelItem(r)->text(c);
        return texts;
    }
};

} // namespace

TEST_F(DeliveryWindow, DeliversAnOrderAndStartsAfreshForTheNext)
{
    frmDeliveryGST w;
    w.show();
    ASSERT_EQ(w.LV1->rowCount(), 1);
    EXPECT_EQ(w.lblSearch->text(), QStringLiteral("Enter : Order No."));
    EXPECT_FALSE(w.cmdPrint->isVisible());

    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    ASSERT_EQ(w.LV2->topLevelItemCount(), 2);
    EXPECT_EQ(column(w.LV2, frmDeliveryGST::ColToBe), QStringList({"2", "1"}));
    EXPECT_EQ(w.LV2->topLevelItem(0)->checkState(0), Qt::Checked);

    {
        // Only 1 of the 2 shirts goes now; 3 is more than the balance, and asked again.
        test::DialogScript dialogs;
        w.LV2->setCurrentItem(w.LV2->topLevelItem(0));
        dialogs.answerText(QStringLiteral("3"));
        dialogs.answer(ui::Answer::Ok);
        dialogs.answerText(QStringLiteral("1"));
        w.LV2_DblClick();
        EXPECT_EQ(dialogs.texts(),
                  QStringList({"Enter Delivered Qty",
                               "Pieces of Shirt must be a whole number from 1 to 2.",
                               "Enter Delivered Qty"}));
        EXPECT_EQ(w.LV2->topLevelItem(0)->text(frmDeliveryGST::ColToBe), QStringLiteral("1"));
    }

    w.cmdUpdate->click();
    ASSERT_TRUE(w.fraDelivery->isVisible());
    // Order 10 is 90 + 16.20 + 150 + 27 = 283.20 less 100 received: 183.20 due.
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("183.20 Dr."));
    EXPECT_EQ(w.lblLedgerBal->text(), QStringLiteral("0.00 Dr."));
    EXPECT_EQ(w.lblBillNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblName->text(), QStringLiteral("Asha Rao"));
    // One shirt of two: 45 and 4.05 + 4.05, with the saree's 150 and 13.50 + 13.50.
    ASSERT_EQ(w.LV4->topLevelItemCount(), 1);
    EXPECT_EQ(w.LV4->topLevelItem(0)->text(2), QStringLiteral("195.00"));
    EXPECT_EQ(w.LV4->topLevelItem(0)->text(3), QStringLiteral("17.55"));

    QTest::keyClicks(w.txtAmountReceived, QStringLiteral("1x50"));
    EXPECT_EQ(w.txtAmountReceived->text(), QStringLiteral("150"));
    w.txtDeliveredTo->setText(QStringLiteral("Asha"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.count(), 1) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
        EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Delivery Successful"));
    }
    const qint64 bill =
        scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale'"))
            .toLongLong();
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {bill})
                  .toDouble(),
              150);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = 101"))
                  .toDouble(),
              1);
    // The bill was staged for printing: one row per job it delivered.
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                  .toInt(),
              2);
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT T22 FROM Printing2 LIMIT 1"))
                  .toString(),
              QStringLiteral("1"));

    // Reset for the next delivery: nothing of this bill is left to be saved again.
    EXPECT_FALSE(w.fraDelivery->isVisible());
    EXPECT_TRUE(w.txtVoucherID1->text().isEmpty());
    EXPECT_TRUE(w.txtVoucherID->text().isEmpty());
    EXPECT_EQ(w.LV2->topLevelItemCount(), 0);
    EXPECT_TRUE(w.txtAmountReceived->text().isEmpty());
    EXPECT_EQ(w.LV1->rowCount(), 1); // one shirt is still to go
}

// After Done the order delivered leaves the list the window holds, and one with pieces still to
// go stays, its page shown again; the orders read are not read again, so an order stored at
// another counter meanwhile ahead of them shows at the next search, while one stored after them
// shows as the list reads on after the last order it read.
TEST_F(DeliveryWindow, DoneDropsTheOrderDeliveredFromTheListItHolds)
{
    const auto oneShirt = [](qint64 line) {
        return Line{line,
                    QStringLiteral("Shirt"),
                    1,
                    {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 50, 0, 9, 9}}};
    };
    addOrder(11, QStringLiteral("43"), 1, QDate(2024, 6, 1), {oneShirt(111)});
    addOrder(12, QStringLiteral("44"), 1, QDate(2024, 6, 2), {oneShirt(121)});
    frmDeliveryGST w;
    w.show();
    const auto listed = [&] {
        QStringList numbers;
        for (int r = 0; r < w.LV1->rowCount(); ++r)
            numbers << w.LV1->rowTexts(r).value(1);
        return numbers;
    };
    ASSERT_EQ(listed(), (QStringList{"42", "43", "44"}));
    addOrder(13, QStringLiteral("45"), 1, QDate(2024, 6, 3), {oneShirt(131)});
    addOrder(14, QStringLiteral("41"), 1, QDate(2024, 5, 30), {oneShirt(141)});

    const auto deliver = [&](const QString &number, int shirtsKept) {
        SCOPED_TRACE(number.toStdString());
        for (int r = 0; r < w.LV1->rowCount(); ++r)
            if (w.LV1->rowTexts(r).value(1) == number)
                w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(r));
        ASSERT_GT(w.LV2->topLevelItemCount(), 0);
        for (int i = 0; i < w.LV2->topLevelItemCount(); ++i)
            w.LV2->topLevelItem(i)->setCheckState(0, Qt::Checked);
        if (shirtsKept > 0) {
            test::DialogScript ask;
            w.LV2->setCurrentItem(w.LV2->topLevelItem(0));
            ask.answerText(QString::number(
                w.LV2->topLevelItem(0)->text(frmDeliveryGST::ColToBe).toInt() - shirtsKept));
            w.LV2_DblClick();
        }
        w.cmdUpdate->click();
        ASSERT_TRUE(w.fraDelivery->isVisible());
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    };
    deliver(QStringLiteral("43"), 0);
    EXPECT_EQ(listed(), (QStringList{"42", "44", "45"}));
    EXPECT_EQ(w.LV1->recordCount(), 3);
    deliver(QStringLiteral("42"), 1);
    EXPECT_EQ(listed(), (QStringList{"42", "44", "45"}));
    EXPECT_EQ(w.LV1->currentPage(), 0);

    // A search emptied reads the list again.
    QTest::keyClicks(w.txtSearch, QStringLiteral("4"));
    w.txtSearch->clear();
    EXPECT_EQ(listed(), (QStringList{"41", "42", "44", "45"}));
}

// The clerk finds the order by its number, delivers it, and the window empties the search box:
// the list shown is the whole list the window last read, less the order delivered whole (an
// order with pieces left stays), without reading it again. With nothing written elsewhere it is
// the list read anew; an order another counter booked meanwhile shows at the next search.
TEST_F(DeliveryWindow, DoneAfterASearchByNumberShowsTheWholeListLessTheOrder)
{
    const auto oneShirt = [](qint64 line) {
        return Line{line,
                    QStringLiteral("Shirt"),
                    1,
                    {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 50, 0, 9, 9}}};
    };
    const struct
    {
        const char *what;
        bool wholeOrder;
        bool bookedElsewhere;
    } cases[] = {{"the order delivered whole", true, false},
                 {"pieces of it left", false, false},
                 {"another counter booking meanwhile", true, true}};
    qint64 next = 200; // each case's orders, their bills numbered above them
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QString::number(100 + next);
        addOrder(next, number, 2, QDate(2024, 6, 3),
                 {{next * 10 + 1,
                   QStringLiteral("Shirt"),
                   2,
                   {{QStringLiteral("Wash"), QStringLiteral("9997"), 2, 50, 0, 9, 9}}}});
        frmDeliveryGST w;
        w.show();
        const QStringList before = w.LV1->rowTexts(0);
        const int listed = w.LV1->recordCount();
        qint64 booked = 0;
        if (c.bookedElsewhere) {
            booked = next + 5;
            addOrder(booked, QString::number(100 + booked), 1, QDate(2024, 5, 30),
                     {oneShirt(booked * 10 + 1)});
        }

        next += 10;
        QTest::keyClicks(w.txtSearch, number);
        ASSERT_EQ(w.LV1->recordCount(), 1);
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.LV2->topLevelItem(0)->setCheckState(0, Qt::Checked);
        if (!c.wholeOrder)
            w.LV2->topLevelItem(0)->setText(frmDeliveryGST::ColToBe, QStringLiteral("1"));
        w.cmdUpdate->click();
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));

        EXPECT_TRUE(w.txtSearch->text().isEmpty());
        QVector<qint64> anew =
            delivery::pendingOrderIds(db(), false, QStringLiteral("Order No."), {});
        anew.removeAll(booked);
        QVector<qint64> shown;
        for (int r = 0; r < w.LV1->rowCount(); ++r)
            shown << w.LV1->list()->topLevelItem(r)->text(0).toLongLong();
        EXPECT_EQ(shown, anew.mid(0, w.LV1->pageSize()));
        EXPECT_EQ(w.LV1->recordCount(), listed - (c.wholeOrder ? 1 : 0));
        EXPECT_EQ(w.LV1->recordCount(), int(anew.size()));
        EXPECT_EQ(w.LV1->rowTexts(0), before);
        if (c.bookedElsewhere) {
            QTest::keyClicks(w.txtSearch, QStringLiteral("1"));
            w.txtSearch->clear();
            EXPECT_EQ(w.LV1->recordCount(), listed);
            EXPECT_EQ(w.LV1->list()->topLevelItem(0)->text(0), QString::number(booked));
        }
    }
}

// A list of more orders than a page: each page shows its orders as the list read anew has them,
// the window reading the keys a page needs as it is shown. After an order is found by its number
// and delivered, every page is still the list read anew: an order of a page shown before, one of
// a page the window has not read yet, and one another counter booked after the window read its
// list (never in it: the list keeps its length).
TEST_F(DeliveryWindow, EveryPageOfALongListIsTheListReadAnew)
{
    const auto oneShirt = [](qint64 id) {
        return Line{id * 10,
                    QStringLiteral("Shirt"),
                    1,
                    {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 50, 0, 9, 9}}};
    };
    for (qint64 id = 300; id < 345; ++id)
        addOrder(id, QString::number(id), 1 + id % 3, QDate(2024, 6, 1).addDays(int(id % 7)),
                 {oneShirt(id)});
    const auto pagesMatch = [&](frmDeliveryGST &w, const char *when) {
        SCOPED_TRACE(when);
        const QVector<qint64> anew =
            delivery::pendingOrderIds(db(), false, QStringLiteral("Order No."), {});
        ASSERT_EQ(w.LV1->recordCount(), int(anew.size()));
        const int pages = (int(anew.size()) + w.LV1->pageSize() - 1) / w.LV1->pageSize();
        ASSERT_GT(pages, 2);
        for (int page = pages - 1; page >= 0; --page) {
            w.LV1->fillListPage(page);
            QVector<qint64> shown;
            for (int r = 0; r < w.LV1->rowCount(); ++r)
                shown << w.LV1->list()->topLevelItem(r)->text(0).toLongLong();
            EXPECT_EQ(shown, anew.mid(page * w.LV1->pageSize(), w.LV1->pageSize()))
                << "page " << page;
        }
    };
    const struct
    {
        const char *delivered;
        qint64 order;
        bool everyPageShown; // before the order is delivered
        bool bookedSince;
    } cases[] = {{"an order of a page shown before", 341, true, false},
                 {"an order of a page not read yet", 342, false, false},
                 {"an order another counter booked since", 400, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delivered);
        frmDeliveryGST w;
        w.show();
        if (c.everyPageShown)
            pagesMatch(w, "opened");
        w.LV1->fillListPage(0);
        const int listed = w.LV1->recordCount();
        const QString first = w.LV1->list()->topLevelItem(0)->text(2);
        if (c.bookedSince)
            addOrder(c.order, QString::number(c.order), 1, QDate(2024, 6, 9), {oneShirt(c.order)});
        QTest::keyClicks(w.txtSearch, QString::number(c.order));
        ASSERT_EQ(w.LV1->recordCount(), 1);
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.LV2->topLevelItem(0)->setCheckState(0, Qt::Checked);
        w.cmdUpdate->click();
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
        EXPECT_TRUE(w.txtSearch->text().isEmpty());
        EXPECT_EQ(w.LV1->recordCount(), listed - (c.bookedSince ? 0 : 1));
        EXPECT_EQ(w.LV1->list()->topLevelItem(0)->text(2), first);
        pagesMatch(w, "after Done");
    }
}

// The delivery frame opens over the lists of a window the main window holds at its size:
// all of it shows, nothing squeezed below the room it needs or lying on another part.
TEST_F(DeliveryWindow, TheDeliveryFrameShowsWholeInsideTheWindow)
{
    QMdiArea area;
    area.resize(1366, 660);
    auto *w = new frmDeliveryGST;
    // As the main window holds it: at the size the window chose, if it chose one.
    const bool sized = w->testAttribute(Qt::WA_Resized);
    const QSize chosen = w->size();
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    w->show();
    if (sized)
        frame->resize(frame->size() - w->size() + chosen);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    w->chkSelectAll->click();
    w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
    w->cmdUpdate->click();
    ASSERT_TRUE(w->fraDelivery->isVisible());
    QCoreApplication::processEvents();

    // The order list's columns up to the balance show without scrolling.
    const QTreeWidget *orders = w->LV1->list();
    EXPECT_LE(orders->header()->sectionPosition(8) + orders->header()->sectionSize(8),
              orders->viewport()->width());
    EXPECT_TRUE(w->rect().contains(w->fraDelivery->geometry()));
    const QStringList cut = test::cutTexts(w);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    QWidgetList parts;
    for (QWidget *part : w->fraDelivery->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (part->isVisibleTo(w))
            parts << part;
    for (int i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]->objectName().toStdString());
        EXPECT_GE(parts[i]->height(), parts[i]->minimumSizeHint().height());
        for (int j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[j]->objectName().toStdString();
    }
}

// On the clerk's 1366 x 768 screen the lines list shows every column at once, the tick
// boxes beside "To be", and a line's three jobs by their whole names.
TEST_F(DeliveryWindow, TheLinesShowEveryColumnAndWholeJobNames)
{
    addOrder(20, QStringLiteral("43"), 1, QDate(2024, 6, 1),
             {{201,
               QStringLiteral("Saree Silk Heavy"),
               1,
               {{QStringLiteral("Dry Clean"), QStringLiteral("9997"), 1, 150, 0, 9, 9},
                {QStringLiteral("Steam Press"), QStringLiteral("9997"), 1, 50, 0, 9, 9},
                {QStringLiteral("Darning And Repair"), QStringLiteral("9997"), 1, 80, 0, 9, 9}}}});
    QMdiArea area;
    area.resize(1366, 660);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // As the main window holds it: at the size it chose.
    auto *w = new frmDeliveryGST;
    const QSize chosen = w->size();
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    w->show();
    frame->resize(frame->size() - w->size() + chosen);
    QCoreApplication::processEvents();
    EXPECT_LE(frame->width(), area.viewport()->width());
    QTreeWidget *orders = w->LV1->list();
    for (int r = 0; r < orders->topLevelItemCount(); ++r)
        if (orders->topLevelItem(r)->text(2) == QLatin1String("43"))
            orders->setCurrentItem(orders->topLevelItem(r));
    emit orders->itemClicked(orders->currentItem(), 0);
    ASSERT_EQ(w->LV2->topLevelItemCount(), 1);
    QCoreApplication::processEvents();

    const QHeaderView *header = w->LV2->header();
    for (int c = 0; c < header->count(); ++c) {
        if (w->LV2->isColumnHidden(c))
            continue;
        SCOPED_TRACE(w->LV2->headerItem()->text(c).toStdString());
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  w->LV2->viewport()->width());
    }
    const QString jobs = w->LV2->topLevelItem(0)->text(frmDeliveryGST::ColJob);
    EXPECT_EQ(jobs, QStringLiteral("Dry Clean, Steam Press, Darning And Repair"));
    EXPECT_GE(header->sectionSize(frmDeliveryGST::ColJob),
              w->LV2->fontMetrics().horizontalAdvance(jobs) + 8);
}

TEST_F(DeliveryWindow, TheDispatcherOpensABillWhichCanBeUndone)
{
    delivery::DeliveryStore store(db());
    const qint64 bill =
        store.save(test::FullRights, deliveryOf(10, {101, 102}, QStringLiteral("183.20")));

    test::DialogScript dialogs;
    data::OpenVoucherForModify(bill);
    ASSERT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    frmDeliveryGST *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<frmDeliveryGST *>(top))
            w = found;
    ASSERT_TRUE(w);
    QPointer<frmDeliveryGST> alive(w);
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("10"));
    EXPECT_EQ(w->txtVoucherID1->text(), QString::number(bill));
    EXPECT_EQ(w->lblBillNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtAmountReceived->text(), QStringLiteral("183.20"));
    EXPECT_EQ(w->LV4->topLevelItemCount(), 1);
    EXPECT_TRUE(w->fraDelivery->isVisible());
    EXPECT_EQ(column(w->LV2, frmDeliveryGST::ColToBe), QStringList({"", ""}));

    dialogs.answer(ui::Answer::No);
    w->cmdDelete->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              1);

    dialogs.answer(ui::Answer::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Deleted Successfully"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ON15) FROM [Transaction] WHERE VoucherID = 10"))
                  .toDouble(),
              0);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull()); // the window closed itself
}

// A paid bill reopened from the Delivery Book and closed, in either way and under either
// receipt print setting, leaves nothing to the next delivery: another order delivered in the
// same window starts empty and dated today, without the saved bill's buttons, and its Done
// saves a bill of its own beside that order's earlier bill.
TEST_F(DeliveryWindow, AReopenedBillLeavesNothingToTheNextDelivery)
{
    delivery::DeliveryStore store(db());
    delivery::DeliveryInput paid =
        deliveryOf(10, {101}, QStringLiteral("100"), QStringLiteral("5"));
    paid.details.photoPath = QStringLiteral("gate.jpg");
    const qint64 paidBill = store.save(test::FullRights, paid);
    const struct
    {
        int printMode;
        bool titleStrip; // the frame's "X" strip, or the window's close button
    } cases[] = {{0, true}, {0, false}, {5, true}, {5, false}};
    qint64 order = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.printMode << c.titleStrip);
        // Another order with a blanket delivered on an earlier bill and a coat still to go.
        order += 10;
        const QString orderNo = QString::number(order + 100);
        addOrder(order, orderNo, 2, QDate(2024, 6, 2),
                 {{order * 10 + 1,
                   QStringLiteral("Blanket"),
                   1,
                   {{QStringLiteral("Wash"), QStringLiteral("9996"), 1, 100, 0, 2.5, 2.5}}},
                  {order * 10 + 2,
                   QStringLiteral("Coat"),
                   1,
                   {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 200, 0, 9, 9}}}});
        const qint64 earlier =
            store.save(test::FullRights, deliveryOf(order, {order * 10 + 1}, QStringLiteral("50")));
        const auto earlierBill = [&] {
            return scalar(
                       QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?1) "
                                      "|| ' ' || (SELECT SUM(Amount) FROM Tran WHERE VoucherID "
                                      "= ?1) || ' ' || (SELECT COUNT(*) FROM VAT WHERE "
                                      "VoucherID = ?1)"),
                       {earlier})
                .toString();
        };
        const QString earlierAsSaved = earlierBill();
        setOption(QStringLiteral("ON6"), c.printMode);

        test::DialogScript dialogs;
        QPointer<frmDeliveryGST> w = openedFromTheBook(paidBill);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->fraDelivery->isVisible());
        ASSERT_EQ(w->txtAmountReceived->text(), QStringLiteral("100"));
        ASSERT_TRUE(w->cmdDelete->isVisible());
        if (c.titleStrip)
            QTest::mouseClick(w->lblClose, Qt::LeftButton);
        else
            w->cmdClose->click();
        ASSERT_FALSE(w->fraDelivery->isVisible());

        w->txtSearch->setText(orderNo);
        ASSERT_EQ(w->LV1->rowCount(), 1);
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        ASSERT_EQ(column(w->LV2, frmDeliveryGST::ColItem), QStringList{QStringLiteral("Coat")});
        w->cmdUpdate->click();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        for (const QLineEdit *box : {w->txtDeliveredTo, w->txtMobile, w->txtRemarks,
                                     w->txtAmountReceived, w->txtDiscount, w->txtVoucherID1})
            EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        EXPECT_EQ(w->lblPhotoPath->text(), QString());
        EXPECT_EQ(w->dtpDate->date(), QDate::currentDate());
        EXPECT_EQ(column(w->LV4, 0), QStringList{QStringLiteral("9997")});
        for (const QPushButton *b :
             {w->cmdDelete, w->cmdPrint, w->cmdPreview, w->cmdEmail, w->cmdWhatsapp})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(w->cmdDone->isVisible());
        const QString shownNo = w->lblBillNo->text();
        w->cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
        const qint64 bill = scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE "
                                                  "TransactionType = 'Sale' AND ON2 = ?"),
                                   {order})
                                .toLongLong();
        ASSERT_NE(bill, earlier);
        EXPECT_EQ(billNoOf(bill), shownNo);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Date || ' ' || TotalAmount || ' ' || "
                                        "BillSundryAmount || ' ' || OT2 FROM Voucher WHERE "
                                        "VoucherID = ?"),
                         {bill})
                      .toString(),
                  QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 0.0 0.0 "));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM Tran WHERE VoucherID = ?"), {bill}).toInt(),
            0);
        EXPECT_EQ(earlierBill(), earlierAsSaved);
        delete w;
    }
    // The paid bill itself is as it was saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE VoucherID = ?"), {paidBill})
                  .toDouble(),
              105);
}

// Done follows the right to add a bill for a new delivery and the right to change one for a
// bill opened again, whatever the window showed before.
TEST_F(DeliveryWindow, DoneFollowsTheRightToAddOrToChangeABill)
{
    const qint64 bill = delivery::DeliveryStore(db()).save(test::FullRights, deliveryOf(10, {101}));
    addOrder(20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
             {{201,
               QStringLiteral("Blanket"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9996"), 1, 100, 0, 2.5, 2.5}}}});
    const struct
    {
        const char *add, *modify;
        bool doneOnTheBill, doneOnTheNext;
    } cases[] = {{"N", "Y", true, false}, {"Y", "N", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.add << c.modify);
        exec(QStringLiteral("DELETE FROM UserProfile"));
        exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, View) "
                            "VALUES ('Clerk', 'Sales', ?, ?, 'Y')"),
             {QLatin1String(c.add), QLatin1String(c.modify)});
        QPointer<frmDeliveryGST> w = openedFromTheBook(bill);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->cmdDone->isVisible(), c.doneOnTheBill);
        w->closeDeliveryFrame();
        w->txtSearch->setText(QStringLiteral("43"));
        w->chkSelectAll->setChecked(true);
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        w->cmdUpdate->click();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        EXPECT_EQ(w->cmdDone->isVisible(), c.doneOnTheNext);
        delete w;
    }
}

// Done on a bill opened again with nothing changed writes nothing and says so; one change
// saves the bill again.
TEST_F(DeliveryWindow, DoneOnABillWithNothingChangedWritesNothing)
{
    const struct
    {
        bool gst;
        const char *said;
    } cases[] = {{true, "Nothing was changed on bill 1."},
                 {false, "Nothing was changed on this delivery."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        delivery::DeliveryStore store(db());
        store.undo(test::FullRights, 10);
        setOption(QStringLiteral("ON8"), c.gst ? 1 : 0);
        delivery::DeliveryInput in = deliveryOf(10, {101, 102}, QStringLiteral("100"));
        in.details.photoPath = QStringLiteral("gate.jpg");
        const qint64 bill = store.save(test::FullRights, in);
        const auto written = [&] {
            return scalar(QStringLiteral("SELECT (SELECT group_concat(rowid) FROM Voucher) || ' ' "
                                         "|| (SELECT group_concat(rowid) FROM Tran) || ' ' || "
                                         "IFNULL((SELECT group_concat(rowid) FROM VAT), '')"))
                .toString();
        };
        const QString asSaved = written();
        frmDeliveryGST w;
        w.ModifyFields(bill);
        w.show();
        {
            test::DialogScript dialogs;
            w.cmdDone->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QLatin1String(c.said)});
        }
        EXPECT_EQ(written(), asSaved);
        EXPECT_TRUE(w.fraDelivery->isVisible());
        w.txtRemarks->setText(QStringLiteral("handed to the driver"));
        {
            test::DialogScript dialogs;
            w.cmdDone->click();
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT OT4 FROM Voucher WHERE VoucherID = ?"), {bill})
                      .toString(),
                  QStringLiteral("handed to the driver"));
    }
}

// The delivery's date takes a whole date typed as typed, whatever month the box shows, and the
// bill number shown follows it as the save numbers the bill: the numbering starts again on
// 1 April 2025, after bill 7 of March.
TEST_F(DeliveryWindow, TheDeliveryDateIsTakenAsTypedAndTheBillNumberShownIsSaved)
{
    setOption(QStringLiteral("ON11"), 1);
    setOption(QStringLiteral("OD1"), QDate(2025, 4, 1));
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, TaxSystem, "
                        "PurchaseBillNo, Date) VALUES (500, 'Sale', 'GST', '7', ?)"),
         {QDate(2025, 3, 20)});
    // Booked before every date typed below, so that none is before its order.
    exec(QStringLiteral("UPDATE Voucher SET Date = ? WHERE VoucherID = 10"), {QDate(2024, 1, 2)});
    const struct
    {
        QDate shown;
        const char *typed;
        QDate date;
        const char *number;
    } cases[] = {
        {QDate(2025, 2, 10), "31-03-2025", QDate(2025, 3, 31), "8"},
        {QDate(2025, 2, 10), "30042025", QDate(2025, 4, 30), "1"},
        {QDate(2024, 2, 29), "1.4.2025", QDate(2025, 4, 1), "1"},
        {QDate(2025, 4, 15), "28-02-2025", QDate(2025, 2, 28), "8"},
        {QDate(2025, 4, 15), "31012025", QDate(2025, 1, 31), "8"},
        {QDate(2025, 4, 30), "29-02-2024", QDate(2024, 2, 29), "8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        delivery::DeliveryStore(db()).undo(test::FullRights, 10);
        frmDeliveryGST w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.cmdUpdate->click();
        ASSERT_TRUE(w.fraDelivery->isVisible());
        w.dtpDate->setDate(c.shown);
        w.dtpDate->setFocus();
        w.dtpDate->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(w.dtpDate, QLatin1String(c.typed));
        QTest::keyClick(w.dtpDate, Qt::Key_Return); // on to "Delivered to"
        EXPECT_EQ(w.dtpDate->date(), c.date);
        EXPECT_EQ(QApplication::focusWidget(), w.txtDeliveredTo);
        EXPECT_EQ(w.lblBillNo->text(), QLatin1String(c.number));
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
        const qint64 bill = scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE "
                                                  "TransactionType = 'Sale' AND ON2 = 10"))
                                .toLongLong();
        EXPECT_EQ(billNoOf(bill), QLatin1String(c.number));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Date FROM Voucher WHERE VoucherID = ?"), {bill}).toDate(),
            c.date);
    }
}

// Done while a date is still being typed ends the typing first: what names no date is refused,
// naming it, and nothing is saved on the date the box showed before, whether the click moves
// the focus (a mouse) or not (the program's click); the button is not left down.
TEST_F(DeliveryWindow, DoneWhileADateIsTypedSavesNothing)
{
    for (const bool byMouse : {true, false}) {
        for (const char *typed : {"15-03-202", "31-06"}) {
            SCOPED_TRACE(std::string(typed) + (byMouse ? " by the mouse" : " by the program"));
            frmDeliveryGST w;
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.chkSelectAll->click();
            w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
            w.cmdUpdate->click();
            ASSERT_TRUE(w.fraDelivery->isVisible());
            const QDate shown = w.dtpDate->date();
            w.dtpDate->setFocus();
            w.dtpDate->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(w.dtpDate, QLatin1String(typed));
            test::DialogScript dialogs;
            if (byMouse)
                QTest::mouseClick(w.cmdDone, Qt::LeftButton);
            else
                w.cmdDone->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QLatin1String(typed) + QStringLiteral(" is not a date.")});
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE "
                                            "TransactionType = 'Sale' AND ON2 = 10"))
                          .toInt(),
                      0);
            EXPECT_EQ(w.dtpDate->date(), shown);
            EXPECT_EQ(QApplication::focusWidget(), w.dtpDate);
            EXPECT_FALSE(w.cmdDone->isDown());
        }
    }
}

// "Bill Amt." shows what the bill of the pieces chosen asks for before Done, and what a saved
// bill asks for when it is shown again, also a bill saved before its charges were kept: what
// its print asks for.
TEST_F(DeliveryWindow, TheFrameShowsWhatTheBillAsks)
{
    setOption(QStringLiteral("ON6"), 5); // the frame stays on the bill saved
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    {
        test::DialogScript dialogs;
        w.LV2->setCurrentItem(w.LV2->topLevelItem(0));
        dialogs.answerText(QStringLiteral("1"));
        w.LV2_DblClick();
    }
    w.cmdUpdate->click();
    // One shirt of two: 45 + 4.05 + 4.05; the saree: 150 + 13.50 + 13.50.
    EXPECT_EQ(w.lblBillAmt->text(), QStringLiteral("230.10"));
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("183.20 Dr."));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    const qint64 bill = w.txtVoucherID1->text().toLongLong();
    const auto printedAmount = [&] {
        return test::staged(data::CompanyListDb())
            .scalar(QStringLiteral("SELECT C14 FROM Printing2 LIMIT 1"))
            .toString();
    };
    EXPECT_EQ(w.lblBillAmt->text(), QStringLiteral("230.10"));
    EXPECT_EQ(printedAmount(), QStringLiteral("230.10"));
    // The other shirt, on the next bill.
    w.closeDeliveryFrame();
    w.chkSelectAll->setChecked(true);
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    EXPECT_EQ(w.lblBillAmt->text(), QStringLiteral("53.10"));

    for (const bool sharesKept : {true, false}) {
        SCOPED_TRACE(sharesKept);
        if (!sharesKept)
            exec(QStringLiteral("DELETE FROM BillShares WHERE VoucherID = ?"), {bill});
        frmDeliveryGST opened;
        opened.ModifyFields(bill);
        EXPECT_EQ(opened.lblBillAmt->text(), QStringLiteral("230.10"));
        ASSERT_NO_THROW(delivery::FillDeliveryBillTable(bill));
        EXPECT_EQ(printedAmount(), opened.lblBillAmt->text());
    }
}

TEST_F(DeliveryWindow, WithTheDocumentOptionASecondDoneSavesTheSameBillAgain)
{
    setOption(QStringLiteral("ON6"), 5); // "Show Print, Email, Whatsapp Options"
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    w.txtAmountReceived->setText(QStringLiteral("100"));
    test::DialogScript dialogs;
    w.cmdDone->click();
    const QString bill = w.txtVoucherID1->text();
    ASSERT_FALSE(bill.isEmpty());
    EXPECT_TRUE(w.fraDelivery->isVisible());
    // The balances as saved: 183.20 was due before the 100 taken.
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("83.20 Dr."));
    EXPECT_EQ(w.lblLedgerBal->text(), QStringLiteral("83.20 Dr."));
    EXPECT_TRUE(w.cmdPrint->isVisible());
    EXPECT_TRUE(w.cmdWhatsapp->isVisible());

    w.txtAmountReceived->setText(QStringLiteral("183.20"));
    w.cmdDone->click();
    EXPECT_EQ(w.txtVoucherID1->text(), bill);
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("0.00 Dr."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {bill})
                  .toDouble(),
              183.2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ON15) FROM [Transaction] WHERE VoucherID = 10"))
                  .toDouble(),
              3);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM VAT WHERE VoucherID = ?"), {bill}).toInt(), 1);

    // Closing the frame starts afresh and hides the document buttons.
    w.closeDeliveryFrame();
    EXPECT_FALSE(w.cmdPrint->isVisible());
    EXPECT_TRUE(w.txtVoucherID1->text().isEmpty());
    EXPECT_EQ(w.LV2->topLevelItemCount(), 0);
}

TEST_F(DeliveryWindow, TwoWindowsOnOneOrderDeliverItsPiecesOnce)
{
    frmDeliveryGST first, second;
    for (frmDeliveryGST *w : {&first, &second}) {
        w->show();
        w->chkSelectAll->click();
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        w->cmdUpdate->click();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        EXPECT_EQ(w->lblBillNo->text(), QStringLiteral("1")); // a proposal: nothing is held
        w->txtAmountReceived->setText(QStringLiteral("183.20"));
    }
    {
        test::DialogScript dialogs;
        first.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    const auto written = [&] {
        return scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher WHERE TransactionType "
                                     "= 'Sale') || ' ' || (SELECT SUM(Amount) FROM Tran WHERE "
                                     "ON2 = 10) || ' ' || (SELECT SUM(ON15) FROM [Transaction] "
                                     "WHERE VoucherID = 10)"))
            .toString();
    };
    EXPECT_EQ(written(), QStringLiteral("1 183.2 3.0"));
    {
        test::DialogScript dialogs;
        second.cmdDone->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("left to deliver")))
            << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(written(), QStringLiteral("1 183.2 3.0"));
    // Nothing typed in the second window is lost.
    EXPECT_TRUE(second.fraDelivery->isVisible());
    EXPECT_EQ(second.txtAmountReceived->text(), QStringLiteral("183.20"));
}

TEST_F(DeliveryWindow, TwoWindowsTakingMoneyOnOneOrderTakeNoMoreThanItOwes)
{
    // Both counters list order 10 (183.20 due); one hands over the shirts with 100 taken, the
    // other, listed before, the saree with the whole 183.20.
    frmDeliveryGST shirts, saree;
    for (frmDeliveryGST *w : {&shirts, &saree}) {
        w->show();
        w->chkSelectAll->click();
        w->LV1->list()->setCurrentItem(w->LV1->list()->topLevelItem(0));
        ASSERT_EQ(w->LV2->topLevelItemCount(), 2);
    }
    shirts.LV2->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    saree.LV2->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    for (frmDeliveryGST *w : {&shirts, &saree}) {
        w->cmdUpdate->click();
        EXPECT_EQ(w->lblOrderBal->text(), QStringLiteral("183.20 Dr."));
    }
    shirts.txtAmountReceived->setText(QStringLiteral("100"));
    saree.txtAmountReceived->setText(QStringLiteral("183.20"));
    {
        test::DialogScript dialogs;
        shirts.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    {
        test::DialogScript dialogs;
        saree.cmdDone->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Only 83.20 is left to pay on this order: another "
                                             "counter took 100.00 meanwhile.")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Tran WHERE ON2 = 10")).toDouble(),
              100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = 102"))
                  .toDouble(),
              0);
    // The clerk's entry is kept to mend.
    EXPECT_TRUE(saree.fraDelivery->isVisible());
    EXPECT_EQ(saree.txtAmountReceived->text(), QStringLiteral("183.20"));
    saree.txtAmountReceived->setText(QStringLiteral("83.20"));
    {
        test::DialogScript dialogs;
        saree.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(data::OrderBalanceDue(10), data::Money());
}

// Money beyond what the frame showed was left on the order is refused for what it is; money
// another counter took after the frame showed the balance is named as such, typed or filled
// by quick delivery; with a discount typed, what may still be received after it is named.
TEST_F(DeliveryWindow, MoneyBeyondTheBalanceIsRefusedForTheRightReason)
{
    const QString took = QStringLiteral(
        "Only 133.20 is left to pay on this order: another counter took 50.00 meanwhile.");
    const struct
    {
        bool quick;
        bool elsewhere; // another counter takes 50 once the frame is open
        const char *typed;
        QString said;
        const char *discount = "";
    } cases[] = {
        {false, false, "183.21", QStringLiteral("Only 183.20 is left to pay on this order.")},
        {false, true, "183.20", took},
        {true, true, nullptr, took},
        {false, false, "180",
         QStringLiteral("Only 173.20 is left to pay on this order after the discount of 10.00."),
         "10"},
        {false, true, "130",
         QStringLiteral("Only 123.20 is left to pay on this order after the discount of 10.00: "
                        "another counter took 50.00 meanwhile."),
         "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quick << c.elsewhere);
        exec(QStringLiteral("DELETE FROM Tran WHERE VoucherID = 90"));
        setOption(QStringLiteral("ON7"), c.quick ? 1 : 0);
        frmDeliveryGST w;
        w.show();
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.cmdUpdate->click();
        ASSERT_EQ(w.lblOrderBal->text(), QStringLiteral("183.20 Dr."));
        if (c.typed)
            w.txtAmountReceived->setText(QLatin1String(c.typed));
        else
            EXPECT_EQ(w.txtAmountReceived->text(), QStringLiteral("183.20"));
        w.txtDiscount->setText(QLatin1String(c.discount));
        if (c.elsewhere)
            exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, "
                                "ON2) VALUES (90, 'Receipt', 1, 50, 'C', 10)"));
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.said});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = "
                                        "'Sale'"))
                      .toInt(),
                  0);
    }
}

TEST_F(DeliveryWindow, DoneBillsTheLinesAndPiecesTickedWhenItIsPressed)
{
    // Order 20, Ravi: a blanket of 100 at 2.5% + 2.5%.
    addOrder(20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
             {{201,
               QStringLiteral("Blanket"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9996"), 1, 100, 0, 2.5, 2.5}}}});
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    QTreeWidget *orders = w.LV1->list();
    ASSERT_EQ(orders->topLevelItemCount(), 2);
    const auto vat = [&](const char *column) {
        return scalar(QStringLiteral("SELECT group_concat(%1, ' ') FROM VAT WHERE VoucherID = "
                                     "(SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType "
                                     "= 'Sale')")
                          .arg(QLatin1String(column)))
            .toString();
    };

    // The frame opened on order 10, then order 20 chosen above it: order 20 is billed with
    // its own tax lines and party.
    orders->setCurrentItem(orders->topLevelItem(0));
    w.cmdUpdate->click();
    orders->setCurrentItem(orders->topLevelItem(1));
    ASSERT_EQ(w.txtVoucherID->text(), QStringLiteral("20"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(vat("HSNCode || ':' || TaxableAmt || ':' || SGSTAmount || ':' || PartyName"),
              QStringLiteral("9996:100.0:2.5:Ravi & Sons 100%"));
    EXPECT_EQ(w.lblOrderBal->text(), QStringLiteral("105.00 Dr.")); // Ravi's, not Asha's 183.20
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT T21 || ' / ' || M3 FROM Printing2 LIMIT 1"))
                  .toString(),
              QStringLiteral("Ravi & Sons 100% / 100.00\r"));

    // The frame opened with both shirts, then one shirt only: one shirt is billed.
    orders->setCurrentItem(orders->topLevelItem(0));
    ASSERT_EQ(w.txtVoucherID->text(), QStringLiteral("10"));
    w.cmdUpdate->click();
    ASSERT_EQ(w.LV4->topLevelItem(0)->text(2), QStringLiteral("240.00")); // 90 + 150
    {
        test::DialogScript dialogs;
        w.LV2->setCurrentItem(w.LV2->topLevelItem(0));
        dialogs.answerText(QStringLiteral("1"));
        w.LV2_DblClick();
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    // One shirt: 45 and 4.05 + 4.05, with the saree's 150 and 13.50 + 13.50.
    EXPECT_EQ(vat("TaxableAmt || ':' || SGSTAmount || ':' || TotalAmount"),
              QStringLiteral("195.0:17.55:230.1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ON15 FROM [Transaction] WHERE TransactionID = 101"))
                  .toDouble(),
              1);
}

TEST_F(DeliveryWindow, AnAmountNoShopCanHoldIsRefusedWithItsBoxKept)
{
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    w.txtDiscount->setText(QStringLiteral("99999999999"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Discount is too large")))
            << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(w.txtDiscount->text(), QStringLiteral("99999999999"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              0);
}

TEST_F(DeliveryWindow, ABillThatCannotBeStagedIsNeitherMailedNorSentAnotherBillInstead)
{
    // Asha's bill is staged; then Ravi's bill is opened, and his account goes.
    addOrder(20, QStringLiteral("43"), 2, QDate(2024, 6, 2),
             {{201,
               QStringLiteral("Blanket"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9996"), 1, 100, 0, 2.5, 2.5}}}});
    delivery::DeliveryStore store(db());
    const qint64 asha = store.save(test::FullRights, deliveryOf(10, {101, 102}));
    const qint64 ravi = store.save(test::FullRights, deliveryOf(20, {201}));
    QStringList sent;
    delivery::emailBillHook() = [&](QWidget *, const QString &file, const db::Recordset &) {
        sent << file;
    };
    delivery::whatsAppBillHook() = [&](QWidget *, const QString &file, const db::Recordset &) {
        sent << file;
    };

    frmDeliveryGST w;
    w.ModifyFields(ravi);
    w.show();
    ASSERT_TRUE(w.cmdEmail->isVisible());
    exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 2"));
    for (QPushButton *button : {w.cmdEmail, w.cmdWhatsapp}) {
        SCOPED_TRACE(button->objectName().toStdString());
        delivery::FillDeliveryBillTable(asha);
        test::DialogScript dialogs;
        button->click();
        EXPECT_EQ(dialogs.count(), 1); // the staging's error
        EXPECT_EQ(test::staged(data::CompanyListDb())
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing2"))
                      .toInt(),
                  0);
    }
    EXPECT_TRUE(sent.isEmpty());
    delivery::emailBillHook() = nullptr;
    delivery::whatsAppBillHook() = nullptr;
}

// Quick delivery fills the amount received with what is due on the order, and nothing for
// an order paid beyond its bill: a negative amount would only be refused at the save.
TEST_F(DeliveryWindow, QuickDeliveryFillsAnAmountTheSaveTakes)
{
    setOption(QStringLiteral("ON7"), 1);
    const struct
    {
        double paidLater; // taken on the order after booking
        const char *orderBalance, *received;
    } cases[] = {{0, "183.20 Dr.", "183.20"}, {300, "116.80 Cr.", "0.00"}};
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM Tran WHERE VoucherID = 90"));
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, TranType, AccountID, Amount, DC, ON2) "
                            "VALUES (90, 'Receipt', 1, ?, 'C', 10)"),
             {c.paidLater});
        frmDeliveryGST w;
        w.show();
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        w.cmdUpdate->click();
        EXPECT_EQ(w.lblOrderBal->text(), QLatin1String(c.orderBalance));
        EXPECT_EQ(w.txtAmountReceived->text(), QLatin1String(c.received));
        EXPECT_EQ(w.txtDeliveredTo->text(), QStringLiteral("Asha Rao"));
    }
}

// F9 switches the book of the order list only while no delivery frame is open: the frame's
// bill and money go to its order's book.
TEST_F(DeliveryWindow, F9WaitsWhileTheFrameIsOpenAndTheMoneyGoesToTheOrdersBook)
{
    frmDeliveryGST w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    ASSERT_TRUE(w.fraDelivery->isVisible());
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.lblHeader->text(), QStringLiteral("DELIVERY FORM"));
    w.txtAmountReceived->setText(QStringLiteral("160"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(TranType || ':' || Amount) FROM Tran "
                                    "WHERE ON2 = 10 AND ShortNarration = 'Delivery'"))
                  .toString(),
              QStringLiteral("Receipt:160.0"));
    EXPECT_EQ(data::OrderBalanceDue(10), data::Money::fromText(u"23.20"));
    // With the frame closed F9 switches the list's book.
    w.closeDeliveryFrame();
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.lblHeader->text(), QStringLiteral("MY DELIVERY FORM"));
}

// A bill reopened from the Delivery Book shows the ledger balance its print shows: every entry
// of its book up to and including it.
TEST_F(DeliveryWindow, AReopenedBillShowsTheLedgerBalanceItPrints)
{
    // Asha owes nothing else: order 10 settled with 178.20 and 5.00 discount. Her second-book
    // order 30 of 100 took 40 with its bill.
    addOrder(30, QStringLiteral("7"), 1, QDate(2024, 6, 3),
             {{301,
               QStringLiteral("Kurta"),
               1,
               {{QStringLiteral("Wash"), QStringLiteral("9997"), 1, 100, 0, 0, 0}}}},
             0, delivery::MyOrderType);
    delivery::DeliveryStore store(db());
    const qint64 settled =
        store.save(test::FullRights,
                   deliveryOf(10, {101, 102}, QStringLiteral("178.20"), QStringLiteral("5")));
    const qint64 mine = store.save(test::FullRights, deliveryOf(30, {301}, QStringLiteral("40")));
    const struct
    {
        qint64 bill;
        const char *ledger, *order;
    } cases[] = {{settled, "0.00 Dr.", "0.00 Dr."}, {mine, "60.00 Dr.", "60.00 Dr."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bill);
        frmDeliveryGST *w = openedFromTheBook(c.bill);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->lblLedgerBal->text(), QLatin1String(c.ledger));
        EXPECT_EQ(w->lblOrderBal->text(), QLatin1String(c.order));
        w->close();
        QApplication::processEvents();
    }
}

// Delete on a reopened bill undoes that bill alone, and only the order's latest: its question
// names what it removes, and an earlier bill names the later one to delete first.
TEST_F(DeliveryWindow, DeleteUndoesTheOrdersLatestBillAlone)
{
    delivery::DeliveryStore store(db());
    delivery::DeliveryInput first = deliveryOf(10, {101}, QStringLiteral("50"));
    first.lines = {{101, QStringLiteral("1")}};
    first.details.deliveredTo = QStringLiteral("Asha");
    const qint64 bill1 = store.save(test::FullRights, first);
    delivery::DeliveryInput second =
        deliveryOf(10, {101, 102}, QStringLiteral("20"), QStringLiteral("5"));
    second.details.date = QDate(2024, 6, 12);
    second.details.deliveredTo = QStringLiteral("Driver");
    const qint64 bill2 = store.save(test::FullRights, second);
    ASSERT_EQ(billNoOf(bill2), QStringLiteral("2"));
    const auto sales = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
            .toInt();
    };
    const auto lineOf = [&](qint64 transactionId) {
        return scalar(QStringLiteral("SELECT ON15 || ':' || CAST(ON2 AS INTEGER) || ':' || "
                                     "IFNULL(DeliveredOn, '') "
                                     "|| ':' || OT2 FROM [Transaction] WHERE TransactionID = ?"),
                      {transactionId})
            .toString();
    };

    frmDeliveryGST *w = openedFromTheBook(bill1);
    ASSERT_TRUE(w);
    {
        test::DialogScript dialogs;
        w->cmdDelete->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Delete bill 2 of this order first.")});
    }
    EXPECT_EQ(sales(), 2);
    w->close();
    QApplication::processEvents();

    w = openedFromTheBook(bill2);
    ASSERT_TRUE(w);
    QPointer<frmDeliveryGST> alive(w);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::No);
        w->cmdDelete->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                       "Delete bill 2 of 12-06-2024, with 20.00 received and 5.00 "
                                       "discount? Its pieces go back to order 42.")});
    }
    EXPECT_EQ(sales(), 2);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        w->cmdDelete->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Deleted Successfully"));
    }
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    // Bill 1 stays with its piece and money; the line's details are bill 1's again.
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(lineOf(101), QStringLiteral("1.0:%1:2024-06-10:Asha").arg(bill1));
    EXPECT_EQ(lineOf(102), QStringLiteral("0.0:0::"));
    for (const char *table : {"Tran", "VAT", "BillPieces", "BillShares"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?")
                             .arg(QLatin1String(table)),
                         {bill2})
                      .toInt(),
                  0)
            << table;
    EXPECT_EQ(data::OrderBalanceDue(10), data::Money::fromText(u"133.20"));

    // Now the latest, bill 1 goes too.
    w = openedFromTheBook(bill1);
    ASSERT_TRUE(w);
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        w->cmdDelete->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Deleted Successfully"));
    }
    QApplication::processEvents();
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(lineOf(101), QStringLiteral("0.0:0::"));
    EXPECT_EQ(data::OrderBalanceDue(10), data::Money::fromText(u"183.20"));
}

// "Bill Amt." is what Done bills: when the bill would ask another amount by the time Done is
// pressed, Done refuses, names both and shows the new one.
TEST_F(DeliveryWindow, DoneRefusesABillAmountOtherThanTheOneShown)
{
    frmDeliveryGST w;
    w.show();
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    ASSERT_EQ(w.lblBillAmt->text(), QStringLiteral("283.20"));
    // The order's bill discount moved on, as another counter's bill of the order would move
    // this bill's share of it.
    exec(QStringLiteral("UPDATE Voucher SET Discount = 0.01 WHERE VoucherID = 10"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("This bill now asks 283.19, not the 283.20 shown: "
                                             "another counter billed this order meanwhile.")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                  .toInt(),
              0);
    EXPECT_EQ(w.lblBillAmt->text(), QStringLiteral("283.19"));
    {
        test::DialogScript dialogs;
        w.cmdDone->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    }
}

// Enter moves from the discount, the frame's last box, to Done, and Enter on Done presses it.
TEST_F(DeliveryWindow, EnterFromTheDiscountReachesDone)
{
    frmDeliveryGST w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.chkSelectAll->click();
    w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
    w.cmdUpdate->click();
    w.txtDiscount->setFocus();
    QTest::keyClicks(w.txtDiscount, QStringLiteral("5"));
    QTest::keyClick(w.txtDiscount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdDone);
    test::DialogScript dialogs;
    QTest::keyClick(w.cmdDone, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Orders Delivered Successfully"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillSundryAmount FROM Voucher WHERE TransactionType = "
                                    "'Sale'"))
                  .toDouble(),
              5);
}

// The frame opens on today, or on its order's date when that is later; Done refuses a day
// outside the company's year with the receipt window's words, typed or quick delivery alike.
TEST_F(DeliveryWindow, TheBillIsDatedWithinTheYearAndNotBeforeItsOrder)
{
    const QDate later = QDate::currentDate().addDays(3);
    addOrder(20, QStringLiteral("43"), 2, later,
             {{201,
               QStringLiteral("Coat"),
               1,
               {{QStringLiteral("Dry clean"), QStringLiteral("9997"), 1, 100, 0, 9, 9}}}});
    {
        frmDeliveryGST w;
        w.show();
        w.ModifyFields(20);
        EXPECT_EQ(w.dtpDate->date(), later);
    }
    exec(QStringLiteral("DELETE FROM FinancialYear"));
    exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
         {QDate(2024, 4, 1), QDate(2025, 3, 31)});
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        setOption(QStringLiteral("ON7"), quick ? 1 : 0);
        frmDeliveryGST w;
        w.show();
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        ASSERT_EQ(w.txtVoucherID->text(), QStringLiteral("10"));
        w.cmdUpdate->click();
        EXPECT_EQ(w.dtpDate->date(), QDate::currentDate());
        {
            test::DialogScript dialogs;
            w.cmdDone->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral(
                          "The selected Date does not fall within current Financial Year "
                          "Limits.\rDate must be within 01-04-2024 and 31-03-2025.\rMove the "
                          "financial year in Company Info to go on.")});
        }
        w.dtpDate->setDate(QDate(2024, 5, 31));
        {
            test::DialogScript dialogs;
            w.cmdDone->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral(
                          "The bill can not be dated before its order (01-06-2024).")});
        }
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                .toInt(),
            0);
    }
}

// An order stored with a rate below 0, as an older version could store it, is not billed from
// the window, quick delivery or not: Done names the figure, the frame asks for no amount, and
// nothing is written.
TEST_F(DeliveryWindow, AnOrderStoredBelowZeroIsNotBilled)
{
    exec(QStringLiteral("UPDATE Details SET Price = -150, Amount = -300, ON13 = -300, ON1 = -54, "
                        "ON2 = -354, ON4 = -27, ON6 = -27, ON11 = 0, ON12 = 0 "
                        "WHERE VoucherID = 10 AND JobName = 'Wash'"));
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        setOption(QStringLiteral("ON7"), quick ? 1 : 0);
        frmDeliveryGST w;
        w.show();
        w.chkSelectAll->click();
        w.LV1->list()->setCurrentItem(w.LV1->list()->topLevelItem(0));
        ASSERT_EQ(w.txtVoucherID->text(), QStringLiteral("10"));
        w.cmdUpdate->click();
        ASSERT_TRUE(w.fraDelivery->isVisible());
        EXPECT_TRUE(w.lblBillAmt->text().isEmpty());
        {
            test::DialogScript dialogs;
            w.cmdDone->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Rate of Shirt cannot be less than 0.")});
        }
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Sale'"))
                .toInt(),
            0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM VAT")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT TOTAL(ON15) FROM [Transaction]")).toDouble(), 0);
    }
}
