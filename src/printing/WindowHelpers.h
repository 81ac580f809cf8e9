#pragma once

class QWidget;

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

// Closes a window, and its MDI frame when it is shown inside the main window.
void closeWindow(QWidget *window);

} // namespace printing
