// The order form's reopening of a saved order: the saving side's part of the window.
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace orders;

namespace {
constexpr int MethodNotSupported = 438;
} // namespace

// A missing voucher is turned into a DbError, so it ends in the same message box as a failed read.
// The caller is not told of either.
void frmOrderFormGST1::ModifyFields(qint64 voucherId)
{
    try {
        const auto order = loadOrder(data::CompanyDb(), voucherId);
        if (!order)
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        ShowOrder(*order);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmOrderFormGST1::ShowOrder(const LoadedOrder &loaded)
{
    // Comes before any field is touched, so a refusal leaves the entry as it was.
    if (!data::ApplyOpenedDocumentRights(QStringLiteral("Purchase"), cmdNew, cmdDelete, cmdPrint))
        return;
    UnlockOrderEntry();

    db::Database &db = data::CompanyDb();
    // The number box is only greyed and taken out of the tab order; a click still reaches it.
    if (orderNumberingScheme(db) == QLatin1String("Not Required")) {
        QPalette grey = txtVchNo->palette();
        grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        txtVchNo->setPalette(grey);
        txtVchNo->setFocusPolicy(Qt::ClickFocus);
    }
    cmdNew->setText(ui::caption::Update);
    cmdPrint->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdClose->setText(QStringLiteral("Canc&el"));

    // The combo boxes must be filled before the saved ids are looked up in them below.
    FillSeriesAndDeliveryModes();

    const OrderRecord &o = loaded.record;
    // Stays set while the fields are filled one by one and is lowered before OrderTotals() runs on
    // the complete order. A return added in between must lower it too.
    m_busy = true;
    setText(txtVoucherID, QString::number(o.voucherId));
    cboSeriesName->setCurrentIndex(data::ComboIndexOfId(cboSeriesName, o.seriesId));
    setText(txtAccountID, QString::number(o.accountId));
    setText(txtAccountName, o.accountName);
    cboDeliveryModeName->setCurrentIndex(
        data::ComboIndexOfId(cboDeliveryModeName, o.deliveryModeId));
    lblHeader->setText(o.transactionType == QLatin1String("My Order")
                           ? QStringLiteral("MY ORDER")
                           : QStringLiteral("ORDER FORM"));
    dtpDate->setDate(o.date);
    setText(txtVchNo, o.vchNo);
    dtpDeliveryDate->setDate(o.deliveryDate);
    setText(txtTotalDiscountPercentage, o.discountPercent);
    setText(txtDiscount, o.discount);
    setText(txtServiceTaxAmt, o.taxAmount);
    setText(txtAdvance, o.advance);
    setText(txtRefNo, o.refNo);
    if (!o.narration.isEmpty())
        setText(txtLongNarration, o.narration);
    cmdEditDelivery->show();

    // Emptied first, so the rows of an order shown before do not mix with these.
    m_lines.clear();
    for (const QStringList &row : o.garmentLines)
        m_lines.appendGarmentRow(row);
    for (const QStringList &row : o.jobLines)
        m_lines.appendJobRow(row);
    refreshLists();

    // Turns a zero amount such as "0.00" into an empty text, which is what the split test below
    // looks for.
    const auto amount = [](const QString &text) {
        return data::Money::fromText(text).isZero() ? QString() : text;
    };
    setText(txtCashAmt, amount(o.cashAmt));
    setText(txtCardAmt, amount(o.cardAmt));
    setText(txtWalletAmt, amount(o.walletAmt));
    setText(txtChequeAmt, amount(o.chequeAmt));
    setText(txtCardTransactionNo, o.cardTransactionNo);
    setText(txtWalletTransactionNo, o.walletTransactionNo);
    setText(txtChequeNo, o.chequeNo);
    dtpChequeDate->setDate(o.chequeDate);
    // An order saved without a split shows all it received as cash, the amount still typed.
    const bool noSplit = txtCashAmt->text().isEmpty() && txtCardAmt->text().isEmpty() &&
                         txtWalletAmt->text().isEmpty() && txtChequeAmt->text().isEmpty();
    if (noSplit)
        setText(txtCashAmt, o.advance);
    // With a split the amount received follows from its parts and cannot be typed. An advance of
    // 500 without a split shows 500 as cash and stays editable.
    txtAdvance->setReadOnly(!noSplit);
    m_busy = false;
    OrderTotals();

    LV6->clear();
    // Giving LV6 as the parent adds the item to the list, which then owns it and frees it on
    // clear().
    for (const Photo &photo : o.photos)
        new QTreeWidgetItem(LV6, {photo.title, photo.path});
    HideSearchList();
}

// Looks up the neighbouring order before clearing anything, so a database error or the end of the
// records leaves the current entry on screen.
void frmOrderFormGST1::pageTo(PageMove move)
{
    qint64 found = 0;
    try {
        const qint64 shown =
            qint64(data::Money::fromText(txtVoucherID->text()).rounded(0).toDouble());
        // The search stays within the current transaction type, and 0 means there is no further
        // order in that direction.
        found = pageOrder(data::CompanyDb(), CurrentTransactionType(), shown, move);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    if (found == 0) {
        ui::message(QStringLiteral("No More Records"), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("That's All"));
        return;
    }
    // Whatever the entry held is replaced without asking, as the buttons have always done.
    ClearOrderForm();
    UnlockOrderEntry();
    ModifyFields(found);
}

// The delivery window is created and called by name, so this file needs no header of it.
void frmOrderFormGST1::cmdEditDelivery_Click()
{
    const qint64 shown = qint64(data::Money::fromText(txtVoucherID->text()).rounded(0).toDouble());
    QWidget *window = ui::createWindow(QStringLiteral("frmDeliveryGST"));
    if (!window)
        return; // no delivery window in this build
    // Fails unless the window offers ModifyFields as a slot or invokable method taking a qint64.
    // The window has not been shown by then, so it is deleted here.
    if (!QMetaObject::invokeMethod(window, "ModifyFields", Q_ARG(qint64, shown))) {
        delete window;
        ui::errorBox(MethodNotSupported,
                     QStringLiteral("Object doesn't support this property or method: "
                                    "frmDeliveryGST.ModifyFields"));
        return;
    }
    ui::showWindow(window);
}
