#include "orders/OrderFormSaving.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "orders/OrderDocuments.h"
#include "orders/OrderNumbering.h"
#include "orders/OrderStore.h"
#include "orders/frmOrderFormGST1.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace orders;

namespace {

qint64 shownVoucher(const frmOrderFormGST1 *f)
{
    return qint64(data::Money::fromText(f->txtVoucherID->text()).rounded(0).toDouble());
}

// Watches the series box (Enter proposes the number) and the number box (leaving it warns
// about a number in use), and remembers the last proposal so that the save can take the
// next number afresh when the proposal was kept.
class SavingSide : public QObject
{
public:
    explicit SavingSide(frmOrderFormGST1 *form) : QObject(form), f(form) {}

    void NextOrderNo()
    {
        try {
            proposed = nextOrderNo(data::CompanyDb(), f->CurrentTransactionType(),
                                   data::ComboSelectedId(f->cboSeriesName));
            f->txtVchNo->setText(proposed);
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Focus leaves the boxes while the window is being taken down too.
        if (!qobject_cast<frmOrderFormGST1 *>(parent()))
            return false;
        if (watched == f->cboSeriesName && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                NextOrderNo();
        } else if (watched == f->txtVchNo && event->type() == QEvent::FocusOut) {
            checkDuplicate();
        }
        return false;
    }

    void checkDuplicate()
    {
        if (shownVoucher(f) != 0 || f->txtVchNo->text().isEmpty())
            return;
        try {
            if (orderNumberExists(data::CompanyDb(), f->CurrentTransactionType(),
                                  data::ComboSelectedId(f->cboSeriesName), f->txtVchNo->text())) {
                ui::message(QStringLiteral("Order No. Already exists."), ui::Buttons::Ok,
                            ui::Icon::Information, QStringLiteral(" "));
                f->txtVchNo->setFocus();
            }
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
    }

    bool save(const OrderRecord &entered)
    {
        if (entered.vchNo.isEmpty()) {
            ui::message(QStringLiteral("Order No. is Empty"), ui::Buttons::YesNo,
                        ui::Icon::Information);
            f->txtVchNo->setFocus();
            return false;
        }
        // The documents print what is stored: the totals worked out from the lines.
        OrderRecord order = withTotalsFromLines(entered);
        try {
            const bool keptProposal =
                order.voucherId == 0 && !proposed.isEmpty() && order.vchNo == proposed;
            const SaveResult saved = saveOrder(data::CompanyDb(), order, keptProposal);
            order.voucherId = saved.voucherId;
            order.vchNo = saved.vchNo;
            proposed.clear();
            f->txtVoucherID->setText(QString::number(saved.voucherId));
            f->txtVchNo->setText(saved.vchNo);
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, f);
            return false; // nothing was stored: the entry stays as it was
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
            return false;
        }
        // The order is stored; a document that cannot be staged is reported on its own.
        try {
            FillOrderBillTable(order);
            FillTagsTable(order);
            FillBarcodeTagTable(order);
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
        // The message goes out for an order with garment lines, once it is stored.
        QString smsStatus;
        if (!order.garmentLines.isEmpty() && f->chkSendSMS->isChecked() && bookingSmsHook())
            smsStatus = bookingSmsHook()(f);
        ui::message(order.transactionType + QStringLiteral(" Saved") + smsStatus, ui::Buttons::Ok,
                    ui::Icon::Information, QStringLiteral(" "));
        return true;
    }

    void deleteShown()
    {
        f->ResetFieldColours();
        const qint64 id = shownVoucher(f);
        if (id == 0)
            return;
        const QString question = QStringLiteral("Date: ") +
                                 f->dtpDate->date().toString(QStringLiteral("dd-MM-yyyy")) +
                                 QStringLiteral("\nType: ") + f->CurrentTransactionType() +
                                 QStringLiteral("\nAre you sure you want to Delete this Voucher?");
        if (ui::message(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral(" ")) !=
            ui::Answer::Yes)
            return;
        try {
            deleteOrder(data::CompanyDb(), id);
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
            return;
        }
        f->ClearOrderForm();
        f->cmdNew->setText(ui::caption::New);
        f->cmdClose->setText(QStringLiteral("Clos&e"));
        f->cmdDelete->setEnabled(false);
        f->cmdPrint->setEnabled(false);
        f->LockOrderEntry();
        f->HideSearchList();
        ui::message(QStringLiteral("Voucher Deleted."), ui::Buttons::Ok, ui::Icon::Information,
                    QStringLiteral("Deleted"));
    }

    frmOrderFormGST1 *f;
    QString proposed;
};

} // namespace

void attachOrderSaving(frmOrderFormGST1 *form)
{
    auto *side = new SavingSide(form);
    form->cboSeriesName->installEventFilter(side);
    form->txtVchNo->installEventFilter(side);
    form->setSaveHandler([side](const OrderRecord &order) { return side->save(order); });
    QObject::connect(form->cmdDelete, &QPushButton::clicked, side, [side] { side->deleteShown(); });
    // After "&New" has set up the entry: the number at once when the settings skip the series.
    QObject::connect(form->cmdNew, &QPushButton::clicked, side, [side, form] {
        if (form->cmdNew->text() != ui::caption::Save)
            return;
        try {
            if (readOrderOptions(data::CompanyDb()).noPiecesDefault)
                side->NextOrderNo();
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
    });
    // The dispatcher hands a saved order over before the window is shown.
    if (data::ModifyMode == 1 && !data::ModifyVoucher.isEmpty() && !data::ModifyVoucher.eof() &&
        !data::ModifyVoucher.bof())
        form->ModifyFields(data::ModifyVoucher.id(QStringLiteral("VoucherID")));
}
