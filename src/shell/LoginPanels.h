#pragma once

#include <QString>

#include <optional>

// What the login window's information panels read from the company database. Each throws
// DbError.
namespace shell {

// The tutorial tab to show at this opening (0 to 7), taken from the "Cash Negative" row
// of Warning, which is moved on to the next tab for the next opening; none without the row.
std::optional<int> takeTutorialTab();

// The helpline of the Company row; a Null column stays empty (none).
struct Helpline
{
    std::optional<QString> installedBy;
    std::optional<QString> installedByMobile;
};
// None when the company has no Company row.
std::optional<Helpline> readHelpline();

} // namespace shell
