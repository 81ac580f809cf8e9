#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Reopening a saved document, a customer or an item in its own window, from the registers,
// lists and reports. Windows are opened by their registered name (ui::createWindow), so a
// window's library only has to register it.
//
// What a document window offers the dispatcher:
//  - receipts ("frmQuickPayment") and delivery bills ("frmDeliveryGST") are told their
//    voucher through a method `Q_INVOKABLE void ModifyFields(qint64 voucherId)`, called
//    after the window is created and before it is shown; the receipt window's header label
//    (object name "lblHeader") is given the book's caption first, and its amount box
//    (object name "txtPaymentAmount") the focus after it is shown;
//  - the order forms read ModifyMode and ModifyVoucher (Globals.h) while they are created.
namespace data {

// How a document's window is given its voucher.
enum class VoucherOpening {
    None,         // this program has no window for the type
    ModifyFields, // a new window, then its ModifyFields(voucher id)
    HandOver,     // ModifyMode = 1 and ModifyVoucher set, then a new window that reads them
};

// One row of the dispatcher's table: the voucher types it serves, the entry whose "View"
// right is asked (none when empty), how the window gets the voucher and which window it
// is, and which hand-over values are set.
struct VoucherRoute
{
    QStringList types;
    QString rightEntry;
    VoucherOpening opening = VoucherOpening::None;
    QString window; // empty for the order types: see orderFormFor
    bool setsModifyMode = false;
    bool setsModifyVoucher = false;
};

// The table, in the order the types are tested. Types are matched exactly, with case.
const QList<VoucherRoute> &voucherRoutes();

// The order form that saved an order, from its OT2 and OT3 (exact, with case): "GST" with
// "Y" the GST form that taxes after the discount, "GST" with anything else the GST form
// that taxes before it, anything else the form without GST.
QString orderFormFor(const QVariant &ot2, const QVariant &ot3);

// What the dispatcher does with one voucher; no database and no window involved.
struct VoucherDispatch
{
    enum class Outcome {
        Nothing,  // a type outside the table: nothing happens, nothing is shown
        Refused,  // the "View" right is "N": nothing happens, nothing is shown
        Open,     // open `window`
        NoWindow, // set the hand-over values, then tell the user there is no window (424)
    };
    Outcome outcome = Outcome::Nothing;
    QString rightEntry; // the entry whose "View" right was asked
    VoucherOpening opening = VoucherOpening::None;
    QString window;
    QString header; // the receipt window's header: "RECEIPT" or "MY RECEIPT"
    bool setsModifyMode = false;
    bool setsModifyVoucher = false;
};

// `viewRight` answers UserRight(position, entry, "View") for the signed-in position; only
// "N" refuses.
VoucherDispatch decideVoucherDispatch(const QString &transactionType, const QVariant &ot2,
                                      const QVariant &ot3,
                                      const std::function<QVariant(const QString &)> &viewRight);

// Opens the saved voucher in its window, in modify mode, after the signed-in position's
// "View" right. A missing voucher, a refused right or a type outside the table end
// quietly; a failure shows the standard error box.
void OpenVoucherForModify(qint64 voucherId);
// Open the single account ("frmAccounts") or item ("frmItems") window on an existing
// record, through ModifyMode and ModifyAccountID / ModifyItemID. A missing record, or a
// window not registered, shows nothing; an open window is only brought to the front and
// keeps what it shows. A failure shows the standard error box.
void OpenAccountForModify(qint64 accountId);
void OpenItemForModify(qint64 itemId);

} // namespace data
