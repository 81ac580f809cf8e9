/*
 * Sets up the shared lookup window for delivery modes, with two list columns and a larger maroon
 * title.
 */
#include "masters/frmDeliveryMode.h"
#include "platform/ui/WindowShape.h"

#include <QFont>
#include <QLabel>

frmDeliveryMode::frmDeliveryMode(QWidget *parent)
    : LookupMasterWindow(masters::deliveryModeDefinition(), QStringLiteral("DeliveryMode"),
                         QStringLiteral("DELIVERY MODE"), QStringLiteral("Delivery Mode"),
                         QStringLiteral("txtDeliveryModeName"), QStringLiteral("txtDeliveryModeID"),
                         {QStringLiteral("DeliveryModeID"), QStringLiteral("Delivery Mode")},
                         parent)
{
    setObjectName(QStringLiteral("frmDeliveryMode"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Untitled, false});
    // font() and palette() hand back values, so each changed copy must be set on the label again
    // to have any effect.
    QFont f = m_title->font();
    f.setPointSize(18);
    m_title->setFont(f);
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_title->setPalette(p);
    // Aliases of the boxes the base window holds.
    txtDeliveryModeName = m_name;
    txtDeliveryModeID = m_key;
}
