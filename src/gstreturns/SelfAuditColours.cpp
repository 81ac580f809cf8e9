/*
 * Paints each mark's cell in its colour with redrawing held off until the last one is set; a mark
 * that is neither magenta nor green turns red.
 */
#include "gstreturns/SelfAuditColours.h"

#include "platform/widgets/Grid.h"

namespace gstreturns {

void colourMismatches(widgets::Grid *grid, const QVector<CellMark> &marks)
{
    grid->setRedraw(false);
    for (const CellMark &m : marks) {
        QColor colour(255, 0, 0);
        if (m.colour == MarkColour::Magenta)
            colour = QColor(255, 0, 255);
        else if (m.colour == MarkColour::Green)
            colour = QColor(0, 255, 0);
        grid->setCellBackColor(m.row, m.column, colour);
    }
    grid->setRedraw(true);
}

} // namespace gstreturns
