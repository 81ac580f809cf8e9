#include "ReturnsFixture.h"

#include "gstreturns/Classification.h"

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
