#include "platform/ui/LongWork.h"

#include "platform/core/ApplicationEnd.h"
#include "platform/core/Progress.h"
#include "platform/db/Database.h"
#include "platform/db/StopSwitch.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ui {

namespace {

// Work that ends within this shows no box; longer work shows it after this.
constexpr int LongWorkBoxDelayMs = 400;
// How often the waiting thread looks at the work's progress.
constexpr int LongWorkPollMs = 50;
constexpr int LongWorkBarSteps = 1000;

// What the work has told so far, read by the waiting thread at each look.
class SharedProgress : public platform::Progress
{
public:
    struct State
    {
        bool started = false;
        QString caption;
        qint64 steps = 1;
        qint64 done = 0;
        bool busy = false; // the bar moves without a figure
    };

    void start(const QString &caption, qint64 steps) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_state.started = true;
        m_state.caption = caption;
        m_state.steps = std::max<qint64>(steps, 1);
        m_state.done = 0;
        m_state.busy = false;
    }
    void advance(qint64 done) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_state.done = std::clamp<qint64>(done, 0, m_state.steps);
        m_state.busy = false;
    }
    void busy() override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_state.busy = true;
    }
    State state() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_state;
    }

private:
    mutable std::mutex m_mutex;
    State m_state;
};

// The box of the bar: no button, and neither Esc nor the title bar closes it; it goes when
// the work ends.
class LongWorkBox : public QDialog
{
public:
    LongWorkBox() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("LongWorkBox"));
        setWindowTitle(programTitle());
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        m_caption = new QLabel(this);
        m_caption->setObjectName(QStringLiteral("lblCaption"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("barProgress"));
        m_bar->setRange(0, LongWorkBarSteps);
        layout->addWidget(m_caption);
        layout->addWidget(m_bar);
        setMinimumWidth(420);
    }

    void showState(const SharedProgress::State &s)
    {
        m_caption->setText(s.caption);
        // A bar of no range moves to and fro without a figure.
        m_bar->setRange(0, s.busy ? 0 : LongWorkBarSteps);
        if (!s.busy)
            m_bar->setValue(int(s.done * LongWorkBarSteps / s.steps));
    }

    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

private:
    QLabel *m_caption;
    QProgressBar *m_bar;
};

// While the work runs no window closes at the window system's request (the program's main
// window among them): the window that started the work, or the program, would go from under
// it. Keys and clicks are held back anyway; popups close as ever.
class WindowsStayOpen : public QObject
{
public:
    WindowsStayOpen() { qApp->installEventFilter(this); }
    ~WindowsStayOpen() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            const Qt::WindowType type = static_cast<QWidget *>(watched)->windowType();
            if (type == Qt::Window || type == Qt::Dialog) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The work's thread and the connection it works on, ended (the thread joined, the connection
// let go) whichever way runLongWork is left, and should the work still run then, at the
// application's end before the databases close, since the connection is one of theirs.
class WorkThread
{
public:
    WorkThread(std::shared_ptr<db::Database> connection,
               const std::function<void(platform::Progress *)> &work, platform::Progress &progress)
        : m_connection(std::move(connection)), m_outer(running())
    {
        // Given after the databases' closing (their opening gave it first), so it runs
        // before it.
        platform::atApplicationEnd(endRunningWork);
        // The last exit handler given so far, so among the first to run.
        std::atexit(endProgramUnderWork);
        running() = this;
        m_thread = std::thread([this, &work, &progress] {
            try {
                work(&progress);
            } catch (...) {
                m_failure = std::current_exception();
            }
            m_finished = true;
        });
    }
    ~WorkThread()
    {
        end();
        running() = m_outer;
    }
    WorkThread(const WorkThread &) = delete;
    WorkThread &operator=(const WorkThread &) = delete;

    bool finished() const { return m_finished; }
    // Waits for the work to end; what it threw, if anything, is kept for failure().
    void end()
    {
        if (m_thread.joinable())
            m_thread.join();
        m_connection.reset();
    }
    std::exception_ptr failure() const { return m_failure; }

private:
    static WorkThread *&running()
    {
        static WorkThread *work = nullptr; // the latest; used from the program's thread only
        return work;
    }
    // A program that exits without leaving `main` while a work runs (one whose window system
    // went away) ends there and then: the work would go on among the exit handlers, beside
    // the program's statics as they go and the crypto library's clean-up. The file keeps
    // what was committed, and what the work had left to do is due again at the next open.
    static void endProgramUnderWork()
    {
        if (running())
            std::_Exit(EXIT_FAILURE);
    }
    static void endRunningWork()
    {
        for (WorkThread *work = running(); work; work = work->m_outer)
            work->end();
    }

    std::shared_ptr<db::Database> m_connection;
    WorkThread *const m_outer; // a work still running that this one was started under
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::exception_ptr m_failure;
};

// The box of the bar and the busy cursor over the windows, both gone with it.
struct ShownBox
{
    std::unique_ptr<LongWorkBox> box;
    ~ShownBox()
    {
        if (box)
            QGuiApplication::restoreOverrideCursor();
    }
};

// The box of work the clerk may stop: its caption, a bar moving without a figure and Cancel.
// Esc and the title bar cancel as Cancel does; it goes when the work has ended.
class StoppableWorkBox : public QDialog
{
public:
    StoppableWorkBox(const QString &caption, std::function<void()> cancel)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_cancel(std::move(cancel))
    {
        setObjectName(QStringLiteral("StoppableWorkBox"));
        setWindowTitle(programTitle());
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(caption, this);
        text->setObjectName(QStringLiteral("lblCaption"));
        auto *bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("barProgress"));
        bar->setRange(0, 0);
        auto *button = new QPushButton(QStringLiteral("Cancel"), this);
        button->setObjectName(QStringLiteral("cmdCancel"));
        connect(button, &QPushButton::clicked, this, [this] { m_cancel(); });
        layout->addWidget(text);
        layout->addWidget(bar);
        layout->addWidget(button, 0, Qt::AlignRight);
        setMinimumWidth(420);
    }

    void reject() override { m_cancel(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        m_cancel();
    }

private:
    std::function<void()> m_cancel;
};

} // namespace

namespace {

// Runs `work` on a thread of its own (with `connection`, when it has one, let go with it) while
// this thread paints the windows, the bar shown after a moment.
void runOnWorkThread(std::shared_ptr<db::Database> connection,
                     const std::function<void(platform::Progress *)> &work)
{
    SharedProgress progress;
    ShownBox shown;
    // Until the box shows, the windows are painted but take no key or click (those wait for
    // the work's end, as they would behind a busy window); once it shows, it is modal and
    // the other windows refuse them.
    const WindowsStayOpen holdWindows;
    QElapsedTimer running;
    running.start();
    // Looks at the work's progress, and wakes the wait below, at each turn.
    QTimer look;
    look.setInterval(LongWorkPollMs);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const SharedProgress::State state = progress.state();
        if (!state.started)
            return;
        if (!shown.box && running.elapsed() >= LongWorkBoxDelayMs) {
            shown.box = std::make_unique<LongWorkBox>();
            shown.box->showState(state);
            shown.box->adjustSize();
            // Over the window the work was started from, as a window of its own.
            if (const QWidget *over = QApplication::activeWindow())
                shown.box->move(over->frameGeometry().center() - shown.box->rect().center());
            shown.box->show();
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        if (shown.box)
            shown.box->showState(state);
    });
    look.start();
    WorkThread thread(std::move(connection), work, progress);
    // The events are taken here, not by an event loop of its own: a program told to quit
    // meanwhile (which ends every event loop) goes on painting until the work is over.
    while (!thread.finished())
        QCoreApplication::processEvents(
            (shown.box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::WaitForMoreEvents);
    look.stop();
    thread.end();
    if (thread.failure())
        std::rethrow_exception(thread.failure());
}

} // namespace

void runLongWork(db::Database &database, bool isLong,
                 const std::function<void(db::Database &, platform::Progress *)> &work)
{
    if (!isLong || database.inTransaction() ||
        !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        work(database, nullptr);
        return;
    }
    // The work's own connection, made here and used only by the work's thread until it ends.
    std::shared_ptr<db::Database> connection = database.openAnother();
    db::Database &own = *connection;
    runOnWorkThread(std::move(connection),
                    [&work, &own](platform::Progress *progress) { work(own, progress); });
}

void runLongWork(const std::function<void(platform::Progress *)> &work)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        work(nullptr);
        return;
    }
    runOnWorkThread(nullptr, work);
}

namespace {
std::function<void(const char *, db::Database &)> &stoppableWorkHook()
{
    static std::function<void(const char *, db::Database &)> hook;
    return hook;
}
} // namespace

void setStoppableWorkHook(const std::function<void(const char *step, db::Database &)> &hook)
{
    stoppableWorkHook() = hook;
}

bool runStoppableWork(db::Database &database, const QString &caption,
                      const std::function<void(db::Database &, const db::StopSwitch &stop)> &work)
{
    if (database.inTransaction() || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const db::StopSwitch stop(database);
        work(database, stop);
        return true;
    }
    // The work's own connection and its switch, made here and used only by the work's thread
    // (the switch's stop() aside, which only sets a flag the engine's progress handler reads)
    // until it ends; they go after the thread. So the engine takes no lock of the connection's
    // at each of the work's calls into it, as for a long list read cell by cell.
    const std::shared_ptr<db::Database> connection =
        database.openAnother(db::Database::Threads::OneAtATime);
    db::StopSwitch stop(*connection);
    std::atomic<bool> ended{false};
    // The wait below wakes as soon as the work has ended, whichever way.
    const std::function<void(db::Database &, platform::Progress *)> apart =
        [&work, &stop, &ended](db::Database &on, platform::Progress *) {
            struct Ending
            {
                std::atomic<bool> &ended;
                ~Ending()
                {
                    ended = true;
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
                }
            } ending{ended};
            if (stoppableWorkHook())
                stoppableWorkHook()("begun", on);
            work(on, stop);
            if (stoppableWorkHook())
                stoppableWorkHook()("done", on);
        };
    std::unique_ptr<StoppableWorkBox> box;
    const WindowsStayOpen holdWindows;
    QElapsedTimer running;
    running.start();
    QTimer look;
    look.setInterval(LongWorkPollMs);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (box || stop.stopped() || running.elapsed() < LongWorkBoxDelayMs)
            return;
        box = std::make_unique<StoppableWorkBox>(caption, [&stop] { stop.stop(); });
        box->adjustSize();
        if (const QWidget *over = QApplication::activeWindow())
            box->move(over->frameGeometry().center() - box->rect().center());
        box->show();
    });
    look.start();
    SharedProgress progress; // the work tells its progress by the box's moving bar alone
    db::Database &own = *connection;
    const std::function<void(platform::Progress *)> onOwn = [&apart, &own](platform::Progress *p) {
        apart(own, p);
    };
    WorkThread thread(connection, onOwn, progress);
    while (!ended)
        QCoreApplication::processEvents(
            (box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::WaitForMoreEvents);
    look.stop();
    thread.end();
    box.reset();
    if (stop.stopped())
        return false;
    if (thread.failure())
        std::rethrow_exception(thread.failure());
    return true;
}

} // namespace ui
