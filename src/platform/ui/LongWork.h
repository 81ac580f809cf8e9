#pragma once

#include "platform/ui/WindowsOnly.h"

#include <functional>

class QString;

namespace db {
class Database;
class StopSwitch;
} // namespace db
namespace platform {
class Progress;
}

namespace ui {

// Work on a database file that may take long. When `isLong`, it runs on a thread and a
// connection of its own to the same file, while this thread waits with the windows painted
// and no key, click or close reaching them; once the work has started its progress and run
// for a moment, a box with the work's caption and a bar shows how far it has come, without
// Cancel, until the work ends. Otherwise, and where the program shows no windows or `database` is
// inside a transaction, the work runs here on `database` itself with nothing shown (and no
// progress to tell). What the work throws is thrown here. The work's thread and connection
// have ended when this returns, however it is left, and at the application's end before the
// databases close; a program told to quit meanwhile goes on painting until the work is over,
// and one that calls exit() under it (its window system gone) ends at once.
void runLongWork(db::Database &database, bool isLong,
                 const std::function<void(db::Database &, platform::Progress *)> &work);
// The same for work that opens what it needs itself (files copied and checked on connections of
// its own): always on a thread of its own, where the program shows windows.
void runLongWork(const std::function<void(platform::Progress *)> &work);

// Work the clerk may stop, such as a report's search: on a thread and a connection of its own
// to the same file, this thread answering meanwhile (its timers, painting) while keys and clicks
// wait; once the work has run for a moment, a box with `caption`, a moving bar and Cancel, modal
// over every window. Cancel, Esc or the box's closing stops the work (`stop` on its connection:
// its statement under way ends, as does any begun after); this then returns false once the work
// has ended, what it threw dropped. Otherwise true, or what the work threw is thrown here. As with
// runLongWork, where the program shows no windows or `database` is inside a transaction the work
// runs here on `database` itself, and the thread and the connection have ended when this
// returns.
bool runStoppableWork(db::Database &database, const QString &caption,
                      const std::function<void(db::Database &, const db::StopSwitch &stop)> &work);
// Tests: called on the work's thread with its connection before the work of runStoppableWork
// begins (step "begun"), so that a test can hold it there or run a statement of its own, and
// once the work has returned (step "done").
void setStoppableWorkHook(const std::function<void(const char *step, db::Database &)> &hook);

} // namespace ui
