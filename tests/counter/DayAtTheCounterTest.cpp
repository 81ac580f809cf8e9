// A day at the counter, entered through the windows as staff enter it: orders, deliveries
// with GST bills, receipts and an order changed after part of it went home. At the end the
// customers' balances, the bills' balances, the pieces still to deliver and the delivery
// book agree with each other and with the figures worked out by hand below, and the day's
// returns carry the printed bills' figures.

#include "CounterFixture.h"

#include "data/Upgrade.h"
#include "support/OldDatabase.h"

#include "delivery/DeliveryBook.h"
#include "delivery/PendingOrders.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/Registers.h"
#include "gstreturns/Sections.h"
#include "reports/Windows.h"
#include "reports/frmTaxReport.h"
#include "shell/MdiMain.h"

#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace {

const QString RaviGstin = QStringLiteral("27AAACR5055K1Z7");

class DayAtTheCounter : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        // Ravi & Sons are registered for GST: their bills go to B2B.
        exec(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, Mobile1, OpBal, DC, "
                           "OT23, OT21) VALUES "
                           "(1, 'ASHA RAO', 'Pune', '98450', 0, 'D', '27', NULL), "
                           "(2, 'RAVI & SONS', 'Nashik', '98451', 0, 'D', '27', ?), "
                           "(3, 'MEENA IYER', 'Goa', '98452', 0, 'D', '27', NULL)"),
            {RaviGstin});
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                            "(1, 'Shirt', 'SH', 2), (2, 'Saree', 'SR', 1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (1, 'Dry Clean', 'DC', 9, 9, 0, '998712'), "
                            "(2, 'Press', 'PR', 9, 9, 0, '998713')"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (1, 1, 1, 'Dry Clean', 150, 'Y'), "
                            "(2, 1, 2, 'Press', 20, 'N'), (3, 2, 1, 'Dry Clean', 300, 'Y')"));
    }
};

TEST_F(DayAtTheCounter, BalancesBillsPiecesAndTheDeliveryBookAgree)
{
    // Morning: three orders.
    // Asha: 2 shirts dry clean 2 x 150 = 300 and press 2 x 20 = 40, a saree dry cleaned
    // for 300; 640 with 9 % + 9 % GST = 755.20, nothing paid yet.
    const qint64 asha = bookOrder(QStringLiteral("101"), QStringLiteral("ASHA RAO"),
                                  {{QStringLiteral("2"), QStringLiteral("SH"), {"PR"}},
                                   {QStringLiteral("1"), QStringLiteral("SR"), {}}});
    // Ravi: 3 shirts dry clean 450 + 81 GST = 531, 31 paid in cash: 500 due.
    const qint64 ravi =
        bookOrder(QStringLiteral("102"), QStringLiteral("RAVI & SONS"),
                  {{QStringLiteral("3"), QStringLiteral("SH"), {}}}, QStringLiteral("31"));
    // Meena: a saree, 354.
    const qint64 meena = bookOrder(QStringLiteral("103"), QStringLiteral("MEENA IYER"),
                                   {{QStringLiteral("1"), QStringLiteral("SR"), {}}});
    ASSERT_TRUE(asha && ravi && meena);
    EXPECT_DOUBLE_EQ(customerBalance(1), 755.2);
    EXPECT_DOUBLE_EQ(customerBalance(2), 500);
    EXPECT_DOUBLE_EQ(customerBalance(3), 354);

    // Asha's order goes home whole, she pays 55.20 as she takes it; one of Ravi's three
    // shirts goes now.
    const qint64 ashaBill = deliver(QStringLiteral("101"), {}, QStringLiteral("55.2"));
    const PrintedBill ashaPrinted = printedBill();
    EXPECT_DOUBLE_EQ(customerBalance(1), 700);
    const qint64 raviBill1 = deliver(QStringLiteral("102"), {{QStringLiteral("Shirt"), "1"}});
    const PrintedBill raviPrinted1 = printedBill();
    EXPECT_DOUBLE_EQ(billTotal(ashaBill), 755.2);
    EXPECT_DOUBLE_EQ(billTotal(raviBill1), 177); // 150 + 13.50 + 13.50
    EXPECT_DOUBLE_EQ(pendingPieces(ravi), 2);

    // Receipts: Asha pays the rest of her bill, Ravi 200 of his, Meena 100 which is then
    // deleted (entered against the wrong customer).
    receive(QStringLiteral("ASHA RAO"), QStringLiteral("700"));
    receive(QStringLiteral("RAVI & SONS"), QStringLiteral("200"));
    receive(QStringLiteral("MEENA IYER"), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(billBalance(meena), 254);
    {
        auto *w = openActive<frmQuickPayment>("frmQuickPayment");
        ASSERT_TRUE(w);
        w->dtpDate->setDate(day);
        w->FillDayList();
        ASSERT_EQ(w->LVDr->topLevelItemCount(), 3);
        QTreeWidgetItem *wrong = nullptr;
        for (int i = 0; i < 3; ++i)
            if (w->LVDr->topLevelItem(i)->text(2).startsWith(QStringLiteral("MEENA")))
                wrong = w->LVDr->topLevelItem(i);
        ASSERT_TRUE(wrong);
        w->LVDr->setCurrentItem(wrong);
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Yes);
        QTest::keyClick(w->LVDr, Qt::Key_Delete);
        EXPECT_EQ(w->LVDr->topLevelItemCount(), 2);
        delete w;
    }

    // Afternoon: Ravi adds a saree to his order (354), after one shirt went home and 200
    // was paid. The order is 531 + 354 = 885, 31 paid with it: 854; less 200: 654.
    {
        test::DialogScript dialogs;
        data::OpenVoucherForModify(ravi);
        frmOrderFormGST1 *form = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<frmOrderFormGST1 *>(top))
                form = found;
        ASSERT_TRUE(form) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        ASSERT_EQ(form->cmdNew->text(), QStringLiteral("&Update"));
        showActive(form);
        addGarment(form, {QStringLiteral("1"), QStringLiteral("SR"), {}});
        saveOrderForm(form);
        delete form;
    }
    EXPECT_DOUBLE_EQ(pendingPieces(ravi), 3); // the shirt delivered stays delivered
    EXPECT_DOUBLE_EQ(billBalance(ravi), 654);

    // The rest of Ravi's order: 2 shirts 354 and the saree 354.
    const qint64 raviBill2 = deliver(QStringLiteral("102"));
    const PrintedBill raviPrinted2 = printedBill();
    EXPECT_DOUBLE_EQ(billTotal(raviBill2), 708);
    // Ravi pays 400 more.
    receive(QStringLiteral("RAVI & SONS"), QStringLiteral("400"));

    // Evening: the books, worked out by hand.
    struct Expected
    {
        qint64 account;
        qint64 order;
        double balance;   // what the customer owes, and what is open on his one bill
        double pieces;    // still to hand over
        double delivered; // the GST bills' totals of the order
    } expected[] = {
        {1, asha, 0, 0, 755.2}, // 755.20 billed, 55.20 at delivery and 700 paid
        {2, ravi, 254, 0, 885}, // 885 - 31 - 200 - 400; bills 177 + 708
        {3, meena, 354, 1, 0},  // the 100 was deleted
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.account);
        EXPECT_DOUBLE_EQ(customerBalance(e.account), e.balance);
        EXPECT_DOUBLE_EQ(data::CustomerBalance(e.account).value_or(-1).toDouble(), e.balance);
        EXPECT_DOUBLE_EQ(billBalance(e.order), e.balance);
        EXPECT_DOUBLE_EQ(orderDue(e.order), e.balance);
        // The open bills the next receipt is offered: none, or the one bill with its balance.
        const QVector<receipts::BillRow> open =
            receipts::outstandingBills(db(), e.account, receipts::Book::Standard);
        ASSERT_EQ(open.size(), e.balance == 0 ? 0 : 1);
        if (!open.isEmpty()) {
            EXPECT_DOUBLE_EQ(open[0].refAmt.toDouble(), e.balance);
        }
        EXPECT_DOUBLE_EQ(pendingPieces(e.order), e.pieces);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT IFNULL(SUM(ItemsAmount + SGSTAmount + "
                                               "CGSTAmount), 0) FROM Voucher WHERE "
                                               "TransactionType = 'Sale' AND ON2 = ?"),
                                {e.order})
                             .toDouble(),
                         e.delivered);
    }
    EXPECT_EQ(delivery::pendingOrderIds(db(), false, QString(), QString()), QVector<qint64>{meena});

    // The delivery book: three bills, numbered in turn, for the two delivered orders.
    delivery::DeliveryBookSearch search;
    search.from = day;
    search.to = day;
    const QVector<delivery::DeliveryBookRow> book = delivery::deliveryBook(db(), search);
    ASSERT_EQ(book.size(), 3);
    const struct
    {
        const char *billNo, *orderNo, *received;
    } rows[] = {{"1", "101", "55.20"}, {"2", "102", "0"}, {"3", "102", "0"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(book[i].billNo, QLatin1String(rows[i].billNo));
        EXPECT_EQ(book[i].orderNo, QLatin1String(rows[i].orderNo));
        EXPECT_EQ(book[i].received, data::Money::fromText(QString::fromLatin1(rows[i].received)));
    }
    EXPECT_EQ(book[0].voucherId, ashaBill);
    EXPECT_EQ(book[1].voucherId, raviBill1);
    EXPECT_EQ(book[2].voucherId, raviBill2);

    // The day's returns carry the printed bills' figures, never the money received at
    // delivery (55.20 on Asha's bill, nothing on Ravi's two, his order paid 31 in advance).
    using namespace gstreturns;
    db::Database &company = db();
    const Period returnDay{day, day};
    EXPECT_EQ(paise(ashaPrinted.value()), 75520);
    EXPECT_EQ(paise(raviPrinted1.value()), 17700);
    EXPECT_EQ(paise(raviPrinted2.value()), 70800);
    const QVector<const PrintedBill *> printed = {&ashaPrinted, &raviPrinted1, &raviPrinted2};
    const auto total = [&printed](data::Money (PrintedBill::*figure)() const) {
        data::Money sum;
        for (const PrintedBill *p : printed)
            sum += (p->*figure)();
        return sum;
    };

    // The return classes: Ravi is registered (B2B, in the state), Asha is a consumer.
    ClassifyVatRows(company);
    const auto classOf = [&](qint64 bill) {
        return scalar(QStringLiteral("SELECT group_concat(DISTINCT OT11) FROM VAT WHERE "
                                     "VoucherID = ?"),
                      {bill})
            .toString();
    };
    EXPECT_EQ(classOf(ashaBill), QStringLiteral("B2CSL"));
    EXPECT_EQ(classOf(raviBill1), QStringLiteral("B2BL"));
    EXPECT_EQ(classOf(raviBill2), QStringLiteral("B2BL"));

    // B2B: Ravi's two bills at their printed values, taxable values and taxes, in the window
    // and in the file.
    const SectionResult b2b = b2bInvoices(company, returnDay);
    ASSERT_EQ(b2b.grid.rows.size(), 2);
    const QVector<QStringList> b2bFile = b2bCells(company, b2b.grid.rows, TemplateKind::Csv);
    ASSERT_EQ(b2bFile.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PrintedBill &bill = i == 0 ? raviPrinted1 : raviPrinted2;
        const QStringList &cells = b2b.grid.rows[i].cells;
        EXPECT_EQ(cells[0], RaviGstin);
        EXPECT_EQ(cells[2], bill.number);
        EXPECT_EQ(paise(cells[4]), paise(bill.value()));
        EXPECT_EQ(paise(cells[5]), paise(bill.taxable()));
        EXPECT_EQ(paise(cells[9]), paise(bill.cgst()));
        EXPECT_EQ(paise(cells[11]), paise(bill.sgst()));
        EXPECT_EQ(b2bFile[i][1], bill.number);
        EXPECT_EQ(paise(b2bFile[i][3]), paise(bill.value()));
        EXPECT_EQ(paise(b2bFile[i][9]), paise(bill.taxable()));
    }
    EXPECT_EQ(b2b.totals[0].paise, paise(raviPrinted1.value() + raviPrinted2.value()));
    EXPECT_EQ(b2b.totals[1].paise, paise(raviPrinted1.taxable() + raviPrinted2.taxable()));
    EXPECT_EQ(b2b.totals[6].paise, paise(raviPrinted1.value() + raviPrinted2.value() -
                                         raviPrinted1.taxable() - raviPrinted2.taxable()));

    // B2C large: none, every bill of the day is in the state. B2C small: Asha's bill.
    EXPECT_TRUE(b2cLargeInvoices(company, returnDay).grid.rows.isEmpty());
    const SectionResult small = b2cSmallSupplies(company, returnDay);
    ASSERT_EQ(small.grid.rows.size(), 1);
    EXPECT_EQ(small.grid.rows[0].cells[0], QStringLiteral("27-Maharashtra"));
    EXPECT_EQ(small.totals[0].paise, paise(ashaPrinted.taxable()));
    EXPECT_EQ(small.totals[2].paise, paise(ashaPrinted.cgst()));
    EXPECT_EQ(small.totals[3].paise, paise(ashaPrinted.sgst()));

    // HSN: the printed tax lines of the three bills, code by code.
    QMap<QString, data::Money> taxableByCode, valueByCode;
    for (const PrintedBill *bill : printed) {
        for (const PrintedBill::TaxLine &l : bill->lines) {
            taxableByCode[l.hsn] += l.taxable;
            valueByCode[l.hsn] += l.taxable + l.sgst + l.cgst + l.igst;
        }
    }
    const SectionGrid hsn = hsnSummary(company, returnDay);
    ASSERT_EQ(hsn.rows.size(), taxableByCode.size());
    for (const GridRow &row : hsn.rows) {
        SCOPED_TRACE(row.cells[0].toStdString());
        EXPECT_EQ(paise(row.cells[4]), paise(valueByCode.value(row.cells[0])));
        EXPECT_EQ(paise(row.cells[5]), paise(taxableByCode.value(row.cells[0])));
    }

    // Documents issued: the three printed bill numbers.
    const SectionGrid docs = documentsIssued(company, returnDay);
    ASSERT_EQ(docs.rows.size(), 1);
    EXPECT_EQ(docs.rows[0].cells, (QStringList{"Invoices for outward supply", ashaPrinted.number,
                                               raviPrinted2.number, "3", "0"}));
    EXPECT_EQ((QStringList{ashaPrinted.number, raviPrinted1.number, raviPrinted2.number}),
              (QStringList{"1", "2", "3"}));

    // GSTR-3B: the outward supplies of 3.1 (a) are the three bills; nothing goes to 3.2.
    const Gstr3BReturn summary = gstr3b(company, returnDay);
    const QStringList outward = summary.outward.rows[0].cells;
    EXPECT_EQ(paise(outward[1]), paise(total(&PrintedBill::taxable)));
    EXPECT_EQ(paise(outward[2]), paise(total(&PrintedBill::igst)));
    EXPECT_EQ(paise(outward[3]), paise(total(&PrintedBill::cgst)));
    EXPECT_EQ(paise(outward[4]), paise(total(&PrintedBill::sgst)));
    EXPECT_EQ(summary.interState.rows[0].cells,
              QStringList{QStringLiteral("Supplies made to Unregistered persons")});

    // GSTR-3's turnover and the bill-wise register: the bills at their values.
    const SectionGrid turnover = turnoverDetails(company, returnDay);
    EXPECT_EQ(paise(turnover.rows[0].cells[2]), paise(total(&PrintedBill::value)));
    EXPECT_EQ(paise(turnover.rows[5].cells[2]), paise(total(&PrintedBill::value)));
    const SectionGrid register_ = billWiseRegister(company, returnDay, ClassBoxes{});
    ASSERT_EQ(register_.rows.size(), 3);
    const qint64 order[] = {ashaBill, raviBill1, raviBill2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(register_.rows[i].tag, order[i]);
        EXPECT_EQ(paise(register_.rows[i].cells[4]), paise(printed[i]->value())) << i;
    }
}

} // namespace

// One order of each of the three order forms, each a saree dry cleaned for 300: the
// discount-before-tax and the gross-value GST forms with 9 % + 9 % (354), the form without GST
// without service tax (300). All three go home whole and are paid.
TEST_F(DayAtTheCounter, OneOrderOfEachFormIsDeliveredAndPaid)
{
    exec(QStringLiteral("UPDATE Options SET ON2 = 0"));
    const qint64 asha = bookOrder(QStringLiteral("201"), QStringLiteral("ASHA RAO"),
                                  {{QStringLiteral("1"), QStringLiteral("SR"), {}}});
    const qint64 ravi =
        bookOrder(QStringLiteral("202"), QStringLiteral("RAVI & SONS"),
                  {{QStringLiteral("1"), QStringLiteral("SR"), {}}}, {}, "frmOrderFormGST");
    const qint64 meena =
        bookOrder(QStringLiteral("203"), QStringLiteral("MEENA IYER"),
                  {{QStringLiteral("1"), QStringLiteral("SR"), {}}}, {}, "frmOrderForm");
    ASSERT_TRUE(asha && ravi && meena);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(IFNULL(OT2, '-') || IFNULL(OT3, '-'), "
                                    "' ') FROM (SELECT OT2, OT3 FROM Voucher WHERE "
                                    "TransactionType = 'Order Form' ORDER BY VoucherID)"))
                  .toString(),
              QStringLiteral("GSTY GSTN --"));
    EXPECT_DOUBLE_EQ(customerBalance(1), 354);
    EXPECT_DOUBLE_EQ(customerBalance(2), 354);
    EXPECT_DOUBLE_EQ(customerBalance(3), 300);

    for (const char *number : {"201", "202", "203"})
        EXPECT_GT(deliver(QLatin1String(number)), 0) << number;
    for (const qint64 order : {asha, ravi, meena})
        EXPECT_DOUBLE_EQ(pendingPieces(order), 0) << order;

    receive(QStringLiteral("ASHA RAO"), QStringLiteral("354"));
    receive(QStringLiteral("RAVI & SONS"), QStringLiteral("354"));
    receive(QStringLiteral("MEENA IYER"), QStringLiteral("300"));
    for (const qint64 account : {1, 2, 3})
        EXPECT_DOUBLE_EQ(customerBalance(account), 0) << account;
}

// Every order form keeps the job's HSN code with its job lines, and a job line stored without
// one (an order of the gross-value form saved by an older version) is given the job master's
// by the upgrade: the delivery frame's and the invoice's tax tables show it, and the HSN
// summary files it.
TEST_F(DayAtTheCounter, EveryFormKeepsItsJobsHsnCodeForTheBillAndTheReturns)
{
    exec(QStringLiteral("UPDATE Options SET ON2 = 0"));
    const QList<Garment> saree{{QStringLiteral("1"), QStringLiteral("SR"), {}}};
    const qint64 gst1 = bookOrder(QStringLiteral("301"), QStringLiteral("ASHA RAO"), saree);
    const qint64 gross =
        bookOrder(QStringLiteral("302"), QStringLiteral("ASHA RAO"), saree, {}, "frmOrderFormGST");
    const qint64 plain =
        bookOrder(QStringLiteral("303"), QStringLiteral("ASHA RAO"), saree, {}, "frmOrderForm");
    const qint64 older = bookOrder(QStringLiteral("304"), QStringLiteral("MEENA IYER"), saree, {},
                                   "frmOrderFormGST");
    ASSERT_TRUE(gst1 && gross && plain && older);
    for (const qint64 order : {gst1, gross, plain, older})
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(IFNULL(OT3, '-')) FROM Details WHERE "
                                        "VoucherID = ?"),
                         {order})
                      .toString(),
                  QStringLiteral("998712"))
            << order;
    exec(QStringLiteral("UPDATE Details SET OT3 = NULL WHERE VoucherID = ?"), {older});
    test::dropColumns(db(), QStringLiteral("Transaction"), {"ItemShortName"});
    data::UpgradeCompanyDatabase();

    for (const char *number : {"302", "304"}) {
        SCOPED_TRACE(number);
        const qint64 bill = deliver(QLatin1String(number));
        ASSERT_GT(bill, 0);
        EXPECT_EQ(frameHsn, QStringList{QStringLiteral("998712")});
        const PrintedBill printed = printedBill(bill);
        ASSERT_EQ(printed.lines.size(), 1);
        EXPECT_EQ(printed.lines[0].hsn, QStringLiteral("998712"));
    }
    using namespace gstreturns;
    const SectionGrid hsn = hsnSummary(db(), {day, day});
    ASSERT_EQ(hsn.rows.size(), 1);
    EXPECT_EQ(hsn.rows[0].cells.value(0), QStringLiteral("998712"));
    EXPECT_EQ(hsn.rows[0].cells.value(3), QStringLiteral("2"));
    qint64 withoutCode = -1;
    hsnCells(db(), {day, day}, &withoutCode);
    EXPECT_EQ(withoutCode, 0);
}

// The tax report's net is what an order and its bill add: each job's taxable value and taxes
// rounded to the paisa, then added; not the jobs' own net amounts, each rounded once.
TEST_F(DayAtTheCounter, TheTaxReportsNetIsWhatTheOrderAndItsBillAdd)
{
    registerReportsWindows();
    // A coat dry cleaned at 100.05: 9.0045 of SGST and of CGST, 9.00 each on the bill; the
    // job's own net, 100.05 + 18.009 rounded once, is 118.06.
    exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) VALUES "
                        "(3, 'Coat', 'CT', 1)"));
    exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                        "DefaultJob) VALUES (4, 3, 1, 'Dry Clean', 100.05, 'Y')"));
    const qint64 order = bookOrder(QStringLiteral("301"), QStringLiteral("ASHA RAO"),
                                   {{QStringLiteral("1"), QStringLiteral("CT"), {"PR"}},
                                    {QStringLiteral("2"), QStringLiteral("CT"), {}}});
    ASSERT_GT(order, 0);
    const QString ordered =
        data::Money::fromVariant(
            scalar(QStringLiteral("SELECT NetAmount FROM Voucher WHERE VoucherID = ?"), {order}))
            .toFixed();
    const qint64 bill = deliver(QStringLiteral("301"));
    ASSERT_GT(bill, 0);
    const QString billed = data::Money::fromDouble(billTotal(bill)).toFixed();
    EXPECT_EQ(billed, ordered);

    auto *w = openActive<frmTaxReport>("frmTaxReport");
    ASSERT_NE(w, nullptr);
    w->dtpFromDate->setDate(day);
    w->dtpToDate->setDate(day);
    w->cmdOK->click();
    ASSERT_EQ(w->pagedList->rowCount(), 1);
    EXPECT_EQ(data::Money::fromText(w->pagedList->rowTexts(0).value(8)).toFixed(), ordered);
    EXPECT_EQ(w->txtV6->text(), ordered);
    delete w;
}

// In the main window the bill's preview opens in front of the delivery window, after Done as
// from the bill's Preview button, and keeps the keyboard.
TEST_F(DayAtTheCounter, TheBillsPreviewOpensInFrontOfTheDeliveryWindow)
{
    exec(QStringLiteral("UPDATE Options SET ON6 = 2")); // Done asks whether to preview
    QFile::copy(QStringLiteral(LORVANE_TEST_APP_DIR "/Delivery.rpt"),
                app.path(QStringLiteral("Delivery.rpt")));
    ASSERT_GT(bookOrder(QStringLiteral("401"), QStringLiteral("ASHA RAO"),
                        {{QStringLiteral("1"), QStringLiteral("SH"), {}}}),
              0);
    const std::unique_ptr<shell::MdiMain> main(new shell::MdiMain);
    main->resize(1366, 768);
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const auto inFront = [&main] {
        const QList<QMdiSubWindow *> stack = main->mdiArea->subWindowList(QMdiArea::StackingOrder);
        return stack.isEmpty() || main->mdiArea->activeSubWindow() != stack.last()
                   ? QString()
                   : QString::fromLatin1(stack.last()->widget()->metaObject()->className());
    };

    auto *w = qobject_cast<frmDeliveryGST *>(ui::openWindow(QStringLiteral("frmDeliveryGST")));
    ASSERT_NE(w, nullptr);
    w->dtpDate->setDate(day);
    w->chkSelectAll->setChecked(true);
    QTreeWidget *orders = w->LV1->list();
    ASSERT_EQ(orders->topLevelItemCount(), 1);
    orders->setCurrentItem(orders->topLevelItem(0));
    w->cmdUpdate->click();
    ASSERT_TRUE(w->fraDelivery->isVisible());
    w->txtDeliveredTo->setText(QStringLiteral("Self"));
    {
        test::DialogScript dialogs;
        dialogs.answer(ui::Answer::Ok);
        dialogs.answer(ui::Answer::Yes);
        w->cmdDone->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(),
                  QStringList({QStringLiteral("Orders Delivered Successfully"),
                               QStringLiteral("Do you want to Preview Receipt...?")}));
    }
    EXPECT_EQ(inFront(), QStringLiteral("frmCRViewer"));

    // From the bill itself.
    data::OpenVoucherForModify(
        scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE TransactionType = 'Sale'"))
            .toLongLong());
    QCoreApplication::processEvents();
    ASSERT_EQ(inFront(), QStringLiteral("frmDeliveryGST"));
    auto *opened = qobject_cast<frmDeliveryGST *>(main->mdiArea->activeSubWindow()->widget());
    ASSERT_NE(opened, nullptr);
    {
        test::DialogScript dialogs;
        opened->cmdPreview->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.count(), 0) << dialogs.lastText().toStdString();
    }
    EXPECT_EQ(inFront(), QStringLiteral("frmCRViewer"));
    main->mdiArea->closeAllSubWindows();
    QCoreApplication::processEvents();
}
