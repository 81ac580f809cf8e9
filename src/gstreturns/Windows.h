#pragma once

// Registers the returns program's windows by name, so the panels open them.
namespace gstreturns {

void registerReturnsWindows();

} // namespace gstreturns
