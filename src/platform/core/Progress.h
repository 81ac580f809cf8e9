#pragma once

#include <QString>

// How far a long piece of work has come, told to whoever waits for it: a bar on the screen,
// or a test. The work calls it from the thread it runs on.
namespace platform {

class Progress
{
public:
    virtual ~Progress() = default;
    // The work is long: what it is doing, in the words the clerk reads, and how many steps
    // it takes in all. Work that finds little to do never calls it.
    virtual void start(const QString &caption, qint64 steps) = 0;
    // The steps done so far, up to the steps started with.
    virtual void advance(qint64 done) = 0;
    // What the work does next cannot tell how far it has come (one long statement, a commit):
    // until the next advance, the bar moves without a figure rather than stand at the last one.
    virtual void busy() = 0;
};

} // namespace platform
