#pragma once

// An output file chosen by its extension, written whole or not at all.

#include <functional>
#include <initializer_list>
#include <string>

class QIODevice;

namespace tervalo::report {

enum class OutputFormat { Svg, Pdf, Png, Html };

// The format whose extension (any case) ends the path, among those offered;
// throws UnsupportedFormatError naming them otherwise.
OutputFormat formatOfPath(const std::string& path, std::initializer_list<OutputFormat> offered);

// Writes into a file beside the path, then renames it over the path, so that
// a failure leaves the path as it was. A path that is (or links to) a FIFO or
// a device is written into instead, once the whole content is made. The
// writer returns false when it could not produce its content. Throws
// UnwritableOutputError with the reason.
void writeOutputFile(const std::string& path, const std::function<bool(QIODevice&)>& writer);

} // namespace tervalo::report
