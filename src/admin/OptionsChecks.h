#pragma once

#include <QString>

namespace data {
struct ShopOptions;
}
namespace db {
class Database;
}

// What the options window asks about before it stores the options.
namespace admin {

// GST invoice numbers must not repeat within a financial year (1 April to 31 March): options
// whose bill numbers start again on another day are stored only after this warning is
// answered Yes. Empty when the numbers do not start again, or start again on a 1 April.
QString billNumberRestartWarning(const data::ShopOptions &options);

// Stores the options window's options in one transaction, after the right of `position` to
// open the window ("View" on "Options"), read inside it: "No Rights" (platform::Refusal).
void storeOptions(db::Database &database, const QString &position,
                  const data::ShopOptions &options);

} // namespace admin
