#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the receipt windows hand to customer messaging, installed by that library when it
// registers its windows: the receipt SMS of a receipt just stored, returning what the save's
// box adds (an empty text when nothing went out). Without a hook nothing is sent.
namespace receipts {

struct QuickReceipt;
struct CombinedReceipt;

using QuickReceiptSms =
    std::function<QString(QWidget *window, const QuickReceipt &receipt, qint64 receiptId)>;
using CombinedReceiptSms = std::function<QString(QWidget *window, const CombinedReceipt &receipt)>;

QuickReceiptSms &quickReceiptSmsHook();
CombinedReceiptSms &combinedReceiptSmsHook();

} // namespace receipts
