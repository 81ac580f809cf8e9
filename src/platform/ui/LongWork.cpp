#include "platform/ui/LongWork.h"

#include "platform/core/Progress.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>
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
    };

    void start(const QString &caption, qint64 steps) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_state.started = true;
        m_state.caption = caption;
        m_state.steps = std::max<qint64>(steps, 1);
        m_state.done = 0;
    }
    void advance(qint64 done) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_state.done = std::clamp<qint64>(done, 0, m_state.steps);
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

} // namespace

void runLongWork(db::Database &database, bool isLong,
                 const std::function<void(db::Database &, platform::Progress *)> &work)
{
    if (!isLong || database.inTransaction() ||
        !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        work(database, nullptr);
        return;
    }
    // The work's own connection: made here, used only by the work's thread until it ends,
    // and let go here.
    const std::shared_ptr<db::Database> own = database.openAnother();
    SharedProgress progress;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work(*own, &progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    // Until the box shows, the windows are painted but take no key or click (those wait for
    // the work's end, as they would behind a busy window); once it shows, it is modal and
    // the other windows refuse them.
    const WindowsStayOpen holdWindows;
    QElapsedTimer running;
    running.start();
    std::unique_ptr<LongWorkBox> box;
    QTimer look;
    look.setInterval(LongWorkPollMs);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (finished) {
            loop.quit();
            return;
        }
        const SharedProgress::State state = progress.state();
        if (!state.started)
            return;
        if (!box && running.elapsed() >= LongWorkBoxDelayMs) {
            box = std::make_unique<LongWorkBox>();
            box->showState(state);
            box->adjustSize();
            // Over the window the work was started from, as a window of its own.
            if (const QWidget *over = QApplication::activeWindow())
                box->move(over->frameGeometry().center() - box->rect().center());
            box->show();
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            loop.quit(); // on, with input for the box
        }
        if (box)
            box->showState(state);
    });
    look.start();
    while (!finished)
        loop.exec(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    look.stop();
    worker.join();
    if (box) {
        QGuiApplication::restoreOverrideCursor();
        box.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ui
