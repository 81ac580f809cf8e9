#pragma once

namespace db {
class Database;
}

namespace data {

// Empties the rows an older build's prints left in the file's staging tables (a year's
// register left tens of thousands): in pieces, each its own short transaction no longer than a
// save, so that another counter's save passes between them. The prints no longer write these
// tables. A file another program holds is left as it is, to be emptied at a later opening.
void emptyLeftPrintRows(db::Database &database);

} // namespace data
