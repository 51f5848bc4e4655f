// The window on a scaled screen (run with QT_SCALE_FACTOR=2, and at 1 for
// comparison): the pictures are the drawings made for that resolution, placed
// pixel for pixel, not the 1x pictures blown up; the icon comes at 1x, 2x and
// 3x; the size lists show their start text whole, and again once the focus
// has been in them and left.

#include "core/calculator.h"
#include "page_controls.h"
#include "screenshot_support.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <string_view>

namespace {

// The drawing for the ratio, scaled into the box's device pixels the way the
// window shows pictures (the largest size that keeps the aspect ratio, by
// picking pixels), with the bottom-left colour's pixels showing the page.
QImage expectedPicture(const QString& name, QSize box, qreal ratio, QRgb page)
{
    const int scale = std::clamp(static_cast<int>(std::ceil(ratio - 1e-6)), 1, 3);
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QImage drawing = QImage(QStringLiteral(":/%1%2.png").arg(name, suffix)).convertToFormat(QImage::Format_RGB32);
    const QRgb keyed = drawing.pixel(0, drawing.height() - 1);
    QImage picture
        = drawing.scaled(QSize(static_cast<int>(box.width() * ratio), static_cast<int>(box.height() * ratio)),
            Qt::KeepAspectRatio, Qt::FastTransformation);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == keyed)
                picture.setPixel(x, y, page);
    return picture;
}

int differingPixels(const QImage& shot, QPoint origin, const QImage& picture)
{
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differing += (shot.pixel(origin + QPoint(x, y)) | 0xff000000) != (picture.pixel(x, y) | 0xff000000);
    return differing;
}

} // namespace

class TForm1HiDpiTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;
    qreal m_ratio = 1.0;

    template <typename T = QWidget> T* control(const char* name) const { return uniqueChild<T>(*m_form, name); }

    void showActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

private slots:
    void initTestCase() { substituteWindowFont(); }
    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_ratio = m_form->devicePixelRatioF();
    }
    void cleanup() { m_form.reset(); }

    void scale() { qInfo("device pixel ratio %.2f", m_ratio); }

    void pictures_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("drawing");
        // Each page's picture is the drawing its filter's row names.
        TForm1 form;
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages);
        for (int page = 0; page < pages->count(); ++page) {
            const QLabel* picture = pageControl<QLabel>(pages, page, "picture");
            QVERIFY(picture);
            const std::string_view drawing = tervalo::filterRow(tervalo::filterKindAt(page)).picture.name;
            QTest::newRow(qPrintable(picture->objectName()))
                << page << picture->objectName()
                << QString::fromUtf8(drawing.data(), static_cast<qsizetype>(drawing.size()));
        }
    }

    // The screenshot's picture, in device pixels, is the drawing for this
    // resolution scaled into the box; at 2x the 1x picture blown up would
    // differ from it almost everywhere the drawing has an edge.
    void pictures()
    {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QString, drawing);
        showActive();
        control<QTabWidget>("PageControl1")->setCurrentIndex(page);
        const QImage shot = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(442, 232) * m_ratio);
        QVERIFY(shot.save(QStringLiteral(TERVALO_SCREENSHOT_DIR "/window-%1x-page%2.png").arg(m_ratio).arg(page + 1)));

        auto* label = control<QLabel>(qPrintable(box));
        QCOMPARE(label->pixmap().devicePixelRatio(), m_ratio);
        const QPoint origin = deviceRect(label, m_form.get(), label->rect(), m_ratio).topLeft();
        const QRgb pageColour
            = shot.pixel(deviceRect(label->parentWidget(), m_form.get(), QRect(200, 140, 1, 1), m_ratio).topLeft());
        const QImage expected = expectedPicture(drawing, label->size(), m_ratio, pageColour);
        QCOMPARE(label->pixmap().size(), expected.size());
        // The drawing fills the box's height or its width in device pixels,
        // whichever its shape reaches first, and fits in the other.
        const QSize inDevicePixels(int(label->width() * m_ratio), int(label->height() * m_ratio));
        QVERIFY(expected.width() <= inDevicePixels.width() && expected.height() <= inDevicePixels.height());
        QVERIFY(expected.height() == inDevicePixels.height() || expected.width() == inDevicePixels.width());
        QCOMPARE(differingPixels(shot, origin, expected), 0);

        if (m_ratio > 1.0) {
            const QImage blownUp = expectedPicture(drawing, label->size(), 1.0, pageColour)
                                       .scaled(expected.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const int differing = differingPixels(shot, origin, blownUp);
            qInfo("the 1x picture blown up differs in %d of %lld pixels", differing,
                static_cast<long long>(expected.width()) * expected.height());
            QVERIFY(differing > expected.width() * expected.height() / 10);
        }
    }

    void icon()
    {
        const QIcon icon = m_form->windowIcon();
        // Every size drawn is there in pixels (tform1_test lists them); the
        // 32 x 32 icon of a scaled screen is the drawing for its scale.
        for (const QSize size : { QSize(32, 32), QSize(64, 64), QSize(96, 96) })
            QVERIFY(icon.availableSizes().contains(size));
        for (int scale : { 1, 2, 3 }) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            const QImage drawing = QImage(QStringLiteral(":/icon%1.png").arg(suffix));
            QCOMPARE(drawing.size(), QSize(32, 32) * scale);
            const QImage shown = icon.pixmap(QSize(32, 32), scale).toImage();
            QCOMPARE(shown.size(), drawing.size());
            // A pixmap holds its pixels premultiplied by their alpha.
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    void startTextsWhole_data()
    {
        QTest::addColumn<QString>("name");
        TForm1 form;
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(pages);
        for (int page = 0; page < pages->count(); ++page) {
            for (const char* role : { "sizeList", "mediumList" }) {
                const QString name = pageControl(pages, page, role)->objectName();
                QTest::newRow(qPrintable(name)) << name;
            }
        }
    }

    // The list's edit part, as drawn, inks as many columns as its text drawn
    // freely in the same font: nothing is cut at either end.
    void startTextsWhole()
    {
        QFETCH(QString, name);
        showActive();
        auto* list = control<QComboBox>(qPrintable(name));
        control<QTabWidget>("PageControl1")->setCurrentWidget(list->parentWidget());
        QLineEdit* edit = list->lineEdit();
        const QImage shot = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect shown = deviceRect(edit, m_form.get(), edit->rect(), m_ratio);
        const QRgb base = measureText(shot, shown).background;
        const auto [first, last] = inkColumns(shot, shown, base);

        const QFontMetricsF metrics(edit->font());
        QImage free(
            QSize(static_cast<int>(metrics.horizontalAdvance(edit->text())) + 20, 40) * m_ratio, QImage::Format_RGB32);
        free.setDevicePixelRatio(m_ratio);
        free.fill(base);
        {
            QPainter painter(&free);
            painter.setFont(edit->font());
            painter.setPen(edit->palette().color(QPalette::Text));
            painter.drawText(QPointF(10, 10 + metrics.ascent()), edit->text());
        }
        const auto [freeFirst, freeLast] = inkColumns(free, free.rect(), base);
        qInfo("%s: inked %d columns of the edit part's %d; drawn freely %d", qPrintable(name), last - first + 1,
            shown.width(), freeLast - freeFirst + 1);
        QVERIFY(first >= shown.left() && last <= shown.right());
        QVERIFY2(std::abs((last - first) - (freeLast - freeFirst)) <= 1, "the text is cut");

        // Entered by Tab (the whole text selected, the caret after it) and
        // left by Tab, the list shows its text as it did before.
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(!list->hasFocus());
        const QImage left = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(left.copy(shown) == shot.copy(shown), "the text stays scrolled once the focus has left");
    }
};

QTEST_MAIN(TForm1HiDpiTest)
#include "tform1_hidpi_test.moc"
