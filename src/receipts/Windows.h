#pragma once

// Registers the quick and the combined receipt windows by their names, a new instance per
// opening.
void registerReceiptsWindows();
