#include "cli/io/workbook_library.h"

namespace tervalo::cli {

// The Windows build links libxlsxwriter and minizip statically: nothing to load.
const WorkbookLibrary& workbookLibrary()
{
    return linkedWorkbookLibrary();
}

} // namespace tervalo::cli
