#include "ReturnsFixture.h"

#include "delivery/DeliveryStore.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Registers.h"
#include "platform/db/Transaction.h"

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
    ClassifyVatRows(company());
    for (const auto &c : cases) {
        const auto got = classOf(c.id);
        EXPECT_EQ(got.first, QLatin1String(c.ot11)) << "line " << c.id;
        EXPECT_EQ(got.second, QLatin1String(c.ot12)) << "line " << c.id;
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

// A search of a period classes every line its lists read: the lines dated in it, and the
// other lines of a bill dated in it or with a line in it, whatever their own date.
TEST_F(ReturnClasses, ASearchOfAPeriodClassesEveryLineItsListsRead)
{
    const Period june{QDate(2024, 6, 1), QDate(2024, 6, 30)};
    const struct
    {
        int voucher;
        QDate billDate, lineDate;
        const char *itc, *ot11;
    } cases[] = {
        {40, QDate(2024, 6, 10), QDate(2024, 6, 10), "Y", "B2BL"},
        {40, QDate(2024, 6, 10), QDate(2024, 7, 2), "Y", "B2BL"},
        {41, QDate(2024, 5, 31), QDate(2024, 5, 31), "N", "B2CSL"},
        {41, QDate(2024, 5, 31), QDate(2024, 6, 1), "N", "B2CSL"},
        {42, QDate(2024, 7, 1), QDate(2024, 6, 30), "N", "B2CSL"},
        {42, QDate(2024, 7, 1), QDate(2024, 7, 1), "N", "B2CSL"},
    };
    for (const auto &c : cases) {
        if (company()
                .scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ?"), {c.voucher})
                .isNull())
            insert("Voucher", {{"VoucherID", c.voucher},
                               {"TransactionType", QStringLiteral("Sale")},
                               {"EntryDate", c.billDate}});
        insert("VAT", {{"VoucherID", c.voucher},
                       {"EntryDate", c.lineDate},
                       {"TransactionType", QStringLiteral("Sale")},
                       {"InputTaxCredit", QLatin1String(c.itc)},
                       {"Region", QStringLiteral("Local")},
                       {"TaxSystem", QStringLiteral("GST")},
                       {"TotalAmount", 100.0},
                       {"OT11", QStringLiteral("stale")},
                       {"OT12", QStringLiteral("stale")}});
    }
    // June holds half the lines, then a few among the rest of the year's.
    for (const bool busyYear : {false, true}) {
        if (busyYear) {
            exec("UPDATE VAT SET OT11 = 'stale', OT12 = 'stale'");
            for (int d = 0; d < 40; ++d)
                insert("VAT", {{"VoucherID", 100 + d},
                               {"EntryDate", QDate(2024, 9, 1).addDays(d)},
                               {"TransactionType", QStringLiteral("Sale")}});
        }
        ClassifyVatRows(company(), june);
        for (const auto &c : cases) {
            const db::Recordset rs = company().query(
                QStringLiteral("SELECT OT11, OT12 FROM VAT WHERE VoucherID = ? AND EntryDate = ?"),
                {c.voucher, c.lineDate});
            EXPECT_EQ(rs.text(QStringLiteral("OT11")), QLatin1String(c.ot11))
                << busyYear << " " << c.voucher << " "
                << c.lineDate.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(rs.text(QStringLiteral("OT12")), QString()) << busyYear << " " << c.voucher;
        }
    }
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
            if (!s->tried && s->running && std::strncmp(s->running, "SELECT rowid", 12) == 0) {
                s->tried = true;
                try {
                    s->bill = s->store->save(*s->input);
                } catch (const db::DbError &e) {
                    s->refusal = e.description();
                }
            }
            return 0;
        },
        &save);
    ClassifyVatRows(*returns, june);
    sqlite3_progress_handler(returns->handle(), 0, nullptr, nullptr);
    sqlite3_trace_v2(returns->handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(save.tried) << "the search never read which lines it had to class";
    ASSERT_NE(save.bill, 0) << save.refusal.toStdString();

    ClassifyVatRows(*returns, june);
    EXPECT_EQ(
        company().scalar(QStringLiteral("SELECT count(*) FROM VAT WHERE OT11 = 'B2CSL'")).toInt(),
        451);
    const ClassBoxes localConsumers{ReturnSide::Sale, {false, false, false, true, false, false}};
    const SectionGrid register_ = billWiseRegister(*returns, june, localConsumers);
    EXPECT_EQ(register_.rows.size(), 451);
    EXPECT_TRUE(std::any_of(register_.rows.begin(), register_.rows.end(),
                            [&](const GridRow &r) { return r.tag == save.bill; }));
}
