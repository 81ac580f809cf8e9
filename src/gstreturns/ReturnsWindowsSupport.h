#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the returns program's windows share: the error box and the trap around every
// handler, so a failure is reported and the window stays open.
namespace gstreturns {

// The returns program's error box: "Info No. : " and the number, an empty line and the
// description, with the information icon.
void ReportDatabaseError(double number, const QString &description);

// Runs a handler's work; a database, file or workbook failure is shown in the error box
// and the window stays as it was.
void runTrapped(const std::function<void()> &work);

// Twips of the window layouts in pixels.
int px(int twips);

} // namespace gstreturns
