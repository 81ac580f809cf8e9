#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Database;
}

// The shop's settings: the company's one Options row, by name. Every reader takes its values
// from here, loaded once per use (a stored change applies from the next load in any window);
// the options window is its only writer. The stored column of each field is given beside it.
//
// Flags stored as 1/0 are true only for 1; flags stored as "Y"/"N" only for a capital "Y".
// A Null number reads as 0. Texts keep a Null apart from an empty text (QString::isNull())
// and write it back as Null, so a column no control sets comes back as it was stored.
namespace data {

struct ShopOptions
{
    int DaysToDelivery = 0;                // ON1: days from order to delivery date
    Money ServiceTaxPercent;               // ON2: the order form without GST
    int JobNamePrintMode = 0;              // ON3: 0 short name else full, 1 short, 2 full, 3 none
    int OrderPrintMode = 0;                // ON4: what an order prints after its save, 0 ask
    bool PersonalAccountsDisabled = false; // ON5 not 0: F9 does not switch the book
    int ReceiptPrintMode = 0;              // ON6: 0 none, 1 ask, 2 preview, 3 print, 4 two, 5 share
    bool QuickBarcodeDelivery = false;     // ON7
    bool GstEnabled = false;               // ON8
    bool DiscountBeforeTax = false;        // ON9
    bool GstInclusive = false;             // ON10: rates include GST
    bool ResetBillNumbers = false;         // ON11: GST bill numbers restart from the date below
    QDate ResetBillNumbersFrom;            // OD1: invalid when Null
    int DeliverySearchField = 0;           // ON12: the delivery windows' first search field
    bool JobLinesInOrderList = false;      // ON13
    bool SkipSeriesModeColour = false;     // ON14
    bool PrintOrderDirect = false;         // OT1: start on Print, not Preview
    bool JobsOfItemOnly = false;           // OT2: jobs only from the item's rate card
    bool ManualRemarksColour = false;      // OT3: no type-ahead for remarks and colour
    bool SundayOff = false;                // OT4
    QString CreateCustomerMode;            // OT5: "Dont Create", "Create Without Asking", ...
    QString BookingSmsText;                // OT6
    QString DeliverySmsText;               // OT7
    QString StoreSmsText;                  // OT8
    QString ShopSmsText;                   // OT9
    QString OwnerMobile;                   // OT10
    bool SendBookingSms = false;           // OT11
    bool SendDeliverySms = false;          // OT12
    bool SendStoreSms = false;             // OT13
    bool SendShopSms = false;              // OT14
    bool SendActivityToOwner = false;      // OT15
    QString DateSystem;                    // OT16: read only, kept from the template
    QString SmsUrlPart1;                   // OM1: empty = no SMS
    QString SmsUrlPart2;                   // OM2
    QString SmsUrlPart3;                   // OM3
    QString CountryOption;                 // OM7: read only, kept from the template
    QString CustomerSearchField;           // BillFooter1: a customer column's name
    QString GraceDays;                     // BillFooter2: the days as typed; Null = no shift
    QString ItemSearchField;               // BillFooter3: "ItemName", "ItemShortName", "Both"
    QString BillFooter4;                   // BillFooter4
    bool PrintCompanyHeading = false;      // PrintCompanyName
    bool AllowRestrictedEntries = false;   // AllowRestrictedEntries
    bool MaintainBillingDetails = false;   // MaintainBillingDetails
    bool AskForBillPrinting = false;       // AskForBillPrinting
    bool PartyLastPrice = false;           // PartyLastPrice
    QString ItemValuationPrice;            // ItemValuationPrice
    QString ClosingStockValuation;         // ClosingStockValuation: "0" automatic, "1" manual
    QString PrintWhat;                     // PrintWhat: the chosen kind's position, as text

    friend bool operator==(const ShopOptions &, const ShopOptions &) = default;
};

// The first Options row of `database`; no row throws the no-current-record error (3021).
ShopOptions loadShopOptions(db::Database &database);
// The same, or none when the company has no Options row.
std::optional<ShopOptions> findShopOptions(db::Database &database);
// The same from the open company.
ShopOptions loadShopOptions();

// Writes every field but the read-only ones into the first Options row, in one statement,
// every value bound. No row throws the no-current-record error; nothing is inserted. Days to
// delivery outside 0 to 365, or a service tax percentage outside 0 to 100, throws
// platform::Refusal naming it; nothing is written.
void saveShopOptions(db::Database &database, const ShopOptions &options);

} // namespace data
