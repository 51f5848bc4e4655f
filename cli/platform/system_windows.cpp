#include "cli/platform/system.h"

#include "cli/platform/windows_text.h"

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <clocale>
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

// The consoles on standard output and error, found once, or null.
HANDLE consoleOutput = nullptr;
HANDLE consoleError = nullptr;

HANDLE consoleOf(int descriptor)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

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
    consoleOutput = consoleOf(_fileno(stdout));
    consoleError = consoleOf(_fileno(stderr));
}

std::size_t writeText(std::FILE* stream, std::string_view text)
{
    const HANDLE console = stream == stdout ? consoleOutput : stream == stderr ? consoleError : nullptr;
    if (!console)
        return std::fwrite(text.data(), 1, text.size(), stream);
    // What the C runtime holds goes first.
    std::fflush(stream);
    const std::wstring wide = wideFromUtf8(text);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 15));
        if (!WriteConsoleW(console, wide.data() + done, count, &written, nullptr) || written == 0) {
            errno = EIO;
            return 0;
        }
        done += written;
    }
    return text.size();
}

std::FILE* openFile(const std::string& path, const char* mode)
{
    return _wfopen(wideFromUtf8(path).c_str(), wideFromUtf8(mode).c_str());
}

bool removeFile(const std::string& path)
{
    return _wremove(wideFromUtf8(path).c_str()) == 0;
}

bool writtenInPlace(const std::string&)
{
    return false;
}

namespace {

// The name in the ANSI code page, when every character of it is there.
std::string inAnsiCodePage(const std::wstring& name)
{
    if (name.empty())
        return {};
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost)
        return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), static_cast<int>(name.size()), narrow.data(), size, nullptr, &lost);
    // and back: the name the C library will open
    std::wstring back(name.size(), L'\0');
    const int length = MultiByteToWideChar(
        CP_ACP, MB_ERR_INVALID_CHARS, narrow.data(), size, back.data(), static_cast<int>(back.size()));
    if (lost || length != static_cast<int>(name.size()) || back != name)
        return {};
    return narrow;
}

} // namespace

std::string libraryName(const std::string& path)
{
    const std::wstring wide = wideFromUtf8(path);
    if (std::string narrow = inAnsiCodePage(wide); !narrow.empty())
        return narrow;
    const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring shortName(size, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortName.data(), size);
    if (length == 0 || length >= size)
        return {};
    shortName.resize(length);
    return inAnsiCodePage(shortName);
}

std::string temporaryFolder()
{
    wchar_t folder[MAX_PATH + 2] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 2, folder);
    if (length == 0 || length > MAX_PATH + 1) {
        errno = ENOENT;
        return {};
    }
    std::wstring name(folder, length);
    while (name.size() > 3 && (name.back() == L'\\' || name.back() == L'/'))
        name.pop_back();
    return utf8FromWide(name);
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

// A new file takes the permissions its folder passes on, which in the
// user's temporary folder are the user's alone: one call makes both kinds.
std::string createPrivateTemporaryFile(
    const std::string& folder, const std::string& prefix, const std::string& extension)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + prefix + std::to_string(GetCurrentProcessId()) + "-"
            + std::to_string(GetTickCount64() + attempt) + extension;
        const HANDLE file = CreateFileW(
            wideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return path;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            errno = error == ERROR_FILENAME_EXCED_RANGE ? ENAMETOOLONG : EACCES;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

std::string createTemporaryFile(const std::string& folder, const std::string& stem)
{
    return createPrivateTemporaryFile(folder, stem + ".", "");
}

// An open file cannot be unlinked on Windows; the system removes this one
// when its last handle closes.
std::FILE* openScratchFile(const std::string& folder)
{
    const std::string path = createTemporaryFile(folder, ".tervalo-calc");
    if (path.empty())
        return nullptr;
    const HANDLE file = CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(wideFromUtf8(path).c_str());
        errno = EACCES;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    return _fdopen(fd, "w+b");
}

// The C runtime's rename refuses to replace a file.
bool replaceFile(const std::string& from, const std::string& to)
{
    if (MoveFileExW(wideFromUtf8(from).c_str(), wideFromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

struct CNumericLocale::State {
    int threadSetting = 0;
    std::string previous;
};

// The C runtime's locale is the process's unless a thread asks for its own.
CNumericLocale::CNumericLocale() : m_state(std::make_unique<State>())
{
    m_state->threadSetting = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
        m_state->previous = current;
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale()
{
    if (!m_state->previous.empty())
        std::setlocale(LC_NUMERIC, m_state->previous.c_str());
    _configthreadlocale(m_state->threadSetting);
}

} // namespace tervalo::cli::platform
