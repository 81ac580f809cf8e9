#pragma once

#include "orders/OrderDocuments.h"
#include "orders/VariantOrder.h"
#include "printing/StagingTables.h"

#include <QList>
#include <QString>

// The documents of the two further order forms, staged from the order record (never from
// the window's boxes; the totals are variantFoot's): the bill and slip rows ("Printing2" of
// the company list database, one row per job), the garment tags ("Printing", one row per
// tag), the barcode tags and stickers ("Cake" of the report scratch database) and the
// order's Code 39 picture in "Bar" (SaveOrderBarcode, the same picture name as the other
// order form's).
//
// What the forms print differs: the GST form's bill carries each job's tax, net amount and
// rates, the customer's GSTIN, Aadhaar number and state code, the balance before this
// order, and prints on "Order.rpt" and "Order Slip.rpt"; the form without GST's bill
// carries no job taxes but more of the company's particulars (its C6 and C7 are the
// company's phone and mobile, where the GST layouts print a job's tax and net amount), so
// it prints on its own layouts (billReportOf, slipReportOf). The GST form's barcode tags
// and stickers are those of the other order form; the form without GST's carry the
// customer's name and phone only, and no totals.
//
// How a window calls it: after a save and when Print opens the print panel, FillVariant-
// BillTable then FillVariantTagsTable (and after a save FillVariantBarcodeTagTable); the
// Barcodes button FillVariantBarcodeTagTable, the Sticker button FillVariantStickerTable
// with the typed count; the print buttons show or print billReportOf / slipReportOf /
// "Tags.rpt" over what was staged. Each fill replaces its whole table (a failing one
// leaves it empty, never another order's rows); an order without garment lines leaves the
// table as it was. Database and file errors reach the caller as DbError.
namespace orders {

QString billReportOf(VariantForm form);
QString slipReportOf(VariantForm form);

QList<printing::StagingRow> variantBillRows(const VariantOrder &order, VariantForm form);
QList<printing::StagingRow> variantTagRows(const VariantOrder &order, VariantForm form);
QList<printing::StagingRow> variantBarcodeTagRows(const VariantOrder &order, VariantForm form);
// `answer` is what the clerk typed for the number of stickers (its leading number counts).
QList<printing::StagingRow> variantStickerRows(const VariantOrder &order, VariantForm form,
                                               const QString &answer);

void FillVariantBillTable(const VariantOrder &order, VariantForm form);
void FillVariantTagsTable(const VariantOrder &order, VariantForm form);
void FillVariantBarcodeTagTable(const VariantOrder &order, VariantForm form);
// 0 stickers (no number, 0, cancelled) leaves "Cake" empty and draws no picture.
void FillVariantStickerTable(const VariantOrder &order, VariantForm form, const QString &answer);

// The documents of the form, for its window.
OrderDocumentSet variantDocuments(VariantForm form);

} // namespace orders
