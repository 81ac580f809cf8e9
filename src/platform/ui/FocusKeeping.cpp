#include "platform/ui/FocusKeeping.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

// What a window keeps about its focus; a child of the window, so it ends with it.
class KeptFocus : public QObject
{
public:
    explicit KeptFocus(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("KeptFocus"));
    }
    ~KeptFocus() override;

    QPointer<QWidget> opening;
    QPointer<QWidget> comeBack; // the box a master was opened from
    std::function<bool()> mayClose;
    bool kept = false;

    void keep();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkLater();
    QWidget *m_window;
};

// The windows kept, by address only: a control's window is looked up while the control, or the
// window itself, is being taken down.
QSet<const QWidget *> &keptWindows()
{
    static QSet<const QWidget *> windows;
    return windows;
}

KeptFocus::~KeptFocus()
{
    keptWindows().remove(m_window);
}

KeptFocus *keptFocusOf(QWidget *window, bool create)
{
    if (auto *kept =
            window->findChild<KeptFocus *>(QStringLiteral("KeptFocus"), Qt::FindDirectChildrenOnly))
        return kept;
    return create ? new KeptFocus(window) : nullptr;
}

// The kept window a control lies in, or nullptr.
QWidget *keptWindowOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (keptWindows().contains(w))
            return w;
    return nullptr;
}

// Whether `window` is the one the clerk works in: the active child of the main window, or the
// active window of its own.
bool isWorkedIn(QWidget *window)
{
    if (!window->isVisible())
        return false;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
    return window->isActiveWindow();
}

bool holdsFocusIn(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == window || window->isAncestorOf(focus)) && focus->isEnabled() &&
           focus->isVisible();
}

bool usable(const QWidget *w)
{
    return w->isEnabled() && w->isVisible();
}

// Once the change that took the focus from `from` is over, the next control of its window
// takes it, unless the focus found a usable control meanwhile.
void handOnLater(QWidget *from, QWidget *window)
{
    QPointer<QWidget> left(from), kept(window);
    QTimer::singleShot(0, window, [left, kept] {
        if (!kept || !isWorkedIn(kept) || holdsFocusIn(kept))
            return;
        // The keyboard taken on purpose by another window stays there.
        if (QWidget *now = QApplication::focusWidget();
            now && now != left.data() && usable(now) && keptWindowOf(now))
            return;
        QWidget *next = left ? nextInWindow(kept, left) : nullptr;
        if (next)
            next->setFocus(Qt::TabFocusReason);
        else
            focusWindow(kept);
    });
}

// A control that lost the focus because it was disabled or hidden hands it on within its
// window.
void handOnFrom(QWidget *old, QWidget *now)
{
    if (!old || usable(old))
        return; // an ordinary move of the focus
    QWidget *window = keptWindowOf(old);
    if (window && !(now && (window->isAncestorOf(now) || keptWindowOf(now))))
        handOnLater(old, window);
}

// Some controls keep the focus as they are hidden (a date box moves among its own parts
// instead of leaving): the focus left on a control no longer shown is handed on too.
class KeptFocusFilter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide && event->type() != QEvent::EnabledChange)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if (w && focus && (focus == w || w->isAncestorOf(focus)) && !usable(focus))
            if (QWidget *window = keptWindowOf(focus))
                handOnLater(focus, window);
        return false;
    }
};

void watchFocusChanges()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &handOnFrom);
    auto *filter = new KeptFocusFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void KeptFocus::keep()
{
    if (kept)
        return;
    kept = true;
    keptWindows().insert(m_window);
    watchFocusChanges();
    // Made active again: once the frame has given the focus back where it can, a window left
    // without it takes it where it opens.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(m_window->parentWidget()))
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                        checkLater();
                });
    else
        m_window->installEventFilter(this);
}

bool KeptFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::ActivationChange &&
        m_window->isActiveWindow())
        checkLater();
    return false;
}

void KeptFocus::checkLater()
{
    QTimer::singleShot(0, this, [this] {
        if (!isWorkedIn(m_window))
            return;
        if (QWidget *box = comeBack.data()) {
            comeBack = nullptr;
            if (m_window->isAncestorOf(box) && takesFocus(box)) {
                box->setFocus(Qt::ActiveWindowFocusReason);
                return;
            }
        }
        if (!holdsFocusIn(m_window))
            focusWindow(m_window);
    });
}

} // namespace

void setOpeningFocus(QWidget *window, QWidget *control)
{
    keptFocusOf(window, true)->opening = control;
}

bool takesFocus(const QWidget *w)
{
    if (!w)
        return false;
    const QWidget *target = w;
    while (target->focusProxy())
        target = target->focusProxy();
    return target->isEnabled() && target->isVisible() &&
           (target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

QWidget *nextInWindow(QWidget *window, QWidget *after)
{
    if (!window || !after)
        return nullptr;
    for (QWidget *w = after->nextInFocusChain(); w && w != after; w = w->nextInFocusChain()) {
        // A box's own editor is reached through the box it stands for.
        if (!w->focusProxy() && window->isAncestorOf(w) && takesFocus(w))
            return w;
    }
    return nullptr;
}

void focusWindow(QWidget *window)
{
    if (!window || holdsFocusIn(window))
        return;
    QWidget *target = nullptr;
    if (QWidget *last = window->focusWidget();
        last && last != window && window->isAncestorOf(last) && takesFocus(last))
        target = last;
    if (!target)
        if (KeptFocus *kept = keptFocusOf(window, false); kept && takesFocus(kept->opening))
            target = kept->opening;
    if (!target)
        target = nextInWindow(window, window);
    if (target)
        target->setFocus(Qt::ActiveWindowFocusReason);
}

void focusOpened(QWidget *window, QWidget *chosen)
{
    if (!window)
        return;
    QWidget *target = nullptr;
    if (chosen && chosen != window && window->isAncestorOf(chosen) && takesFocus(chosen))
        target = chosen;
    else if (KeptFocus *kept = keptFocusOf(window, false); kept && takesFocus(kept->opening))
        target = kept->opening;
    if (target)
        target->setFocus(Qt::ActiveWindowFocusReason);
    else
        focusWindow(window);
}

void focusOrNext(QWidget *control)
{
    if (!control)
        return;
    if (takesFocus(control)) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *window = keptWindowOf(control);
    if (QWidget *next = nextInWindow(window ? window : control->window(), control))
        next->setFocus(Qt::TabFocusReason);
}

void keepFocusIn(QWidget *window)
{
    if (window)
        keptFocusOf(window, true)->keep();
}

void openFrom(QWidget *box, const std::function<void()> &open)
{
    QWidget *window = box ? keptWindowOf(box) : nullptr;
    KeptFocus *kept = window ? keptFocusOf(window, false) : nullptr;
    if (kept)
        kept->comeBack = box;
    open();
    if (kept && isWorkedIn(window))
        kept->comeBack = nullptr;
}

void setCloseCheck(QWidget *window, std::function<bool()> mayClose)
{
    keptFocusOf(window, true)->mayClose = std::move(mayClose);
}

bool mayCloseWindow(QWidget *window)
{
    if (!window)
        return false;
    const KeptFocus *kept = keptFocusOf(window, false);
    return !kept || !kept->mayClose || kept->mayClose();
}

} // namespace ui
