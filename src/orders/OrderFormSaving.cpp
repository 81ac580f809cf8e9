// The order form's saving side: the save behind "&Save"/"&Update" with the order's documents
// staged afterwards, the proposed order number (Enter in the series box, and at once on
// "&New" when the settings say so), the warning for a number already used, the delete
// button, and the reopening and paging of saved orders.
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "orders/BilledOrder.h"
#include "orders/OrderCustomerPanel.h"
#include "orders/OrderDocuments.h"
#include "orders/OrderFootPanel.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderLinesPanel.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderPhotoPanel.h"
#include "orders/OrderPrintPanel.h"
#include "orders/OrderStore.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orders;

namespace {
constexpr int MethodNotSupported = 438;
} // namespace

void OrderFormWindow::wireSaving()
{
    m_form->onEnter(cboSeriesName, [this] {
        NextOrderNo();
        return true;
    });
    m_form->onFocusOut(txtVchNo, [this] { checkDuplicateNumber(); });
    connect(cmdDelete, &QPushButton::clicked, this, &OrderFormWindow::deleteShown);
}

void OrderFormWindow::openDispatchedOrder()
{
    // The dispatcher hands a saved order over before the window is shown.
    if (data::ModifyMode == 1 && !data::ModifyVoucher.isEmpty() && !data::ModifyVoucher.eof() &&
        !data::ModifyVoucher.bof())
        ModifyFields(data::ModifyVoucher.id(QStringLiteral("VoucherID")));
}

void OrderFormWindow::NextOrderNo()
{
    if (txtVchNo->isReadOnly())
        return; // the order keeps its number
    try {
        m_proposedNo = nextOrderNo(data::CompanyDb(), CurrentTransactionType(),
                                   data::ComboSelectedId(cboSeriesName));
        txtVchNo->setText(m_proposedNo);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void OrderFormWindow::checkDuplicateNumber()
{
    // Focus leaves the box while the window is being taken down too.
    if (m_voucherId != 0 || txtVchNo->text().isEmpty() || !isVisible())
        return;
    // Only the clerk leaving the box for another field is told: not a box or another window
    // taking the focus (the box that says so among them), nor Save, which checks the number
    // itself and says so once.
    const QWidget *to = QApplication::focusWidget();
    if (!to || to->window() != window() || to == cmdNew)
        return;
    try {
        checkOrderNumberIsFree(data::CompanyDb(), currentOrder());
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        txtVchNo->setFocus();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

bool OrderFormWindow::save(const OrderRecord &entered)
{
    try {
        checkOrderNumberGiven(data::CompanyDb(), m_policy, entered);
    } catch (const platform::Refusal &refusal) {
        ui::message(refusal.text, ui::Buttons::YesNo, ui::Icon::Information);
        txtVchNo->setFocus();
        return false;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return false;
    }
    OrderRecord order = entered;
    try {
        const bool keptProposal =
            order.voucherId == 0 && !m_proposedNo.isEmpty() && order.vchNo == m_proposedNo;
        const SaveResult saved =
            m_policy.save(data::CompanyDb(), data::CurrentUserPosition, order, keptProposal);
        order.voucherId = saved.voucherId;
        order.vchNo = saved.vchNo;
        order.serviceTaxRate = saved.serviceTaxRate;
        m_proposedNo.clear();
        m_voucherId = saved.voucherId;
        m_opened = {order.transactionType, saved.vchNo, saved.digest};
        m_storedSeries = {order.seriesId, order.seriesName};
        m_storedMode = {order.deliveryModeId, order.deliveryModeName};
        txtVchNo->setText(saved.vchNo);
    } catch (const OrderNumberTaken &refusal) {
        ui::showRefusal(refusal, this);
        txtVchNo->setFocus();
        return false;
    } catch (const OrderNumberTooLong &refusal) {
        ui::showRefusal(refusal, this);
        txtVchNo->setFocus();
        return false;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return false; // nothing was stored: the entry stays as it was
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return false;
    }
    // The order is stored; a document that cannot be staged is reported on its own.
    // The panel keeps what the staging read back: the print question below prints it.
    m_printPanel->forgetStaged();
    try {
        m_printPanel->keepStaged(m_documents.fillSaved(order));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    // The message goes out for an order with garment lines, once it is stored.
    QString smsStatus;
    if (!order.lines.isEmpty() && chkSendSMS->isChecked() && bookingSmsHook())
        smsStatus = bookingSmsHook()(this, order, orderFoot(m_policy, order));
    ui::message(order.transactionType + QStringLiteral(" Saved") + smsStatus, ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral(" "));
    return true;
}

void OrderFormWindow::deleteShown()
{
    const qint64 id = m_voucherId;
    if (id == 0)
        return;
    const QString question = QStringLiteral("Date: ") +
                             dtpDate->date().toString(QStringLiteral("dd-MM-yyyy")) +
                             QStringLiteral("\nType: ") + CurrentTransactionType() +
                             QStringLiteral("\nAre you sure you want to Delete this Voucher?");
    if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral(" ")) !=
        ui::Answer::Yes)
        return;
    try {
        deleteOrder(data::CompanyDb(), data::CurrentUserPosition, id, m_opened);
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, this);
        return; // nothing was deleted: the order stays shown
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    }
    ClearOrderForm();
    backToIdle();
    ui::message(QStringLiteral("Voucher Deleted."), ui::Buttons::Ok, ui::Icon::Information,
                QStringLiteral("Deleted"));
}

void OrderFormWindow::ModifyFields(qint64 voucherId)
{
    try {
        const auto order = m_policy.load(data::CompanyDb(), voucherId);
        if (!order)
            throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("No current record."));
        ShowOrder(*order);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void OrderFormWindow::ShowOrder(const LoadedOrder &loaded)
{
    if (!data::ApplyOpenedDocumentRights(QStringLiteral("Purchase"), cmdNew, cmdDelete, cmdPrint))
        return;
    UnlockOrderEntry();

    db::Database &db = data::CompanyDb();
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

    FillSeriesAndDeliveryModes();

    const OrderRecord &o = loaded.record;
    m_voucherId = o.voucherId;
    m_opened = o.opened;
    m_storedSeries = {o.seriesId, o.seriesName};
    m_storedMode = {o.deliveryModeId, o.deliveryModeName};
    m_process = o.process;
    cboSeriesName->setCurrentIndex(data::ComboIndexOfId(cboSeriesName, o.seriesId));
    m_customer->setAccount(o.accountId, o.accountName);
    m_customer->showStoredCustomer(db);
    // A bill, a delivery or a receipt made out to the order keeps it on its customer and number.
    m_customer->keepCustomerAndNumber(documentOnOrder(db, o.voucherId).has_value());
    cboDeliveryModeName->setCurrentIndex(
        data::ComboIndexOfId(cboDeliveryModeName, o.deliveryModeId));
    lblHeader->setText(o.transactionType == QLatin1String("My Order")
                           ? QStringLiteral("MY ORDER")
                           : QStringLiteral("ORDER FORM"));
    dtpDate->setDate(o.date);
    txtVchNo->setText(o.vchNo);
    dtpDeliveryDate->setDate(o.deliveryDate);
    cmdEditDelivery->show();
    m_linesPanel->setLines(o.lines);
    m_foot->show(o);
    OrderTotals();
    m_photos->setPhotos(o.photos);
    HideSearchList();
}

void OrderFormWindow::pageTo(PageMove move)
{
    qint64 found = 0;
    try {
        found = pageOrder(data::CompanyDb(), CurrentTransactionType(), m_voucherId, move);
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

void OrderFormWindow::cmdEditDelivery_Click()
{
    QWidget *window = ui::createWindow(QStringLiteral("frmDeliveryGST"));
    if (!window)
        return; // no delivery window in this build
    bool shown = true;
    if (!QMetaObject::invokeMethod(window, "ModifyFields", Q_RETURN_ARG(bool, shown),
                                   Q_ARG(qint64, m_voucherId))) {
        delete window;
        ui::errorBox(MethodNotSupported,
                     QStringLiteral("Object doesn't support this property or method: "
                                    "frmDeliveryGST.ModifyFields"));
        return;
    }
    if (!shown) {
        delete window; // a new delivery the clerk may not make: it said why
        return;
    }
    ui::showWindow(window);
}
