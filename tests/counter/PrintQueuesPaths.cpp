/*
 * Builds the table of prints that the queue tests walk, and checks the page size of a printed job.
 * Each entry is a chain of callbacks: the first brings the shop to the state the print needs, the
 * next prints, and what it returns goes to the reprint, the count of stored documents and the
 * figures expected on paper. The callbacks work on the fixture passed to them, so entries walked
 * in one test share one database, and documents stored by earlier entries are still there for
 * later ones. An entry that changes an option for its print therefore has to put it back.
 */
#include "PrintQueues.h"

namespace printqueues {

// The outer callbacks capture nothing and receive the fixture as an argument, so the returned
// entries stay usable after this function's locals are gone. Values in an entry are matched by
// position, so a new one must keep the same order.
QList<PrintPath> PrintQueues::paths()
{
    // The tests compare whole messages, so these endings must match the program's wording to the
    // letter.
    const QString orderGoOn = QStringLiteral("The order is saved: print it again from the order.");
    const QString previewGoOn = QStringLiteral(
        "Print it again from the preview, on this printer once it is ready or on another.");
    // For prints that book their own order: the print step is handed an empty Printed and ignores
    // it.
    const auto nothing = [](PrintQueues &) { return Printed(); };
    const auto order = [](PrintQueues &t) { return t.bookOrder(); };
    const auto delivered = [](PrintQueues &t) {
        const Printed order = t.bookOrder();
        // The option is changed before the delivery, which reads it, and set to 3 afterwards. Left
        // at 0, it would keep the delivery entries walked later from printing their bills.
        t.exec(QStringLiteral("UPDATE Options SET ON6 = 0")); // its bill not printed
        t.deliver(order.number);
        t.exec(QStringLiteral("UPDATE Options SET ON6 = 3"));
        // The order is returned, not its bill, because the entry using this counts stored orders.
        return order;
    };
    // Gives a count and not a yes or no, so a save repeated by a reprint shows as 2 where the
    // tests expect 1.
    const auto orderStored = [](PrintQueues &t, const Printed &p) {
        return t.ordersNumbered(p.number);
    };
    const auto orderFigures = [](PrintQueues &t, const Printed &p) {
        return QStringList{QStringLiteral("Order No. : ") + p.number, QStringLiteral("ASHA RAO"),
                           QStringLiteral("Net Amount : ") + t.netOf(p.id)};
    };
    // Both tag counters are listed, so a job that holds only the first of the two tags does not
    // match.
    const auto tagFigures = [](PrintQueues &, const Printed &p) {
        return QStringList{p.number, QStringLiteral("1/2"), QStringLiteral("2/2")};
    };
    const auto labelFigures = [](PrintQueues &, const Printed &p) { return QStringList{p.number}; };
    // Counts by type and number together, so a receipt that bears the same number as the bill is
    // not counted.
    const auto billStored = [](PrintQueues &t, const Printed &bill) {
        return t.count(QStringLiteral("Voucher"),
                       QStringLiteral("TransactionType = 'Sale' AND "
                                      "VchNo = ?"),
                       {bill.number});
    };
    const auto billFigures = [](PrintQueues &t, const Printed &bill) {
        return QStringList{bill.number, QStringLiteral("ASHA RAO"), t.netOf(bill.id)};
    };
    // Takes the order but returns the bill made from it. From here on the entry's reprint, count
    // and figures work with the bill's number and id, not the order's.
    const auto deliverBill = [](PrintQueues &t, test::DialogScript &, const Printed &order) {
        return t.deliverAndPrint(order);
    };
    const auto reprintBill = [](PrintQueues &t, test::DialogScript &, const Printed &bill) {
        t.reprintBill(bill);
    };
    // The second value marks prints that go through a print dialog, true for four entries: the
    // labels, the stickers, the order register and GSTR-3B. Tests of direct printing skip these,
    // and the test of printing by keys expects exactly four, so adding such an entry means
    // changing that number as well.
    return {
        {"the order's bill after its save", false, QStringLiteral("Order.rpt"),
         QStringLiteral("bill"), false, orderGoOn, nothing,
         [](PrintQueues &t, test::DialogScript &, const Printed &) {
             // The argument selects what is printed at the save: 1 the bill, 2 the slip, 3 the
             // tags. The reprint has to press the button of the same document, since its text is
             // compared with the first print's.
             return t.bookOrderAndPrint(1);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.reprintOrder(p, &OrderFormWindow::cmdPrintBill);
         },
         orderStored, orderFigures},
        {"the order's slip after its save", false, QStringLiteral("Order Slip.rpt"),
         QStringLiteral("slip"), false, orderGoOn, nothing,
         [](PrintQueues &t, test::DialogScript &, const Printed &) {
             return t.bookOrderAndPrint(2);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.reprintOrder(p, &OrderFormWindow::cmdPrintSlip);
         },
         orderStored, orderFigures},
        {"the order's tags after its save", false, QStringLiteral("Tags.rpt"),
         QStringLiteral("tags"), true, orderGoOn, nothing,
         [](PrintQueues &t, test::DialogScript &, const Printed &) {
             return t.bookOrderAndPrint(3);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.reprintOrder(p, &OrderFormWindow::cmdPrintTags);
         },
         orderStored, tagFigures},
        {"the order's Code 39 labels", true, QStringLiteral("Report/Catalogue.rpt"),
         QStringLiteral("report \"Catalogue\""), false, previewGoOn, order,
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printOrderLabels(p, &OrderFormWindow::cmdBarcode);
             // Printing labels makes no new document, so the order itself is passed on to be
             // counted and printed again.
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printOrderLabels(p, &OrderFormWindow::cmdBarcode);
         },
         orderStored, labelFigures},
        {"the order's stickers", true, QStringLiteral("Report/Catalogue.rpt"),
         QStringLiteral("report \"Catalogue\""), false, previewGoOn, order,
         [](PrintQueues &t, test::DialogScript &dialogs, const Printed &p) {
             // The answer is queued before the call because the question comes up inside it. The
             // reprint asks again and so queues its own.
             dialogs.answerText(QStringLiteral("2"));
             t.printOrderLabels(p, &OrderFormWindow::cmdSticker);
             return p;
         },
         [](PrintQueues &t, test::DialogScript &dialogs, const Printed &p) {
             dialogs.answerText(QStringLiteral("2"));
             t.printOrderLabels(p, &OrderFormWindow::cmdSticker);
         },
         orderStored, labelFigures},
        {"the delivery bill at Done", false, QStringLiteral("Delivery.rpt"),
         QStringLiteral("delivery bill"), false,
         QStringLiteral("The delivery is saved: print its bill again from the delivery."), order,
         deliverBill, reprintBill, billStored, billFigures},
        {"the delivery bill in two copies at Done", false, QStringLiteral("Delivery.rpt"),
         QStringLiteral("delivery bill"), false,
         QStringLiteral("The delivery is saved: print its bill again from the delivery."),
         [](PrintQueues &t) {
             const Printed p = t.bookOrder();
             // With 4 the bill is expected in two copies, which is the 2 at the end of this entry.
             // The option is set after the booking and stays set until the print step has run.
             t.exec(QStringLiteral("UPDATE Options SET ON6 = 4"));
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &order) {
             const Printed bill = t.deliverAndPrint(order);
             // Put back only after the delivery has printed, whether or not the printer took the
             // job. A test that runs the preparation without the print would leave 4 in force for
             // the entries after it.
             t.exec(QStringLiteral("UPDATE Options SET ON6 = 3"));
             return bill;
         },
         reprintBill, billStored, billFigures, 2},
        {"the receipt at its save", false, QStringLiteral("Tran.rpt"), QStringLiteral("receipt"),
         false, QStringLiteral("The receipt is saved: print it again from the receipt."), order,
         [](PrintQueues &t, test::DialogScript &, const Printed &) { return t.receiveAndPrint(); },
         [](PrintQueues &t, test::DialogScript &, const Printed &receipt) {
             t.reprintReceipt(receipt);
         },
         [](PrintQueues &t, const Printed &receipt) {
             return t.count(QStringLiteral("Voucher"),
                            QStringLiteral("TransactionType = 'Receipt' AND VchNo = ?"),
                            {receipt.number});
         },
         [](PrintQueues &, const Printed &receipt) {
             // The amount is written out, so it must be changed together with the sum that
             // receiveAndPrint takes in.
             return QStringList{receipt.number, QStringLiteral("ASHA RAO"),
                                QStringLiteral("100.00")};
         }},
        {"the receipt of a whole-line delivery at Done", false, QStringLiteral("Tran.rpt"),
         QStringLiteral("receipt"), false,
         QStringLiteral("The delivery is saved: print its receipt again from the delivery."), order,
         [](PrintQueues &t, test::DialogScript &, const Printed &order) {
             return t.handOverAndPrint(order);
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &receipt) {
             t.reprintHandOverReceipt(receipt);
         },
         [](PrintQueues &t, const Printed &receipt) {
             // Looks the receipt up by its order and not by its own number, so a second receipt
             // for the same delivery is counted even if it was given another number.
             return t.count(QStringLiteral("Voucher"),
                            QStringLiteral("TransactionType = "
                                           "'Receipt' AND ON2 = ?"),
                            {receipt.order});
         },
         [](PrintQueues &, const Printed &receipt) {
             return QStringList{receipt.number, QStringLiteral("ASHA RAO"),
                                QStringLiteral("50.00")};
         }},
        {"the order register", true, QStringLiteral("crtOrderRegister"),
         QStringLiteral("report \"Order Register\""), false, previewGoOn, order,
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printOrderRegister();
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &) { t.printOrderRegister(); },
         orderStored,
         [](PrintQueues &t, const Printed &p) {
             return QStringList{p.number, QStringLiteral("ASHA RAO"), t.netOf(p.id)};
         }},
        {"the returns program's GSTR-3B", true, QStringLiteral("Reports/GSTR3B.rpt"),
         QStringLiteral("report \"GSTR3B\""), false, previewGoOn, delivered,
         [](PrintQueues &t, test::DialogScript &, const Printed &p) {
             t.printGstr3B();
             return p;
         },
         [](PrintQueues &t, test::DialogScript &, const Printed &) { t.printGstr3B(); },
         orderStored,
         [](PrintQueues &t, const Printed &) {
             // June's bills as stored: their taxable value and each of the two taxes.
             const auto june = [&t](const char *column) {
                 // Summed when the check runs, because deliveries of earlier entries add to the
                 // total. The query has no date condition, so it matches the report only while all
                 // stored sales fall in the period reported. The column name is put into the text
                 // because SQL cannot bind a column as a parameter.
                 return data::Money::fromVariant(
                            t.scalar(QStringLiteral("SELECT SUM(%1) FROM Voucher WHERE "
                                                    "TransactionType = 'Sale'")
                                         .arg(QLatin1String(column))))
                     .toFixed();
             };
             // The second 0.00 column is fixed text, so the line matches only while the sales
             // carry nothing but the two taxes summed here.
             return QStringList{
                 QStringLiteral("FORM GSTR-3B"),
                 QStringLiteral("Outward taxable Supplies other than zero rated, "
                                "nil rated %1 0.00 %2 %3")
                     .arg(june("ItemsAmount"), june("CGSTAmount"), june("SGSTAmount"))};
         }},
    };
}

// The page as laid out: the PDF's page size and the paper the job asked for.
void expectLaidOut(const PrintPath &path, const test::PrintScheduler::Job &job)
{
    // Names ending in .rpt are report files; another name, such as crtOrderRegister, is loaded as
    // a design. The layout is loaded afresh, so the job is held against the definition and not
    // against an earlier print.
    const report::Layout layout = path.layout.endsWith(QLatin1String(".rpt"))
                                      ? printing::LoadReportLayout(path.layout)
                                      : printing::LoadDesign(path.layout);
    EXPECT_EQ(job.media, layout.pageLayout().pageSize().key());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {job.document});
    // Also false when pdfinfo cannot be started, so the tool must be installed where the tests
    // run. A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(info.waitForFinished(30000));
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(size.hasMatch());
    const QSizeF mm = layout.pageSizeMm();
    // The layout is in millimetres and pdfinfo reports points, 72 to the inch of 25.4 mm: a width
    // of 210 mm gives 210 / 25.4 * 72 = 595.28. The tolerance of one point, about 0.35 mm, absorbs
    // rounding in the PDF.
    EXPECT_NEAR(size.captured(1).toDouble(), mm.width() / 25.4 * 72, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), mm.height() / 25.4 * 72, 1);
}

} // namespace printqueues
