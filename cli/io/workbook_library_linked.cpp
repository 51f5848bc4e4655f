#include "cli/io/workbook_library.h"

namespace tervalo::cli {

const WorkbookLibrary& linkedWorkbookLibrary()
{
#define TERVALO_WORKBOOK_LINKED(name) &::name,
    static const WorkbookLibrary linked { TERVALO_WORKBOOK_FUNCTIONS(TERVALO_WORKBOOK_LINKED) };
#undef TERVALO_WORKBOOK_LINKED
    return linked;
}

} // namespace tervalo::cli
