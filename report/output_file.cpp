#include "report/output_file.h"

#include "report/errors.h"
#include "report/platform/output_target.h"

#include <QBuffer>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <vector>

namespace tervalo::report {

namespace {

struct FormatRow {
    OutputFormat format;
    const char* extension;
};

constexpr FormatRow FormatTable[] = {
    { OutputFormat::Svg, ".svg" },
    { OutputFormat::Pdf, ".pdf" },
    { OutputFormat::Png, ".png" },
    { OutputFormat::Html, ".html" },
};

bool endsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

OutputFormat formatOfPath(const std::string& path, std::initializer_list<OutputFormat> offered)
{
    std::vector<std::string> names;
    for (const FormatRow& row : FormatTable) {
        if (std::find(offered.begin(), offered.end(), row.format) == offered.end())
            continue;
        const std::string extension = row.extension;
        // A name that is only the extension (".svg") names a hidden file, not a format.
        if (endsWithNoCase(path, extension) && path.size() > extension.size()
            && path[path.size() - extension.size() - 1] != '/')
            return row.format;
        names.push_back(extension);
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list.append(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ").append(names[i]);
    throw UnsupportedFormatError("the output file's name must end in " + list + " to choose its format");
}

namespace {

// Into a FIFO or a device, which a renamed file would replace: the whole
// content is made first, so that a drawing that fails writes nothing.
void writeInto(const std::string& path, const std::function<bool(QIODevice&)>& writer)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!writer(content))
        throw UnwritableOutputError("cannot write '" + path + "': the drawing could not be encoded");
    platform::writeInPlace(path, content.data());
}

} // namespace

void writeOutputFile(const std::string& path, const std::function<bool(QIODevice&)>& writer)
{
    if (platform::writtenInPlace(path)) {
        writeInto(path, writer);
        return;
    }
    QSaveFile file(platform::qtPath(path));
    if (!file.open(QIODevice::WriteOnly))
        throw UnwritableOutputError("cannot write '" + path + "': " + file.errorString().toStdString());
    if (!writer(file)) {
        file.cancelWriting();
        throw UnwritableOutputError("cannot write '" + path + "': the drawing could not be encoded");
    }
    if (!file.commit())
        throw UnwritableOutputError("cannot write '" + path + "': " + file.errorString().toStdString());
}

} // namespace tervalo::report
