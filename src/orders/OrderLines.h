#pragma once

#include "orders/JobArithmetic.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderRecord.h"

#include <QList>
#include <QStringList>

// The working copy of an order's lines while it is entered: the garment lines, each with its
// jobs. The save writes the order from exactly these lines and an opened order is loaded
// into them, so every operation works alike on both. The lists show them as rows: a garment
// line in 11 columns, a job line in 29 (the line's figures, then the job's grid cells).
namespace orders {

// Columns of a garment line.
enum GarmentColumn {
    GQty,
    GItemId,
    GItemName,
    GColour,
    GRemarks,
    GBasicAmount,
    GDiscountRate,
    GDiscountAmt,
    GSubtotal,
    GNoOfTags,
    GTransactionId,
    GarmentColumnCount
};

// Columns of a job line: 0-4 and 10-15 repeat the garment line, 5-9 and 16-28 are the
// job's grid cells (grid 0-4 and 5-17).
enum JobLineColumn {
    JQty,
    JItemId,
    JItemName,
    JColour,
    JRemarks,
    JJobId,
    JJobName,
    JJobQty,
    JRate,
    JValue,
    JBasicAmount,
    JDiscountRate,
    JDiscountAmt,
    JSubtotal,
    JNoOfTags,
    JTransactionId,
    JGridFirstTax, // grid column 5 "D.%" lands here, up to grid 17 at column 28
    JobLineColumnCount = 29
};

// The garment line in the entry fields, as their texts.
struct LineEntry
{
    QString qty;
    QString itemId;
    QString itemName;
    QString colour;
    QString remarks;
    QString basicAmount;
    QString discountRate;
    QString discountAmt;
    QString subtotal;
    QString noOfTags;
    QString transactionId;
    bool operator==(const LineEntry &) const = default;
};

// A line taken back into the entry: its fields and its jobs for the grid.
struct TakenLine
{
    LineEntry entry;
    QList<JobRow> jobs;
};

class OrderLines
{
public:
    // The lines as typed records, each with its jobs.
    const QList<GarmentLine> &lines() const { return m_lines; }
    // The rows of the garment lines list (11 columns) and of the job lines list (29 columns,
    // one row per job, line by line), as the form shows them.
    QList<QStringList> garmentLines() const;
    QList<QStringList> jobLines() const;
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear();

    // Add Item: appends the line with a job for every grid row whose quantity is not 0; a
    // line of the same TransactionID left from before loses its jobs to it.
    void addLine(const LineEntry &entry, const QList<JobRow> &grid);
    // Loading a saved order.
    void setLines(const QList<GarmentLine> &lines) { m_lines = lines; }

    // Delete on a garment line: the line and all its jobs.
    void removeGarmentLine(int index);
    // Delete on a job line: its garment line with every job.
    void removeByJobLine(int index);

    // The jobs of a garment line (or of a job line's garment line) for the grid.
    QList<JobRow> jobsOfGarmentLine(int index) const;
    QList<JobRow> jobsOfJobLine(int index) const;

    // Double click: the line leaves both lists and comes back as entry fields and grid rows.
    TakenLine takeBackGarmentLine(int index);
    TakenLine takeBackJobLine(int index);

private:
    // The garment line a row of the job lines list belongs to, or -1.
    int lineOfJobRow(int index) const;

    QList<GarmentLine> m_lines;
};

// The garment line the entry fields and the grid's rows make, as Add Item adds it.
GarmentLine garmentLineOf(const LineEntry &entry, const QList<JobRow> &grid);

// A job between the grid's row of cell texts and the record.
JobLine jobLineOf(const JobRow &row);
JobRow jobRowOf(const JobLine &job);
// The list rows of one garment line and of its jobs.
QStringList garmentListRow(const GarmentLine &line);
QStringList jobListRow(const GarmentLine &line, const JobLine &job);

// A cell read as a number and written back as plain number text ("" and "abc" give "0").
QString numberText(const QString &text);

// Refuses (platform::Refusal) a discount of a garment line, or of a job on its value, above
// 100 % ("Disc % cannot be more than 100.") or above the amount it is taken from ("Disc. cannot
// be more than the Basic Amt."): an amount of 0 or less takes no discount, so no line's or
// job's net amount goes below 0.
void checkLineDiscount(const data::Money &basic, const data::Money &percent,
                       const data::Money &discount);

// Refuses (platform::Refusal, "Rate of SHIRT cannot be less than 0.") a job grid row's figure
// (Qty, Rate, Value, D.%, Disc., Taxable, Tax, Net Amt, the tax amounts) that is below 0,
// past the shared amount cap or no plain number. A row of Qty 0 is checked too, though the
// line drops it.
void checkJobRow(const JobRow &row, const QString &item);

// Refuses (platform::Refusal, "Qty of Shirt must be more than 0.") a garment line's pieces
// that are not a number, or are 0 or less: as typed in the entry, and as the line holds them.
void checkLineQuantity(const LineEntry &entry);
void checkLineQuantity(const GarmentLine &line);

// Refuses (platform::Refusal, "No. of Tags of SHIRT must be a whole number from 0 to 99.") an
// item whose tags per piece, as its master holds them, are not a whole number from 0 to 99: an
// item an older version stored so is mended in the item master before a line takes it.
void checkItemTags(const QString &item, const data::Money &tagsPerPiece);

// Refuse (platform::Refusal, naming the amount and the item) an amount of a garment line or
// of one of its jobs below 0 or that no shop can hold, and a discount above its amount
// (checkLineDiscount): the line in the entry
// with its job grid rows when Add Item takes it (its item's tags per piece too), the lines of
// the lists when the order is saved. The pieces are checked as above first.
void checkLineEntry(const LineEntry &entry, const QList<JobRow> &grid);
// `captions` are the form's names of the line's amounts (OrderFormPolicy::lineCaptions).
void checkGarmentLine(const GarmentLine &line, const LineCaptions &captions);

} // namespace orders
