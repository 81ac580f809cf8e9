#pragma once

#include "movement/OrderTransfer.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;

// What the movement windows hand to customer messaging, installed by that library when it
// registers its windows. Without a hook the windows send nothing.
namespace movement {

// After the order transfer window has marked orders moved: the SMS of the move to each of
// those orders' customers. Returns the text appended to the window's count message (empty
// when nothing is to be said).
using TransferSms =
    std::function<QString(QWidget *window, const QVector<qint64> &orderIds, OrderMove move)>;
// After the whole-line delivery has stored a delivery with at least one line, while its panel
// still shows what was stored ("Send SMS" ticked): the delivery SMS of the order. Returns the
// status text shown after "Orders Delivered Successfully", or an empty text.
using DeliverySms = std::function<QString(QWidget *window, qint64 orderId)>;

TransferSms &transferSmsHook();
DeliverySms &deliverySmsHook();

} // namespace movement
