#include "report/platform/output_target.h"

#include "report/errors.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tervalo::report::platform {

namespace {

[[noreturn]] void unwritable(const std::string& path, const std::string& reason)
{
    throw UnwritableOutputError("cannot write '" + path + "': " + reason);
}

} // namespace

QString qtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool writtenInPlace(const std::string& path)
{
    // A symbolic link is followed: it is the file it names that counts.
    struct stat target { };
    return ::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
}

void writeInPlace(const std::string& path, const QByteArray& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        unwritable(path, std::strerror(errno));
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            unwritable(path, std::strerror(error));
        }
        done += written;
    }
    if (::close(fd) != 0)
        unwritable(path, std::strerror(errno));
}

} // namespace tervalo::report::platform
