#pragma once

#include "orders/JobArithmetic.h"

#include <QList>
#include <QStringList>

// The working copy of an order while it is entered: the garment lines (one list row per
// line, 11 columns) and the job lines (one row per job of a line, 29 columns), tied by the
// garment line's TransactionID. The save writes the order from exactly these rows and an
// opened order is loaded into them, so every operation works alike on both.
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
    const QList<QStringList> &garmentLines() const { return m_garment; }
    const QList<QStringList> &jobLines() const { return m_jobs; }
    bool isEmpty() const { return m_garment.isEmpty(); }
    void clear();

    // Add Item: appends the line and, for every grid row whose quantity is not 0, a job
    // line; job lines of the same TransactionID left from before are dropped first.
    void addLine(const LineEntry &entry, const QList<JobRow> &grid);
    // Loading a saved order.
    void appendGarmentRow(const QStringList &row);
    void appendJobRow(const QStringList &row);

    // Delete on a garment line: the line and all its job lines.
    void removeGarmentLine(int index);
    // Delete on a job line: every job line of its garment line, and that garment line.
    void removeByJobLine(int index);

    // The jobs of a garment line (or of a job line's garment line) for the grid, unchanged.
    QList<JobRow> jobsOfGarmentLine(int index) const;
    QList<JobRow> jobsOfJobLine(int index) const;

    // Double click: the line leaves both lists and comes back as entry fields and grid rows.
    TakenLine takeBackGarmentLine(int index);
    TakenLine takeBackJobLine(int index);

    static JobRow gridRowOf(const QStringList &jobLine);

private:
    QList<JobRow> jobsOf(qint64 transactionId) const;
    void removeJobsOf(qint64 transactionId);
    void removeFirstGarmentLineOf(qint64 transactionId);

    QList<QStringList> m_garment;
    QList<QStringList> m_jobs;
};

// A cell read as a number and written back as plain number text ("" and "abc" give "0").
QString numberText(const QString &text);

// Refuse (platform::Refusal, naming the amount and the item) an amount of a garment line or
// of one of its jobs that no shop can hold, and a negative discount: the line in the entry
// with its job grid rows when Add Item takes it, the lines of the lists when the order is
// saved.
void checkLineEntry(const LineEntry &entry, const QList<JobRow> &grid);
void checkGarmentLine(const QStringList &garmentLine);
void checkJobLine(const QStringList &jobLine);

} // namespace orders
