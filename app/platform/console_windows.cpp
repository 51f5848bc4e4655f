#include "app/platform/console.h"

#include <windows.h>

#include <cerrno>
#include <string>

namespace tervalo::app::platform {

const std::string_view QtOptionsHelp = R"(  -platform NAME     the windowing system plug-in (windows)
  -style STYLE       the widget style (windowsvista, Windows, Fusion)
)";

namespace {

// UTF-8 to the console's UTF-16, in one write, so that every letter shows
// whatever the console's code page.
bool writeConsole(HANDLE console, std::string_view text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written, nullptr)
            || written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

// A program of the Windows subsystem starts without a console, and the
// command prompt that starts it does not wait for it; its standard streams
// are what the prompt redirected them to, or nothing. With nothing, the
// text goes to the prompt's console, attached for it (it shows after the
// prompt's next line, as for every such program).
bool writeToUser(std::FILE* stream, std::string_view text)
{
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN) {
        if (GetConsoleMode(handle, &mode))
            return writeConsole(handle, text);
        const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
        return std::fflush(stream) == 0 && written && !std::ferror(stream);
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return true;
    const HANDLE console = CreateFileW(
        L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return true;
    const bool written = writeConsole(console, text);
    CloseHandle(console);
    return written;
}

} // namespace tervalo::app::platform
