#pragma once

#include "data/Lookups.h" // data::OpenedDocument (its `digest`)

#include <QByteArray>
#include <QString>

namespace db {
class Database;
}

// Whether a stored document is still as a window read it: a digest of its own rows, read with the
// rows the window shows and compared inside the transaction that saves it again or deletes it.
namespace data {

// Whose rows make a stored document, as its store removes them.
enum class DocumentKind {
    Order,   // Voucher, "Transaction", Details, Tran, Ref, BillSundryTransaction1 (by VoucherID)
    Receipt, // quick or combined receipt: Voucher, Tran, Ref, Ref1 (by VoucherID)
    Bill,    // Voucher, Tran, VAT (less OT11, OT12), BillPieces, BillShares (by VoucherID), and the
             // order lines' delivery columns that name the bill
};

// A digest of the document's own rows: each table's rows in rowid order, each value with its
// column's place (NULLs skipped, so a column an upgrade adds changes nothing), the text itself
// rather than a hash of it. Read it inside the same read transaction as the rows the window
// shows. Empty only when the voucher is not stored.
QByteArray documentDigest(db::Database &database, DocumentKind kind, qint64 voucherId);

// Inside the save's (or delete's, or undo's) transaction, right after the Modify right:
// refuses (platform::Refusal, Exclamation) when `opened.digest` is not empty and the stored rows'
// digest differs: "Receipt 40 was changed after it was opened here: nothing was saved. Close it
// and open it again to see it as it is now." (`noun` "Receipt", the number `opened.number`).
// A document deleted or renumbered keeps data::checkDocumentStillStored's words: call that first.
void checkDocumentUnchanged(db::Database &database, DocumentKind kind, qint64 voucherId,
                            const OpenedDocument &opened, const QString &noun);

} // namespace data
