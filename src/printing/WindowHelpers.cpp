/*
 * Pushes onto Qt's stack of override cursors, then pops it, so scopes nest.
 */
#include "printing/WindowHelpers.h"

#include <QApplication>

namespace printing {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace printing
