#pragma once

#include <QString>
#include <QStringList>

// The numbering scheme of each voucher kind, and the renumbering of the saved documents of
// a kind when its scheme changes.
namespace admin {

// The twelve kinds, as the columns of VoucherNumbering and the entries of the window's list.
const QStringList &voucherKinds();
// "Automatic", "Manual", "Not Required", "Separate", "Daily".
const QStringList &numberingSchemes();

// The document type (Voucher.TransactionType) of a kind: "SaleReturn" gives "Sale Return",
// "TDSChallan" gives "TDS Submission".
QString VoucherTypeName(const QString &kind);
// Purchase, Sale and their returns number their item lines too.
bool hasItemLines(const QString &kind);
// Only sales and sale returns may run two series by input tax credit.
bool acceptsSeparate(const QString &kind);

// The stored scheme of a kind; an empty text for Null. Throws DbError 3021 without a row.
QString storedScheme(const QString &kind);

// Renumbers the kind's documents to fit `scheme` when `renumber` is set ("Manual" leaves
// them alone), then stores the scheme: all in one transaction, so a failure leaves the
// documents and the stored scheme as they were. Throws DbError, and Refusal for
// "Separate" on a kind that cannot take it.
void changeVoucherNumbering(const QString &kind, const QString &scheme, bool renumber);

} // namespace admin
