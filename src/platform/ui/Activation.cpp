/*
 * Watches a window through an event filter and runs an action when it becomes active. A window of
 * its own is judged by its activation events; once a Show event finds an MDI frame around it, the
 * frame's signals take over and the filter stands aside.
 */
#include "platform/ui/Activation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ui {

namespace {

// Lives as a child of the window, so its connections end with the window.
class ActivationWatch : public QObject
{
public:
    ActivationWatch(QWidget *window, std::function<void()> action, Activation when)
        : QObject(window), m_window(window), m_action(std::move(action)), m_when(when)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || m_hooked)
            return false;
        // This event also comes when activation is lost, hence the second test.
        if (event->type() == QEvent::ActivationChange && m_when == Activation::Every &&
            m_window->isActiveWindow())
            m_action();
        else if (event->type() == QEvent::Show)
            hookFrame();
        return false;
    }

private:
    // Inside the main window the frame around the window tells when it becomes active.
    void hookFrame()
    {
        // Without a frame m_hooked stays false, so the next Show looks again.
        auto *frame = qobject_cast<QMdiSubWindow *>(m_window->parentWidget());
        if (!frame)
            return;
        m_hooked = true;
        if (m_when == Activation::Every) {
            connect(frame, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        // Other state changes, such as maximizing an active frame, do not count.
                        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                            m_action();
                    });
            return;
        }
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (m_again) {
                m_again = false;
                m_action();
            }
        });
        if (QMdiArea *area = frame->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow *w) {
                // The signal carries null when no child is active, which is not another window: A,
                // null, A runs the action once, A, B, A twice.
                if (w && w != frame)
                    m_again = true;
            });
    }

    QWidget *m_window;
    std::function<void()> m_action;
    Activation m_when;
    bool m_hooked = false;
    bool m_again = true; // the first activation counts
};

} // namespace

void onActivated(QWidget *window, std::function<void()> action, Activation when)
{
    new ActivationWatch(window, std::move(action), when);
}

} // namespace ui
