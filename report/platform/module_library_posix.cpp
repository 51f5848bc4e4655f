#include "report/platform/module_library.h"

#include "report/errors.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace tervalo::report::platform {

const char* const ModuleFileName = "tervalo-report.so";

std::vector<std::string> moduleCandidates()
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        throw OutputError("cannot load the drawing module: the program's own path is unknown");
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::string folder = path.substr(0, path.rfind('/'));
    return { folder + "/../libexec/tervalo/" + ModuleFileName, folder + "/../report/" + ModuleFileName };
}

bool fileExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

void* openLibrary(const std::string& path, std::string& error)
{
    // RTLD_LOCAL: the module's copy of the core and of Qt's symbols stay its own.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        error = dlerror();
    return library;
}

void* librarySymbol(void* library, const char* name)
{
    return dlsym(library, name);
}

} // namespace tervalo::report::platform
