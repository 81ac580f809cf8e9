/*
 * Turns the bill shown in an order or delivery window into a PDF and sends it by WhatsApp or
 * e-mail. The four public functions only fix the kind of bill; two shared routines do the work:
 * they copy the window's fields into a SharedBill, write the PDF and then call the vendor's
 * services under one net::Wait. The e-mail way asks for the address before anything is written,
 * while the WhatsApp way asks for the number only after the upload and the short link have
 * succeeded. A step that fails shows its box and ends the sending there.
 */
#include "messaging/BillSharingWindows.h"

#include "data/TextHelpers.h"
#include "messaging/BillSharing.h"
#include "messaging/SendingNotice.h"
#include "platform/net/Http.h"
#include "platform/report/ReportError.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "printing/Reports.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace messaging {

namespace {

// A line edit is preferred to a label of the same name. A window with neither gives an empty text,
// so a renamed control shows up as a blank value, not as an error.
QString fieldText(const QWidget *window, const char *name)
{
    const QString n = QLatin1String(name);
    if (const auto *box = window->findChild<QLineEdit *>(n))
        return box->text();
    if (const auto *label = window->findChild<QLabel *>(n))
        return label->text();
    return QString();
}

SharedBill billOf(const QWidget *w, SharedBill::Kind kind)
{
    SharedBill b;
    b.kind = kind;
    // The order windows tell their order and customer; the delivery window shows them.
    const QVariant orderId = w->property("voucherId");
    // property() gives an invalid QVariant for a name the window does not have, and only then is
    // the shown text parsed. A property that holds 0 is valid and is taken as it is.
    b.orderId = orderId.isValid() ? orderId.toLongLong()
                                  : qint64(data::NumOrZero(fieldText(w, "txtVoucherID")));
    // Without this box the date stays a null QDate.
    if (const auto *date = w->findChild<QDateEdit *>(QStringLiteral("dtpDate")))
        b.date = date->date();
    // For a delivery, accountId stays 0 and customerName empty, so the customer has to be found
    // through orderId.
    if (kind == SharedBill::Kind::Order) {
        const QVariant accountId = w->property("accountId");
        b.accountId = accountId.isValid() ? accountId.toLongLong()
                                          : qint64(data::NumOrZero(fieldText(w, "txtAccountID")));
        b.customerName = fieldText(w, "txtAccountName");
        b.billNo = fieldText(w, "txtVchNo");
        b.amount = fieldText(w, "txtNetAmount");
    } else {
        b.billNo = fieldText(w, "lblBillNo");
        b.amount = fieldText(w, "txtAmountReceived");
        b.deliveredTo = fieldText(w, "txtDeliveredTo");
        b.deliveredMobile = fieldText(w, "txtMobile");
    }
    return b;
}

void infoNumberBox(int number, const QString &description, QWidget *window)
{
    ui::message(QStringLiteral("Info No. : ") + QString::number(number) + QLatin1Char('\n') +
                    description,
                ui::Buttons::Ok, ui::Icon::None, QString(), window);
}

// The bill its window staged, from the rows that staging read back, as a PDF; false, with the
// box said, when it cannot be made.
bool exportBillPdf(QWidget *window, const QString &reportFile, const db::Recordset &rows,
                   const QString &path)
{
    try {
        const report::Document document = printing::OpenReportFile(reportFile, rows).format();
        // exportPdf reports failure by its result; throwing here brings that case to the same box
        // as a failure while the report is opened or formatted.
        if (!document.exportPdf(path))
            throw report::ReportError(
                db::err::CannotOpenFile,
                QStringLiteral("The PDF file %1 could not be written.").arg(path));
        return true;
    } catch (const db::DbError &e) {
        infoNumberBox(e.number(), e.description(), window);
        return false;
    }
}

// For the two service steps of the WhatsApp way: the failed step and its reason on one line, the
// consequence below.
void stopped(QWidget *window, const QString &step, const QString &why)
{
    ui::message(step + QStringLiteral(": ") + why +
                    QStringLiteral("\nThe WhatsApp message was not sent."),
                ui::Buttons::Ok, ui::Icon::Exclamation, QString(), window);
}

// Runs export, upload, short link, number and web address in that order, each needing the result
// of an earlier one. The PDF is already on the cloud when the user is asked for the number, so
// cancelling there only leaves the message unopened.
void sendWhatsAppBill(QWidget *w, const QString &reportFile, const db::Recordset &rows,
                      SharedBill::Kind kind)
{
    const SharedBill bill = billOf(w, kind);
    QString mobile;
    try {
        const QString path = billPdfPath(bill.orderId, QDateTime::currentDateTime(), false);
        if (!exportBillPdf(w, reportFile, rows, path))
            return;
        // The upload and the link share one wait, the one the notice states.
        ServiceResult upload, link;
        {
            // The inner block ends before any box is shown, so the strip and the wait cursor are
            // gone when the user has to answer. The wait is made after the PDF is written, which
            // keeps the export out of the time allowed to the services.
            const net::Wait wait(billSharingWaitMs());
            SendingNotice notice(w, QStringLiteral("Uploading the bill"), wait.totalMs());
            upload = uploadBillPdf(bill, path, wait);
            // The short link is made from the upload's token. After a failed upload, link keeps
            // its default, which is also not ok, so upload has to be tested first below or the
            // wrong step would be named.
            if (upload.ok) {
                notice.setWhat(QStringLiteral("Asking for the bill's short link"));
                link = shortBillLink(upload.text, wait);
            }
        }
        if (!upload.ok) {
            stopped(w, QStringLiteral("The bill could not be uploaded"), upload.failure);
            return;
        }
        if (!link.ok) {
            stopped(w, QStringLiteral("No short link could be made for the bill"), link.failure);
            return;
        }
        // The stored mobile is only the suggestion in the box; what the user leaves there is used
        // for this message.
        mobile = billCustomerMobile(bill);
        QString typed = mobile;
        if (!ui::inputBox(QStringLiteral("Confirm Whatsapp no. of this customer"), QString(), typed,
                          w) ||
            typed.isEmpty())
            return;
        // An answer of "9876543210" has ten characters and becomes "919876543210"; "+919876543210"
        // only loses its "+".
        shell::openWebAddress(
            whatsAppAddress(whatsAppPhone(typed), whatsAppMessage(bill, link.text)));
    } catch (const db::DbError &e) {
        infoNumberBox(e.number(), e.description(), w);
    }
}

// The two kinds of window show different boxes: the order's leaves the number out and adds the
// reason only when there is one, the delivery's shows both.
void emailFailure(QWidget *w, SharedBill::Kind kind, int number, const QString &why)
{
    // The order form's box, with the reason below it.
    if (kind == SharedBill::Kind::Order)
        ui::message(QStringLiteral("An error occoured when sending email. Please try again.\n"
                                   "And please also check for right e-mail address & password.") +
                        (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why),
                    ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"), w);
    else
        infoNumberBox(number, why, w);
}

void emailBill(QWidget *w, const QString &reportFile, const db::Recordset &rows,
               SharedBill::Kind kind)
{
    const SharedBill bill = billOf(w, kind);
    try {
        // Asking first means that a cancelled box leaves neither a PDF nor a request behind. The
        // address is trimmed both for the test and for the sending, so blanks alone count as
        // empty.
        QString to = billCustomerEmail(bill);
        // Cancel, or an address left empty, sends nothing.
        if (!ui::inputBox(QStringLiteral("Please Confirm Receipient's Email ID to send mail"),
                          QString(), to, w) ||
            to.trimmed().isEmpty())
            return;
        const QString path = billPdfPath(bill.orderId, QDateTime::currentDateTime(), true);
        if (!exportBillPdf(w, reportFile, rows, path))
            return;
        ServiceResult sent;
        {
            // Started after the user has answered, so time spent at the input box does not shorten
            // the wait for the relay.
            const net::Wait wait(billSharingWaitMs());
            SendingNotice notice(w, QStringLiteral("Sending the e-mail"), wait.totalMs());
            sent = emailBillPdf(bill, to.trimmed(), path, wait);
        }
        if (!sent.ok) {
            // A service failure has no database error number, so 0 is passed; a delivery window
            // shows it as "Info No. : 0".
            emailFailure(w, kind, 0, sent.failure);
            return;
        }
        // The relay's own reply is the confirmation the user sees.
        ui::message(sent.text, ui::Buttons::Ok, ui::Icon::None, QString(), w);
    } catch (const db::DbError &e) {
        emailFailure(w, kind, e.number(), e.description());
    }
}

} // namespace

// This and the three functions below have the signatures the window hooks take; the bill kind
// decides which controls are read and which failure box is used.
void EmailOrderBill(QWidget *w, const QString &reportFile, const db::Recordset &rows)
{
    emailBill(w, reportFile, rows, SharedBill::Kind::Order);
}

void SendWhatsAppOrderBill(QWidget *w, const QString &reportFile, const db::Recordset &rows)
{
    sendWhatsAppBill(w, reportFile, rows, SharedBill::Kind::Order);
}

void EmailDeliveryBill(QWidget *w, const QString &reportFile, const db::Recordset &rows)
{
    emailBill(w, reportFile, rows, SharedBill::Kind::Delivery);
}

void SendWhatsAppDeliveryBill(QWidget *w, const QString &reportFile, const db::Recordset &rows)
{
    sendWhatsAppBill(w, reportFile, rows, SharedBill::Kind::Delivery);
}

} // namespace messaging
