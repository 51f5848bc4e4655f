// The workbook module: libxlsxwriter and minizip behind one entry point that
// hands its loader the table of their functions (workbook_library.h).

#include "cli/io/workbook_library.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) const tervalo::cli::WorkbookLibrary* tervalo_workbook_library(
    std::size_t interface, const char* version)
{
    if (interface != tervalo::cli::WorkbookLibraryInterface || std::strcmp(version, TERVALO_VERSION) != 0)
        return nullptr;
    return &tervalo::cli::linkedWorkbookLibrary();
}
