// The window under the user's theme and style: on a dark palette every text
// stands out from what is behind it by 4.5:1 or more, measured on the
// rendered pixels; on a light one it looks exactly as it did with its texts
// forced black; and under every style installed the layout stays inside its
// page, the window taking Fusion where the style cannot keep it.

#include "core/calculator.h"
#include "page_controls.h"
#include "screenshot_support.h"
#include "ui/appearance.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

constexpr double LeastContrast = 4.5;

// GNOME's dark theme (Adwaita dark) as a Qt palette.
QPalette gnomeDark()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2d, 0x2d, 0x2d);
    const QColor foreground(0xee, 0xee, 0xec);
    QPalette palette(foreground, window, window.lighter(130), window.darker(150), window.darker(120), foreground,
        Qt::white, base, window);
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x91, 0x91, 0x90));
    return palette;
}

struct Text {
    QString what;
    QRect region; // in the window's device pixels
};

// Every text of the page shown now: captions, units, results, the lists'
// and fields' texts, the button's and the tabs'.
QList<Text> textsOn(const QWidget* window, const QTabWidget* pages, qreal ratio)
{
    QList<Text> texts;
    const QWidget* page = pages->currentWidget();
    for (const QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(control); label && !label->text().isEmpty()) {
            texts << Text { name + QLatin1Char(' ') + label->text(), deviceRect(label, window, label->rect(), ratio) };
        } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            const QLineEdit* edit = list->lineEdit();
            texts << Text { name + QLatin1Char(' ') + edit->text(), deviceRect(edit, window, edit->rect(), ratio) };
        } else if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
            texts << Text { name + QLatin1Char(' ') + field->text(),
                deviceRect(field, window, field->rect().adjusted(3, 3, -3, -3), ratio) };
        } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            QRect label(QPoint(), button->fontMetrics().size(Qt::TextSingleLine, button->text()));
            label.moveCenter(button->rect().center());
            texts << Text { name + QLatin1Char(' ') + button->text(),
                deviceRect(button, window, label.adjusted(-1, 0, 1, 0), ratio) };
        }
    }
    const QTabBar* tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        texts << Text { QStringLiteral("tab ") + tabs->tabText(i),
            deviceRect(tabs, window, tabs->tabRect(i).adjusted(4, 4, -4, -3), ratio) };
    return texts;
}

// Every page filled, the pages taking these texts in turn.
void fill(TForm1* form)
{
    const char* const fields[][3] = { { "100", "2", "15" }, { "250", "1.5", "-20" } };
    const char* const results[][2] = { { "8.569", "6.249" }, { "1.234", "56.789" } };
    for (std::size_t page = 0; page < tervalo::FilterTable.size(); ++page) {
        const TForm1::PageControls controls = form->controlsOf(tervalo::FilterTable[page].kind);
        const auto* texts = fields[page % std::size(fields)];
        controls.flow->setText(QString::fromLatin1(texts[0]));
        controls.pressure->setText(QString::fromLatin1(texts[1]));
        controls.temperature->setText(QString::fromLatin1(texts[2]));
        form->setResultText(controls.pressureDrop, QString::fromLatin1(results[page % std::size(results)][0]));
        form->setResultText(controls.velocity, QString::fromLatin1(results[page % std::size(results)][1]));
    }
}

// The window's look as the user's application style gives it.
class ApplicationStyle {
public:
    explicit ApplicationStyle(const QString& name) : m_style(QStyleFactory::create(name))
    {
        if (m_style)
            QApplication::setStyle(m_style);
    }
    ~ApplicationStyle() { QApplication::setStyle(QStringLiteral("Fusion")); }
    bool exists() const { return m_style; }

private:
    QStyle* m_style;
};

} // namespace

class TForm1ThemeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    template <typename T = QWidget> T* control(const char* name) const { return uniqueChild<T>(*m_form, name); }

    void showActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    // The page, switched to as a user does (which clears its results when
    // its inputs are incomplete), with texts in every field and result.
    QImage shotOfPage(int page)
    {
        control<QTabWidget>("PageControl1")->setCurrentIndex(page);
        fill(m_form.get());
        return m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        substituteWindowFont();
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    void cleanup() { m_form.reset(); }

    void darkScreenshots_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("page");
        for (const char* style : { "", "Adwaita-Dark" }) {
            for (int page = 0; page < static_cast<int>(tervalo::FilterTable.size()); ++page) {
                const QByteArray row
                    = QByteArray(*style ? style : "GNOME dark palette") + " page " + QByteArray::number(page + 1);
                QTest::newRow(row.constData()) << QString::fromLatin1(style) << page;
            }
        }
    }

    // Every text against what is behind it, on the rendered pixels; the
    // screenshots are kept beside the test.
    void darkScreenshots()
    {
        QFETCH(QString, style);
        QFETCH(int, page);
        const ApplicationStyle applicationStyle(style.isEmpty() ? QStringLiteral("Fusion") : style);
        if (!applicationStyle.exists())
            QSKIP(qPrintable(style + QStringLiteral(" is not installed (Debian's adwaita-qt6)")));
        m_form = std::make_unique<TForm1>();
        if (style.isEmpty())
            m_form->setPalette(gnomeDark());
        showActive();
        QVERIFY(luminance(m_form->palette().color(QPalette::Window).rgb()) < 0.1);

        const QImage shot = shotOfPage(page);
        const QString tag = style.isEmpty() ? QStringLiteral("gnome-dark") : style.toLower();
        QVERIFY(shot.save(QStringLiteral(TERVALO_SCREENSHOT_DIR "/window-%1-page%2.png").arg(tag).arg(page + 1)));

        const QList<Text> texts = textsOn(m_form.get(), control<QTabWidget>("PageControl1"), 1.0);
        // The page's twenty texts and one title per tab.
        QCOMPARE(texts.size(), 20 + static_cast<qsizetype>(tervalo::FilterTable.size()));
        double worst = 21.0;
        for (const Text& text : texts) {
            const TextContrast measured = measureText(shot, text.region);
            qInfo("%-58s %5.2f:1  text #%06x on #%06x", qPrintable(text.what), measured.ratio, measured.text & 0xffffff,
                measured.background & 0xffffff);
            worst = std::min(worst, measured.ratio);
            QVERIFY2(measured.ratio >= LeastContrast,
                qPrintable(QStringLiteral("%1: %2:1").arg(text.what).arg(measured.ratio, 0, 'f', 2)));
        }
        qInfo("worst %.2f:1", worst);

        // The measure tells a text that is hard to read: the first caption
        // forced black, as the window once drew it.
        QLabel* caption = firstCaption(control<QTabWidget>("PageControl1"), page);
        QVERIFY(caption);
        QPalette black = caption->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        caption->setPalette(black);
        const QImage forced = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(measureText(forced, deviceRect(caption, m_form.get(), caption->rect(), 1.0)).ratio < LeastContrast);
    }

    // On the light palette the window was drawn for, texts in their
    // palette's colours look exactly as the texts forced black did.
    void lightThemeAsBefore()
    {
        m_form = std::make_unique<TForm1>();
        const QPalette palette = m_form->palette();
        for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            QCOMPARE(palette.color(role), QColor(Qt::black));
        showActive();
        for (int page = 0; page < control<QTabWidget>("PageControl1")->count(); ++page) {
            const QImage shot = shotOfPage(page);
            for (QWidget* control : m_form->findChildren<QWidget*>()) {
                QPalette black = control->palette();
                for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
                    black.setColor(role, Qt::black);
                control->setPalette(black);
            }
            QCOMPARE(shotOfPage(page), shot);
            for (QWidget* control : m_form->findChildren<QWidget*>())
                control->setPalette(QPalette());
        }
    }

    void styles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("keepsTheLayout");
        QTest::newRow("Fusion") << "Fusion" << true;
        QTest::newRow("Adwaita") << "Adwaita" << false;
        QTest::newRow("Adwaita-Dark") << "Adwaita-Dark" << false;
    }

    // A style that keeps the layout draws the window; one that does not (its
    // tabs are taller, so the button would fall below the page) is replaced
    // by Fusion for the window alone, and the layout fits.
    void styles()
    {
        QFETCH(QString, style);
        QFETCH(bool, keepsTheLayout);
        const ApplicationStyle applicationStyle(style);
        if (!applicationStyle.exists())
            QSKIP(qPrintable(style + QStringLiteral(" is not installed (Debian's adwaita-qt6)")));
        m_form = std::make_unique<TForm1>();
        showActive();
        QVERIFY(tervalo::ui::layoutFits(m_form.get()));
        QCOMPARE(m_form->style() == QApplication::style(), keepsTheLayout);
        QCOMPARE(m_form->style()->name(), QStringLiteral("fusion"));
        for (const char* name : { "Button1", "ComboBox1", "Edit3", "Label12" }) {
            QWidget* widget = control(name);
            QCOMPARE(widget->style(), m_form->style());
            QVERIFY(QRect(QPoint(), widget->parentWidget()->size()).contains(widget->geometry()));
        }
        auto* list = control<QComboBox>("ComboBox1");
        QCOMPARE(list->view()->style(), m_form->style());
        QCOMPARE(list->lineEdit()->text(), QStringLiteral("Odaberite nazivni promjer"));
    }
};

QTEST_MAIN(TForm1ThemeTest)
#include "tform1_theme_test.moc"
