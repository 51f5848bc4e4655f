#include "report/platform/output_target.h"

#include "report/errors.h"

#include <QFile>

namespace tervalo::report::platform {

// The program's arguments arrive as UTF-8 (from the UTF-16 command line),
// not in the ANSI code page that QFile::decodeName assumes.
QString qtPath(const std::string& path)
{
    return QString::fromStdString(path);
}

// Windows' file system has no FIFOs: a path names a file, which is replaced.
bool writtenInPlace(const std::string&)
{
    return false;
}

void writeInPlace(const std::string& path, const QByteArray& bytes)
{
    QFile file(qtPath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw UnwritableOutputError("cannot write '" + path + "': " + file.errorString().toStdString());
}

} // namespace tervalo::report::platform
