/*
 * Gives tests two views of a long work: a progress object that notes what the work tells it, and a
 * watch that looks at the screen. The watch filters the application's events to count bars and
 * paints, and while it holds a file a 20 ms timer polls for a visible box with a bar. Once one
 * shows, or the time runs out, polling stops and the file is let go.
 */
#include "support/LongWork.h"

#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace test {

void RecordedProgress::start(const QString &caption, qint64 total)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    captions << caption;
    steps = total;
}

void RecordedProgress::advance(qint64 done)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    advances << done;
    told << QString::number(done);
}

void RecordedProgress::busy()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    told << QStringLiteral("busy");
}

// True only when the first figure is above 0, each one is greater than the one before, and the
// last equals `steps`: with 3 steps, 1 then 3 passes, but 1, 1, 3 fails. It takes no lock, so call
// it after the work has ended.
bool RecordedProgress::reachedTheEnd() const
{
    return !advances.isEmpty() && advances.last() == steps &&
           std::adjacent_find(advances.begin(), advances.end(),
                              [](qint64 a, qint64 b) { return b <= a; }) == advances.end() &&
           advances.first() > 0;
}

namespace {

// The box of a progress bar shown at the moment, if any.
QWidget *shownProgressBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QProgressBar *>())
            return w;
    return nullptr;
}

} // namespace

LongWorkWatch::LongWorkWatch(QWidget *window, const QString &file, std::function<void()> whileShown)
    : m_window(window), m_whileShown(std::move(whileShown))
{
    qApp->installEventFilter(this);
    if (file.isEmpty())
        return;
    m_holder = db::Database::open(file, platform::Settings::companyPassword());
    m_hold = std::make_unique<db::Transaction>(*m_holder);
    m_held.start();
    m_look.setInterval(20);
    connect(&m_look, &QTimer::timeout, this, [this] { look(); });
    m_look.start();
}

LongWorkWatch::~LongWorkWatch()
{
    qApp->removeEventFilter(this);
    letGo();
}

bool LongWorkWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<QProgressBar *>(watched))
        ++barsShown;
    if (event->type() == QEvent::Paint && watched == m_window.data())
        ++m_paints;
    return QObject::eventFilter(watched, event);
}

void LongWorkWatch::look()
{
    QWidget *box = shownProgressBox();
    if (!box && m_held.elapsed() < 8000)
        return;
    // qWait below runs events, so a live timer would call `look` again from inside itself.
    m_look.stop();
    if (box) {
        boxSeen = true;
        QStringList texts;
        for (const QLabel *label : box->findChildren<QLabel *>())
            texts << label->text();
        caption = texts.join(QLatin1Char('\n'));
        const QProgressBar *bar = box->findChild<QProgressBar *>();
        // Qt shows a bar with both ends at 0 as busy, without a figure.
        barMoving = bar->minimum() == 0 && bar->maximum() == 0;
        if (m_whileShown)
            m_whileShown();
        if (m_window) {
            // Counting from here leaves out paints that came before the update.
            const int before = m_paints;
            m_window->update();
            QDeadlineTimer deadline(3000);
            while (m_paints == before && !deadline.hasExpired())
                QTest::qWait(10);
            windowPainted = m_paints > before;
        }
        // Let go from the program's own wait for the work, which must still take events.
        QTimer::singleShot(0, this, [this] { letGo(); });
        return;
    }
    letGo();
}

// The transaction was made on the database, so it goes first. A second call finds nothing left to
// release.
void LongWorkWatch::letGo()
{
    m_look.stop();
    if (m_hold) {
        m_hold->rollback();
        m_hold.reset();
    }
    m_holder.reset();
}

} // namespace test
