#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

#include <cstdio>

// The log walks' runs and seeds: each shape or cell runs $LORVANE_LOG_TRAVELS_RUNS times
// (`fallback` when unset), and draws from a generator whose seed is printed, so a failure is
// repeated by giving that seed back in `seedVariable`.
namespace test {

inline int logWalkRuns(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LORVANE_LOG_TRAVELS_RUNS", &ok);
    return ok && n > 0 ? n : fallback;
}

inline QRandomGenerator logWalkGenerator(const char *seedVariable, int runs, const char *per)
{
    bool given = false;
    const quint32 seed = quint32(qEnvironmentVariableIntValue(seedVariable, &given));
    const quint32 used = given ? seed : QRandomGenerator::global()->generate();
    std::printf("%s=%u, %d runs a %s\n", seedVariable, used, runs, per);
    std::fflush(stdout);
    return QRandomGenerator(used);
}

} // namespace test
