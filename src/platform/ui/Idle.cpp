/*
 * Queues actions and runs them one by one when the user has paused. A filter on the application
 * restarts a clock at each key, button, wheel or input method event, and a timer compares that
 * clock with the delay. The timer runs only while actions wait: adding one starts it, and emptying
 * the queue stops it.
 */
#include "platform/ui/Idle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

int g_idleDelayMs = 3000;

class IdleWatch : public QObject
{
public:
    IdleWatch()
    {
        m_sinceInput.start();
        qApp->installEventFilter(this);
        m_poll.setInterval(200);
        connect(&m_poll, &QTimer::timeout, this, [this] { runIfIdle(); });
    }

    void add(QObject *context, std::function<void()> action)
    {
        m_waiting.append({QPointer<QObject>(context), std::move(action)});
        m_poll.start();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            m_sinceInput.restart();
            break;
        default:
            break;
        }
        // The filter only observes; returning false lets each event go on to its receiver.
        return false;
    }

private:
    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> action;
    };

    void runIfIdle()
    {
        // An action may open a box whose event loop lets this timer fire again; m_running keeps a
        // second action from starting inside the first.
        if (m_running || m_sinceInput.elapsed() < g_idleDelayMs ||
            QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        while (!m_waiting.isEmpty()) {
            const Waiting next = m_waiting.takeFirst();
            if (!next.context)
                continue;
            // One at a time: the next waits for the user to be idle again.
            m_running = true;
            next.action();
            m_running = false;
            // With the delay at 3000, a second waiting action starts at least 3 seconds after this
            // one returns.
            m_sinceInput.restart();
            break;
        }
        if (m_waiting.isEmpty())
            m_poll.stop();
    }

    QElapsedTimer m_sinceInput;
    QTimer m_poll;
    QList<Waiting> m_waiting;
    bool m_running = false;
};

// The first call needs the application object, as the constructor installs its filter on qApp.
IdleWatch &idleWatch()
{
    static IdleWatch *watch = new IdleWatch; // lives as long as the application object
    return *watch;
}

} // namespace

void atNextIdleMoment(QObject *context, std::function<void()> action)
{
    idleWatch().add(context, std::move(action));
}

int idleDelayMs()
{
    return g_idleDelayMs;
}

void setIdleDelayMs(int ms)
{
    g_idleDelayMs = ms;
}

} // namespace ui
