#pragma once

#include "platform/db/Database.h"

namespace test {

// The prints no longer write the files' staging tables ("Printing", "Printing2", "Cake"): their
// rows stay in the filling connection's memory. A test reads what a print read through
// staged(): a database of the test's own holding, by the same table names, the rows the last
// print staged in each staging table of `database`'s file (a table no print of the test has
// staged is absent). Every print of the test program is watched from its start
// (watchStagedRows, called by the tests' main).
db::Database &staged(db::Database &database);
void watchStagedRows();

} // namespace test
