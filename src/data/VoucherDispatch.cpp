/*
 * Opens a stored voucher, account or item for change in the window that suits it. A voucher's type
 * picks a route from a fixed table, and the route with the user's right gives a decision; only
 * then are the shared Modify globals set and a window made. The decision itself reads no database
 * and touches no window, since the right comes through a callback. The globals are set before a
 * window is created, so its construction can already read them.
 */
#include "data/VoucherDispatch.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"

#include <QLabel>
#include <QMetaObject>
#include <QWidget>

namespace data {

namespace {

constexpr int ObjectRequired = 424;
constexpr int MethodNotSupported = 438;

// Entries of the user's rights, not voucher types: the type "Purchase" in the table below is a
// separate literal with the same spelling.
const QString AccountVouchers = QStringLiteral("Account Vouchers");
const QString Purchase = QStringLiteral("Purchase"); // the rights of order booking
const QString Sales = QStringLiteral("Sales");

} // namespace

const QList<VoucherRoute> &voucherRoutes()
{
    using O = VoucherOpening;
    // The first row that holds a type decides, so a type repeated in a later row would have no
    // effect there. An empty right entry means no right is asked. An empty window in a row that
    // opens one leaves the choice to orderFormFor.
    static const QList<VoucherRoute> routes{
        {{"Payment"}, AccountVouchers, O::None, {}, false, false},
        {{"Receipt", "Combined Receipt", "My Receipt"},
         AccountVouchers,
         O::ModifyFields,
         QStringLiteral("frmQuickPayment"),
         false,
         false},
        {{"Sale"},
         AccountVouchers,
         O::ModifyFields,
         QStringLiteral("frmDeliveryGST"),
         false,
         false},
        {{"Journal", "Contra", "Debit Note", "Credit Note"},
         AccountVouchers,
         O::None,
         {},
         false,
         false},
        {{"Purchase"}, Purchase, O::None, {}, true, true},
        {{"Bill", "Quick Bill"}, Sales, O::None, {}, true, true},
        {{"Order Form", "My Order"}, Purchase, O::HandOver, {}, true, true},
        {{"Sale Return"}, Sales, O::None, {}, true, true},
        {{"Purchase Return"}, Purchase, O::None, {}, true, true},
        {{"Consumption", "Production"}, {}, O::None, {}, false, false},
        {{"Milling Prod", "Milling Cons", "Unassemble Prod", "Unassemble Cons", "Items Issued",
          "Items Received"},
         {},
         O::None,
         {},
         false,
         true},
        {{"TDS Deduction", "TDS Submission"}, {}, O::None, {}, true, true},
    };
    return routes;
}

QString orderFormFor(const QVariant &ot2, const QVariant &ot3)
{
    // OT2 is tested first, so OT3 counts only for "GST": with OT2 null and OT3 "Y" the plain form
    // still opens, while "GST" with a null OT3 gives frmOrderFormGST.
    if (ot2.isNull() || ot2.toString() != QLatin1String("GST"))
        return QStringLiteral("frmOrderForm");
    if (!ot3.isNull() && ot3.toString() == QLatin1String("Y"))
        return QStringLiteral("frmOrderFormGST1");
    return QStringLiteral("frmOrderFormGST");
}

VoucherDispatch decideVoucherDispatch(const QString &transactionType, const QVariant &ot2,
                                      const QVariant &ot3,
                                      const std::function<QVariant(const QString &)> &viewRight)
{
    VoucherDispatch d;
    for (const VoucherRoute &route : voucherRoutes()) {
        // The whole type is compared, so "Sale Return" does not fall into the row of "Sale".
        if (!route.types.contains(transactionType))
            continue;
        d.rightEntry = route.rightEntry;
        // Only the answer "N" refuses. The decision then returns before the opening and the flags
        // are copied from the route.
        if (!route.rightEntry.isEmpty() &&
            viewRight(route.rightEntry).toString() == QLatin1String("N")) {
            d.outcome = VoucherDispatch::Outcome::Refused;
            return d;
        }
        d.opening = route.opening;
        d.setsModifyMode = route.setsModifyMode;
        d.setsModifyVoucher = route.setsModifyVoucher;
        // The flags are already copied here, so a type without a window still carries them to the
        // caller.
        if (route.opening == VoucherOpening::None) {
            d.outcome = VoucherDispatch::Outcome::NoWindow;
            return d;
        }
        d.outcome = VoucherDispatch::Outcome::Open;
        d.window = route.window.isEmpty() ? orderFormFor(ot2, ot3) : route.window;
        // "Combined Receipt" shares this window and gets the header "RECEIPT".
        if (d.window == QLatin1String("frmQuickPayment"))
            d.header = transactionType == QLatin1String("My Receipt") ? QStringLiteral("MY RECEIPT")
                                                                      : QStringLiteral("RECEIPT");
        return d;
    }
    return d; // a type outside the table
}

void OpenVoucherForModify(qint64 voucherId)
{
    try {
        const db::Recordset voucher =
            RowOf(QStringLiteral("Voucher"), QStringLiteral("VoucherID"), voucherId);
        // A voucher that is no longer there ends the call before any global changes.
        if (voucher.isEmpty())
            return;
        const QString type = voucher.text(QStringLiteral("TransactionType"));
        const VoucherDispatch d = decideVoucherDispatch(
            type, voucher.value(QStringLiteral("OT2")), voucher.value(QStringLiteral("OT3")),
            [](const QString &entry) {
                return UserRight(CurrentUserPosition, entry, QStringLiteral("View"));
            });
        if (d.outcome == VoucherDispatch::Outcome::Nothing ||
            d.outcome == VoucherDispatch::Outcome::Refused)
            return;
        // This comes before the test for a missing window: a "Purchase" voucher sets both globals
        // and then gets the box.
        if (d.setsModifyMode)
            ModifyMode = 1;
        if (d.setsModifyVoucher)
            ModifyVoucher = voucher;
        if (d.outcome == VoucherDispatch::Outcome::NoWindow) {
            ui::errorBox(ObjectRequired,
                         QStringLiteral("Object required: this program has no window for a "
                                        "voucher of the type \"%1\".")
                             .arg(type));
            return;
        }
        QWidget *window = ui::createWindow(d.window);
        if (!window)
            return; // its window is not part of this program: the box said so
        if (d.opening == VoucherOpening::ModifyFields) {
            if (!d.header.isEmpty())
                if (auto *header = window->findChild<QLabel *>(QStringLiteral("lblHeader")))
                    header->setText(d.header);
            // The method is found by name at run time, so the window's class must expose
            // ModifyFields to Qt's meta-object system with a qint64 argument. If the call fails,
            // the window has not been shown yet and is deleted here.
            if (!QMetaObject::invokeMethod(window, "ModifyFields", Q_ARG(qint64, voucherId))) {
                delete window;
                ui::errorBox(MethodNotSupported,
                             QStringLiteral("Object doesn't support this property or method: "
                                            "%1.ModifyFields")
                                 .arg(d.window));
                return;
            }
        }
        ui::showWindow(window);
        // Asked for last, after the fields are filled and the window is shown, so that neither
        // step takes the focus away again.
        if (d.window == QLatin1String("frmQuickPayment"))
            if (auto *amount = window->findChild<QWidget *>(QStringLiteral("txtPaymentAmount")))
                amount->setFocus();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

namespace {

// `handOver` refers to the caller's global, ModifyAccountID or ModifyItemID, and is how the id
// reaches the window. A missing row leaves it and ModifyMode as they were.
void openMaster(const QString &table, const QString &key, qint64 id, qint64 &handOver,
                const QString &window)
{
    try {
        if (!RowExists(table, key, id))
            return;
        ModifyMode = 1;
        handOver = id;
        ui::showWindow(ui::createWindow(window)); // a box when the window is not registered
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

} // namespace

void OpenAccountForModify(qint64 accountId)
{
    openMaster(QStringLiteral("Account"), QStringLiteral("AccountID"), accountId, ModifyAccountID,
               QStringLiteral("frmAccounts"));
}

void OpenItemForModify(qint64 itemId)
{
    openMaster(QStringLiteral("Items"), QStringLiteral("ItemID"), itemId, ModifyItemID,
               QStringLiteral("frmItems"));
}

} // namespace data
