#pragma once

// The operating system's side of writing an output file.

#include <QByteArray>
#include <QString>

#include <string>

namespace tervalo::report::platform {

// The path, as the program was given it, as Qt names files.
QString qtPath(const std::string& path);

// Whether the path is (or links to) something that is written into rather
// than replaced by a renamed file: a FIFO, a device.
bool writtenInPlace(const std::string& path);

// Writes the whole content into such a path; throws UnwritableOutputError.
void writeInPlace(const std::string& path, const QByteArray& bytes);

} // namespace tervalo::report::platform
