#include "platform/db/StopSwitch.h"

#include "platform/db/Database.h"

#include <sqlite3.h>

namespace db {

namespace {
// The engine's steps between two looks at the switch: a few microseconds of work.
constexpr int StopSwitchSteps = 1000;
} // namespace

StopSwitch::StopSwitch(Database &database) : m_db(database.handle())
{
    sqlite3_progress_handler(m_db, StopSwitchSteps, &StopSwitch::heed, this);
}

StopSwitch::~StopSwitch()
{
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int StopSwitch::heed(void *stopSwitch)
{
    return static_cast<StopSwitch *>(stopSwitch)->m_stopped ? 1 : 0;
}

} // namespace db
