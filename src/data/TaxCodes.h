#pragma once

#include <QString>

// The GSTIN and HSN/SAC codes and the tax rates the government's tool takes, checked where a
// clerk keys them and named where the returns file them. One rule for both programs.
namespace data {

// A GSTIN as it is stored: capital letters, no blanks anywhere in it.
QString gstinAsStored(const QString &typed);

// A stored GSTIN as the returns file it: without blanks round it, in capitals.
QString gstinAsFiled(const QString &stored);

// Why the tool refuses this GSTIN, as the refusal names it ("29ABCDE1234F1Z5 is not a GSTIN:
// its check character should be W."); empty when it is one. A GSTIN is 15 digits and capital
// letters, its first two a state code (01 to 38, 97 or 99), in one of the tool's shapes of a
// recipient (regular, UIN, TDS, non-resident), the last the check character of the fourteen
// before it. The text is judged as it stands: blanks or small letters fail.
QString gstinFault(const QString &gstin);

// The check character of the first fourteen characters of a GSTIN (digits and capital
// letters): each character's value (0-9, then A-Z as 10-35) times 1 and 2 in turn from the
// left, the two base-36 digits of each product added, and the character that brings the sum
// to a multiple of 36.
QChar gstinCheckCharacter(const QString &first14);

// Refuses a GSTIN typed into a customer or the company when, as stored, it is new or differs
// from `stored` and is not one (gstinFault()); an empty one passes, and so does one that is the
// stored GSTIN again, whatever it is.
void checkGstinChange(const QString &stored, const QString &typed);

// The rates the tool takes besides 0, as the refusals list them: "0.1, 0.25, 1, 1.5, 3, 5, 7.5,
// 12, 18 and 28".
QString gstRatesTaken();
// Whether the tool takes a line filed at this rate (per cent): 0 or one of gstRatesTaken().
bool gstRateTaken(double percent);
// Why the tool refuses a job's rates, as the refusal names it; empty when it takes them. The
// orders charge CGST and SGST, so the rate filed is their sum: SGST % equals CGST %, their sum
// is a rate the tool takes, and IGST % is 0 or that sum. The cess is outside the rule.
QString jobRatesFault(double sgst, double cgst, double igst);

// Whether an HSN or SAC code has 4, 6 or 8 digits and nothing else.
bool hsnCodeFileable(const QString &code);
// Refuses an HSN/SAC code other than 4, 6 or 8 digits, naming the box by its caption; an empty
// code passes.
void checkHsnCode(const QString &code, const QString &caption);

} // namespace data
