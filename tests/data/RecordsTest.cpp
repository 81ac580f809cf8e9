/*
 * Checks that shop options and the company record keep their values on the way into the company
 * database and back. Each round trip is checked twice, once by comparing the loaded record with
 * the saved one and once by reading the columns directly, as a mistake made alike in saving and
 * loading would cancel out in the first check. The two records differ in one rule: the Options row
 * comes with the template and has to exist, while the Company row is missing at first and is added
 * by the first save.
 */
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/ShopOptions.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Reads a column without going through the loading code. Names go into the SQL by arg because
// placeholders can stand for values but not for tables or columns. There is no WHERE, so it relies
// on the table having a single row.
QVariant stored(const QString &table, const QString &column)
{
    return CompanyDb().scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
}

// Every field away from the template's value.
ShopOptions changedOptions()
{
    // A new option that is saved needs a line here with a value unlike the template's. If it kept
    // the template's value, a save that forgot its column would still pass the round trip.
    ShopOptions o;
    o.DaysToDelivery = 5;
    o.ServiceTaxPercent = Money::fromText(u"12.5");
    o.JobNamePrintMode = 3;
    o.OrderPrintMode = 6;
    o.PersonalAccountsDisabled = true;
    o.ReceiptPrintMode = 5;
    o.QuickBarcodeDelivery = true;
    o.GstEnabled = true;
    o.DiscountBeforeTax = true;
    o.GstInclusive = true;
    o.ResetBillNumbers = true;
    o.ResetBillNumbersFrom = QDate(2024, 4, 15);
    o.DeliverySearchField = 6;
    o.JobLinesInOrderList = true;
    o.SkipSeriesModeColour = true;
    o.PrintOrderDirect = true;
    o.JobsOfItemOnly = true;
    o.ManualRemarksColour = true;
    // This is true in a new company, so false is the changed value, as it is for
    // PrintCompanyHeading below.
    o.SundayOff = false;
    o.CreateCustomerMode = QStringLiteral("Create Without Asking");
    // The texts from here on mix several scripts, quotes, a percent sign and a line break. A value
    // pasted into the SQL instead of bound, or a conversion that loses characters, would show up
    // in one of them.
    o.BookingSmsText = QStringLiteral("Booked [OrderNo] ✓");
    o.DeliverySmsText = QStringLiteral("Delivered 'now'");
    o.StoreSmsText = QStringLiteral("स्टोर में");
    o.ShopSmsText = QStringLiteral("கடையில் 100%");
    o.OwnerMobile = QStringLiteral("98765 43210");
    o.SendBookingSms = true;
    o.SendDeliverySms = false;
    o.SendStoreSms = true;
    o.SendShopSms = true;
    o.SendActivityToOwner = true;
    o.SmsUrlPart1 = QStringLiteral("http://gw.example/send?user=shop&pwd=p@ss'1&to=");
    o.SmsUrlPart2 = QStringLiteral("&msg=\r\n");
    o.SmsUrlPart3 = QStringLiteral("&type=4");
    o.CustomerSearchField = QStringLiteral("Mobile1");
    o.GraceDays = QStringLiteral("2");
    o.ItemSearchField = QStringLiteral("ItemShortName");
    o.BillFooter4 = QStringLiteral("Thank you");
    o.PrintCompanyHeading = false;
    o.AllowRestrictedEntries = true;
    o.MaintainBillingDetails = true;
    o.AskForBillPrinting = true;
    o.PartyLastPrice = true;
    o.ItemValuationPrice = QStringLiteral("FIFO");
    o.ClosingStockValuation = QStringLiteral("1");
    o.PrintWhat = QStringLiteral("4");
    return o;
}

} // namespace

class Records : public ::testing::Test
{
protected:
    void SetUp() override { app.createCompany(); }
    test::TestApp app;
};

TEST_F(Records, ANewCompanyStartsFromTheTemplatesOptions)
{
    const ShopOptions o = loadShopOptions();
    EXPECT_EQ(o.DaysToDelivery, 2);
    EXPECT_EQ(o.ReceiptPrintMode, 1);
    EXPECT_EQ(o.OrderPrintMode, 0);
    EXPECT_TRUE(o.ServiceTaxPercent.isZero());
    EXPECT_FALSE(o.GstEnabled);
    EXPECT_FALSE(o.PersonalAccountsDisabled);
    EXPECT_FALSE(o.ResetBillNumbers);
    // A null OD1 reads as an invalid QDate, which is how an unset reset date is told from a real
    // one.
    EXPECT_FALSE(o.ResetBillNumbersFrom.isValid());
    EXPECT_TRUE(o.SundayOff);
    EXPECT_FALSE(o.PrintOrderDirect);
    EXPECT_EQ(o.CreateCustomerMode, QStringLiteral("Ask me before creating"));
    EXPECT_TRUE(o.SmsUrlPart1.isEmpty());
    // isEmpty is also true for a null QString, so this second check is what proves that an empty
    // text was read and not a null.
    EXPECT_FALSE(o.SmsUrlPart1.isNull());
    EXPECT_EQ(o.CustomerSearchField, QStringLiteral("AccountName"));
    EXPECT_EQ(o.GraceDays, QStringLiteral("0"));
    EXPECT_EQ(o.ItemSearchField, QStringLiteral("Both"));
    EXPECT_TRUE(o.PrintCompanyHeading);
    EXPECT_EQ(o.ItemValuationPrice, QStringLiteral("SelfVal"));
    EXPECT_EQ(o.CountryOption, QStringLiteral("India"));
    EXPECT_TRUE(o.DateSystem.isNull());
}

TEST_F(Records, EveryOptionGoesIntoItsOwnColumnAndComesBack)
{
    ShopOptions changed = changedOptions();
    changed.CountryOption = QStringLiteral("Nowhere"); // read only: not written
    saveShopOptions(CompanyDb(), changed);
    ShopOptions back = loadShopOptions();
    EXPECT_EQ(back.CountryOption, QStringLiteral("India"));
    // Already checked on the line before, this field is evened out so that the comparison of the
    // whole struct can cover the rest.
    back.CountryOption = changed.CountryOption;
    EXPECT_TRUE(back == changed);

    // The stored values are those the other programs of the shop read in these columns.
    const QList<QPair<const char *, QString>> columns{
        {"ON1", "5"},
        {"ON2", "12.5"},
        {"ON3", "3"},
        {"ON4", "6"},
        {"ON5", "1"},
        {"ON6", "5"},
        {"ON7", "1"},
        {"ON8", "1"},
        {"ON9", "1"},
        {"ON10", "1"},
        {"ON11", "1"},
        {"OD1", "2024-04-15"},
        {"ON12", "6"},
        {"ON13", "1"},
        {"ON14", "1"},
        {"OT1", "Y"},
        {"OT2", "Y"},
        {"OT3", "Y"},
        {"OT4", "N"},
        {"OT5", "Create Without Asking"},
        {"OT6", "Booked [OrderNo] ✓"},
        {"OT7", "Delivered 'now'"},
        {"OT8", "स्टोर में"},
        {"OT9", "கடையில் 100%"},
        {"OT10", "98765 43210"},
        {"OT11", "Y"},
        {"OT12", "N"},
        {"OT13", "Y"},
        {"OT14", "Y"},
        {"OT15", "Y"},
        {"OM1", "http://gw.example/send?user=shop&pwd=p@ss'1&to="},
        {"OM2", "&msg=\r\n"},
        {"OM3", "&type=4"},
        {"BillFooter1", "Mobile1"},
        {"BillFooter2", "2"},
        {"BillFooter3", "ItemShortName"},
        {"BillFooter4", "Thank you"},
        {"PrintCompanyName", "N"},
        {"AllowRestrictedEntries", "Y"},
        {"MaintainBillingDetails", "Y"},
        {"AskForBillPrinting", "Y"},
        {"PartyLastPrice", "Y"},
        {"ItemValuationPrice", "FIFO"},
        {"ClosingStockValuation", "1"},
        {"PrintWhat", "4"},
        {"OM7", "India"}, // read only: the template's value stays
    };
    // variantText turns numbers, dates and texts alike into text, so one list can serve columns of
    // different types.
    for (const auto &[column, value] : columns)
        EXPECT_EQ(db::variantText(stored(QStringLiteral("Options"), QLatin1String(column))), value)
            << column;
    // OT16 comes right after the last OT column in the list, so a mapping shifted by one would
    // fill it.
    EXPECT_TRUE(stored(QStringLiteral("Options"), QStringLiteral("OT16")).isNull());
}

TEST_F(Records, NullTextsAndAnUnsetResetDateStayNull)
{
    ShopOptions o = changedOptions();
    o.ResetBillNumbers = false;
    o.ResetBillNumbersFrom = QDate();
    // BillFooter2 reads as "0" in a new company, so the null found below must have been written by
    // this save and cannot be a leftover.
    o.GraceDays = QString();
    o.ClosingStockValuation = QString();
    // Empty text and null are kept apart: this must come back empty but not null, unlike the two
    // fields above.
    o.CustomerSearchField = QStringLiteral("");
    saveShopOptions(CompanyDb(), o);
    EXPECT_TRUE(stored(QStringLiteral("Options"), QStringLiteral("OD1")).isNull());
    EXPECT_TRUE(stored(QStringLiteral("Options"), QStringLiteral("BillFooter2")).isNull());
    EXPECT_TRUE(
        stored(QStringLiteral("Options"), QStringLiteral("ClosingStockValuation")).isNull());
    const ShopOptions back = loadShopOptions();
    EXPECT_TRUE(back.GraceDays.isNull());
    EXPECT_TRUE(back.ClosingStockValuation.isNull());
    EXPECT_FALSE(back.CustomerSearchField.isNull());
    EXPECT_TRUE(back.CustomerSearchField.isEmpty());
}

TEST_F(Records, StoredValuesOutsideTheWindowsChoicesReadAsTheCounterReadsThem)
{
    struct Case
    {
        const char *column;
        QVariant value;
        // The cases look at different fields, so each brings its own check instead of an expected
        // value.
        std::function<bool(const ShopOptions &)> holds;
    };
    // The same stored value can mean different things. In ON8 a 1 is on, as number or text, and
    // 2.0 is off, whereas in ON5 2.0 is on; null is off in both. OT4 is case-sensitive, so a small
    // y does not count as Y. In ON2 the double 0.1 has to become exactly one tenth and not the
    // nearest binary fraction.
    const QList<Case> cases{
        {"ON8", 2.0, [](const ShopOptions &o) { return !o.GstEnabled; }},
        {"ON8", "1", [](const ShopOptions &o) { return o.GstEnabled; }},
        {"ON8", QVariant(), [](const ShopOptions &o) { return !o.GstEnabled; }},
        {"ON5", QVariant(), [](const ShopOptions &o) { return !o.PersonalAccountsDisabled; }},
        {"ON5", 2.0, [](const ShopOptions &o) { return o.PersonalAccountsDisabled; }},
        {"ON6", QVariant(), [](const ShopOptions &o) { return o.ReceiptPrintMode == 0; }},
        {"OT4", "y", [](const ShopOptions &o) { return !o.SundayOff; }},
        {"ON2", "18", [](const ShopOptions &o) { return o.ServiceTaxPercent == Money(18); }},
        {"ON2", 0.1,
         [](const ShopOptions &o) { return o.ServiceTaxPercent == Money::ratio(1, 10); }},
    };
    // The updates pile up in the one row and are not undone, which works because each check reads
    // just the field its own case has set.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.toString().toStdString());
        ExecuteOnCompany(QStringLiteral("UPDATE Options SET %1 = ?").arg(QLatin1String(c.column)),
                         {c.value});
        EXPECT_TRUE(c.holds(loadShopOptions()));
    }
}

TEST_F(Records, WithoutTheOptionsRowNothingIsReadNorWritten)
{
    ExecuteOnCompany(QStringLiteral("DELETE FROM Options"));
    // The two lambdas have different types; std::function gives them a common one, so they can
    // share a list and the same checks.
    for (const auto &step : {std::function<void()>([] { loadShopOptions(); }),
                             std::function<void()>([] { saveShopOptions(CompanyDb(), {}); })}) {
        // A plain EXPECT_THROW would not look at the error number, so the exception is caught
        // here, and getting past the call counts as a failure.
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.number(), 3021);
        }
    }
    // The find variant reports the missing row through its result and does not throw.
    EXPECT_FALSE(findShopOptions(CompanyDb()));
    // The failed save must not have added a row, in contrast to saveCompanyRecord, which does add
    // one.
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Options")).toInt(), 0);
}

TEST_F(Records, ANewCompanysRowIsAddedOnceAndNullFieldsStayNull)
{
    CompanyRecord c = loadCompanyRecord(); // the template has no row
    EXPECT_FALSE(c.Found);
    EXPECT_TRUE(c.CompanyName.isNull());
    c.CompanyName = QStringLiteral("Lotus");
    saveCompanyRecord(CompanyDb(), c);
    c = loadCompanyRecord();
    EXPECT_TRUE(c.Found);
    EXPECT_EQ(c.CompanyName, QStringLiteral("Lotus"));
    EXPECT_TRUE(c.TINNo.isNull());
    // An index that was never set has to be stored as null and not as 0; the loop below checks
    // that in the column itself.
    EXPECT_FALSE(c.CountryIndex);
    for (const char *column : {"TINNo", "CountryIndex"})
        EXPECT_TRUE(stored(QStringLiteral("Company"), QLatin1String(column)).isNull()) << column;
    // Saved again after loading, the record must update its row, so the count stays at 1.
    saveCompanyRecord(CompanyDb(), c);
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Company")).toInt(), 1);
}

TEST_F(Records, EveryCompanyFieldGoesIntoItsOwnColumnAndComesBack)
{
    CompanyRecord c;
    // Pairing a pointer to each field with its value lets one list fill the whole record. The text
    // for ISDCode ends in two blanks, which must survive and not be trimmed.
    const QList<QPair<QString *, QString>> fields{
        {&c.CompanyName, "Lotus Dry Cleaners"},
        {&c.DealsIn, "Laundry"},
        {&c.Address, "12, \"Main\" Road"},
        {&c.Address2, "Near the 'Park'"},
        {&c.City, "पुणे"},
        {&c.phone, "020 1234"},
        {&c.Mobile, "98220 00000"},
        {&c.email, "shop@example.com"},
        {&c.WebSite, "example.com"},
        {&c.ITPAN, "ABCDE1234F"},
        {&c.TINNo, "TIN 1"},
        {&c.CSTNo, "CST 2"},
        {&c.DutyType, "27ABCDE1234F1Z0"},
        {&c.ReturnHeadingNote, "100% 😀"},
        {&c.DLNo1, "DL1"},
        {&c.DLNo2, "DL2"},
        {&c.SubName, "Sub"},
        {&c.Stockist, "Stock"},
        {&c.ContactPerson, "Anaïs"},
        {&c.State, "Maharashtra"},
        {&c.StateCode, "27"},
        {&c.GSTNo, "27ABCDE1234F1Z0"},
        {&c.Pincode, "411001"},
        {&c.Distt, "சென்னை"},
        {&c.Area, "Camp"},
        {&c.InstalledBy, "Ravi"},
        {&c.InstalledByMobile, "99999 11111"},
        {&c.ISDCode, "India  "},
        {&c.Country, "91"},
    };
    for (const auto &[field, value] : fields)
        *field = value;
    c.CountryIndex = 95;
    saveCompanyRecord(CompanyDb(), c);
    // Loading sets Found, while the record built here still has it unset, so it is set by hand to
    // let the two compare equal.
    c.Found = true;
    EXPECT_EQ(loadCompanyRecord(), c);

    // The round trip would pass even if two fields had swapped columns in both directions, so some
    // columns are read directly. ReturnHeadingNote is the one to watch in this list: it is stored
    // in OT4, not in a column of its own name.
    const QList<QPair<const char *, QString>> columns{
        {"CompanyName", "Lotus Dry Cleaners"},
        {"phone", "020 1234"},
        {"email", "shop@example.com"},
        {"OT4", "100% 😀"},
        {"Distt", "சென்னை"},
        {"ISDCode", "India  "},
        {"Country", "91"},
        {"CountryIndex", "95"},
    };
    for (const auto &[column, value] : columns)
        EXPECT_EQ(db::variantText(stored(QStringLiteral("Company"), QLatin1String(column))), value)
            << column;
}
