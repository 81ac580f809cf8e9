#pragma once

#include "platform/core/Progress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>

class QWidget;

namespace db {
class Database;
class Transaction;
} // namespace db

namespace test {

// What a long work told its progress, in order.
class RecordedProgress : public platform::Progress
{
public:
    void start(const QString &caption, qint64 steps) override;
    void advance(qint64 done) override;
    void busy() override;

    QStringList captions; // one for each start
    qint64 steps = 0;     // as last started
    QVector<qint64> advances;
    QStringList told; // after the start, each figure advanced to, and "busy", in order

    // The steps were told one after another, each further than the last, up to the end.
    bool reachedTheEnd() const;

private:
    std::mutex m_mutex; // told from the work's thread
};

// What a clerk sees while a long work runs from `window`. Made before the work starts, it
// holds the company file `file` with a write of its own, so the work waits at its first
// write; when a box with a progress bar shows (or after eight seconds without one) it notes
// the box's text, does `whileShown` (what the clerk does then), repaints `window` and notes
// whether it was painted, then lets the file go at the next turn of the program's events.
// It also counts every progress bar shown while it lives, with or without a file held.
class LongWorkWatch : public QObject
{
public:
    explicit LongWorkWatch(QWidget *window, const QString &file = QString(),
                           std::function<void()> whileShown = {});
    ~LongWorkWatch() override;

    int barsShown = 0;          // progress bars shown
    bool boxSeen = false;       // while the file was held
    QString caption;            // the box's text then
    bool barMoving = false;     // its bar moved without a figure then
    bool windowPainted = false; // `window` painted while the box showed

    // Lets the file go now.
    void letGo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void look();

    QPointer<QWidget> m_window;
    std::function<void()> m_whileShown;
    int m_paints = 0;
    std::shared_ptr<db::Database> m_holder;
    std::unique_ptr<db::Transaction> m_hold;
    QTimer m_look;
    QElapsedTimer m_held;
};

} // namespace test
