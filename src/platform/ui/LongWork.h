#pragma once

#include "platform/ui/WindowsOnly.h"

#include <functional>

namespace db {
class Database;
}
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

} // namespace ui
