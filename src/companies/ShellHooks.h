#pragma once

#include <functional>

// What the start screen needs of the main program; the shell installs its own.
namespace companies {

// "&Close" on the start screen ends the program at once: no question, no window closed in
// turn. By default the application's event loop ends.
void setEndProgram(std::function<void()> endProgram);
void EndProgram();

} // namespace companies
