/*
 * Keeps one replaceable action for ending the program: EndProgram runs the installed hook, or
 * leaves the event loop with code 0 when none or an empty one is set.
 */
#include "companies/ShellHooks.h"

#include <QCoreApplication>

namespace companies {

namespace {
std::function<void()> &endProgramHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void setEndProgram(std::function<void()> endProgram)
{
    endProgramHook() = std::move(endProgram);
}

void EndProgram()
{
    if (endProgramHook())
        endProgramHook()();
    else
        QCoreApplication::exit(0);
}

} // namespace companies
