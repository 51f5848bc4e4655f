#include "cli/io/workbook_library.h"

#include "cli/io/csv_writer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace tervalo::cli {

namespace {

constexpr const char* ModuleFileName = "tervalo-workbook.so";

using Entry = const WorkbookLibrary* (*)(std::size_t, const char*);

const WorkbookLibrary& load()
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        throw OutputError("cannot load the workbook module: the program's own path is unknown");
    const std::string program(buffer.data(), static_cast<std::size_t>(length));
    const std::string folder = program.substr(0, program.rfind('/'));
    const std::string candidates[] = { folder + "/../libexec/tervalo/" + ModuleFileName, folder + "/" + ModuleFileName };
    std::string reasons;
    for (const std::string& file : candidates) {
        if (access(file.c_str(), F_OK) != 0)
            continue;
        // RTLD_LOCAL: the libraries' symbols stay the module's.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reasons += std::string("; ") + dlerror();
            continue;
        }
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, TERVALO_WORKBOOK_ENTRY));
        if (!entry)
            throw OutputError("the workbook module " + file + " lacks " + TERVALO_WORKBOOK_ENTRY);
        const WorkbookLibrary* library = entry(WorkbookLibraryInterface, TERVALO_VERSION);
        if (!library)
            throw OutputError("the workbook module " + file + " belongs to another build of tervalo");
        return *library;
    }
    throw OutputError("cannot load the workbook module " + std::string(ModuleFileName) + " from " + candidates[0]
        + " or " + candidates[1] + (reasons.empty() ? ": not found" : reasons));
}

} // namespace

const WorkbookLibrary& workbookLibrary()
{
    static const WorkbookLibrary& loaded = load();
    return loaded;
}

} // namespace tervalo::cli
