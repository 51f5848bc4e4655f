#pragma once

// The window's side of a filter file (core/filter_catalogue.h): `tervalo
// --filters FILE` adds one page per type of the file after the built-in
// pages, built by the same page factory, titled in the window's language and
// showing the file's picture, or the plain drawing where it names none.

#include "core/filter_catalogue.h"

#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

namespace tervalo::ui {

// Reads the file and checks that each picture it names can be read as an
// image; then, and only then, puts its types in force. The message of the
// fault otherwise, with nothing of the file in force.
std::optional<std::string> useFilterFile(const QString& path);

// A picture of a file's type, scaled into box the way the box shows it: the
// largest size that keeps its aspect ratio, drawn for the screen's device
// pixel ratio; its own transparency is kept. Null when it cannot be read.
QPixmap filePicture(const std::filesystem::path& path, QSize box, qreal devicePixelRatio);

} // namespace tervalo::ui
