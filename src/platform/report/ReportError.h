#pragma once

#include "platform/db/DbError.h"

namespace report {

// Report errors travel as database errors, so the windows that print report them with the
// same handler as the database errors of their staging tables.
class ReportError : public db::DbError
{
public:
    using db::DbError::DbError;
};

namespace err {
constexpr int FileNotFound = db::err::FileNotFound;  // the layout file is missing
constexpr int InvalidLayout = db::err::Generic;      // the file is not a valid layout
constexpr int UnknownColumn = db::err::ItemNotFound; // the layout names a missing column
constexpr int NoPrinter = 482;                       // no printer is installed
} // namespace err

} // namespace report
