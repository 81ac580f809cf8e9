#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

// How long this thread's event loop went without a tick of a timer of 10 ms, while the watch
// lives: in the thread's own CPU time, which a machine busy with other work does not stretch
// (the work this thread did between two ticks), and in wall time, which it does (for the
// failure's message). A window held by work of its own shows in both.
namespace test {

class TickGaps
{
public:
    TickGaps()
    {
        m_wall.start();
        m_cpu = threadCpuMs();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 cpu = threadCpuMs();
            m_longestCpu = std::max(m_longestCpu, cpu - m_cpu);
            m_cpu = cpu;
            m_longestWall = std::max(m_longestWall, m_wall.restart());
            ++m_ticks;
        });
        m_timer.start();
    }

    // The longest gap in the thread's CPU time, the one still open included.
    qint64 longestCpuMs() const { return std::max(m_longestCpu, threadCpuMs() - m_cpu); }
    qint64 longestWallMs() const { return std::max(m_longestWall, m_wall.elapsed()); }
    int ticks() const { return m_ticks; }

    static qint64 threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
    qint64 m_longestCpu = 0;
    qint64 m_longestWall = 0;
    int m_ticks = 0;
};

} // namespace test
