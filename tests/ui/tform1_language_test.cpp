// The window's language: which one the user's interface languages choose
// among the catalogues present, and the window in English, texts, lists,
// accessibility names and boxes alike; every language's texts fitting the
// layout; Croatian, with no catalogue, as the window has always been.

#include "core/calculator.h"
#include "event_support.h"
#include "page_controls.h"
#include "ui/language.h"

#include <QAccessible>
#include <QTranslator>

#include <string>
#include <string_view>

using tervalo::ui::Language;

namespace {

const Language Croatian = tervalo::ui::SourceLanguage;
const Language English = QStringLiteral("en");

// A language the window has no catalogue for.
QString untranslatedLanguage()
{
    for (const char* code : { "de", "fr", "it", "sl", "pl", "cs", "hu" }) {
        if (!tervalo::ui::windowLanguages().contains(QLatin1String(code)))
            return QLatin1String(code);
    }
    return {};
}

// One page stands for each row of FilterTable, so a filter added there is covered by the loops
// below. It is an int because Qt counts tabs in ints.
constexpr int PageCount = static_cast<int>(tervalo::FilterTable.size());

// The role is the key by which onPage() finds the control. Both texts are UTF-8 and go through
// QString::fromUtf8() before they are compared, which letters such as "č" and "Δ" need.
struct Text {
    const char* role;
    const char* croatian;
    const char* english;
};

// What each page shows, and tells a screen reader, in either language.
// clang-format off
const Text Texts[] = {
    {"sizeCaption",         "Nazivni promjer:",      "Nominal size:"},
    {"sizeList",            "Odaberite nazivni promjer", "Choose a nominal size"},
    {"mediumCaption",       "Medij:",                "Gas:"},
    {"mediumList",          "Odaberite medij",       "Choose a gas"},
    {"flowCaption",         "Volumenski protok:",    "Volume flow:"},
    {"pressureCaption",     "Apsolutni radni tlak:", "Absolute pressure:"},
    {"temperatureCaption",  "Temperatura medija:",   "Gas temperature:"},
    {"pressureDropCaption", "Pad tlaka [mbar]:",     "Drop Δp [mbar]:"},
    {"velocityCaption",     "Brzina strujanja na nazivnom promjeru [m/s]:", "Flow velocity at the nominal bore [m/s]:"},
    {"calculate",           "Izračunaj",             "Calculate"},
    {"flowUnitStart",       "[m",                    "[m"},
    {"flowUnitPower",       "3",                     "3"},
    {"flowUnitEnd",         "/h]",                   "/h]"},
    {"pressureUnit",        "[bar]",                 "[bar]"},
    {"temperatureUnit",     "[°C]",                  "[°C]"},
};

// In this array and the pairs below, index 0 is Croatian and 1 is English. The tests index them
// with an int named english, so the order must stay.
const char* const PressureExplanation[] = {
    "Apsolutni radni tlak (Tlak okoliša + pretlak)",
    "Absolute working pressure (ambient pressure + gauge pressure)",
};
// The description is the tooltip with the field's unit put before it, so a tooltip that changes
// has to change here too.
const char* const PressureDescription[] = {
    "bar, Apsolutni radni tlak (Tlak okoliša + pretlak)",
    "bar, absolute working pressure (ambient pressure + gauge pressure)",
};
// Only pages 0 and 1 are written out, each as Croatian then English. From page 2 on, texts() takes
// the title from titleInTable().
const char* const Titles[][2] = { {"Filtar TRV ravni", "TRV straight filter"}, {"Filtar MOLK kutni", "MOLK angled filter"} };
// The gases stand in the order of MediumTable's rows, because gasesIn() pairs the two by position.
const QStringList Gases[] = {
    {"Zrak", "Zemni plin", "Metan", "Propan", "Butan"},
    {"Air", "Natural gas", "Methane", "Propane", "Butane"},
};
const char* const Warning[] = {
    "Niste definirali sve potrebne parametre za izračun.",
    "You have not given all the values the calculation needs.",
};
// clang-format on

const char* inLanguage(const Text& text, Language language)
{
    return language == English ? text.english : text.croatian;
}

// A line edit gives an empty string here, as does a null pointer, so texts() checks that the
// control exists before it compares.
QString shownText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentText();
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->text();
    return {};
}

QStringList rowsOf(const QComboBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->itemText(i);
    return rows;
}

// The gas list in a language: the rows above as written, and a row past them
// as the table labels it, in English as the catalogue translates it.
QStringList gasesIn(Language language)
{
    const int english = language == English ? 1 : 0;
    QStringList gases;
    for (std::size_t row = 0; row < tervalo::MediumTable.size(); ++row) {
        const std::string label(tervalo::MediumTable[row].label);
        if (row < static_cast<std::size_t>(Gases[english].size()))
            gases << Gases[english][static_cast<qsizetype>(row)];
        else
            gases << (english ? QCoreApplication::translate("MediumTable", label.c_str())
                              : QString::fromStdString(label));
    }
    return gases;
}

// The title of a page past the two above: the table's, in English as the
// catalogue translates it.
QString titleInTable(int page, Language language)
{
    const std::string title(tervalo::FilterTable[static_cast<std::size_t>(page)].title);
    return language == English ? QCoreApplication::translate("FilterTable", title.c_str())
                                         : QString::fromStdString(title);
}

// Every catalogue the window installed, removed again.
void removeCatalogues()
{
    // findChildren() returns a finished list, so deleting while looping over it does not disturb
    // the loop. The search finds a translator only if the application object is its ancestor, and
    // a deleted QTranslator takes itself out of the application.
    for (QTranslator* catalogue : qApp->findChildren<QTranslator*>())
        delete catalogue;
}

} // namespace

class TForm1LanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Looked up afresh on each call, because openIn() replaces the window.
    QTabWidget* pages() const { return m_form->findChild<QTabWidget*>(QStringLiteral("PageControl1")); }
    template <typename T = QWidget> T* onPage(int page, const char* role) const
    {
        return pageControl<T>(pages(), page, role);
    }

    // The order matters: catalogues left from before go first, then the language is set, and only
    // then is the window built, so that its texts are made in that language.
    void openIn(Language language)
    {
        removeCatalogues();
        QVERIFY(tervalo::ui::useLanguage(language));
        m_form = openWindow();
        QVERIFY(m_form);
    }

private slots:
    // The window goes before the catalogues, because removing a translator sends a language change
    // to the windows that still exist.
    void cleanup()
    {
        m_form.reset();
        removeCatalogues();
    }

    void chosenLanguage_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<Language>("language");
        // clang-format off
        QTest::newRow("hr")              << QStringList { "hr-HR", "hr-Latn-HR", "hr" } << Croatian;
        QTest::newRow("C")               << QStringList { "C" }                        << Croatian;
        QTest::newRow("none")            << QStringList {}                             << Croatian;
        const QString other = untranslatedLanguage();
        QTest::newRow("untranslated")    << QStringList { other }                        << Croatian;
        QTest::newRow("en-US")           << QStringList { "en-US", "en-Latn-US", "en" } << English;
        QTest::newRow("en-GB")           << QStringList { "en-GB" }                    << English;
        QTest::newRow("untranslated before en") << QStringList { other, "en", "en-US" } << English;
        QTest::newRow("hr before en")    << QStringList { "hr", "en" }                 << Croatian;
        QTest::newRow("en before hr")    << QStringList { "en", "hr" }                 << English;
        // clang-format on
        for (const QString& code : tervalo::ui::windowLanguages())
            QTest::newRow(qPrintable("catalogue " + code)) << QStringList { code } << code;
    }

    // Tests the choice alone: no catalogue is installed and no window is opened, so cleanup()
    // finds an empty m_form.
    void chosenLanguage()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(Language, language);
        QCOMPARE(tervalo::ui::languageFor(uiLanguages), language);
    }

    void texts_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("hr") << Croatian;
        QTest::newRow("en") << English;
    }

    // Every caption, list, button, tooltip and description of every page,
    // the tabs and the gases; in Croatian byte for byte what the window has
    // always shown.
    void texts()
    {
        QFETCH(Language, language);
        openIn(language);
        const int english = language == English ? 1 : 0;
        for (int page = 0; page < PageCount; ++page) {
            for (const Text& text : Texts) {
                QWidget* widget = onPage(page, text.role);
                QVERIFY2(widget, text.role);
                QCOMPARE(shownText(widget), QString::fromUtf8(inLanguage(text, language)));
            }
            for (const char* role : { "pressureCaption", "pressure" })
                QCOMPARE(onPage(page, role)->toolTip(), QString::fromUtf8(PressureExplanation[english]));
            QCOMPARE(
                onPage(page, "pressure")->accessibleDescription(), QString::fromUtf8(PressureDescription[english]));
            QCOMPARE(onPage(page, "flow")->accessibleDescription(), QStringLiteral("m³/h"));
            QCOMPARE(onPage(page, "temperature")->accessibleDescription(), QStringLiteral("°C"));
            QCOMPARE(rowsOf(onPage<QComboBox>(page, "mediumList")), gasesIn(language));
            const QString title = page < 2 ? QString::fromUtf8(Titles[page][english]) : titleInTable(page, language);
            QCOMPARE(pages()->tabText(page), title);
            QCOMPARE(onPage(page, "picture")->accessibleName(), title);
        }
        QCOMPARE(m_form->windowTitle(), QStringLiteral("SOLVANK .::. TERVALO .::. v1.0"));
    }

    // A reader hears the English captions, the list's edit part included.
    void accessibleNames()
    {
        openIn(English);
        for (int page = 0; page < PageCount; ++page) {
            auto* list = onPage<QComboBox>(page, "mediumList");
            QCOMPARE(QAccessible::queryAccessibleInterface(list->lineEdit())->text(QAccessible::Name),
                QStringLiteral("Gas:"));
            QAccessibleInterface* flow = QAccessible::queryAccessibleInterface(onPage(page, "flow"));
            QCOMPARE(flow->text(QAccessible::Name), QStringLiteral("Volume flow:"));
            QAccessibleInterface* drop = QAccessible::queryAccessibleInterface(onPage(page, "pressureDrop"));
            const auto labels = drop->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.front().first->text(QAccessible::Name), QStringLiteral("Drop Δp [mbar]:"));
        }
    }

    void textsFit_data()
    {
        QTest::addColumn<Language>("language");
        for (const QString& code : tervalo::ui::windowLanguages())
            QTest::newRow(qPrintable(code)) << code;
    }

    // In every language present, its captions leave room before the control
    // to their right, as the Croatian ones do; the tabs fit the strip and the
    // button its text. A screenshot of each page is kept beside the test.
    void textsFit()
    {
        QFETCH(Language, language);
        openIn(language);
        const char* const pairs[][2] = {
            { "sizeCaption", "sizeList" },
            { "mediumCaption", "mediumList" },
            { "flowCaption", "flow" },
            { "pressureCaption", "pressure" },
            { "temperatureCaption", "temperature" },
            { "pressureDropCaption", "pressureDrop" },
            { "velocityCaption", "velocity" },
        };
        for (int page = 0; page < PageCount; ++page) {
            for (const auto& [left, right] : pairs) {
                const QWidget* caption = onPage(page, left);
                QVERIFY2(caption->geometry().right() < onPage(page, right)->x(), left);
                // A caption shows its whole text.
                const auto* label = qobject_cast<const QLabel*>(caption);
                QVERIFY2(!label || QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), left);
            }
            const auto* button = onPage<QPushButton>(page, "calculate");
            QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8 <= button->width());
            pages()->setCurrentIndex(page);
            QVERIFY(m_form->grab().save(
                QStringLiteral(TERVALO_SCREENSHOT_DIR "/window-%1-page%2.png").arg(language).arg(page + 1)));
        }
        QVERIFY(pages()->tabBar()->tabRect(PageCount - 1).right() < pages()->width());
    }

    void boxes_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("hr") << Croatian;
        QTest::newRow("en") << English;
    }

    // The warning in the window's language; the boxes' captions and buttons,
    // and the error message, are English in both.
    void boxes()
    {
        QFETCH(Language, language);
        openIn(language);
        const int english = language == English ? 1 : 0;
        const TForm1::PageControls page = m_form->controlsOf(tervalo::FilterKind::Straight);
        BoxRecorder recorder;
        QTest::mouseClick(page.calculate, Qt::LeftButton);
        typeInto(page.flow, QStringLiteral("12x"));
        QTest::keyClick(page.flow, Qt::Key_Tab);
        QVERIFY(waitUnlessFailed([&] { return recorder.boxes.size() == 2; }));

        const SeenBox& warning = recorder.boxes[0];
        QCOMPARE(warning.caption, QStringLiteral("Warning"));
        QCOMPARE(warning.text, QString::fromUtf8(Warning[english]));
        QCOMPARE(warning.buttons, (QStringList { "OK", "Cancel" }));
        const SeenBox& error = recorder.boxes[1];
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.caption, QStringLiteral("tform1_language_test"));
        QCOMPARE(error.text, QStringLiteral("'12x' is not a valid floating point value."));
        QCOMPARE(error.buttons, QStringList { "OK" });
    }
};

TERVALO_EVENT_TEST_MAIN(TForm1LanguageTest)
#include "tform1_language_test.moc"
