#include "report/platform/module_library.h"

#include "report/errors.h"

#include <windows.h>

namespace tervalo::report::platform {

namespace {

std::wstring wide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

std::string narrow(const wchar_t* text, int length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

} // namespace

const char* const ModuleFileName = "tervalo-report.dll";

std::vector<std::string> moduleCandidates()
{
    // A path longer than MAX_PATH is cut short and reported as such.
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size())
        throw OutputError("cannot load the drawing module: the program's own path is unknown");
    std::string path = narrow(buffer.data(), static_cast<int>(length));
    const std::string folder = path.substr(0, path.find_last_of("\\/"));
    // Installed, the module is beside the programs, as Windows finds the DLLs it needs.
    return { folder + "\\" + ModuleFileName, folder + "\\..\\report\\" + ModuleFileName };
}

bool fileExists(const std::string& path)
{
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void* openLibrary(const std::string& path, std::string& error)
{
    // The DLLs the module needs (Qt's) are looked for in its own folder
    // first, rather than in the program's.
    HMODULE library = LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        const DWORD code = GetLastError();
        wchar_t* message = nullptr;
        const DWORD size = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
            0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
        error = size ? narrow(message, static_cast<int>(size)) : "error " + std::to_string(code);
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r' || error.back() == '.'))
            error.pop_back();
        LocalFree(message);
    }
    return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

} // namespace tervalo::report::platform
