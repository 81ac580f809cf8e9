#pragma once

#include "data/Databases.h"

namespace admin {

// The company database, which every store of this folder reads and writes.
inline db::Database &company()
{
    return data::CompanyDb();
}

} // namespace admin
