#pragma once

#include "orders/OrderFormPolicy.h"
#include "orders/OrderRecord.h"
#include "printing/StagingTables.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The documents of an order as the order form shows it: the bill and slip rows
// ("Printing2" of the company list database, "Order.rpt" and "Order Slip.rpt"), the garment
// tags ("Printing", "Tags.rpt"), the barcode tags and stickers ("Cake" of the report scratch
// database, "Report/Catalogue.rpt") and the order's Code 39 picture in the folder "Bar".
// Each fill replaces its whole table and returns the rows it staged, read back inside its
// transaction: the print, preview or sending of the document takes those rows, never the table
// as another window or program may have filled it since. An order without garment lines leaves
// the table as it was and returns its columns without a row (an empty document). Database
// errors reach the caller as DbError.
namespace orders {

// The barcode's text: an order number of digits alone gets at least five digits ("00123"),
// any other number is its own text ("A12").
QString orderBarcodeText(const QString &vchNo);
// The picture's file name: the order's voucher id and ".jpg" ("12.jpg"), one file per order
// whatever its number's letters or case. Empty for an order without a number (there is no
// barcode to draw), one whose barcode cannot be drawn (orderBarcodeDrawable) and one not
// stored yet.
QString orderBarcodePictureName(qint64 voucherId, const QString &vchNo);
// Whether the order number's barcode can be drawn: a number of at most MaxOrderNoLength
// characters. An older order's longer number prints its documents without the picture.
bool orderBarcodeDrawable(const QString &vchNo);
// "Order No. <its first characters>... is too long for a barcode: its documents print without
// the barcode picture."
QString orderBarcodeLeftOutText(const QString &vchNo);
// Draws the barcode of the order's number and saves it in "Bar" (made when missing); returns
// the file name, or an empty text when the order has no picture (above): a stored order whose
// number is too long for one is told in a box (orderBarcodeLeftOutText), its documents going on
// without it.
QString SaveOrderBarcode(qint64 voucherId, const QString &vchNo);

// The rows, one per job (bill), per tag (garment tags, barcode tags) or per sticker. The
// totals they print are the form's foot (its policy), worked out from the lines; the fields
// that differ between the forms are the policy's documentFields.
QList<printing::StagingRow>
orderBillRows(const OrderRecord &order, const OrderFormPolicy &policy = discountBeforeTaxPolicy());
QList<printing::StagingRow> tagRows(const OrderRecord &order,
                                    const OrderFormPolicy &policy = discountBeforeTaxPolicy());
QList<printing::StagingRow>
barcodeTagRows(const OrderRecord &order, const OrderFormPolicy &policy = discountBeforeTaxPolicy());
QList<printing::StagingRow> stickerRows(const OrderRecord &order, const QString &answer,
                                        const OrderFormPolicy &policy = discountBeforeTaxPolicy());

db::Recordset FillOrderBillTable(const OrderRecord &order,
                                 const OrderFormPolicy &policy = discountBeforeTaxPolicy());
db::Recordset FillTagsTable(const OrderRecord &order,
                            const OrderFormPolicy &policy = discountBeforeTaxPolicy());
db::Recordset FillBarcodeTagTable(const OrderRecord &order,
                                  const OrderFormPolicy &policy = discountBeforeTaxPolicy());
// `answer` is what the user typed for the number of stickers (its leading number counts); less
// than 1 or no number leaves "Cake" empty and draws no picture.
db::Recordset FillStickerTable(const OrderRecord &order, const QString &answer,
                               const OrderFormPolicy &policy = discountBeforeTaxPolicy());
// The rows the Save staged, read back: the bill and slip's, the garment tags' and the barcode
// tags'.
struct SavedOrderDocuments
{
    db::Recordset bill;
    db::Recordset tags;
    db::Recordset labels;
};
// What the Save stages for the order just stored: the bill, the garment tags and the
// barcode tags, in that order and with the same rows as their own fills, stopping at the
// first that fails as they do. The customer, options, company and masters are read once for
// the three, and the bill and tags are committed together.
SavedOrderDocuments FillSavedOrderTables(const OrderRecord &order,
                                         const OrderFormPolicy &policy = discountBeforeTaxPolicy());

// What an order form prints and on which layouts: its bill and slip (filled together),
// its garment tags, its barcode tags and its stickers, and what its Save stages.
struct OrderDocumentSet
{
    QString billReport;
    QString slipReport;
    std::function<db::Recordset(const OrderRecord &)> fillBill;
    std::function<db::Recordset(const OrderRecord &)> fillTags;
    std::function<db::Recordset(const OrderRecord &)> fillBarcodeTags;
    std::function<db::Recordset(const OrderRecord &, const QString &answer)> fillStickers;
    std::function<SavedOrderDocuments(const OrderRecord &)> fillSaved;
};
// The documents of a form, on the layouts its policy names.
OrderDocumentSet documentsOf(const OrderFormPolicy &policy);

// Sending the bill or slip ("Order.rpt", "Order Slip.rpt") over the rows its staging read back
// to the customer by e-mail or WhatsApp, installed by customer messaging. Without a hook
// nothing is sent.
using BillSender =
    std::function<void(QWidget *window, const QString &reportFile, const db::Recordset &rows)>;
BillSender &emailBillHook();
BillSender &whatsAppBillHook();

// The booking SMS of the order just stored (as stored: its number, with its foot), sent by
// customer messaging; it returns what the save's box adds (an empty text when nothing went
// out).
using BookingSms =
    std::function<QString(QWidget *orderForm, const OrderRecord &order, const OrderFoot &foot)>;
BookingSms &bookingSmsHook();

} // namespace orders
