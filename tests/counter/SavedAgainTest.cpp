// An order opened again in its form and saved without a change stores the same rows, column
// for column, whatever its shape: each of the three order forms, jobs made free by their
// "D.%", their "Rate" or a "Disc." of their whole value, typed values and taxable values,
// several jobs and lines, with pieces delivered before and not; and whatever became meanwhile
// of the options' service tax rate and the names of its series, delivery mode and customer's
// category. Its bills then charge what the order says: their amounts add up to its net amount
// and their tax lines to its jobs'. Job rows stored without their taxable value, with the tax
// inside the rate, are given it once by the upgrade, and the order saved again keeps it.

#include "CounterFixture.h"

#include "data/Globals.h"
#include "data/Upgrade.h"
#include "delivery/DeliveryBillTable.h"
#include "movement/Windows.h"
#include "platform/ui/EntryWidgets.h"
#include "support/StagedRows.h"

#include <map>
#include <tuple>

namespace {

using data::Money;

// A cell of a job grid row typed into.
struct TypedJobCell
{
    int row;
    int column;
    const char *typed;
};

// A garment line as the clerk books it: the item's short name, its pieces, the jobs added
// beside the default job (short names), the cells typed and the line's discount %.
struct BookedLine
{
    const char *qty;
    const char *item;
    QStringList extraJobs;
    QList<TypedJobCell> cells;
    const char *discountRate = "";
};

struct OrderShape
{
    const char *name;
    const char *window;
    const char *net; // what the order charges, where the shape says it ("": not checked)
    QList<BookedLine> lines;
    BillDiscount discount{};
    const char *advance = "";
    // Pieces delivered before the order is saved again, by item ("0": the line not ticked);
    // empty: none.
    QHash<QString, QString> deliveredFirst{};
    // Booked with the tax inside the rate too (a taxable typed above what the value holds
    // with its tax is refused there).
    bool taxInside = true;
};

// The tables an order's save writes, each with the column that ties a row to the order.
const struct
{
    const char *table;
    const char *orderColumn;
} OrderTables[] = {{"Voucher", "VoucherID"}, {"Transaction", "VoucherID"},
                   {"Details", "VoucherID"}, {"Tran", "VoucherID"},
                   {"Ref", "VoucherID"},     {"BillSundryTransaction1", "VoucherID"}};

class SavedAgain : public CounterFixture
{
protected:
    // ASHA RAO and the shirt washed for 150 at 9 % + 9 %; pressing (PR) at 40 a shirt and 30 a
    // trouser at 6 % + 6 % under its own code; a trouser (TR, 2 tags) washed for 100.
    void SetUp() override
    {
        CounterFixture::SetUp();
        addShirtWashedFor150();
        exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                            "VALUES (2, 'Trouser', 'TR', 2)"));
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (2, 'Press', 'PR', 6, 6, 0, '998713')"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (2, 1, 2, 'Press', 40, 'N'), "
                            "(3, 2, 1, 'Wash', 100, 'Y'), (4, 2, 2, 'Press', 30, 'N')"));
        // Her category, and the orders go home by the van.
        exec(QStringLiteral("INSERT INTO Category (CategoryID, CategoryName, DiscountRate) "
                            "VALUES (1, 'Regular', 0)"));
        exec(QStringLiteral("INSERT INTO DeliveryMode (DeliveryModeID, DeliveryModeName) VALUES "
                            "(1, 'Van')"));
        exec(QStringLiteral("UPDATE Account SET CategoryID = 1, CategoryName = 'Regular' WHERE "
                            "AccountID = 1"));
    }

    // What may change between the booking and the save again, and is changed back: the
    // options' service tax rate, and the series, delivery mode and category renamed (the
    // category's name copied to its customers, as its window does).
    void changeTheMastersMeanwhile(bool changed)
    {
        const QString mark = changed ? QStringLiteral(" changed") : QString();
        exec(QStringLiteral("UPDATE Options SET ON2 = ?"), {changed ? 10 : 5});
        exec(QStringLiteral("UPDATE Series SET SeriesName = ? WHERE SeriesID = 1"),
             {QStringLiteral("A") + mark});
        exec(
            QStringLiteral("UPDATE DeliveryMode SET DeliveryModeName = ? WHERE DeliveryModeID = 1"),
            {QStringLiteral("Van") + mark});
        exec(QStringLiteral("UPDATE Category SET CategoryName = ? WHERE CategoryID = 1"),
             {QStringLiteral("Regular") + mark});
        exec(QStringLiteral("UPDATE Account SET CategoryName = ? WHERE CategoryID = 1"),
             {QStringLiteral("Regular") + mark});
    }

    // Types `text` into a cell of the job grid and leaves it by Tab.
    static void typeJobCell(OrderFormWindow *form, const TypedJobCell &cell)
    {
        widgets::Grid *grid = form->LynxGrid1;
        grid->setFocus();
        grid->setCurrentCell(cell.row, cell.column);
        for (const QChar c : QLatin1String(cell.typed))
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    void addLine(OrderFormWindow *form, const BookedLine &line)
    {
        type(form->txtQty, QLatin1String(line.qty));
        type(form->txtItemName, QLatin1String(line.item));
        enter(form->txtItemName);
        form->cboRemarks->setFocus();
        enter(form->cboRemarks);
        ASSERT_TRUE(form->fraJob->isVisible());
        widgets::Grid *grid = form->LynxGrid1;
        for (const QString &job : line.extraJobs) {
            grid->addItem();
            grid->setCurrentCell(grid->rowCount() - 1, orders::ColJob);
            grid->setFocus();
            for (const QChar c : job)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        for (const TypedJobCell &cell : line.cells)
            typeJobCell(form, cell);
        if (form->fraJob->isVisible())
            QTest::mouseClick(form->cmdContinue, Qt::LeftButton);
        if (*line.discountRate)
            type(form->txtDiscountRate, QLatin1String(line.discountRate));
        QTest::mouseClick(form->cmdAddItem, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    qint64 book(const OrderShape &shape, const QString &number)
    {
        auto *form = openActive<OrderFormWindow>(shape.window);
        if (!form)
            return 0;
        QTest::mouseClick(form->cmdNew, Qt::LeftButton);
        form->dtpDate->setDate(day);
        form->txtVchNo->setText(number);
        type(form->txtAccountName, QStringLiteral("ASHA RAO"));
        enter(form->txtAccountName);
        form->cboDeliveryModeName->setCurrentIndex(
            ui::ComboIndexOfId(form->cboDeliveryModeName, 1));
        for (const BookedLine &line : shape.lines)
            addLine(form, line);
        if (!shape.discount.percent.isEmpty())
            type(form->txtTotalDiscountPercentage, shape.discount.percent);
        if (!shape.discount.amount.isEmpty())
            type(form->txtDiscount, shape.discount.amount);
        if (*shape.advance) {
            QTest::mouseClick(form->cmdPaymentOptions, Qt::LeftButton);
            type(form->txtCashAmt, QLatin1String(shape.advance));
            QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        }
        EXPECT_EQ(form->LV1->topLevelItemCount(), shape.lines.size());
        saveOrderForm(form);
        delete form;
        return scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = "
                                     "'Order Form' AND VchNo = ?"),
                      {number})
            .toLongLong();
    }

    // Every column of every row the order's save writes, read by the tables' own column
    // lists (so a column added later is compared too), each table's rows in stored order;
    // and the colour and remarks lists its lines keep.
    QList<QVariantList> storedRows(qint64 order)
    {
        QList<QVariantList> rows;
        for (const auto &t : OrderTables) {
            const QString table = QString::fromLatin1(t.table);
            const QStringList columns = db().columns(table);
            QStringList quoted;
            for (const QString &c : columns)
                quoted << db::quoteName(c);
            const db::Recordset rs =
                db().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                               .arg(quoted.join(QStringLiteral(", ")), db::quoteName(table),
                                    QLatin1String(t.orderColumn)),
                           {order});
            for (int r = 0; r < rs.recordCount(); ++r) {
                QVariantList row{table};
                for (int c = 0; c < columns.size(); ++c)
                    row << columns.at(c) << rs.row(r).at(c);
                rows << row;
            }
        }
        const db::Recordset texts = db().query(
            QStringLiteral("SELECT Kind, Text, Lines FROM LineTexts WHERE Kind < 2 ORDER BY "
                           "Kind, Text"));
        for (int r = 0; r < texts.recordCount(); ++r)
            rows << QVariantList{QStringLiteral("LineTexts"), QStringLiteral("Kind"),
                                 texts.row(r).at(0),          QStringLiteral("Text"),
                                 texts.row(r).at(1),          QStringLiteral("Lines"),
                                 texts.row(r).at(2)};
        return rows;
    }

    static QString shown(const QVariant &v)
    {
        if (v.isNull())
            return QStringLiteral("NULL");
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                               : v.toString();
    }

    // The columns of two lists of rows that differ, as "table column: before -> after".
    static QStringList differences(const QList<QVariantList> &before,
                                   const QList<QVariantList> &after)
    {
        QStringList found;
        if (before.size() != after.size())
            found << QStringLiteral("%1 rows -> %2").arg(before.size()).arg(after.size());
        for (qsizetype r = 0; r < std::min(before.size(), after.size()); ++r)
            for (qsizetype c = 1; c < std::max(before[r].size(), after[r].size()); ++c)
                if (before[r].value(c) != after[r].value(c) ||
                    before[r].value(c).typeId() != after[r].value(c).typeId())
                    found << QStringLiteral("%1 row %2 %3: %4 -> %5")
                                 .arg(before[r].value(0).toString())
                                 .arg(r)
                                 .arg(before[r].value(c - 1 + c % 2).toString(),
                                      shown(before[r].value(c)), shown(after[r].value(c)));
        return found;
    }

    // The order opened again through the dispatcher, in the form its marks name, and saved
    // without a change.
    void saveAgainUnchanged(qint64 order)
    {
        auto *form = openedOn<OrderFormWindow>(order);
        // The hand-over done, the next form opens on a new order.
        data::ModifyMode = 0;
        ASSERT_TRUE(form);
        saveOrderForm(form);
        closeWindows();
    }

    // Darning at 2.5 % + 2.5 % and steaming at 14 % + 14 % with 1 % additional tax.
    void addDarningAndSteaming()
    {
        exec(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, OT3) "
                            "VALUES (3, 'Darn', 'DN', 2.5, 2.5, 0, '998714'), "
                            "(4, 'Steaming', 'ST', 14, 14, 1, '998715')"));
        exec(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, Rate, "
                            "DefaultJob) VALUES (5, 1, 3, 'Darn', 37.5, 'N'), "
                            "(6, 1, 4, 'Steaming', 65.35, 'N'), (7, 2, 3, 'Darn', 20, 'N'), "
                            "(8, 2, 4, 'Steaming', 45.5, 'N')"));
    }

    // What the order's bills charge beside its jobs' taxable values: the tax rows of every
    // bill of the order, each as its figures, sorted.
    QStringList billTaxRows(const QString &where, const QVariantList &values)
    {
        QStringList rows;
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT VoucherID, Date, HSNCode, TaxableAmt, SGSTPercentage, "
                           "SGSTAmount, CGSTPercentage, CGSTAmount, IGSTPercentage, IGSTAmount, "
                           "AdditionalTaxPercentage, AdditionalTaxAmount, TotalAmount FROM VAT "
                           "WHERE %1")
                .arg(where),
            values);
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const QVariant &v : rs.row(r))
                cells << shown(v);
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }

    // The bill as its reprint stages it, every row and column but what it reads afresh at each
    // print (how to reach the customer, his ledger balance, the remark typed at its last save).
    static QStringList reprint(qint64 bill)
    {
        static const QSet<QString> readAtEachPrint{"T2", "T3", "T4",  "T5",  "T6",
                                                   "T7", "T8", "T12", "T35", "T28"};
        delivery::FillDeliveryBillTable(bill);
        QStringList lines;
        const QStringList columns = data::CompanyListDb().columns(QStringLiteral("Printing2"));
        const db::Recordset rs =
            test::staged(data::CompanyListDb())
                .query(QStringLiteral("SELECT * FROM Printing2 ORDER BY rowid"));
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < columns.size(); ++c)
                if (!readAtEachPrint.contains(columns.at(c)))
                    lines << QStringLiteral("%1 %2: %3")
                                 .arg(r)
                                 .arg(columns.at(c), shown(rs.row(r).at(c)));
        return lines;
    }

    // The bill opened in the delivery window, a remark typed and saved again with Done.
    void saveBillAgain(qint64 bill)
    {
        test::DialogScript dialogs;
        frmDeliveryGST *w = openedOn<frmDeliveryGST>(bill);
        ASSERT_TRUE(w) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(w->fraDelivery->isVisible());
        w->txtRemarks->setText(QStringLiteral("Saved again"));
        w->cmdDone->click();
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Orders Delivered Successfully"))
            << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
        closeWindows();
    }

    // The order's bills together charge what the order says: their Bill Amounts its net
    // amount, and their tax lines, by code and rates, its jobs' taxable values and taxes.
    void billsChargeTheOrder(qint64 order)
    {
        using Key = std::tuple<QString, Money, Money, Money>;
        struct Figures
        {
            Money taxable, sgst, cgst, igst;
            bool operator==(const Figures &) const = default;
        };
        std::map<Key, Figures> ordered, billed;
        const db::Recordset jobs = db().query(
            QStringLiteral("SELECT OT3, ON3, ON5, ON7, Amount, ON12, ON13, ON4, ON6, ON8 FROM "
                           "Details WHERE VoucherID = ?"),
            {order});
        for (int i = 0; i < jobs.recordCount(); ++i) {
            const auto m = [&](int c) { return Money::fromVariant(jobs.row(i).at(c)); };
            // A job's taxable value, or its value less its discount where none is stored.
            const Money taxable = m(6).isZero() ? m(4) - m(5) : m(6);
            Figures &f = ordered[Key{jobs.row(i).at(0).toString(), m(1), m(2), m(3)}];
            f.taxable += taxable.rounded(2);
            f.sgst += m(7).rounded(2);
            f.cgst += m(8).rounded(2);
            f.igst += m(9).rounded(2);
        }
        const QString bills = QStringLiteral(
            "SELECT VoucherID FROM Voucher WHERE TransactionType = 'Sale' AND ON2 = ?");
        const db::Recordset lines = db().query(
            QStringLiteral("SELECT HSNCode, SGSTPercentage, CGSTPercentage, IGSTPercentage, "
                           "TaxableAmt, SGSTAmount, CGSTAmount, IGSTAmount FROM VAT WHERE "
                           "VoucherID IN (%1)")
                .arg(bills),
            {order});
        for (int i = 0; i < lines.recordCount(); ++i) {
            const auto m = [&](int c) { return Money::fromVariant(lines.row(i).at(c)); };
            Figures &f = billed[Key{lines.row(i).at(0).toString(), m(1), m(2), m(3)}];
            f.taxable += m(4);
            f.sgst += m(5);
            f.cgst += m(6);
            f.igst += m(7);
        }
        EXPECT_EQ(billed.size(), ordered.size());
        for (const auto &[key, figures] : ordered) {
            SCOPED_TRACE(std::get<0>(key).toStdString());
            ASSERT_TRUE(billed.count(key));
            EXPECT_EQ(paise(billed.at(key).taxable), paise(figures.taxable));
            EXPECT_EQ(paise(billed.at(key).sgst), paise(figures.sgst));
            EXPECT_EQ(paise(billed.at(key).cgst), paise(figures.cgst));
            EXPECT_EQ(paise(billed.at(key).igst), paise(figures.igst));
        }
        const Money asked = Money::fromVariant(
            scalar(QStringLiteral("SELECT SUM(BillAmount) FROM BillShares WHERE VoucherID IN "
                                  "(%1)")
                       .arg(bills),
                   {order}));
        EXPECT_EQ(
            paise(asked),
            paise(Money::fromVariant(scalar(
                QStringLiteral("SELECT NetAmount FROM Voucher WHERE VoucherID = ?"), {order}))));
        EXPECT_EQ(pendingPieces(order), 0.0);
    }
};

} // namespace

namespace {

// Every shape of order the test books.
QList<OrderShape> orderShapes()
{
    using namespace orders;
    return {
        // The form that discounts each job before its tax.
        {"pressing free by its D.%",
         "frmOrderFormGST1",
         "177",
         {{"1", "SH", {"PR"}, {{1, ColDiscountPercent, "100"}}}}},
        {"pressing free by its Rate",
         "frmOrderFormGST1",
         "177",
         {{"1", "SH", {"PR"}, {{1, ColRate, "0"}}}}},
        // A "Disc." typed is worked out from "D.%" again: a "Taxable" of 0 makes its discount
        // the whole value.
        {"pressing free by a discount of its whole value",
         "frmOrderFormGST1",
         "177",
         {{"1", "SH", {"PR"}, {{1, ColTaxable, "0"}}}}},
        {"the only job free",
         "frmOrderFormGST1",
         "0",
         {{"1", "SH", {}, {{0, ColDiscountPercent, "100"}}}}},
        {"a free job beside its dearer one on two pieces, one delivered first",
         "frmOrderFormGST1",
         "354",
         {{"2", "SH", {"PR"}, {{1, ColDiscountPercent, "100"}}}},
         {},
         "",
         {{QStringLiteral("Shirt"), QStringLiteral("1")}}},
        {"a taxable typed",
         "frmOrderFormGST1",
         "472",
         {{"3", "SH", {}, {{0, ColTaxable, "400"}}}},
         {},
         "",
         {},
         false},
        {"several jobs and lines, a bill discount and an advance, one line delivered first",
         "frmOrderFormGST1",
         "691.03",
         {{"2", "SH", {"PR"}, {{1, ColDiscountPercent, "12.5"}}},
          {"3", "TR", {"PR"}, {{0, ColTaxable, "250"}, {1, ColRate, "0"}}}},
         {QStringLiteral("5"), QString()},
         "100",
         {{QStringLiteral("Shirt"), QStringLiteral("0")},
          {QStringLiteral("Trouser"), QStringLiteral("2")}}},
        // The form that taxes each job's gross value.
        {"gross: pressing free by its Rate",
         "frmOrderFormGST",
         "177",
         {{"1", "SH", {"PR"}, {{1, ColRate, "0"}}}}},
        {"gross: a value typed",
         "frmOrderFormGST",
         "472",
         {{"3", "SH", {}, {{0, ColValue, "400"}}}}},
        {"gross: several jobs and lines, line and bill discounts, one delivered first",
         "frmOrderFormGST",
         "",
         {{"2", "SH", {"PR"}, {{1, ColValue, "70"}}, "10"}, {"3", "TR", {"PR"}, {}, "7"}},
         {QString(), QStringLiteral("20")},
         "50",
         {{QStringLiteral("Shirt"), QStringLiteral("1")},
          {QStringLiteral("Trouser"), QStringLiteral("0")}}},
        // The form without GST, with its 5 % service tax.
        {"without GST: pressing free by its Rate",
         "frmOrderForm",
         "157.50",
         {{"1", "SH", {"PR"}, {{1, ColRate, "0"}}}}},
        {"without GST: an amount typed",
         "frmOrderForm",
         "105",
         {{"3", "SH", {}, {{0, ColValue, "100"}}}}},
        {"without GST: several jobs and lines, discounts, part delivered first",
         "frmOrderForm",
         "",
         {{"2", "SH", {"PR"}, {}, "10"}, {"3", "TR", {}, {{0, ColValue, "250"}}}},
         {QStringLiteral("3"), QString()},
         "",
         {{QStringLiteral("Shirt"), QStringLiteral("1")},
          {QStringLiteral("Trouser"), QStringLiteral("0")}}},
    };
}

} // namespace

TEST_F(SavedAgain, EveryOrderShapeSavedAgainUnchangedStoresTheSameRowsAndBillsAsTheOrderSays)
{
    const QList<OrderShape> shapes = orderShapes();
    int number = 700;
    for (const OrderShape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString no = QString::number(++number);
        const qint64 order = book(shape, no);
        ASSERT_GT(order, 0);
        if (*shape.net) {
            EXPECT_EQ(
                paise(Money::fromVariant(scalar(
                    QStringLiteral("SELECT NetAmount FROM Voucher WHERE VoucherID = ?"), {order}))),
                paise(QLatin1String(shape.net)));
        }
        if (!shape.deliveredFirst.isEmpty()) {
            ASSERT_GT(deliver(no, shape.deliveredFirst), 0);
        }
        const QList<QVariantList> before = storedRows(order);
        changeTheMastersMeanwhile(true);
        saveAgainUnchanged(order);
        changeTheMastersMeanwhile(false);
        const QList<QVariantList> after = storedRows(order);
        EXPECT_EQ(differences(before, after), QStringList());
        // The rest handed over on a bill of its own; the bills together are the order.
        ASSERT_GT(deliver(no), 0);
        billsChargeTheOrder(order);
    }
}

// With the tax inside the rate, the orders of the form that keeps each job's taxable value,
// their job rows stored without it (empty, or 0, as older versions left them): the upgrade gives
// each the figure the grid works out to the paisa, and the order saved again unchanged stores the
// same rows; its bills charge what it says.
TEST_F(SavedAgain, TaxInsideTheRateTheUpgradeFillsEmptyTaxableValuesAndTheOrderSavedAgainKeepsThem)
{
    exec(QStringLiteral("UPDATE Options SET ON10 = 1"));
    int number = 800;
    for (const OrderShape &shape : orderShapes()) {
        if (QLatin1String(shape.window) != QLatin1String("frmOrderFormGST1") || !shape.taxInside)
            continue;
        SCOPED_TRACE(shape.name);
        const QString no = QString::number(++number);
        const qint64 order = book(shape, no);
        ASSERT_GT(order, 0);
        if (!shape.deliveredFirst.isEmpty()) {
            ASSERT_GT(deliver(no, shape.deliveredFirst), 0);
        }
        const QString taxable =
            QStringLiteral("SELECT group_concat(round(ON13 * 100)) FROM (SELECT ON13 FROM Details "
                           "WHERE VoucherID = ? ORDER BY rowid)");
        const QVariant booked = scalar(taxable, {order});
        // Stored without it: every other row empty, the rest 0.
        exec(QStringLiteral("UPDATE Details SET ON13 = CASE WHEN rowid % 2 = 0 THEN NULL ELSE 0 "
                            "END WHERE VoucherID = ?"),
             {order});
        exec(QStringLiteral("DELETE FROM UpgradeSteps WHERE Step = 'JobTaxableValues'"));
        data::FillJobTaxableValues(db());
        EXPECT_EQ(scalar(taxable, {order}), booked);

        const QList<QVariantList> before = storedRows(order);
        saveAgainUnchanged(order);
        EXPECT_EQ(differences(before, storedRows(order)), QStringList());
        ASSERT_GT(deliver(no), 0);
        billsChargeTheOrder(order);
    }
}

// Orders of the form that keeps each job's taxable value, booked over a table of rates, values
// and discounts typed ("D.%", "Rate"), with the item's default job and jobs typed by their short
// and full names, once with the tax inside the rate and once on top. Their taxable values are
// then emptied, as older versions left them, and the upgrade runs over half of them with the tax
// inside the rate and over the other half with it on top, so that each half holds orders booked
// the other way. Each order saved again changes no row; its bill in the delivery window asks for
// its net to the paisa, as the frame shows it, as it prints and as it stores it, and its tax lines
// file its jobs; handed over whole instead, its net taken leaves nothing to pay.
TEST_F(SavedAgain, TheUpgradeGivesEmptyTaxableValuesWhatTheOrderChargedWhateverTheOptionSays)
{
    using namespace orders;
    registerMovementWindows();
    addDarningAndSteaming();
    const struct
    {
        const char *name;
        QList<BookedLine> lines;
        BillDiscount discount;
    } shapes[] = {
        {"a D.% on the default job", {{"3", "SH", {}, {{0, ColDiscountPercent, "12.5"}}}}, {}},
        {"a D.% and a rate typed beside pressing",
         {{"2",
           "SH",
           {"PR"},
           {{0, ColDiscountPercent, "7.33"},
            {1, ColRate, "41.35"},
            {1, ColDiscountPercent, "3.7"}}}},
         {}},
        {"steaming by its full name, a third off",
         {{"1", "SH", {"Steaming"}, {{1, ColDiscountPercent, "33.333"}}}},
         {}},
        {"darning by its short name, odd rates and D.%",
         {{"5",
           "TR",
           {"DN"},
           {{0, ColRate, "99.99"},
            {0, ColDiscountPercent, "9.99"},
            {1, ColDiscountPercent, "15"}}}},
         {}},
        {"darning by its full name on seven shirts",
         {{"7", "SH", {"Darn"}, {{0, ColDiscountPercent, "2.75"}, {1, ColRate, "13.13"}}}},
         {}},
        {"two lines and a bill discount",
         {{"4", "TR", {"ST"}, {{1, ColDiscountPercent, "11.11"}}},
          {"2", "SH", {"PR", "DN"}, {{2, ColDiscountPercent, "5.55"}}}},
         {QStringLiteral("5"), QString()}},
    };
    struct Booked
    {
        std::string name;
        QString no;
        qint64 id;
    };
    QList<Booked> booked;
    int number = 900;
    for (const bool inside : {true, false}) {
        exec(QStringLiteral("UPDATE Options SET ON10 = ?"), {inside ? 1 : 0});
        for (const auto &shape : shapes) {
            const std::string name =
                std::string(shape.name) + (inside ? ", tax inside the rate" : ", tax on top");
            const QString no = QString::number(++number);
            const qint64 id =
                book({shape.name, "frmOrderFormGST1", "", shape.lines, shape.discount}, no);
            ASSERT_GT(id, 0) << name;
            booked.append({name, no, id});
        }
    }
    for (const bool inside : {true, false}) {
        // Stored without it: every other row empty, the rest 0.
        for (qsizetype i = 0; i < booked.size(); ++i)
            if ((i % 2 == 0) == inside)
                exec(QStringLiteral("UPDATE Details SET ON13 = CASE WHEN rowid % 2 = 0 THEN NULL "
                                    "ELSE 0 END WHERE VoucherID = ?"),
                     {booked.at(i).id});
        exec(QStringLiteral("UPDATE Options SET ON10 = ?"), {inside ? 1 : 0});
        exec(QStringLiteral("DELETE FROM UpgradeSteps WHERE Step IN ('JobTaxableValues', "
                            "'JobTaxableAsCharged')"));
        ASSERT_TRUE(data::upgradeIsDue(db()));
        ASSERT_FALSE(data::upgradeCompanyDatabase(db(), nullptr).has_value());
    }

    for (const Booked &b : booked) {
        SCOPED_TRACE(b.name);
        const Money net = Money::fromVariant(
            scalar(QStringLiteral("SELECT NetAmount FROM Voucher WHERE VoucherID = ?"), {b.id}));
        const QList<QVariantList> upgraded = storedRows(b.id);
        saveAgainUnchanged(b.id);
        EXPECT_EQ(differences(upgraded, storedRows(b.id)), QStringList());

        const qint64 bill = deliver(b.no);
        ASSERT_GT(bill, 0);
        EXPECT_EQ(paise(QString(frameBillAmount).remove(QLatin1Char(','))), paise(net));
        EXPECT_EQ(paise(printedBill(bill).amount), paise(net));
        billsChargeTheOrder(b.id);
        undoDelivery(bill);

        EXPECT_GT(handOverWhole(b.no, net.toFixed()), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [Transaction] WHERE VoucherID = ? "
                                        "AND ifnull(Status, '') <> 'Delivered'"),
                         {b.id})
                      .toInt(),
                  0);
        EXPECT_EQ(billBalance(b.id), 0.0);
    }
}

// Orders of the form that keeps each job's taxable value, with "D.%" typed, booked once with the
// tax inside the rate and once on top, then billed whole, billed in part or not billed. Their
// taxable values are then taken away as older versions stored them, on a file that never took a
// fill and on one whose first fill read the option as it then stood, and the upgrade runs half of
// them with the option as it was at the booking and half with it changed. Every bill then reprints
// as it printed and, saved again, files the same tax rows; the rest of an order billed in part
// bills what the order charged, and an order not billed bills as ordered too.
TEST_F(SavedAgain, BilledOrdersTakeTheirTaxableValuesFromTheirBillsAtTheUpgrade)
{
    using namespace orders;
    registerMovementWindows();
    addDarningAndSteaming();
    const struct
    {
        const char *name;
        QList<BookedLine> lines;
        QHash<QString, QString> part; // the pieces of the first bill of an order billed in part
        BillDiscount discount;
    } shapes[] = {
        {"a D.% on the default job",
         {{"3", "SH", {}, {{0, ColDiscountPercent, "12.5"}}}},
         {{QStringLiteral("Shirt"), QStringLiteral("1")}},
         {}},
        {"a D.% and a rate typed beside pressing",
         {{"2",
           "SH",
           {"PR"},
           {{0, ColDiscountPercent, "7.33"},
            {1, ColRate, "41.35"},
            {1, ColDiscountPercent, "3.7"}}}},
         {{QStringLiteral("Shirt"), QStringLiteral("1")}},
         {}},
        {"darning, odd rates and D.%, beside steamed shirts and a bill discount",
         {{"5",
           "TR",
           {"DN"},
           {{0, ColRate, "99.99"}, {0, ColDiscountPercent, "9.99"}, {1, ColDiscountPercent, "15"}}},
          {"7", "SH", {"ST"}, {{1, ColDiscountPercent, "11.11"}}}},
         {{QStringLiteral("Trouser"), QStringLiteral("2")},
          {QStringLiteral("Shirt"), QStringLiteral("3")}},
         {QStringLiteral("5"), QString()}},
    };
    enum Fate { Whole, Part, None };
    struct Booked
    {
        std::string name;
        QString no;
        qint64 id = 0;
        Fate fate = None;
        bool inside = false;
        QList<qint64> bills;
        QList<QStringList> printed;
        std::map<QString, qint64> ordered; // by code and rates: the jobs' taxable values
    };
    const QString byKey =
        QStringLiteral("ifnull(OT3, '') || '/' || ON3 || '/' || ON5 || '/' || ON9");
    int number = 1000;
    QList<std::pair<qint64, QStringList>> printed;
    // A file that never took a fill, then one that took the first as the option then stood.
    for (const bool firstFillTaken : {false, true}) {
        SCOPED_TRACE(firstFillTaken ? "the first fill taken" : "no fill taken");
        QList<Booked> booked;
        for (const bool inside : {true, false}) {
            exec(QStringLiteral("UPDATE Options SET ON10 = ?"), {inside ? 1 : 0});
            for (const auto &shape : shapes)
                for (const Fate fate : {Whole, Part, None}) {
                    Booked b;
                    b.name = std::string(shape.name) +
                             (inside ? ", tax inside the rate" : ", tax on top") +
                             (fate == Whole  ? ", billed"
                              : fate == Part ? ", billed in part"
                                             : ", not billed");
                    b.no = QString::number(++number);
                    b.id = book({shape.name, "frmOrderFormGST1", "", shape.lines, shape.discount},
                                b.no);
                    ASSERT_GT(b.id, 0) << b.name;
                    b.fate = fate;
                    b.inside = inside;
                    if (fate != None) {
                        b.bills << deliver(b.no,
                                           fate == Part ? shape.part : QHash<QString, QString>{});
                        ASSERT_GT(b.bills.last(), 0) << b.name;
                        b.printed << reprint(b.bills.last());
                    }
                    const db::Recordset jobs = db().query(
                        QStringLiteral("SELECT %1, ON13 FROM Details WHERE VoucherID = ?")
                            .arg(byKey),
                        {b.id});
                    for (int i = 0; i < jobs.recordCount(); ++i)
                        b.ordered[jobs.row(i).at(0).toString()] +=
                            paise(Money::fromVariant(jobs.row(i).at(1)).rounded(2));
                    booked.append(b);
                }
        }
        QVariantList ids;
        QStringList marks;
        for (const Booked &b : std::as_const(booked))
            for (const qint64 bill : b.bills) {
                ids << bill;
                marks << QStringLiteral("?");
            }
        const QString ofTheseBills =
            QStringLiteral("VoucherID IN (%1)").arg(marks.join(QLatin1Char(',')));
        const QStringList filed = billTaxRows(ofTheseBills, ids);

        // Half the orders of each booking upgraded with the option as it was, half with it
        // changed.
        for (const bool inside : {true, false}) {
            exec(QStringLiteral("UPDATE Options SET ON10 = ?"), {inside ? 1 : 0});
            for (qsizetype i = 0; i < booked.size(); ++i) {
                if ((i % 2 == 0) != inside)
                    continue;
                // Stored without it: every other row empty, the rest 0.
                exec(QStringLiteral("UPDATE Details SET ON13 = CASE WHEN rowid % 2 = 0 THEN NULL "
                                    "ELSE 0 END WHERE VoucherID = ?"),
                     {booked.at(i).id});
                // The first fill as it read the option: its value less its discount, less the
                // tax inside it where the option put it there.
                if (firstFillTaken)
                    exec(QStringLiteral(
                             "UPDATE Details SET ON13 = round((Amount - ON12) * CASE WHEN ? THEN "
                             "100.0 / (100 + ON3 + ON5 + ON9) ELSE 1 END, 2) WHERE VoucherID = ?"),
                         {inside ? 1 : 0, booked.at(i).id});
            }
            exec(firstFillTaken
                     ? QStringLiteral("DELETE FROM UpgradeSteps WHERE Step IN "
                                      "('JobTaxableAsCharged', 'JobTaxableAsBilled')")
                     : QStringLiteral("DELETE FROM UpgradeSteps WHERE Step IN ('JobTaxableValues', "
                                      "'JobTaxableAsCharged', 'JobTaxableAsBilled')"));
            ASSERT_TRUE(data::upgradeIsDue(db()));
            ASSERT_FALSE(data::upgradeCompanyDatabase(db(), nullptr).has_value());
        }

        for (Booked &b : booked) {
            SCOPED_TRACE(b.name);
            for (qsizetype k = 0; k < b.bills.size(); ++k) {
                EXPECT_EQ(reprint(b.bills.at(k)), b.printed.at(k));
                saveBillAgain(b.bills.at(k));
                EXPECT_EQ(reprint(b.bills.at(k)), b.printed.at(k)) << "saved again";
                printed.append({b.bills.at(k), b.printed.at(k)});
            }
            if (b.fate != Whole) {
                // The rest of the order, or all of it, on a bill of its own.
                ASSERT_GT(deliver(b.no), 0);
                billsChargeTheOrder(b.id);
            }
            if (b.fate == Part) {
                // Its bills together bill the jobs' taxable values as they were booked.
                std::map<QString, qint64> billed;
                const db::Recordset rows = db().query(
                    QStringLiteral("SELECT ifnull(HSNCode, '') || '/' || SGSTPercentage || '/' || "
                                   "CGSTPercentage || '/' || AdditionalTaxPercentage, TaxableAmt "
                                   "FROM VAT WHERE VoucherID IN (SELECT VoucherID FROM Voucher "
                                   "WHERE TransactionType = 'Sale' AND ON2 = ?)"),
                    {b.id});
                for (int i = 0; i < rows.recordCount(); ++i)
                    billed[rows.row(i).at(0).toString()] +=
                        paise(Money::fromVariant(rows.row(i).at(1)));
                EXPECT_EQ(billed, b.ordered);
            }
        }
        // The month's tax rows of the bills saved again are the rows they filed.
        EXPECT_EQ(billTaxRows(ofTheseBills, ids), filed);
    }
    // The orders upgraded first, whose rows rebuild their bills, are left as they are by the
    // upgrade of the file that took the first fill.
    for (const auto &[bill, lines] : std::as_const(printed))
        EXPECT_EQ(reprint(bill), lines) << bill;
}
