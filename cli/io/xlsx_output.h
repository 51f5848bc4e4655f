#pragma once

// Rows into a workbook (.xlsx) of one sheet, written with libxlsxwriter.

#include "cli/io/row_output.h"

#include <memory>
#include <string>

namespace tervalo::cli {

// A workbook at path: one sheet whose first row holds the columns' titles,
// frozen and with a filter over every row; a number cell is the stored
// double, shown with three decimals by its number format (so that no locale
// reads a text of it), every other cell text; columns as wide as their
// longest text. Rows go to a temporary file beside path, a row at a time
// (memory stays flat), and finish() renames the whole workbook into place:
// a failure, or an output destroyed before finish(), leaves nothing under
// the name and no temporary file. A FIFO or a device at path is written
// into, once the workbook is finished in the temporary folder. Throws
// OutputError when the file cannot be made.
std::unique_ptr<RowOutput> makeWorkbookOutput(const std::string& path);

// Whether a file name asks for a workbook: it ends in .xlsx, in any case.
bool isWorkbookName(std::string_view path);

} // namespace tervalo::cli
