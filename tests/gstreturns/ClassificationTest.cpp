#include "ReturnsFixture.h"

#include "data/Upgrade.h"
#include "delivery/DeliveryStore.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Registers.h"
#include "platform/db/Transaction.h"
#include "support/LongWork.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

using namespace gstreturns;

class ReturnClasses : public ReturnsFixture
{
protected:
    // One VAT line with the columns the classes depend on.
    void line(int id, const char *type, const char *itc, const char *region, QVariant total,
              const char *taxation = "Taxable", int purchaseType = 0, const char *system = "GST")
    {
        insert("VAT", {{"VoucherID", id},
                       {"TransactionType", QLatin1String(type)},
                       {"InputTaxCredit", QLatin1String(itc)},
                       {"Region", QLatin1String(region)},
                       {"TotalAmount", total},
                       {"TaxationType", QLatin1String(taxation)},
                       {"PurchaseTypeID", purchaseType},
                       {"TaxSystem", QLatin1String(system)},
                       {"OT11", QStringLiteral("stale")},
                       {"OT12", QStringLiteral("stale")}});
    }
    QPair<QString, QString> classOf(int id)
    {
        const db::Recordset rs =
            company().query(QStringLiteral("SELECT OT11, OT12 FROM VAT WHERE VoucherID = ?"), {id});
        return {rs.text(QStringLiteral("OT11")), rs.text(QStringLiteral("OT12"))};
    }
};

TEST_F(ReturnClasses, TableOfCases)
{
    insert("PurchaseType", {{"PurchaseTypeID", 7},
                            {"Region", QStringLiteral("Local")},
                            {"TaxationType", QStringLiteral("Unregistered Dealer")}});
    insert("PurchaseType", {{"PurchaseTypeID", 8},
                            {"Region", QStringLiteral("Central")},
                            {"TaxationType", QStringLiteral("Unregistered Dealer")}});
    insert("Voucher", {{"VoucherID", 20}, {"BookletNo", QStringLiteral("BK1")}});
    insert("Voucher", {{"VoucherID", 21}, {"BookletNo", QStringLiteral("BK2")}});
    insert("Voucher", {{"VoucherID", 22}, {"BookletNo", QStringLiteral("")}});

    const struct
    {
        int id;
        const char *type, *itc, *region;
        QVariant total;
        const char *taxation;
        int purchaseType;
        const char *system;
        const char *ot11, *ot12;
    } cases[] = {
        {1, "Sale", "N", "Local", 900000.0, "Taxable", 0, "GST", "B2CSL", ""},
        {2, "Sale", "N", "Central", 250000.01, "Taxable", 0, "GST", "B2CL", ""},
        {3, "Sale", "N", "Central", 250000.0, "Taxable", 0, "GST", "B2CSC", ""},
        {4, "Sale", "N", "Central", QVariant(), "Taxable", 0, "GST", "", ""},
        {5, "Sale", "Y", "Local", 100.0, "Taxable", 0, "GST", "B2BL", ""},
        {6, "Sale", "Y", "Central", 100.0, "Taxable", 0, "GST", "B2BC", ""},
        {9, "Credit.Note", "Y", "Local", 100.0, "Taxable", 0, "GST", "B2BL", ""},
        {10, "Purchase", "Y", "Local", 100.0, "Taxable", 0, "GST", "PB2BL", "PB2BLITC"},
        {11, "Purchase", "Y", "Central", 100.0, "Taxable", 0, "GST", "PB2BC", "PB2BCITC"},
        {12, "Purchase", "N", "Local", 100.0, "Taxable", 0, "GST", "B2C", "PB2CLNITC"},
        {13, "Purchase", "N", "Central", 100.0, "Taxable", 0, "GST", "B2CC", "PB2CCNITC"},
        {14, "Purchase", "Y", "Local", 100.0, "Unregistered Dealer", 7, "GST", "URD", "URDITC"},
        {15, "Purchase", "N", "Local", 100.0, "Taxable", 7, "VAT", "URD", "URDNITC"},
        {16, "Purchase", "Y", "Central", 100.0, "Taxable", 8, "GST", "URDC", "URDCITC"},
        {17, "Purchase", "N", "Central", 100.0, "Unregistered Dealer", 8, "GST", "URDC",
         "URDCNITC"},
        // A sale line of a voucher with a booklet number keeps its class and is an advance;
        // a purchase line that a purchase statement matches is re-classed.
        {20, "Sale", "N", "Local", 100.0, "Taxable", 0, "GST", "B2CSL", "Advance"},
        {21, "Purchase", "Y", "Local", 100.0, "Taxable", 0, "GST", "PB2BL", "PB2BLITC"},
        {22, "Sale", "N", "Local", 100.0, "Taxable", 0, "GST", "B2CSL", ""},
        // What no statement covers carries no class, not the class of an earlier run.
        {30, "Receipt", "N", "Local", 100.0, "Taxable", 0, "GST", "", ""},
        {31, "Sale", "N", "Local", 100.0, "Taxable", 0, "VAT", "", ""},
    };
    for (const auto &c : cases)
        line(c.id, c.type, c.itc, c.region, c.total, c.taxation, c.purchaseType, c.system);
    // Every line at once, then only the lines due: the same classes.
    for (const bool due : {false, true}) {
        if (due) {
            exec("UPDATE VAT SET OT11 = 'stale', OT12 = 'stale'");
            ClassifyDueVatRows(company());
        } else {
            ClassifyVatRows(company());
        }
        for (const auto &c : cases) {
            const auto got = classOf(c.id);
            EXPECT_EQ(got.first, QLatin1String(c.ot11)) << "line " << c.id << " due " << due;
            EXPECT_EQ(got.second, QLatin1String(c.ot12)) << "line " << c.id << " due " << due;
        }
    }

    // A line that changes no longer keeps its class after the next run.
    exec("UPDATE VAT SET InputTaxCredit = 'Y' WHERE VoucherID = 1");
    exec("UPDATE VAT SET TransactionType = 'Receipt' WHERE VoucherID = 2");
    ClassifyVatRows(company());
    EXPECT_EQ(classOf(1).first, QStringLiteral("B2BL"));
    EXPECT_EQ(classOf(2).first, QString());
    EXPECT_EQ(MrpValue(QDate(2024, 5, 1), QStringLiteral("Sale"), QString()), 0.0);
}

TEST_F(ReturnClasses, AFailingRunLeavesTheClassesAsTheyWere)
{
    line(1, "Sale", "N", "Local", 10.0);
    ClassifyVatRows(company());
    exec("DROP TABLE PurchaseType"); // a later statement fails
    EXPECT_THROW(ClassifyVatRows(company()), db::DbError);
    EXPECT_EQ(classOf(1).first, QStringLiteral("B2CSL"));
}

// A search classes the lines of every document marked since the last one, whatever their
// date: a line written or changed, and every line whose document's booklet number or whose
// purchase type changed. Nothing stays marked after it.
TEST_F(ReturnClasses, EveryChangeAClassDependsOnIsClassedByTheNextSearch)
{
    insert("PurchaseType", {{"PurchaseTypeID", 7},
                            {"Region", QStringLiteral("Local")},
                            {"TaxationType", QStringLiteral("Unregistered Dealer")}});
    insert("Voucher", {{"VoucherID", 20}, {"BookletNo", QStringLiteral("BK1")}});
    insert("Voucher", {{"VoucherID", 22}, {"BookletNo", QStringLiteral("")}});
    line(15, "Purchase", "N", "Local", 100.0, "Taxable", 7);
    line(20, "Sale", "N", "Local", 100.0);
    line(22, "Sale", "N", "Local", 100.0);
    exec("UPDATE VAT SET EntryDate = '2019-04-01' WHERE VoucherID = 22"); // years ago
    ClassifyDueVatRows(company());
    const auto due = [&] {
        return company().scalar(QStringLiteral("SELECT count(*) FROM VatClassDue")).toInt();
    };
    EXPECT_EQ(due(), 0);

    const struct
    {
        const char *change, *line, *ot11, *ot12;
    } cases[] = {
        {"UPDATE PurchaseType SET Region = 'Central' WHERE PurchaseTypeID = 7", "VoucherID = 15",
         "URDC", "URDCNITC"},
        {"DELETE FROM PurchaseType WHERE PurchaseTypeID = 7", "VoucherID = 15", "B2C", "PB2CLNITC"},
        {"INSERT INTO PurchaseType (PurchaseTypeID, Region, TaxationType) VALUES (7, 'Local', "
         "'Unregistered Dealer')",
         "VoucherID = 15", "URD", "URDNITC"},
        {"UPDATE Voucher SET BookletNo = 'BK9' WHERE VoucherID = 22", "VoucherID = 22", "B2CSL",
         "Advance"},
        {"UPDATE Voucher SET BookletNo = NULL WHERE VoucherID = 22", "VoucherID = 22", "B2CSL", ""},
        {"DELETE FROM Voucher WHERE VoucherID = 20", "VoucherID = 20", "B2CSL", ""},
        {"INSERT INTO Voucher (VoucherID, BookletNo) VALUES (20, 'BK1')", "VoucherID = 20", "B2CSL",
         "Advance"},
        {"UPDATE VAT SET OT11 = 'by hand' WHERE VoucherID = 22", "VoucherID = 22", "B2CSL", ""},
        {"UPDATE VAT SET Region = 'Central', TotalAmount = 300000 WHERE VoucherID = 22",
         "VoucherID = 22", "B2CL", ""},
        {"INSERT INTO VAT (VoucherID, TransactionType, InputTaxCredit, Region, TaxSystem) "
         "VALUES (NULL, 'Sale', 'Y', 'Local', 'GST')",
         "VoucherID IS NULL", "B2BL", ""},
    };
    for (const auto &c : cases) {
        exec(c.change);
        ClassifyDueVatRows(company());
        const db::Recordset rs = company().query(
            QStringLiteral("SELECT OT11, OT12 FROM VAT WHERE %1").arg(QLatin1String(c.line)));
        ASSERT_EQ(rs.recordCount(), 1) << c.change;
        EXPECT_EQ(rs.text(QStringLiteral("OT11")), QLatin1String(c.ot11)) << c.change;
        EXPECT_EQ(rs.text(QStringLiteral("OT12")), QLatin1String(c.ot12)) << c.change;
        EXPECT_EQ(due(), 0) << c.change;
    }
}

// A file made before the marks: every document with tax lines starts marked, so the first
// search classes the whole history once; the file marks what is written from then on.
TEST_F(ReturnClasses, AnOlderFileHasItsWholeHistoryClassedByItsFirstSearch)
{
    db::Database &d = company();
    QStringList drops;
    const db::Recordset triggers = d.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'tr_VatClassDue_%'"));
    ASSERT_GT(triggers.recordCount(), 0);
    for (int r = 0; r < triggers.recordCount(); ++r)
        drops << QStringLiteral("DROP TRIGGER %1;")
                     .arg(triggers.at(r, QStringLiteral("name")).toString());
    d.executeScript(drops.join(QLatin1Char(' ')) + QStringLiteral(" DROP TABLE VatClassDue;"));
    line(1, "Sale", "N", "Local", 10.0); // stale classes, as an older program left them
    line(2, "Sale", "Y", "Central", 10.0);
    exec("UPDATE VAT SET EntryDate = '2018-01-05'");
    exec("INSERT INTO VAT (VoucherID, TransactionType, InputTaxCredit, Region, TaxSystem, OT11) "
         "VALUES (NULL, 'Sale', 'N', 'Local', 'GST', 'stale')");
    data::UpgradeCompanyDatabase();
    ClassifyDueVatRows(d);
    EXPECT_EQ(classOf(1).first, QStringLiteral("B2CSL"));
    EXPECT_EQ(classOf(2).first, QStringLiteral("B2BC"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT OT11 FROM VAT WHERE VoucherID IS NULL")),
              QVariant(QStringLiteral("B2CSL")));
    line(3, "Sale", "N", "Local", 10.0);
    ClassifyDueVatRows(d);
    EXPECT_EQ(classOf(3).first, QStringLiteral("B2CSL"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM VatClassDue")), QVariant(0));
}

// The counter and the returns on one company file, each on its own connection: a delivery
// saved in the middle of a search is not refused, and the next search classes its lines.
TEST_F(ReturnClasses, ADeliverySavedWhileASearchRunsIsClassedByTheNextSearch)
{
    const Period june{QDate(2024, 6, 1), QDate(2024, 6, 30)};
    account(1, QString(), QStringLiteral("27"));
    db::Transaction fill(company());
    // A month of bills whose lines need their classes: several batches to write.
    for (int b = 1; b <= 450; ++b) {
        const QDate day = june.from.addDays(b % 30);
        insert("Voucher", {{"VoucherID", b},
                           {"TransactionType", QStringLiteral("Sale")},
                           {"EntryDate", day},
                           {"TaxSystem", QStringLiteral("GST")}});
        insert("VAT", {{"VoucherID", b},
                       {"EntryDate", day},
                       {"TransactionType", QStringLiteral("Sale")},
                       {"InputTaxCredit", QStringLiteral("N")},
                       {"Region", QStringLiteral("Local")},
                       {"TaxSystem", QStringLiteral("GST")},
                       {"TotalAmount", 118.0}});
    }
    // An order of one shirt, washed at 18 %, to deliver on the 20th.
    insert("Voucher", {{"VoucherID", 1000},
                       {"TransactionType", QStringLiteral("Order Form")},
                       {"VchNo", QStringLiteral("77")},
                       {"Date", june.from},
                       {"AccountID", 1},
                       {"AccountName", QStringLiteral("Party 1")}});
    insert("[Transaction]", {{"VoucherID", 1000},
                             {"TransactionID", 1},
                             {"TransactionType", QStringLiteral("Order Form")},
                             {"AccountID", 1},
                             {"ItemName", QStringLiteral("Shirt")},
                             {"Qty", 1},
                             {"ON15", 0}});
    insert("Details", {{"VoucherID", 1000},
                       {"TransactionID", 1},
                       {"JobName", "Wash"},
                       {"OT3", "9997"},
                       {"Amount", 100},
                       {"ON12", 0},
                       {"ON13", 100},
                       {"ON3", 9},
                       {"ON4", 9},
                       {"ON5", 9},
                       {"ON6", 9}});
    fill.commit();
    exec("UPDATE Options SET ON8 = 1"); // bills with their tax lines
    delivery::DeliveryStore counter(company());
    delivery::DeliveryInput in;
    in.orderId = 1000;
    in.details.date = QDate(2024, 6, 20);
    in.lines = {{1, QStringLiteral("1")}};

    // The counter refuses at once, instead of waiting, whenever the file is held. It saves
    // from inside the search, while the search reads which lines it has to class: the
    // delivery's tax line comes after that reading, so only the next search can class it.
    const std::shared_ptr<db::Database> returns = company().openAnother();
    sqlite3_busy_timeout(company().handle(), 0);
    struct Save
    {
        delivery::DeliveryStore *store;
        delivery::DeliveryInput *input;
        const char *running = nullptr; // the statement the search is running
        bool tried = false;
        qint64 bill = 0;
        QString refusal;
    } save{&counter, &in, nullptr, false, 0, {}};
    sqlite3_trace_v2(
        returns->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *arg, void *statement, void *) {
            static_cast<Save *>(arg)->running = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
            return 0;
        },
        &save);
    sqlite3_progress_handler(
        returns->handle(), 100,
        [](void *arg) {
            auto *s = static_cast<Save *>(arg);
            if (!s->tried && s->running &&
                std::strncmp(s->running, "SELECT VoucherID FROM VatClassDue", 33) == 0) {
                s->tried = true;
                try {
                    s->bill = s->store->save(test::FullRights, *s->input);
                } catch (const db::DbError &e) {
                    s->refusal = e.description();
                }
            }
            return 0;
        },
        &save);
    ClassifyDueVatRows(*returns);
    sqlite3_progress_handler(returns->handle(), 0, nullptr, nullptr);
    sqlite3_trace_v2(returns->handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(save.tried) << "the search never read which lines it had to class";
    ASSERT_NE(save.bill, 0) << save.refusal.toStdString();

    ClassifyDueVatRows(*returns);
    EXPECT_EQ(
        company().scalar(QStringLiteral("SELECT count(*) FROM VAT WHERE OT11 = 'B2CSL'")).toInt(),
        451);
    const ClassBoxes localConsumers{ReturnSide::Sale, {false, false, false, true, false, false}};
    const SectionGrid register_ = billWiseRegister(*returns, june, localConsumers);
    EXPECT_EQ(register_.rows.size(), 451);
    EXPECT_TRUE(std::any_of(register_.rows.begin(), register_.rows.end(),
                            [&](const GridRow &r) { return r.tag == save.bill; }));
}

// The whole history due (the first search of a file made before the marks) tells its
// progress, document after document, up to the end; a few documents due tell nothing.
TEST_F(ReturnClasses, ManyDocumentsDueTellTheirProgressUpToTheEnd)
{
    exec("INSERT INTO VAT (VoucherID, EntryDate, TransactionType, InputTaxCredit, Region, "
         "TaxSystem, TotalAmount, OT11) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         "FROM n WHERE i < ?) SELECT i, '2019-05-01', 'Sale', 'N', 'Local', 'GST', 100, 'stale' "
         "FROM n",
         {qint64(ManyDocumentsDue)});
    EXPECT_TRUE(manyVatClassesDue(company()));
    test::RecordedProgress history;
    ClassifyDueVatRows(company(), &history);
    EXPECT_EQ(history.captions,
              QStringList{QStringLiteral("Classifying the tax lines for the returns...")});
    EXPECT_EQ(history.steps, ManyDocumentsDue);
    EXPECT_TRUE(history.reachedTheEnd());
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT count(*) FROM VAT WHERE OT11 = 'B2CSL'")),
              QVariant(qint64(ManyDocumentsDue)));

    exec("UPDATE VAT SET TotalAmount = 200 WHERE VoucherID <= 30");
    EXPECT_FALSE(manyVatClassesDue(company()));
    test::RecordedProgress few;
    ClassifyDueVatRows(company(), &few);
    EXPECT_TRUE(few.captions.isEmpty() && few.advances.isEmpty());
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT count(*) FROM VatClassDue")), QVariant(0));
}
