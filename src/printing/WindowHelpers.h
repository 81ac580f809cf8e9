#pragma once

namespace printing {

// The wait pointer for the life of a scope, restored also when an error leaves it.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace printing
