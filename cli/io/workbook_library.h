#pragma once

// The calls of libxlsxwriter and minizip that the workbook output makes, as
// one table of functions. tervalo-calc on Linux takes the table from the
// workbook module (a shared object beside the program, loaded only when a
// workbook is written), so that its other runs do not pay the dynamic
// loader's work on those libraries and on libcrypto, which libxlsxwriter
// brings; a build that links the libraries (Windows, statically, and the
// module itself) fills the table with them directly.
//
// The module is looked for, relative to the running program, where it is
// installed (../libexec/tervalo/) and beside the program (the build tree);
// never at a place the environment names.

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <cstddef>

namespace tervalo::cli {

// The functions, each a member of the table under its own name.
#define TERVALO_WORKBOOK_FUNCTIONS(F) \
    F(workbook_new_opt) \
    F(workbook_add_worksheet) \
    F(workbook_add_format) \
    F(format_set_num_format) \
    F(format_set_bold) \
    F(worksheet_freeze_panes) \
    F(worksheet_autofilter) \
    F(worksheet_set_column) \
    F(worksheet_write_number) \
    F(worksheet_write_string) \
    F(workbook_close) \
    F(lxw_strerror) \
    F(unzOpen64) \
    F(unzGoToFirstFile) \
    F(unzGoToNextFile) \
    F(unzGetCurrentFileInfo64) \
    F(unzOpenCurrentFile2) \
    F(unzReadCurrentFile) \
    F(unzCloseCurrentFile) \
    F(unzClose) \
    F(zipOpen64) \
    F(zipOpenNewFileInZip2_64) \
    F(zipWriteInFileInZip) \
    F(zipCloseFileInZipRaw64) \
    F(zipCloseFileInZip) \
    F(zipClose)

struct WorkbookLibrary {
#define TERVALO_WORKBOOK_MEMBER(name) decltype(&::name) name;
    TERVALO_WORKBOOK_FUNCTIONS(TERVALO_WORKBOOK_MEMBER)
#undef TERVALO_WORKBOOK_MEMBER
};

// What the module and its loader must agree on besides the version of the
// build: the table's layout.
inline constexpr std::size_t WorkbookLibraryInterface = sizeof(WorkbookLibrary) * 1009u + 1u;

// The table, the libraries linked into this program.
const WorkbookLibrary& linkedWorkbookLibrary();

// The table this program uses: the linked one, or the module's, loaded on
// the first call. Throws OutputError when the module cannot be found or
// loaded, or belongs to another build.
const WorkbookLibrary& workbookLibrary();

} // namespace tervalo::cli

// The module's entry point, unmangled for dlsym: the table when interface
// and version are the loader's, else null.
#define TERVALO_WORKBOOK_ENTRY "tervalo_workbook_library"
