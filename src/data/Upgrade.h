#pragma once

#include "data/Money.h"
#include "platform/db/DbError.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace db {
class Database;
}
namespace platform {
class Progress;
}

// Brings a company database made from an older template up to the columns the program
// reads and writes. Each group of columns is recognised by one probe column; a group whose
// probe column is missing gets those of its columns that are missing, in one transaction.
// Errors of the ALTER and UPDATE statements reach the caller as DbError.
namespace data {

// The steps, in their fixed order, on the company database (CompanyDb), which the caller
// has just opened. Returns the failure of the entry-date columns' probe, which the caller
// shows; the steps after it still run.
std::optional<db::DbError> upgradeCompanyDatabase();
// The same on a connection of the caller's to the company file. When the file still needs
// any step, `progress` is started with "Upgrading the company file..." and one step of the
// bar for each step due (one for each index to build), and told each step done, up to the
// end. A file that needs none (upgradeIsDue) is left as it is, and `progress` told nothing.
// Each step decides again whether it is due, and does its work, inside one transaction that
// holds the file, so programs opening an older file at once each open it, every step taken once.
std::optional<db::DbError> upgradeCompanyDatabase(db::Database &database,
                                                  platform::Progress *progress);
// Whether the file still needs a step of the upgrade (new columns, tables filled from the
// history, indexes built, the receipt repair), judged from its schema and an index without
// reading its documents. False on a file already upgraded.
bool upgradeIsDue(db::Database &database);
// The tables of the company schema that every company file holds, however old: those no step
// of the upgrade adds to an older file.
QStringList companyTablesOfEveryFile();
// One step of the upgrade: every table of the company schema it creates on a file made before
// it (a step that creates a table names it here, or a copy taken before the step is not
// sound), and the step itself, which does what is due on the file and nothing else.
struct UpgradeStepTables
{
    QStringList creates;
    std::function<void(db::Database &)> run;
};
// The steps of the upgrade in their fixed order.
QVector<UpgradeStepTables> upgradeStepTables();
// The columns of the company list's Path row.
void upgradeCompanyListDatabase(db::Database &database);
#ifndef LORVANE_CORE
// The same for the windows: the probe's failure shows as a box. A file that needs steps is
// upgraded on a thread and a connection of its own while a bar shows the way.
void UpgradeCompanyDatabase();
// Opens the company list database (a failure shows the opener's box) and upgrades it.
void UpgradeCompanyListDatabase();
#endif
void AddCompanyColumns(db::Database &database);
void AddCompanyNumberColumns(db::Database &database);
void AddVoucherPaymentColumns(db::Database &database);
void AddAccountColumns(db::Database &database);
void AddVatGstColumns(db::Database &database);
// The order number of the tag-checking list kept as text (Barcode.OT5).
void AddBarcodeColumns(db::Database &database);
// The service tax rate of each order (Voucher.ServiceTaxRate), worked out for older orders
// from their tax and the total it was charged on (recoveredServiceTaxRate), or the options'
// rate where that is 0.
void AddOrderTaxRates(db::Database &database);
// The rate a tax of `tax` on `base` was worked out at: the fewest decimals (0 to 4) at which
// the tax worked out again is the tax given to the paisa (14.5 for 12.32 on 85, where the tax
// over its base is 14.494118), else to six decimals.
data::Money recoveredServiceTaxRate(const data::Money &base, const data::Money &tax);
// Once per file (its row in UpgradeSteps): the rates an earlier upgrade worked out to six
// decimals from a rounded tax (14.494118 for 14.5) to the fewest decimals, on a file that
// already had its rates; the orders whose rate was saved since are left as they are.
void RecoverServiceTaxRates(db::Database &database);
// Once per file (its row in UpgradeSteps): the taxable value of each job row of an order of the
// discount-before-tax form stored without one (empty or 0), as the job grid works it out from
// the row: its value less its discount, less the SGST, CGST and additional tax inside it where
// the options (as they stand) put the tax inside the rate, outside the second book; to the paisa.
// An order with bills (pieces on a bill) is given instead the values, as the grid works a row
// out with the tax inside the rate or on top, that make its bills' tax rows as they stored them:
// its bills tell how it was booked.
void FillJobTaxableValues(db::Database &database);
// Once per file (its row in UpgradeSteps): the taxable value of the job rows of the
// discount-before-tax form again, for orders without a bill and without pieces handed over,
// where a garment line's rows would bill other than the line's amount the order charged (the
// earlier fill read the tax-inside option as it stood and the value and discount each
// rounded): each row its stored net less its tax, and the paise the line still misses one to a
// row, so that its bill asks for what the order charged whatever the option says now. Orders
// with a bill keep their rows, as their bills were handed over.
void FillJobTaxableAsCharged(db::Database &database);
// Once per file (its row in UpgradeSteps): the taxable value of the job rows of the
// discount-before-tax form again, for orders with a bill, where the rows as they stand would
// rebuild their bills' lines other than the bills stored them (an earlier fill read the
// tax-inside option as it stood): the values the job grid gives the rows with the tax inside
// the rate or on top, whichever makes every bill's tax rows as stored. An order whose rows
// rebuild its bills, or that no such values make whole, is left as it is.
void FillJobTaxableAsBilled(db::Database &database);
// The item's short name of each garment line (Transaction.ItemShortName), from the items as
// they stand; and each job line's names and HSN/SAC code where it kept none, from the jobs as
// they stand: what its bills printed until then.
void AddLineNames(db::Database &database);
// What a delivery bill keeps as it was billed: its party's type and PAN beside its name, GSTIN,
// state and Aadhaar number, filled for older bills from their first tax line, else from the
// account; its run of bill numbers (Voucher.NumberedFrom), from the options' restart date as it
// stands; and its heading, the company's as it stands (BillHeadings, Voucher.HeadingID).
void AddBillsAsBilled(db::Database &database);
// Adds the entry-date columns to Voucher, Transaction, Tran and Details and copies each
// row's Date into its new EntryDate. A probe that fails for another reason than the
// missing column is returned, and nothing is added.
std::optional<db::DbError> AddEntryDateColumns(db::Database &database);
// Adds the table of the pieces each delivery bill delivered to a file made before it, and
// fills it from what such a file recorded: each delivered line's pieces on the bill that
// last delivered it.
void AddBillPieces(db::Database &database);
// Adds the table of what each delivery bill charged beside its jobs to a file made before it,
// empty: the bills such a file holds keep what they printed.
void AddBillShares(db::Database &database);
// Adds the table of the colours and remarks typed on garment lines, with the triggers that
// keep it, to a file made before it, and fills it from the file's lines.
void AddLineTexts(db::Database &database);
// The table of documents whose tax lines are due for their return classes, with the
// triggers that fill it; every document of an older file starts marked.
void AddVatClassDue(db::Database &database);
// The table of the highest GST bill number of each day, with the triggers that keep it, added
// to a file that lacks it (made before it, or where it went missing) and filled from its bills.
void AddGstBillDays(db::Database &database);
// The table of the highest of each year's days, with its triggers, added to a file that lacks it
// (made before it, or whose days were made again) and filled from the days.
void AddGstBillYears(db::Database &database);
// The table of the orders with a line still to hand over and the table of how many each book
// has, with the triggers that keep them, added to a file that lacks either (made before them)
// and filled from its lines.
void AddOpenOrders(db::Database &database);
// The customer of each open order (OpenOrders.AccountID and AccountName, as the order stores
// them), with the triggers that keep them, added to a file whose open orders lack them, and
// filled from its orders.
void AddOpenOrderCustomers(db::Database &database);
// The table of the remarks of each book of receipts with the number of postings carrying each,
// and its triggers, added to a file made before it and filled from its postings.
void AddReceiptRemarks(db::Database &database);
// The table of the long narrations of each book of receipts with the number of vouchers carrying
// each, and its triggers, added to a file made before it and filled from its vouchers.
void AddReceiptNarrations(db::Database &database);
// The file's token (one row of random text) that tells it from its copies and from other
// companies' files when its log is judged (see platform/db/LogStamp.h).
void AddFileToken(db::Database &database);
// The table of how often each list a window keeps was changed, with its triggers, added to a
// file made before it; its counts start at 0.
void AddListChanges(db::Database &database);
// The count of the changes of the receipts' long narrations, with its triggers, added to a file
// whose list of changes lacks it; it starts at 0.
void AddNarrationChanges(db::Database &database);
// The table of which customers each latest change of the customers' list touched, added to a
// file made before it, with the customers' triggers of the list of changes made again to keep
// it; it starts empty (a window's list kept from before reads every customer again).
void AddChangedAccounts(db::Database &database);
// The table of the highest key deleted from each keyed table, with the triggers that keep it,
// added to a file made before it. Which keys the file deleted before is not known: each table
// starts at its largest key of the day, so a key deleted above it is never given again from
// then on, while one deleted earlier may be.
void AddKeyMarks(db::Database &database);
// Creates the indexes of the company schema that the file lacks (every CREATE INDEX IF NOT
// EXISTS of the schema script), so files made from an older template sum as fast as new
// ones. An index whose table or column the file does not have is left out. Indexes that
// an index of the schema now covers are dropped.
void EnsureIndexes(db::Database &database);
// Rebuilds, once per file, the indexes ordered by letter case (NOCASE), which now folds
// every letter and not A-Z only.
void FoldTextIndexes(db::Database &database);
// The CREATE INDEX IF NOT EXISTS statements of the company schema script.
QStringList companyIndexStatements();

} // namespace data
