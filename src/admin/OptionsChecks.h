#pragma once

#include <QString>

namespace data {
struct ShopOptions;
}

// What the options window asks about before it stores the options.
namespace admin {

// GST invoice numbers must not repeat within a financial year (1 April to 31 March): options
// whose bill numbers start again on another day are stored only after this warning is
// answered Yes. Empty when the numbers do not start again, or start again on a 1 April.
QString billNumberRestartWarning(const data::ShopOptions &options);

} // namespace admin
