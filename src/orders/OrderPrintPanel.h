#pragma once

#include "orders/OrderDocuments.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/Printing.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTimer;
class OrderFormWindow;

// The order's print panel: the bill, slip and garment tags previewed, printed directly or
// sent, the barcode tags and stickers shown, and what "Yes" to the print question after a
// save prints. Each print stages the order the form holds, with the form's documents, and
// keeps the rows that staging read back: what the panel prints, previews or sends is made of
// them, whatever another window or program stages in the tables meanwhile.
class OrderPrintPanel : public QObject
{
    Q_OBJECT
public:
    OrderPrintPanel(OrderFormWindow *form, QWidget *parent);

    void cmdPrint_Click();
    void cmdPrintBill_Click();
    void cmdPrintSlip_Click();
    void cmdPrintTags_Click();
    void cmdBarcode_Click();
    void cmdSticker_Click();
    void lblClose_Click();
    void RequestDirectPrint(const QString &reportFile);
    // What the Save staged for the order just stored, or nothing when it could not be staged:
    // the documents the print question after the save prints.
    void keepStaged(const orders::SavedOrderDocuments &staged);
    void forgetStaged();
    void PrintReportFileDirect();
    // The form is going: the prints still waiting for the tick are sent now, each printed or
    // told as not printed, never dropped without a word.
    void sendWaitingPrints();
    // After a save: "Do you want to Print ...?", then the print setting of the options.
    void AskPrintAfterSave();
    // Gives each direct print its printer; without one they go to the default printer.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setDirectPrinter(PrinterFactory factory) { m_directPrinter = std::move(factory); }

    bool DirectPrintBySave = false;
    // A direct print waiting for the tick: the document made when it was asked for.
    struct WaitingPrint
    {
        QString reportFile;
        report::Document document;
    };
    QList<WaitingPrint> PendingDirectPrints;

    QFrame *fraPrint;
    QPushButton *cmdPrintBill, *cmdPrintSlip, *cmdPrintTags, *cmdBarcode, *cmdSticker;
    QLabel *lblClose;
    QRadioButton *optPrint, *optPreview, *optEmail, *optWhatsapp;
    // In place of the four choices on the forms that only print or preview.
    QCheckBox *chkPrintDirectly;
    QTimer *Timer1;

    // The print setting the window opens with: directly to the printer, or previewed.
    void startDirect(bool direct);

private:
    bool printsDirectly() const;
    // What a direct print of a report file is called, and how the clerk goes on without it.
    report::PrintNotice printNoticeOf(const QString &reportFile) const;
    void billOrSlip(const QString &reportFile);
    void ShowReportFile(const QString &reportFile, const QString &table, const db::Recordset &rows);

    OrderFormWindow *f;
    PrinterFactory m_directPrinter;
    // The rows of the bill and slip (Printing2) and of the garment tags (Printing) as the
    // panel's last staging read them back.
    db::Recordset m_bill;
    db::Recordset m_tags;
};
