#pragma once

#include "gstreturns/Registers.h"

namespace widgets {
class Grid;
}

namespace gstreturns {

// Colours the marked cells of a self-audit list: red (255, 0, 0), magenta (255, 0, 255),
// green (0, 255, 0).
void colourMismatches(widgets::Grid *grid, const QVector<CellMark> &marks);

} // namespace gstreturns
