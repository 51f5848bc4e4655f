#include "cli/platform/system.h"

#include <locale.h>
#include <poll.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tervalo::cli::platform {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void prepareStandardStreams()
{
}

std::size_t writeText(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream);
}

std::FILE* openFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

bool removeFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

bool writtenInPlace(const std::string& path)
{
    // A symbolic link is followed: it is the file it names that counts.
    struct stat target { };
    return ::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
}

std::string libraryName(const std::string& path)
{
    return path;
}

std::string temporaryFolder()
{
    std::error_code missing;
    std::string folder = std::filesystem::temp_directory_path(missing).string();
    if (missing)
        errno = missing.value();
    return folder;
}

// A failed poll says yes, and leaves the error to read(2).
bool inputReady(int input)
{
    pollfd ready { input, POLLIN, 0 };
    int count = 0;
    do
        count = poll(&ready, 1, 0);
    while (count < 0 && errno == EINTR);
    return count != 0;
}

long readInput(int input, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(input, buffer, size);
        if (count >= 0)
            return static_cast<long>(count);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor left non-blocking by whoever opened it.
            pollfd ready { input, POLLIN, 0 };
            poll(&ready, 1, -1);
            continue;
        }
        return -1;
    }
}

unsigned processorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

const char* findLast(const char* bytes, char c, std::size_t size)
{
    return static_cast<const char*>(memrchr(bytes, c, size));
}

std::string createTemporaryFile(const std::string& folder, const std::string& stem)
{
    std::string pattern = folder + "/" + stem + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return {};
    // The permissions of any file the user makes, not mkstemp's 0600.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return pattern;
}

std::string createPrivateTemporaryFile(
    const std::string& folder, const std::string& prefix, const std::string& extension)
{
    std::string pattern = folder + "/" + prefix + "XXXXXX" + extension;
    if (pattern.size() > PATH_MAX) {
        errno = ENAMETOOLONG;
        return {};
    }
    const int fd = mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

std::FILE* openScratchFile(const std::string& folder)
{
    std::string pattern = folder + "/.tervalo-calc.XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    unlink(pattern.c_str());
    return fdopen(fd, "w+b");
}

bool replaceFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

struct CNumericLocale::State {
    locale_t c = nullptr;
    locale_t previous = nullptr;
};

CNumericLocale::CNumericLocale() : m_state(std::make_unique<State>())
{
    m_state->c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    if (m_state->c)
        m_state->previous = uselocale(m_state->c);
}

CNumericLocale::~CNumericLocale()
{
    if (m_state->c) {
        uselocale(m_state->previous);
        freelocale(m_state->c);
    }
}

} // namespace tervalo::cli::platform
