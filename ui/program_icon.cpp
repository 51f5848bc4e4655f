#include "ui/program_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <vector>

namespace tervalo::ui {

namespace {

// Read by Qt's built-in PNG reader, the format given: a reader left to detect
// it loads every image format plugin first.
void readAsPng(QImageReader& reader)
{
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

class FileIconEngine : public QIconEngine {
public:
    struct Entry {
        QString file;
        QSize size;
        QPixmap pixmap; // null until asked for
    };

    explicit FileIconEngine(std::vector<Entry> entries) : m_entries(std::move(entries)) { }

    QIconEngine* clone() const override { return new FileIconEngine(m_entries); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Entry& entry : m_entries)
            sizes.append(entry.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Entry* entry = bestFor(size);
        if (!entry)
            return {};
        QSize actual = entry->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Entry* entry = bestFor(size);
        if (!entry)
            return {};
        if (entry->pixmap.isNull()) {
            QImageReader reader(entry->file);
            readAsPng(reader);
            QImage image = reader.read();
            image.setDevicePixelRatio(1);
            entry->pixmap = QPixmap::fromImage(image);
        }
        const QSize actual = actualSize(size, mode, state);
        if (entry->pixmap.size() == actual)
            return entry->pixmap;
        return entry->pixmap.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap shown = pixmap(rect.size(), mode, state);
        const QSize size = shown.size();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - size.width()) / 2,
                                (rect.height() - size.height()) / 2), size), shown);
    }

    bool isNull() override { return m_entries.empty(); }

private:
    // The smallest entry at least as large as size both ways, else the largest.
    Entry* bestFor(const QSize& size)
    {
        Entry* best = nullptr;
        Entry* largest = nullptr;
        for (Entry& entry : m_entries) {
            const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
            if (!largest || area(entry.size) > area(largest->size))
                largest = &entry;
            if (entry.size.width() >= size.width() && entry.size.height() >= size.height()
                && (!best || area(entry.size) < area(best->size)))
                best = &entry;
        }
        return best ? best : largest;
    }

    std::vector<Entry> m_entries;
};

} // namespace

QIcon iconFromFiles(const QStringList& files)
{
    std::vector<FileIconEngine::Entry> entries;
    for (const QString& file : files) {
        QImageReader reader(file);
        readAsPng(reader);
        const QSize size = reader.size();
        if (!size.isValid()
            || std::any_of(entries.begin(), entries.end(), [&size](const auto& entry) { return entry.size == size; }))
            continue;
        entries.push_back({ file, size, {} });
    }
    return QIcon(new FileIconEngine(std::move(entries)));
}

} // namespace tervalo::ui
