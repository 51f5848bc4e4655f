#include "ui/filter_file.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace tervalo::ui {

namespace {

QString pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
}

// An SVG is drawn at the size it is shown at; a bitmap is scaled smoothly,
// since a photograph or a maker's drawing, unlike the built-in pictures, has
// no pixels to keep exact.
QImage readPicture(const std::filesystem::path& path, QSize deviceBox)
{
    QImageReader reader(pathText(path));
    if (!deviceBox.isEmpty()) {
        const QSize natural = reader.size();
        if (natural.isValid() && !natural.isEmpty())
            reader.setScaledSize(natural.scaled(deviceBox, Qt::KeepAspectRatio));
    }
    return reader.read();
}

} // namespace

std::optional<std::string> useFilterFile(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    try {
        FilterCatalogue catalogue = readFilterCatalogue(pathFromUtf8(std::string_view(utf8.constData(), utf8.size())));
        for (std::size_t i = 0; i < catalogue.types.size(); ++i) {
            const CatalogueType& type = catalogue.types[i];
            // Both paths in Qt's separators, as a file dialog gives them: on
            // Windows the picture is the file's folder joined with a backslash.
            if (!type.picture.empty() && readPicture(type.picture, {}).isNull())
                return QDir::fromNativeSeparators(path).toStdString() + ": type " + std::to_string(i + 1) + " (\""
                    + type.key + "\"): \"picture\" cannot be read as an image: "
                    + QDir::fromNativeSeparators(pathText(type.picture)).toStdString();
        }
        useFilterCatalogue(std::move(catalogue));
    } catch (const FilterFileError& error) {
        return error.what();
    }
    return std::nullopt;
}

QPixmap filePicture(const std::filesystem::path& path, QSize box, qreal devicePixelRatio)
{
    const QSize deviceBox(static_cast<int>(box.width() * devicePixelRatio + 1e-6),
        static_cast<int>(box.height() * devicePixelRatio + 1e-6));
    QImage image = readPicture(path, deviceBox);
    if (image.isNull())
        return {};
    if (image.width() > deviceBox.width() || image.height() > deviceBox.height())
        image = image.scaled(deviceBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace tervalo::ui
