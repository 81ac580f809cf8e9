/*
 * Moves the shop's settings between the first row of the Options table and a ShopOptions value.
 * Reading goes through findShopOptions(), on which both loadShopOptions() overloads rest; writing
 * goes through saveShopOptions(), which checks two numbers and then updates the row. The helpers
 * at the top hold how a flag looks in the table and work in pairs: isOne() with oneZero(), isY()
 * with yesNo(). A field that is added or moved to another column must change in both lists, with
 * the matching pair. Nothing is cached here, so each load queries the database again.
 */
#include "data/ShopOptions.h"

#include "data/Databases.h"
#include "data/Money.h"
#include "data/RecordValues.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

namespace data {

namespace {

using record::textOf;
using record::textValue;

// The cast drops any fraction toward zero, so a stored 2.9 would give 2.
int wholeOf(const QVariant &v)
{
    return int(db::variantNumber(v));
}

// A stored 2 or -1 is false here, and the next save then writes it back as 0.
bool isOne(const QVariant &v)
{
    return !v.isNull() && db::variantNumber(v) == 1;
}

// The comparison is exact, so "y" or "Yes" counts as false and becomes "N" at the next save.
bool isY(const QVariant &v)
{
    return db::variantText(v) == QLatin1String("Y");
}

// The result must stay the capital letter isY() compares with, or a saved flag would read back as
// false.
QVariant yesNo(bool flag)
{
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

// Gives a double, like the other ON columns in saveShopOptions(); 1.0 is exact, so isOne() finds
// it again with a plain comparison.
QVariant oneZero(bool flag)
{
    return flag ? 1.0 : 0.0;
}

} // namespace

// Leaves the reading to findShopOptions() and turns its empty result into an error, for callers
// that cannot go on without settings.
ShopOptions loadShopOptions(db::Database &database)
{
    std::optional<ShopOptions> options = findShopOptions(database);
    if (!options)
        throw db::noCurrentRecord();
    return *options;
}

// A company without an Options row gives an empty optional rather than a ShopOptions of defaults,
// so the caller can tell the two apart.
std::optional<ShopOptions> findShopOptions(db::Database &database)
{
    // Without the ORDER BY, a table with several rows could give a different one from load to
    // load. The row chosen here has to be the one db::updateFirstRow() writes, or a save would not
    // show at the next load.
    const db::Recordset rs =
        database.query(QStringLiteral("SELECT * FROM Options ORDER BY rowid LIMIT 1"));
    if (rs.isEmpty())
        return std::nullopt;
    // Values are fetched by column name, so the order of the columns in the table does not matter.
    // The lambda holds rs by reference and must not outlive this function.
    auto v = [&rs](const char *column) { return rs.value(QLatin1String(column)); };
    ShopOptions o;
    o.DaysToDelivery = wholeOf(v("ON1"));
    o.ServiceTaxPercent = Money::fromVariant(v("ON2"));
    o.JobNamePrintMode = wholeOf(v("ON3"));
    o.OrderPrintMode = wholeOf(v("ON4"));
    // Unlike the isOne() flags, a stored 2 or -1 is true here; the next save writes it as 1.
    o.PersonalAccountsDisabled = db::variantNumber(v("ON5")) != 0;
    o.ReceiptPrintMode = wholeOf(v("ON6"));
    o.QuickBarcodeDelivery = isOne(v("ON7"));
    o.GstEnabled = isOne(v("ON8"));
    o.DiscountBeforeTax = isOne(v("ON9"));
    o.GstInclusive = isOne(v("ON10"));
    o.ResetBillNumbers = isOne(v("ON11"));
    o.ResetBillNumbersFrom = db::variantDate(v("OD1"));
    o.DeliverySearchField = wholeOf(v("ON12"));
    o.JobLinesInOrderList = isOne(v("ON13"));
    o.SkipSeriesModeColour = isOne(v("ON14"));
    o.PrintOrderDirect = isY(v("OT1"));
    o.JobsOfItemOnly = isY(v("OT2"));
    o.ManualRemarksColour = isY(v("OT3"));
    o.SundayOff = isY(v("OT4"));
    o.CreateCustomerMode = textOf(v("OT5"));
    o.BookingSmsText = textOf(v("OT6"));
    o.DeliverySmsText = textOf(v("OT7"));
    o.StoreSmsText = textOf(v("OT8"));
    o.ShopSmsText = textOf(v("OT9"));
    o.OwnerMobile = textOf(v("OT10"));
    o.SendBookingSms = isY(v("OT11"));
    o.SendDeliverySms = isY(v("OT12"));
    o.SendStoreSms = isY(v("OT13"));
    o.SendShopSms = isY(v("OT14"));
    o.SendActivityToOwner = isY(v("OT15"));
    // OT16 and, further down, OM7 have no entry in the list saveShopOptions() writes, so a change
    // made to these two fields in memory is not stored by a save.
    o.DateSystem = textOf(v("OT16"));
    o.SmsUrlPart1 = textOf(v("OM1"));
    o.SmsUrlPart2 = textOf(v("OM2"));
    o.SmsUrlPart3 = textOf(v("OM3"));
    o.CountryOption = textOf(v("OM7"));
    o.CustomerSearchField = textOf(v("BillFooter1"));
    o.GraceDays = textOf(v("BillFooter2"));
    o.ItemSearchField = textOf(v("BillFooter3"));
    o.BillFooter4 = textOf(v("BillFooter4"));
    o.PrintCompanyHeading = isY(v("PrintCompanyName"));
    o.AllowRestrictedEntries = isY(v("AllowRestrictedEntries"));
    o.MaintainBillingDetails = isY(v("MaintainBillingDetails"));
    o.AskForBillPrinting = isY(v("AskForBillPrinting"));
    o.PartyLastPrice = isY(v("PartyLastPrice"));
    o.ItemValuationPrice = textOf(v("ItemValuationPrice"));
    o.ClosingStockValuation = textOf(v("ClosingStockValuation"));
    o.PrintWhat = textOf(v("PrintWhat"));
    return o;
}

// Runs the overload above on CompanyDb(), so a missing row throws here too.
ShopOptions loadShopOptions()
{
    return loadShopOptions(CompanyDb());
}

// Writes the listed columns whether they changed or not. Pass a loaded ShopOptions with the edits
// made to it: a field left at its default would replace the stored value.
void saveShopOptions(db::Database &database, const ShopOptions &o)
{
    // Both checks come before the update, so a refused value leaves the whole row as it was.
    checkWholeNumber(o.DaysToDelivery, QStringLiteral("Days to delivery"), 0, 365);
    checkPercentage(o.ServiceTaxPercent.toDouble(), QStringLiteral("Service Tax %"));
    const db::NamedValues columns{
        {QStringLiteral("ON1"), double(o.DaysToDelivery)},
        {QStringLiteral("ON2"), o.ServiceTaxPercent.toDouble()},
        {QStringLiteral("ON3"), double(o.JobNamePrintMode)},
        {QStringLiteral("ON4"), double(o.OrderPrintMode)},
        {QStringLiteral("ON5"), oneZero(o.PersonalAccountsDisabled)},
        {QStringLiteral("ON6"), double(o.ReceiptPrintMode)},
        {QStringLiteral("ON7"), oneZero(o.QuickBarcodeDelivery)},
        {QStringLiteral("ON8"), oneZero(o.GstEnabled)},
        {QStringLiteral("ON9"), oneZero(o.DiscountBeforeTax)},
        {QStringLiteral("ON10"), oneZero(o.GstInclusive)},
        {QStringLiteral("ON11"), oneZero(o.ResetBillNumbers)},
        {QStringLiteral("OD1"),
         o.ResetBillNumbersFrom.isValid() ? QVariant(o.ResetBillNumbersFrom) : QVariant()},
        {QStringLiteral("ON12"), double(o.DeliverySearchField)},
        {QStringLiteral("ON13"), oneZero(o.JobLinesInOrderList)},
        {QStringLiteral("ON14"), oneZero(o.SkipSeriesModeColour)},
        {QStringLiteral("OT1"), yesNo(o.PrintOrderDirect)},
        {QStringLiteral("OT2"), yesNo(o.JobsOfItemOnly)},
        {QStringLiteral("OT3"), yesNo(o.ManualRemarksColour)},
        {QStringLiteral("OT4"), yesNo(o.SundayOff)},
        {QStringLiteral("OT5"), textValue(o.CreateCustomerMode)},
        {QStringLiteral("OT6"), textValue(o.BookingSmsText)},
        {QStringLiteral("OT7"), textValue(o.DeliverySmsText)},
        {QStringLiteral("OT8"), textValue(o.StoreSmsText)},
        {QStringLiteral("OT9"), textValue(o.ShopSmsText)},
        {QStringLiteral("OT10"), textValue(o.OwnerMobile)},
        {QStringLiteral("OT11"), yesNo(o.SendBookingSms)},
        {QStringLiteral("OT12"), yesNo(o.SendDeliverySms)},
        {QStringLiteral("OT13"), yesNo(o.SendStoreSms)},
        {QStringLiteral("OT14"), yesNo(o.SendShopSms)},
        {QStringLiteral("OT15"), yesNo(o.SendActivityToOwner)},
        {QStringLiteral("OM1"), textValue(o.SmsUrlPart1)},
        {QStringLiteral("OM2"), textValue(o.SmsUrlPart2)},
        {QStringLiteral("OM3"), textValue(o.SmsUrlPart3)},
        {QStringLiteral("BillFooter1"), textValue(o.CustomerSearchField)},
        {QStringLiteral("BillFooter2"), textValue(o.GraceDays)},
        {QStringLiteral("BillFooter3"), textValue(o.ItemSearchField)},
        {QStringLiteral("BillFooter4"), textValue(o.BillFooter4)},
        {QStringLiteral("PrintCompanyName"), yesNo(o.PrintCompanyHeading)},
        {QStringLiteral("AllowRestrictedEntries"), yesNo(o.AllowRestrictedEntries)},
        {QStringLiteral("MaintainBillingDetails"), yesNo(o.MaintainBillingDetails)},
        {QStringLiteral("AskForBillPrinting"), yesNo(o.AskForBillPrinting)},
        {QStringLiteral("PartyLastPrice"), yesNo(o.PartyLastPrice)},
        {QStringLiteral("ItemValuationPrice"), textValue(o.ItemValuationPrice)},
        {QStringLiteral("ClosingStockValuation"), textValue(o.ClosingStockValuation)},
        {QStringLiteral("PrintWhat"), textValue(o.PrintWhat)},
    };
    // A false result is taken to mean there was no row to update, and is reported with the same
    // error a load gives.
    if (!db::updateFirstRow(database, QStringLiteral("Options"), columns))
        throw db::noCurrentRecord();
}

} // namespace data
