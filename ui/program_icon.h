#pragma once

// The program's icon, read from its files only when a size of it is asked
// for: the window hands it over at start-up, and only a platform that shows
// it (a window manager, a taskbar) asks for its pixels.

#include <QIcon>
#include <QStringList>

namespace tervalo::ui {

// An icon of the PNG files given, each at its own size in pixels; a file of a
// size an earlier one has is left out. A file's size is read from its header
// when the icon is made, its pixels when a pixmap of that size is first asked
// for. A size the files do not have is drawn from the smallest file larger
// than it (else the largest), scaled down smoothly.
QIcon iconFromFiles(const QStringList& files);

} // namespace tervalo::ui
