#include "MovedClock.h"

#include <atomic>

#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

// The program's own definitions of the three readings of the wall clock come before the C
// library's (and a sanitizer's): each reads the next one and adds the shift.

namespace {

std::atomic<long long> movedClockSeconds{0};

template <typename F> F nextMovedClockReading(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The C library declares the readings' arguments never null, yet a caller may pass none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
extern "C" {

int clock_gettime(clockid_t clock, struct timespec *now) noexcept
{
    using Reading = int (*)(clockid_t, struct timespec *);
    static const Reading next = nextMovedClockReading<Reading>("clock_gettime");
    const int result = next(clock, now);
    if (result == 0 && now && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        now->tv_sec += movedClockSeconds.load(std::memory_order_relaxed);
    return result;
}

int gettimeofday(struct timeval *now, void *zone) noexcept
{
    using Reading = int (*)(struct timeval *, void *);
    static const Reading next = nextMovedClockReading<Reading>("gettimeofday");
    const int result = next(now, zone);
    if (result == 0 && now)
        now->tv_sec += movedClockSeconds.load(std::memory_order_relaxed);
    return result;
}

time_t time(time_t *now) noexcept
{
    using Reading = time_t (*)(time_t *);
    static const Reading next = nextMovedClockReading<Reading>("time");
    const time_t moved = next(nullptr) + movedClockSeconds.load(std::memory_order_relaxed);
    if (now)
        *now = moved;
    return moved;
}

} // extern "C"
#pragma GCC diagnostic pop

namespace test {

MovedClock::MovedClock(const QDate &today)
{
    movedClockSeconds = 0;
    movedClockSeconds = (QDate::currentDate().daysTo(today)) * 24LL * 60 * 60;
}

MovedClock::~MovedClock()
{
    movedClockSeconds = 0;
}

} // namespace test
