#pragma once

#include "data/Money.h"
#include "orders/JobArithmetic.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

// What the order form reads and writes besides the order itself: the settings it follows,
// customers, items, jobs and their rates, the search lists, quick creation of a customer,
// line ids and the photos of an order. Every typed value is a bound parameter; a searched
// column comes from a fixed list. Database errors reach the caller as DbError.
namespace orders {

// The settings row as the order form uses it.
struct OrderOptions
{
    bool mayChangeBook = true;    // ON5 0 or Null: F9 switches the book
    bool gstInclusive = false;    // ON10 = 1
    bool showJobLines = false;    // ON13 = 1: the job lines list in place of the garment lines
    bool startOnPrint = false;    // OT1 "Y"
    bool jobsOfItemOnly = false;  // OT2 "Y": the pick list offers the item's rate card only
    bool freeColourText = false;  // OT3 "Y": colours and remarks are not completed
    bool sendSms = false;         // OM1 set
    QString unmatchedCustomer;    // OT5
    QString customerSearchField;  // from BillFooter1; empty when it names no entry
    QString itemSearchField;      // BillFooter3: "ItemName", "ItemShortName" or "Both"
    bool noPiecesDefault = false; // ON14 = 1
    int deliveryDays = 0;         // ON1
    int printAfterSave = 0;       // ON4: what "Yes" to the print question prints
};
OrderOptions readOrderOptions(db::Database &db);

// The form's lists: series and delivery modes (id, name) by name, and the remarks or
// colours already used on garment lines, each once, in order.
db::Recordset seriesChoices(db::Database &db);
db::Recordset deliveryModeChoices(db::Database &db);
enum class LineText { Remarks, Colour };
QStringList usedLineTexts(db::Database &db, LineText which);
// How often a colour or remark came into the lists or left them: while it stays, the lists
// read before are still right. -1 when the file does not count it.
qint64 lineTextsChanges(db::Database &db);
// The numbering scheme of orders ("Automatic", "Manual", "Not Required"...).
QString orderNumberingScheme(db::Database &db);

// The columns the customer search may compare, in the list's order.
const QStringList &customerSearchFields();

struct Customer
{
    qint64 id = 0;
    QString name;
    QString remarks;
    QString mobile;
    qint64 categoryId = 0;
};
// The customers whose whole name is the text, letter case and blanks at its ends aside as the
// search list folds it, by id: two customers may share a name.
QVector<qint64> customersNamed(db::Database &db, const QString &name);
std::optional<Customer> customerById(db::Database &db, qint64 id);

// A customer's category and the discount its orders get. A rate stored outside 0 to 100 (an
// older program took any) gives none: the rate is 0 and `notGiven` is what the form says,
// naming the category.
struct CategoryDiscount
{
    data::Money rate;
    QString name;
    QString notGiven;
};
std::optional<CategoryDiscount> categoryDiscount(db::Database &db, qint64 categoryId);

// "(Bal. = Rs. 1,234.50 Cr.)"
QString balanceLine(const data::Money &balance);
// "No. of Orders already done = 3 : Total Value = 1250.00" (standard-book orders only).
QString earlierOrdersLine(db::Database &db, qint64 accountId);

// A customer created while booking: the name as typed without blanks at its ends, the mobile
// number, no category. An empty name (blanks only) creates nothing and gives 0. The new id is the
// largest + 1, taken inside the insert's transaction.
// Both refuse (data::checkRight) a position whose right on "Customer" ("Add", "Modify") is "N".
qint64 createQuickCustomer(db::Database &db, const QString &position, const QString &name,
                           const QString &mobile);
void updateCustomerMobile(db::Database &db, const QString &position, qint64 accountId,
                          const QString &mobile);

// Customers whose chosen column begins with the text ("*" and "?" typed are wildcards), by
// name; an unknown column finds nothing. The rows: ID, Customer, Address, Mobile, Area,
// City, Remarks, Phone, Mobile2.
QVector<qint64> searchCustomers(db::Database &db, const QString &column, const QString &text);
QVector<QStringList> customerRows(db::Database &db, const QVector<qint64> &ids);

struct Item
{
    qint64 id = 0;
    QString name;
    QString shortName;
    data::Money noOfTags;
};
// Enter in the item box: the short name first, then the full name, letter case aside.
std::optional<Item> findItem(db::Database &db, const QString &text);
std::optional<Item> itemById(db::Database &db, qint64 id);
// Items by the search field of the settings ("ItemName", "ItemShortName", else both), by
// name. The rows: ID, Item, Short Name, Tags (a Null as empty text).
QVector<qint64> searchItems(db::Database &db, const QString &field, const QString &text);
QVector<QStringList> itemRows(db::Database &db, const QVector<qint64> &ids);

struct Job
{
    qint64 id = 0;
    QString name;
    QString shortName;
    JobRates rates;
};
std::optional<Job> findJobByShortName(db::Database &db, const QString &text);
std::optional<Job> findJobByName(db::Database &db, const QString &text);
std::optional<Job> jobById(db::Database &db, qint64 id);
// The item's rate for the job on its rate card.
std::optional<data::Money> jobRate(db::Database &db, qint64 itemId, qint64 jobId);
// Refuses (platform::Refusal) a garment line at Add whose grid holds a job (Qty not 0) that the
// job master stores at CGST, SGST and IGST rates the GST return does not take
// (data::jobRatesFault()), naming the first such job: "Dry Clean's tax rates are not ones the
// GST return takes: correct them in the job master first." A job no longer in the master is
// left to the save's check.
void checkJobRatesTaken(db::Database &db, const QList<JobRow> &grid);

struct DefaultJob
{
    Job job;
    QString jobName; // as the rate card names it
    data::Money rate;
};
std::optional<DefaultJob> defaultJob(db::Database &db, qint64 itemId);

// The job pick list: ID, Job, S. Name, the item's rate as "0.00" ("0.00" without one).
QVector<QStringList> jobPickList(db::Database &db, qint64 itemId, bool jobsOfItemOnly);

// A fresh id for a garment line: the next key of the garment lines (above every one stored or
// deleted) and above every id handed out before in this program, so two order forms open at
// once never share one. The order's save gives the line another when the id no longer is above
// every stored one (another program took it, or it was deleted since).
qint64 nextTransactionId(db::Database &db);

// Photos of an order (BillSundryTransaction1): title and path.
struct Photo
{
    QString title;
    QString path;
    bool operator==(const Photo &) const = default;
};
QList<Photo> readPhotos(db::Database &db, qint64 voucherId);
// Writes the order's photo rows afresh; runs inside the caller's save transaction.
void writePhotos(db::Database &db, qint64 voucherId, const QString &orderNo,
                 const QString &customerName, const QDate &orderDate, const QList<Photo> &photos);

} // namespace orders

namespace orders {

class OrderFormPolicy;
const OrderFormPolicy &discountBeforeTaxPolicy();

// A job typed into a grid row's "Job" cell and Enter: its short name first (a job already in
// another row, or in this one, is refused), then its full name (placed even when already
// there), with its rate from the item's rate card; a job the card lacks is placed with zero
// amounts. Text naming no job leaves the row's name as typed and sets its value.
struct JobPlacement
{
    enum Result { Placed, Duplicate, NotFound } result = NotFound;
    QString jobName;       // the job found
    int duplicateRow = -1; // the row (from 0) that holds it already
};
// The form's policy prices the row.
JobPlacement placeTypedJob(db::Database &db, QList<JobRow> &rows, int row, qint64 itemId,
                           const data::Money &qty, TaxMode mode,
                           const OrderFormPolicy &policy = discountBeforeTaxPolicy());
// A job chosen from the pick list (ID, Job, S. Name, Rate as the list shows it).
JobPlacement placePickedJob(db::Database &db, QList<JobRow> &rows, int row, const QStringList &pick,
                            const data::Money &qty, TaxMode mode,
                            const OrderFormPolicy &policy = discountBeforeTaxPolicy());
// The item's default job in a fresh grid, or no rows.
QList<JobRow> defaultJobRows(db::Database &db, qint64 itemId, const data::Money &qty, TaxMode mode,
                             const OrderFormPolicy &policy = discountBeforeTaxPolicy());

} // namespace orders
