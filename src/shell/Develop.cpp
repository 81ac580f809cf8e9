/*
 * Reads the Develop rows between opening and closing the package database; a local guard closes it
 * even when the query throws.
 */
#include "shell/Globals.h"

#include "data/Databases.h"

namespace shell {

std::optional<db::Recordset> readDevelop()
{
    if (!data::OpenPackageDatabase())
        return std::nullopt;
    struct Release
    {
        ~Release() { data::ClosePackageDatabase(); }
    } release;
    return readDevelopRows();
}

} // namespace shell
