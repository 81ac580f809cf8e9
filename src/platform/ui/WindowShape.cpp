#include "platform/ui/WindowShape.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

const char PlacementProperty[] = "lorvanePlacement";
const char OffsetProperty[] = "lorvaneOffset";
const char FrameProperty[] = "lorvaneFrame";
const char ControlBoxProperty[] = "lorvaneControlBox";
const char MinMaxProperty[] = "lorvaneMinMax";

} // namespace

void setWindowShape(QWidget *window, const WindowShape &shape)
{
    window->setProperty(PlacementProperty, static_cast<int>(shape.placement));
    window->setProperty(OffsetProperty, shape.offset);
    window->setProperty(FrameProperty, static_cast<int>(shape.frame));
    window->setProperty(ControlBoxProperty, shape.controlBox);
    window->setProperty(MinMaxProperty, shape.minMax);
}

WindowShape windowShape(const QWidget *window)
{
    WindowShape shape;
    if (!window || !window->property(PlacementProperty).isValid())
        return shape;
    shape.placement = static_cast<Placement>(window->property(PlacementProperty).toInt());
    shape.offset = window->property(OffsetProperty).toPoint();
    shape.frame = static_cast<Frame>(window->property(FrameProperty).toInt());
    shape.controlBox = window->property(ControlBoxProperty).toBool();
    shape.minMax = window->property(MinMaxProperty).toBool();
    return shape;
}

Qt::WindowFlags frameFlags(const WindowShape &shape)
{
    switch (shape.frame) {
    case Frame::None:
        return Qt::FramelessWindowHint;
    case Frame::Untitled:
        // A customised frame without the title hint keeps its border and loses its bar.
        return Qt::CustomizeWindowHint;
    case Frame::Titled:
        break;
    }
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (shape.controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (shape.minMax)
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    return flags;
}

QRect placeIn(const WindowShape &shape, const QSize &frameSize, const QSize &area)
{
    if (shape.placement == Placement::Maximised)
        return QRect(QPoint(0, 0), area);
    const QSize size = frameSize.boundedTo(area);
    QPoint at = shape.placement == Placement::Centred
                    ? QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2)
                    : shape.offset;
    // A window that would reach past the right or bottom edge moves back in.
    at.setX(qMax(0, qMin(at.x(), area.width() - size.width())));
    at.setY(qMax(0, qMin(at.y(), area.height() - size.height())));
    return QRect(at, size);
}

void closeWindow(QWidget *window)
{
    if (!window)
        return;
    // The keyboard leaves with the window: the window brought to the front takes it back where
    // it had it, instead of the one after the closing window's control in the main window.
    if (QWidget *focus = QApplication::focusWidget(); focus && window->isAncestorOf(focus))
        focus->clearFocus();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace ui
