#include "cli/platform/system.h"

#include "cli/platform/windows_text.h"

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tervalo::cli::platform {

// The C runtime's argv is in the ANSI code page, which has no room for most
// of what a user may type (a file named in Cyrillic on a Croatian Windows);
// the command line itself is UTF-16.
std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

namespace {

UINT consoleCodePage = 0;

void restoreConsoleCodePage()
{
    SetConsoleOutputCP(consoleCodePage);
}

} // namespace

// The console shows UTF-8 while the program runs, and the code page it had
// when it ends, as the command prompt expects. The standard streams carry
// bytes as written: a CSV's line ends are its dialect's (LF unless --crlf,
// the input's for batch), which the C runtime's text mode would turn into
// CR CR LF, and the texts are the same bytes as on every other platform
// (the console and today's editors show LF as a line end).
void prepareStandardStreams()
{
    const UINT codePage = GetConsoleOutputCP();
    if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        consoleCodePage = codePage;
        std::atexit(restoreConsoleCodePage);
    }
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::FILE* openFile(const std::string& path, const char* mode)
{
    return _wfopen(wideFromUtf8(path).c_str(), wideFromUtf8(mode).c_str());
}

// A pipe is ready when bytes wait in it or its writer has gone (the read
// then ends the input); a console, which waits for typing, never is; a file
// always is.
bool inputReady(int input)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(input));
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        return !PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    case FILE_TYPE_CHAR:
        return false;
    default:
        return true;
    }
}

long readInput(int input, char* buffer, std::size_t size)
{
    const unsigned int count = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
    for (;;) {
        const int read = _read(input, buffer, count);
        if (read >= 0)
            return read;
        if (errno == EINTR)
            continue;
        return -1;
    }
}

unsigned processorsAvailable()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return 1;
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
}

const char* findLast(const char* bytes, char c, std::size_t size)
{
    for (const char* p = bytes + size; p > bytes;) {
        if (*--p == c)
            return p;
    }
    return nullptr;
}

} // namespace tervalo::cli::platform
