#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

// How a window stands inside the main window: its frame and where it opens. A window
// declares its shape once, while it is built; the main window reads it as it shows the
// window, so every window of both programs opens the same way.
namespace ui {

enum class Placement {
    // At the top left of the main window's client area, moved by `offset` pixels.
    TopLeft,
    // In the middle of the client area.
    Centred,
    // Filling the client area.
    Maximised,
};

enum class Frame {
    // A caption bar with the window's caption; a close button only with the control box.
    Titled,
    // A border but no caption bar (a window without caption and control box).
    Untitled,
    // Neither border nor caption bar.
    None,
};

struct WindowShape
{
    WindowShape() = default;
    WindowShape(Placement placement, Frame frame, bool controlBox, bool minMax = false,
                QPoint offset = QPoint())
        : placement(placement), offset(offset), frame(frame), controlBox(controlBox), minMax(minMax)
    {}

    Placement placement = Placement::Centred;
    QPoint offset;
    Frame frame = Frame::Titled;
    bool controlBox = true; // the caption bar's close button
    bool minMax = false;    // the minimise and maximise buttons
};

// Declares the window's shape; a window that declares none opens titled and centred.
void setWindowShape(QWidget *window, const WindowShape &shape);
WindowShape windowShape(const QWidget *window);

// The frame's window flags for a child window of the main window.
Qt::WindowFlags frameFlags(const WindowShape &shape);
// Where a frame of `frameSize` opens in a client area of `area` (both in pixels): its
// placement, kept wholly inside the area wherever the frame fits.
QRect placeIn(const WindowShape &shape, const QSize &frameSize, const QSize &area);

// Closes a window, and the frame around it when the main window shows it as its child.
void closeWindow(QWidget *window);

} // namespace ui
