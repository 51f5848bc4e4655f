#pragma once

// The batch benchmark's rows: mostly points that compute, across both
// filters, every size and medium and wide ranges of numbers, a quoted field
// now and then, as spreadsheets write them; one row in a hundred leaves a
// field empty and one in a thousand has a bad number. The same seed every
// time, so that the same count gives the same file.

#include <filesystem>

namespace tervalo::bench {

// Writes the header and that many rows to path (through a temporary file
// beside it); false when it cannot be written.
bool writeMixedRows(const std::filesystem::path& path, long rows);

} // namespace tervalo::bench
