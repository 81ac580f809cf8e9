#pragma once

#include <QIcon>
#include <QList>

namespace shell {

// The pictures of the ribbon's buttons (ImageList1): picture number n is entry n - 1.
// Drawn here, so the program ships no picture files for them.
QList<QIcon> ribbonPictures();
inline constexpr int RibbonPictureCount = 34;

} // namespace shell
