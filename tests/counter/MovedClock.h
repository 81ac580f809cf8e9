#pragma once

#include <QDate>

namespace test {

// The wall clock of this test program moved to another day, for as long as the object
// lives: every reading of the time of day (clock_gettime's real-time clock, gettimeofday,
// time), so QDate::currentDate and whatever the windows take for today, gives that day, the
// time of day running on. Other clocks (the monotonic ones timers use) are left alone.
class MovedClock
{
public:
    explicit MovedClock(const QDate &today);
    ~MovedClock();
    MovedClock(const MovedClock &) = delete;
    MovedClock &operator=(const MovedClock &) = delete;
};

} // namespace test
