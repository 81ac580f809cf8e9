#pragma once

// Registers the quick receipt window by its name, a new instance per opening.
void registerReceiptsWindows();
