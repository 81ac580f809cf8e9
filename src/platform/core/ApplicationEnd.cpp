/*
 * Gathers routines in one shared list, which a single Qt post routine runs.
 */
#include "platform/core/ApplicationEnd.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<void (*)()> &endRoutines()
{
    static std::vector<void (*)()> routines;
    return routines;
}

void runEndRoutines()
{
    // Emptied before the run, so a routine given meanwhile does not change the vector being
    // walked.
    std::vector<void (*)()> routines;
    routines.swap(endRoutines());
    for (auto it = routines.rbegin(); it != routines.rend(); ++it)
        (*it)();
}

} // namespace

void atApplicationEnd(void (*routine)())
{
    std::vector<void (*)()> &routines = endRoutines();
    if (std::find(routines.begin(), routines.end(), routine) != routines.end())
        return;
    // Qt drops a post routine once it has run, so the first entry of an empty list hooks in anew.
    if (routines.empty())
        qAddPostRoutine(runEndRoutines);
    routines.push_back(routine);
}

} // namespace platform
