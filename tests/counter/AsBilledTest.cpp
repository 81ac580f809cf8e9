// A bill goes on printing and filing what it was saved with. Booked and billed at the counter,
// then every column of its customer, its job, its item and the item's rate card and tax slab,
// the customer's category, every option and the shop's details its heading prints is changed,
// one at a time; after each change the bill's reprint, the order opened in its form and saved,
// the bill opened in the delivery window and saved again with a remark, and every window of
// Ombrel's return panels on the bill's month show what they showed before. What the bill
// prints of how to reach its party (address, telephone and mobile numbers, e-mail) and the
// balance it prints are read as they stand at each print, as the remark typed is the one
// change the clerk made: those are left out of the comparison. The order's own documents, as its
// form prints them after each save again (its bill and slip, its garment tags and barcode
// labels), and the tags the stock check expects of it stay as they were too, but for what they
// read afresh at each print. Each time the order is saved again its delivered line is taken back
// and added again unchanged first. The receipts of the customer's money, the one the whole-line
// delivery of another order took and one of the quick receipt, print as they stored them but for
// how to reach him. The delivery mode the orders go by is renamed in its own window: the billed
// order and the order handed over whole keep the name on all their rows.

#include "CounterFixture.h"
#include "data/Globals.h"

#include "../gstreturns/WorkbookSheets.h"
#include "data/Globals.h"

#include "data/Globals.h"
#include "delivery/DeliveryBillTable.h"
#include "delivery/DeliveryStore.h"
#include "gstreturns/PeriodReportForm.h"
#include "gstreturns/ReturnPanel.h"
#include "gstreturns/Templates.h"
#include "gstreturns/Windows.h"
#include "gstreturns/frmGSTExcelWorkbook.h"
#include "masters/frmDeliveryMode.h"
#include "movement/StockCheck.h"
#include "movement/WholeLineDelivery.h"
#include "movement/Windows.h"
#include "orders/OrderDocuments.h"
#include "platform/shell/Shell.h"
#include "platform/ui/EntryWidgets.h"
#include "printing/AmountInWords.h"
#include "receipts/ReceiptPrint.h"
#include "support/StagedRows.h"

#include <QDir>
#include <QPointer>
#include <QSet>

namespace {

using data::Money;

const QDate BilledOn(2024, 6, 10);
const QDate MonthFrom(2024, 6, 1), MonthTo(2024, 6, 30);

// What a bill's reprint reads afresh at each print: how to reach the party (address, phone,
// mobile numbers, e-mail) and its ledger balance; and the remark typed when it is saved again.
const QSet<QString> ReadAtEachPrint{"T2", "T3", "T4", "T5", "T6", "T7", "T8", "T12", "T35", "T28"};

// What the order's own documents read afresh at each print. The bill and slip: how to reach the
// customer and his GST number and state as his account has them, his ledger balance, the shop's
// heading, and the footnote of the jobs the job master marks for it. The garment tags: his
// phone. The labels: how to reach him, and the shop's name.
const QSet<QString> OrderBillReadAtEachPrint{"T2",  "T3",  "T4",  "T5", "T6", "T8",  "T36",
                                             "T37", "T38", "N13", "C1", "C2", "C3",  "C4",
                                             "C5",  "C6",  "C7",  "C8", "C9", "C13", "M1"};
const QSet<QString> TagsReadAtEachPrint{"T2"};
// What a receipt reads afresh at each print: how to reach the customer, and the shop's heading.
const QSet<QString> ReceiptReadAtEachPrint{"T2", "T3", "T4", "T5", "T6", "T7", "T8", "T12", "C1",
                                           "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
const QSet<QString> LabelsReadAtEachPrint{"T2",  "M5",  "M6",  "M7",  "T12", "T13", "T14", "T15",
                                          "T16", "T17", "T18", "T19", "T20", "M8",  "M9",  "T11"};

// A snapshot as lines of text, "where: what", compared line for line.
using Snapshot = QStringList;

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
}

// The lines of one snapshot that the other lacks, each marked.
QStringList differences(const Snapshot &before, const Snapshot &after)
{
    QStringList found;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            found << QStringLiteral("- ") + before.value(i)
                  << QStringLiteral("+ ") + after.value(i);
    return found.mid(0, 12);
}

// A column of a master and what it becomes.
struct Change
{
    QString table;
    QString column;
    QString where; // the row: "AccountID = 4"
    // Changed as the shop changes it, in the master's own window, not in the file.
    bool inItsWindow = false;
};

class AsBilled : public CounterFixture
{
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        ASSERT_TRUE(gstreturns::writeTemplates(app.path(QStringLiteral("gst returns"))));
        gstreturns::registerReturnsWindows();
        shell::setRecorder([](const shell::Action &) { return true; });
        // The shop's whole heading.
        exec(QStringLiteral("UPDATE Company SET Address = '4 FC Road', Address2 = 'Shivajinagar', "
                            "phone = '020-2551', Mobile = '98220', email = 'city@dry.in', "
                            "CSTNo = 'CST-7'"));
        // ZED STORES, a consumer in Karnataka (29) without a GST number, of the category
        // "Regular"; every column of the account holds a value.
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) VALUES "
                            "(1, 'Regular', 0)"));
        exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal, DC, OT21, OT23, "
                            "PartyType, CategoryID, CategoryName) VALUES (4, 'ZED STORES', 0, "
                            "'D', '', '29', 'Consumer', 1, 'Regular')"));
        for (const QString &column : db().columns(QStringLiteral("Account"))) {
            if (!scalar(QStringLiteral("SELECT %1 FROM Account WHERE AccountID = 4")
                            .arg(db::quoteName(column)))
                     .isNull())
                continue;
            const bool number = declaredType(QStringLiteral("Account"), column) != "TEXT";
            exec(QStringLiteral("UPDATE Account SET %1 = ? WHERE AccountID = 4")
                     .arg(db::quoteName(column)),
                 {number ? QVariant(7) : QVariant(column + QStringLiteral(" of Zed"))});
        }
        // The shirt of the "Services" slab dry cleaned at 9 % + 9 % under 998713.
        exec(QStringLiteral("INSERT INTO VATSlab (VATSlabID, TaxCategory) VALUES (1, 'Services')"));
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags, OT1, "
                            "VatSlabID) VALUES (1, 'Shirt', 'SH', 1, 'Cotton', 1)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, OT1, OT3, ON1, ON2, "
                            "ON3, ON4) VALUES (1, 'Dry Clean', 'DC', 'N', '998713', 9, 9, 0, 0)"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, ItemName, ItemShortName, "
                            "NoOfTags, JobID, JobName, JobShortName, Rate, DefaultJob) VALUES (1, "
                            "1, 'Shirt', 'SH', 1, 1, 'Dry Clean', 'DC', 150, 'Y')"));
        // The orders go home by the van.
        exec(QStringLiteral("INSERT INTO DeliveryMode (DeliveryModeID, DeliveryModeName) VALUES "
                            "(1, 'Van')"));
        registerMovementWindows();
        // Booked on the 3rd, with a shirt to be handed over whole; the customer renamed before
        // his bill of the 10th, which is made out to him as he then stood, and before the shirt
        // is handed over with money taken for it, which its receipt takes in the order's name.
        // Some of the bill paid at the quick receipt.
        day = QDate(2024, 6, 3);
        order = bookOrder(QStringLiteral("501"), QStringLiteral("ZED STORES"), {{"2", "SH", {}}});
        ASSERT_GT(order, 0);
        wholeOrder =
            bookOrder(QStringLiteral("502"), QStringLiteral("ZED STORES"), {{"1", "SH", {}}});
        ASSERT_GT(wholeOrder, 0);
        goesByVan(order);
        goesByVan(wholeOrder);
        exec(QStringLiteral("UPDATE Account SET AccountName = 'ZED STORES PVT' WHERE AccountID "
                            "= 4"));
        day = BilledOn;
        bill = deliver(QStringLiteral("501"));
        ASSERT_GT(bill, 0);
        wholeReceipt = handOverWhole(QStringLiteral("502"), QStringLiteral("100"));
        ASSERT_GT(wholeReceipt, 0);
        receive(QStringLiteral("ZED STORES PVT"), QStringLiteral("50"));
        quickReceipt = scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher WHERE "
                                             "TransactionType = 'Receipt'"))
                           .toLongLong();
        ASSERT_GT(quickReceipt, wholeReceipt);
        reprinted = reprint();
        receipted = receiptReprints();
        ordered = orderRows();
        billed = billRows();
        filed = month();
        ASSERT_TRUE(data::OpenReportDatabase());
        documented = orderDocuments();
    }

    void TearDown() override
    {
        shell::setRecorder(nullptr);
        CounterFixture::TearDown();
    }

    QString declaredType(const QString &table, const QString &column)
    {
        const db::Recordset info =
            db().query(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteName(table)));
        for (int r = 0; r < info.recordCount(); ++r)
            if (info.at(r, QStringLiteral("name"))
                    .toString()
                    .compare(column, Qt::CaseInsensitive) == 0)
                return info.at(r, QStringLiteral("type"))
                    .toString()
                    .section(QLatin1Char(' '), 0, 0);
        return QString();
    }

    // Every row of `table` in `d` that `where` picks (every row for none), each column but the
    // `masked` ones, as lines "<label> <row> <column>: <value>".
    static Snapshot tableLines(db::Database &d, const QString &table, const QString &label,
                               const QString &where, const QSet<QString> &masked)
    {
        Snapshot lines;
        const QStringList columns = d.columns(table);
        const db::Recordset rs =
            d.query(QStringLiteral("SELECT * FROM %1%2 ORDER BY rowid")
                        .arg(db::quoteName(table),
                             where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < columns.size(); ++c)
                if (!masked.contains(columns.at(c)))
                    lines << QStringLiteral("%1 %2 %3: %4")
                                 .arg(label)
                                 .arg(r)
                                 .arg(columns.at(c), cellText(rs.row(r).at(c)));
        return lines;
    }

    // Every row of `table` that `where` picks, each column but the `masked` ones, as lines.
    Snapshot rows(const QString &table, const QString &where, const QSet<QString> &masked = {})
    {
        return tableLines(db(), table, table, where, masked);
    }

    // The bill's print as it stages it, every row and column but those read at each print.
    Snapshot reprint()
    {
        delivery::FillDeliveryBillTable(bill);
        return tableLines(test::staged(data::CompanyListDb()), QStringLiteral("Printing2"),
                          QStringLiteral("print"), QString(), ReadAtEachPrint);
    }

    // The order opened in its form and saved with the delivery mode the van.
    void goesByVan(qint64 id)
    {
        auto *form = openedOn<OrderFormWindow>(id);
        data::ModifyMode = 0;
        ASSERT_TRUE(form);
        form->cboDeliveryModeName->setCurrentIndex(
            ui::ComboIndexOfId(form->cboDeliveryModeName, 1));
        ASSERT_EQ(form->cboDeliveryModeName->currentText(), QStringLiteral("Van"));
        saveOrderForm(form);
        delete form;
        settle();
    }

    // Both receipts' prints as they stage them, but for what they read at each print.
    Snapshot receiptReprints()
    {
        Snapshot lines;
        movement::fillDeliveryReceiptPrint(db(), data::CompanyListDb(), data::CurrentUserPosition,
                                           wholeReceipt);
        lines +=
            tableLines(test::staged(data::CompanyListDb()), QStringLiteral("Printing"),
                       QStringLiteral("whole-line receipt"), QString(), ReceiptReadAtEachPrint);
        receipts::fillReceiptPrintTable(
            db(), data::CompanyListDb(), data::CurrentUserPosition, {quickReceipt}, BilledOn,
            [](const QString &amount) { return printing::AmountInWords(amount); });
        lines += tableLines(test::staged(data::CompanyListDb()), QStringLiteral("Printing"),
                            QStringLiteral("quick receipt"), QString(), ReceiptReadAtEachPrint);
        return lines;
    }

    // The delivery mode renamed in its window, as the shop renames it.
    void renameDeliveryMode(const QString &name)
    {
        auto *w = new frmDeliveryMode;
        showActive(w);
        for (int i = 0; i < w->LV1->topLevelItemCount(); ++i)
            if (w->LV1->topLevelItem(i)->text(0) == QLatin1String("1"))
                w->LV1->setCurrentItem(w->LV1->topLevelItem(i));
        ASSERT_TRUE(w->LV1->currentItem());
        w->LV1_DblClick();
        w->txtDeliveryModeName->setText(name);
        test::DialogScript dialogs;
        w->cmdUpdate_Click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("DeliveryMode Updated")});
        delete w;
        settle();
    }

    // What the orders' saves write, the remark the bill wrote on its lines aside: the billed
    // order's and the one handed over whole.
    Snapshot orderRows()
    {
        Snapshot lines;
        for (const qint64 id : {order, wholeOrder}) {
            const QString of = QStringLiteral("VoucherID = %1").arg(id);
            for (const char *table :
                 {"Voucher", "Transaction", "Details", "Tran", "Ref", "BillSundryTransaction1"})
                lines += rows(QLatin1String(table), of, {QStringLiteral("OT4")});
        }
        return lines;
    }

    // The order's own documents as its form prints them, opened through the dispatcher: its
    // bill and slip, its garment tags and its barcode labels; and the tags the stock check
    // expects of it.
    Snapshot orderDocuments()
    {
        Snapshot lines;
        {
            test::DialogScript dialogs;
            auto *form = openedOn<OrderFormWindow>(order);
            data::ModifyMode = 0;
            EXPECT_TRUE(form);
            if (!form)
                return lines;
            const orders::OrderRecord o = form->currentOrder();
            const orders::OrderDocumentSet documents = orders::documentsOf(form->policy());
            documents.fillBill(o);
            documents.fillTags(o);
            documents.fillBarcodeTags(o);
            delete form;
            settle();
        }
        lines += tableLines(test::staged(data::CompanyListDb()), QStringLiteral("Printing2"),
                            QStringLiteral("order bill"), QString(), OrderBillReadAtEachPrint);
        lines += tableLines(test::staged(data::CompanyListDb()), QStringLiteral("Printing"),
                            QStringLiteral("tags"), QString(), TagsReadAtEachPrint);
        lines += tableLines(test::staged(data::ReportConn()), QStringLiteral("Cake"),
                            QStringLiteral("labels"), QString(), LabelsReadAtEachPrint);
        movement::StockCheckStore(db()).readRows(
            0, QStringLiteral("Stock Checking"), [&](const movement::StockCheckRow &r) {
                if (r.voucherId == order)
                    lines << QStringLiteral("stock check tags: ") + r.tags;
            });
        return lines;
    }

    // What the bill's save writes, its remark aside, and the heading it prints.
    Snapshot billRows()
    {
        const QString of = QStringLiteral("VoucherID = %1").arg(bill);
        Snapshot lines = rows(QStringLiteral("Voucher"), of, {QStringLiteral("OT4")});
        for (const char *table : {"VAT", "Tran", "BillShares", "BillPieces"})
            lines += rows(QLatin1String(table), of);
        lines +=
            rows(QStringLiteral("BillHeadings"),
                 QStringLiteral("HeadingID = (SELECT HeadingID FROM Voucher WHERE %1)").arg(of));
        return lines;
    }

    // Every window of Ombrel's three return panels, each searched on the bill's month: its
    // caption, the rows it lists, its totals line and footer boxes; the complete workbook
    // read back sheet by sheet. The windows are opened from the panels once and searched again
    // each time.
    Snapshot month()
    {
        test::DialogScript dialogs;
        if (returns.isEmpty())
            openReturns();
        Snapshot lines;
        for (const auto &[where, window] : std::as_const(returns)) {
            EXPECT_TRUE(window) << where.toStdString();
            if (window)
                lines += searched(where, window);
        }
        return lines;
    }

    void openReturns()
    {
        QStringList panels{QStringLiteral("frmGSTReport1")};
        for (int p = 0; p < panels.size(); ++p) {
            auto *panel = qobject_cast<gstreturns::ReturnPanel *>(ui::createWindow(panels.at(p)));
            EXPECT_TRUE(panel) << panels.at(p).toStdString();
            if (!panel)
                continue;
            for (int b = 0; panel->button(b); ++b) {
                if (!panel->button(b)->isEnabled())
                    continue;
                QWidget *window = panel->cmdGST_Click(b);
                if (qobject_cast<gstreturns::ReturnPanel *>(window)) {
                    const QString name = QString::fromLatin1(window->metaObject()->className())
                                             .section(QStringLiteral("::"), -1);
                    if (!panels.contains(name))
                        panels << name;
                }
                if (auto *form = qobject_cast<gstreturns::PeriodReportForm *>(window))
                    returns.append(
                        {panels.at(p) + QLatin1Char(' ') + panel->button(b)->text().simplified(),
                         form});
                else
                    delete window;
            }
            delete panel;
        }
    }

    Snapshot searched(const QString &where, gstreturns::PeriodReportForm *w)
    {
        w->dtpFromDate->setDate(MonthFrom);
        w->dtpToDate->setDate(MonthTo);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        Snapshot lines;
        lines << where + QStringLiteral(" title: ") + w->lblHeader->text() + QLatin1Char('/') +
                     w->lblHeader1->text();
        widgets::Grid *grid = w->Grid;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->cellText(r, c);
            if (!cells.join(QString()).trimmed().isEmpty())
                lines << where + QStringLiteral(" row: ") + cells.join(QLatin1Char('|'));
        }
        if (grid->isTotalsLineShown()) {
            QStringList totals;
            for (int c = 0; c < grid->columnCount(); ++c)
                totals << grid->totalDisplayText(c);
            lines << where + QStringLiteral(" totals: ") + totals.join(QLatin1Char('|'));
        }
        for (const QLineEdit *box : w->footer->findChildren<QLineEdit *>())
            lines << where + QStringLiteral(" box ") + box->objectName() + QStringLiteral(": ") +
                         box->text();
        if (auto *book = qobject_cast<gstreturns::frmGSTExcelWorkbook *>(w)) {
            const WorkbookContents read = readWorkbook(book->lastWorkbookPath());
            EXPECT_TRUE(read.ok);
            for (const QString &sheet : read.names)
                for (auto cell = read.shown.value(sheet).cbegin();
                     cell != read.shown.value(sheet).cend(); ++cell)
                    lines << where + QStringLiteral(" sheet ") + sheet + QLatin1Char(' ') +
                                 cell.key() + QStringLiteral(": ") + cell.value();
        }
        return lines;
    }

    // The order opened in its form through the dispatcher, its delivered line taken back and
    // added again unchanged, and saved as it stands.
    void saveOrderAgain()
    {
        auto *form = openedOn<OrderFormWindow>(order);
        data::ModifyMode = 0;
        ASSERT_TRUE(form);
        QTreeWidget *lines = form->LV1;
        ASSERT_EQ(lines->topLevelItemCount(), 1);
        lines->setCurrentItem(lines->topLevelItem(0));
        emit lines->itemDoubleClicked(lines->topLevelItem(0), 0);
        ASSERT_EQ(lines->topLevelItemCount(), 0);
        {
            test::DialogScript dialogs;
            QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList()) << "the line added again";
        }
        ASSERT_EQ(lines->topLevelItemCount(), 1);
        saveOrderForm(form);
        delete form;
        settle();
    }

    // The bill opened in the delivery window, a remark typed and saved with Done.
    void saveBillAgain(const QString &remark)
    {
        test::DialogScript dialogs;
        frmDeliveryGST *w = openedOn<frmDeliveryGST>(bill);
        ASSERT_TRUE(w) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        w->txtRemarks->setText(remark);
        w->cmdDone->click();
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        delete w;
        settle();
    }

    // What a column becomes: another GST number, another state, the other flag, another
    // figure, date or text.
    QVariant changed(const Change &c, const QVariant &was)
    {
        if (c.table == QLatin1String("Account") && c.column == QLatin1String("OT21"))
            return QStringLiteral("27AAACZ1234F1ZL");
        if (c.table == QLatin1String("Account") && c.column == QLatin1String("OT23"))
            return QStringLiteral("27");
        if (c.table == QLatin1String("Job") && c.column == QLatin1String("OT3"))
            return QStringLiteral("998719");
        const QString type = declaredType(c.table, c.column);
        if (type == QLatin1String("TEXT")) {
            const QString text = was.toString();
            if (text == QLatin1String("Y"))
                return QStringLiteral("N");
            if (text == QLatin1String("N"))
                return QStringLiteral("Y");
            const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
            if (date.isValid())
                return date.addMonths(1);
            if (c.column.startsWith(QLatin1String("OD")))
                return BilledOn.addDays(-1);
            return text.isEmpty() ? QStringLiteral("Changed") : text + QStringLiteral(" changed");
        }
        return db::variantNumber(was) == 0 ? 1 : 0;
    }

    // Each column of `changes`, one at a time: changed, the bill reprinted, the order and the
    // bill saved again, the month searched, each as before; then put back.
    void walk(const QList<Change> &changes)
    {
        ASSERT_FALSE(changes.isEmpty());
        int step = 0;
        for (const Change &c : changes) {
            SCOPED_TRACE((c.table + QLatin1Char('.') + c.column).toStdString());
            const QString select =
                QStringLiteral("SELECT %1 FROM %2%3")
                    .arg(db::quoteName(c.column), db::quoteName(c.table),
                         c.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.where);
            const QVariant was = scalar(select);
            const QString update =
                QStringLiteral("UPDATE %1 SET %2 = ?%3")
                    .arg(db::quoteName(c.table), db::quoteName(c.column),
                         c.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.where);
            const auto put = [&](const QVariant &value) {
                if (c.inItsWindow)
                    renameDeliveryMode(value.toString());
                else
                    exec(update, {value});
            };
            put(changed(c, was));
            ASSERT_NE(cellText(scalar(select)), cellText(was));

            EXPECT_EQ(differences(ordered, orderRows()), QStringList()) << "the orders as stored";
            EXPECT_EQ(differences(reprinted, reprint()), QStringList()) << "reprint";
            EXPECT_EQ(differences(receipted, receiptReprints()), QStringList())
                << "the receipts' reprints";
            saveOrderAgain();
            EXPECT_EQ(differences(ordered, orderRows()), QStringList()) << "order saved again";
            EXPECT_EQ(differences(documented, orderDocuments()), QStringList())
                << "the order's documents";
            saveBillAgain(QStringLiteral("Checked %1").arg(++step));
            EXPECT_EQ(differences(billed, billRows()), QStringList()) << "bill saved again";
            EXPECT_EQ(differences(reprinted, reprint()), QStringList())
                << "reprint of the bill saved again";
            EXPECT_EQ(differences(filed, month()), QStringList()) << "the month";
            put(was);
        }
    }

    // Every column of `table` but its keys, in the row `where` picks.
    QList<Change> columnsOf(const QString &table, const QString &where,
                            const QStringList &keys = {})
    {
        QList<Change> changes;
        for (const QString &column : db().columns(table))
            if (!keys.contains(column))
                changes.append({table, column, where});
        return changes;
    }

    QList<std::pair<QString, QPointer<gstreturns::PeriodReportForm>>> returns;
    qint64 order = 0;
    qint64 bill = 0;
    qint64 wholeOrder = 0;   // handed over whole
    qint64 wholeReceipt = 0; // of the money its delivery took
    qint64 quickReceipt = 0;
    Snapshot reprinted, ordered, billed, filed, documented, receipted;
};

} // namespace

// The bill shows and files its party, its job and its item as billed: the order's stored name
// (the customer's before his rename) nowhere, the name he had at the bill everywhere.
TEST_F(AsBilled, TheBillNamesItsPartyAsBilledEverywhere)
{
    EXPECT_TRUE(reprinted.contains(QStringLiteral("print 0 T1: ZED STORES PVT")));
    EXPECT_TRUE(reprinted.contains(QStringLiteral("print 0 T38: 998713")));
    EXPECT_TRUE(reprinted.contains(QStringLiteral("print 0 T39: SH")));
    EXPECT_TRUE(reprinted.contains(QStringLiteral("print 0 T19: DC")));
    const QString names = filed.join(QLatin1Char('\n'));
    EXPECT_TRUE(names.contains(QStringLiteral("ZED STORES PVT")));
    EXPECT_FALSE(names.contains(QStringLiteral("|ZED STORES|")));
    EXPECT_TRUE(names.contains(QStringLiteral("998713")));
    // The order's own documents name him as the order was stored, before his rename.
    for (const char *line :
         {"order bill 0 T1: ZED STORES", "tags 1 T1: ZED STORES", "labels 1 T1: ZED STORES",
          "labels 1 M2: SH, ", "tags 1 M4: DC, ", "stock check tags: 2"})
        EXPECT_TRUE(documented.contains(QLatin1String(line))) << line;
}

TEST_F(AsBilled, EveryColumnOfTheCustomerAndHisCategoryChangedLeavesTheBillAsBilled)
{
    walk(columnsOf(QStringLiteral("Account"), QStringLiteral("AccountID = 4"), {"AccountID"}) +
         columnsOf(QStringLiteral("Category"), QStringLiteral("CategoryID = 1"), {"CategoryID"}));
}

TEST_F(AsBilled, EveryColumnOfTheJobTheItemAndItsSlabChangedLeavesTheBillAsBilled)
{
    walk(columnsOf(QStringLiteral("Job"), QStringLiteral("JobID = 1"), {"JobID"}) +
         columnsOf(QStringLiteral("Items"), QStringLiteral("ItemID = 1"), {"ItemID"}) +
         columnsOf(QStringLiteral("JobRate"), QStringLiteral("JobRateID = 1"), {"JobRateID"}) +
         columnsOf(QStringLiteral("VATSlab"), QStringLiteral("VATSlabID = 1"), {"VATSlabID"}));
}

// The receipts print the customer's name as they took it, as he stood at the bill (the quick
// receipt) and as the order was booked (the whole-line delivery's), before his rename.
TEST_F(AsBilled, TheReceiptsPrintTheNameTheyWereMadeOutTo)
{
    for (const char *line : {"whole-line receipt 0 T1: ZED STORES", "quick receipt 0 T1: ZED "
                                                                    "STORES PVT"})
        EXPECT_TRUE(receipted.contains(QLatin1String(line))) << line;
    const Snapshot before = receiptReprints();
    exec(QStringLiteral("UPDATE Account SET AccountName = 'ZEE STORES', Address = '5 MG Road' "
                        "WHERE AccountID = 4"));
    const Snapshot after = receiptReprints();
    EXPECT_EQ(differences(before, after), QStringList());
    // How to reach him as he stands.
    movement::fillDeliveryReceiptPrint(db(), data::CompanyListDb(), data::CurrentUserPosition,
                                       wholeReceipt);
    EXPECT_EQ(test::staged(data::CompanyListDb())
                  .scalar(QStringLiteral("SELECT T2 FROM Printing"))
                  .toString(),
              QStringLiteral("5 MG Road"));
}

// The delivery mode the orders go by renamed in its window: the billed order and the order
// handed over whole keep its name on every row, and everything else as it was.
TEST_F(AsBilled, TheDeliveryModeRenamedLeavesTheBilledOrdersAsBilled)
{
    QList<Change> changes = columnsOf(QStringLiteral("DeliveryMode"),
                                      QStringLiteral("DeliveryModeID = 1"), {"DeliveryModeID"});
    for (Change &c : changes)
        c.inItsWindow = c.column == QLatin1String("DeliveryModeName");
    walk(changes);
}

TEST_F(AsBilled, EveryOptionAndTheShopsPrintedDetailsChangedLeaveTheBillAsBilled)
{
    QList<Change> changes = columnsOf(QStringLiteral("Options"), QString());
    for (const QString &column : delivery::BillHeadingColumns)
        changes.append({QStringLiteral("Company"), column, QString()});
    walk(changes);
}
